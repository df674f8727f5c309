// Writes a file in place in slow pieces, as an editor or a sync client
// writing it may: slowwriter <file> <content file> <piece bytes> <pause ms>.
// Empties the file, writes the first piece, says "begun" on its output, and
// writes each further piece after the pause, into the same open file.
#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 5)
        return 2;
    QFile content(arguments.at(2));
    if (!content.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = content.readAll();
    const int piece = arguments.at(3).toInt();
    const unsigned long pause = arguments.at(4).toULong();
    QFile out(arguments.at(1));
    if (piece <= 0 || !out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return 1;
    for (int at = 0; at < bytes.size(); at += piece) {
        if (at > 0)
            QThread::msleep(pause);
        if (out.write(bytes.mid(at, piece)) < 0)
            return 1;
        if (at == 0) {
            std::fputs("begun\n", stdout);
            std::fflush(stdout);
        }
    }
    return 0;
}
