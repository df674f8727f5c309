// Holds the lock file of an INI file as another launcher saving it would:
// takes "<file>.lock" with QLockFile, says "locked" on its output and keeps
// the lock until a line or the end of its input arrives. With a second
// argument it waits that many milliseconds more before it lets go; with a
// third it then adds that line to the file, still under the lock.
#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2)
        return 2;
    QLockFile lock(arguments.at(1));
    if (!lock.tryLock(5000))
        return 1;
    std::fputs("locked\n", stdout);
    std::fflush(stdout);
    char line[64];
    std::fgets(line, sizeof line, stdin);
    if (arguments.size() > 2)
        QThread::msleep(arguments.at(2).toULong());
    if (arguments.size() > 3) {
        QString file = arguments.at(1);
        file.chop(5); // ".lock"
        QFile out(file);
        if (!out.open(QIODevice::Append))
            return 1;
        out.write(arguments.at(3).toUtf8() + '\n');
    }
    return 0;
}
