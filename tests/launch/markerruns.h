#ifndef MARKERRUNS_H
#define MARKERRUNS_H

#include <QList>
#include <QString>
#include <QStringList>

// The marker program, copied wherever a test needs a program, reports every
// run to "<its path>.marker": where it ran and with which arguments.
namespace MarkerRuns {

struct Run
{
    QString cwd;
    QStringList args;
};

// Copies the marker program to `path` (making its folders) and makes it
// executable; a delay in milliseconds makes it wait before it reports.
// Returns where it lies: `path`, on Windows with ".exe" added where the name
// lacks it, as Windows runs no other files; empty when the copy failed.
QString install(const QString &path, int delayMs = 0);

// The runs of the program at `path` reported so far, oldest first.
QList<Run> read(const QString &path);

} // namespace MarkerRuns

#endif
