#include "instancechannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

QString InstanceChannel::nameFor(const QString &folder)
{
    // Spelt in any way, through any link, one folder is one channel. The
    // folder's name is hashed: channel names are short and have no slashes.
    QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(QDir(folder).absolutePath());
#ifdef Q_OS_WIN
    canonical = canonical.toLower(); // one folder, whatever letter case it was typed in
#endif
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("zerivurad-%1-%2").arg(userKey(), QString::fromLatin1(hash.left(24)));
}

QString InstanceChannel::noAnswerMessage()
{
    return QStringLiteral("Zerivurad läuft in diesem Ordner schon, antwortet aber nicht. Beenden Sie das "
                          "hängende Zerivurad und starten Sie es dann noch einmal.");
}
