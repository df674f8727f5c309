/*
 * Plants copies of the marker program for tests and parses the JSON lines they append; the side
 * files' names derive from the program's path, so read() needs the path that install() returned.
 */
#include "markerruns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace MarkerRuns {

QString install(const QString &named, int delayMs)
{
#ifdef Q_OS_WIN
    const QString suffix = QStringLiteral(".exe");
    const QString path = named.endsWith(suffix, Qt::CaseInsensitive) ? named : named + suffix;
#else
    const QString &path = named;
#endif
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::copy() refuses to overwrite, so an earlier copy has to go first.
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(MARKER_PROGRAM), path))
        return QString();
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
    if (delayMs > 0) {
        QFile delay(path + QStringLiteral(".delay"));
        if (!delay.open(QIODevice::WriteOnly) || delay.write(QByteArray::number(delayMs)) < 0)
            return QString();
    }
    return path;
}

QList<Run> read(const QString &path)
{
    QList<Run> result;
    QFile marker(path + QStringLiteral(".marker"));
    // No marker file means that no run has reported yet, which gives an empty list.
    if (!marker.open(QIODevice::ReadOnly))
        return result;
    for (const QByteArray &line : marker.readAll().split('\n')) {
        // Every record ends in '\n', so the last piece of the split is empty.
        if (line.isEmpty())
            continue;
        const QJsonObject record = QJsonDocument::fromJson(line).object();
        Run run;
        run.cwd = record.value(QStringLiteral("cwd")).toString();
        for (const QJsonValue &arg : record.value(QStringLiteral("args")).toArray())
            run.args << arg.toString();
        result << run;
    }
    return result;
}

} // namespace MarkerRuns
