/*
 * Converts between the locale's 8-bit encoding and QString, for the arguments and for both output
 * streams.
 */
#include "commandline.h"

#include <cstdio>

namespace CommandLine {

QStringList arguments(int argc, char *argv[])
{
    QStringList list;
    for (int i = 1; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

namespace {

void write(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    // Flushed at once, so the text is out even before std::_Exit().
    std::fflush(stream);
}

} // namespace

void writeOut(const QString &text)
{
    write(stdout, text);
}

void writeError(const QString &text)
{
    write(stderr, text);
}

} // namespace CommandLine
