// Another program holding a file open, as a virus scanner, an indexer or a
// sync client does: fileholder <file> <sharing> <ms>. Opens the file for
// reading, sharing it as told (none, read, readwrite, readdelete, all; only
// Windows knows sharing), says "held" on its output, and lets go after <ms>
// milliseconds, or with 0 when its input ends.
#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cstdio>

#ifdef Q_OS_WIN
#include <QDir>

#include <windows.h>
#endif

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4)
        return 2;
#ifdef Q_OS_WIN
    const QString sharing = arguments.at(2);
    DWORD share = 0;
    if (sharing == QLatin1String("read"))
        share = FILE_SHARE_READ;
    else if (sharing == QLatin1String("readwrite"))
        share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    else if (sharing == QLatin1String("readdelete"))
        share = FILE_SHARE_READ | FILE_SHARE_DELETE;
    else if (sharing == QLatin1String("all"))
        share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const HANDLE file = CreateFileW(QDir::toNativeSeparators(arguments.at(1)).toStdWString().c_str(),
                                    GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
#else
    QFile file(arguments.at(1));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
#endif
    std::puts("held");
    std::fflush(stdout);
    const unsigned long ms = arguments.at(3).toULong();
    if (ms > 0) {
        QThread::msleep(ms);
    } else {
        char line[64];
        while (std::fgets(line, sizeof line, stdin)) {
        }
    }
#ifdef Q_OS_WIN
    CloseHandle(file);
#endif
    return 0;
}
