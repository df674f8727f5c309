/*
 * Runs the lock holder as a child process and steers it through its standard input. The
 * constructor blocks until the child has said "locked", up to 10 seconds for each wait, so
 * isLocked() is settled when it returns.
 */
#include "otherlauncher.h"

#include <QStringList>

OtherLauncher::OtherLauncher(const QString &file, int releaseAfterMs, const QString &lastWrite)
{
    QStringList arguments{file + QStringLiteral(".lock"), QString::number(releaseAfterMs)};
    if (!lastWrite.isEmpty())
        arguments << lastWrite;
    m_process.start(QStringLiteral(LOCKHOLDER_PROGRAM), arguments);
    m_locked = m_process.waitForStarted(10000) && m_process.waitForReadyRead(10000)
        && m_process.readAll().startsWith("locked");
}

OtherLauncher::~OtherLauncher()
{
    // End of input also makes the child let go, so no release() is needed first.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished(10000);
}

void OtherLauncher::release()
{
    m_process.write("\n");
    m_process.waitForBytesWritten(10000);
}

void OtherLauncher::end()
{
    release();
    m_process.waitForFinished(10000);
}

void OtherLauncher::crash()
{
    m_process.kill();
    m_process.waitForFinished(10000);
}
