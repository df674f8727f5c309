#ifndef KEYHOLDER_H
#define KEYHOLDER_H

#include <QProcess>
#include <QString>

// keyholder in a mode (plain, numlock, capslock, all), for as long as the object lives.
class KeyHolder
{
public:
    explicit KeyHolder(const QString &mode)
    {
        m_process.start(QStringLiteral(KEYHOLDER_PROGRAM), {mode});
        while (!m_process.canReadLine() && m_process.waitForReadyRead(30000)) {
        }
        m_answer = QString::fromLatin1(m_process.readLine().trimmed());
    }
    ~KeyHolder()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000))
            m_process.kill();
    }
    // "held", or "refused" and why.
    QString answer() const { return m_answer; }

private:
    QProcess m_process;
    QString m_answer;
};

#endif
