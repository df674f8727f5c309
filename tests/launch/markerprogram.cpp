// A stand-in for a started program. Each run appends one JSON line with its
// working directory and its arguments to "<own path>.marker", so one binary
// can be copied under any name (blanks, quotes, "Virivuz") and every copy
// reports for itself. A file "<own path>.delay" holding milliseconds makes
// it wait first, to outlive whoever started it.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();

    QFile delay(self + QStringLiteral(".delay"));
    if (delay.open(QIODevice::ReadOnly))
        QThread::msleep(delay.readAll().trimmed().toULong());

    QJsonObject record;
    record.insert(QStringLiteral("cwd"), QDir::currentPath());
    record.insert(QStringLiteral("args"), QJsonArray::fromStringList(app.arguments().mid(1)));

    // One write per run in append mode, so a reader sees whole lines only.
    QFile marker(self + QStringLiteral(".marker"));
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Append))
        return 1;
    marker.write(QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n');
    return 0;
}
