#ifndef DROPINTAKE_H
#define DROPINTAKE_H

#include <QString>

class QDropEvent;
class QMimeData;

// What a drop onto the window brings, judged before anything is stored.
namespace DropIntake {

// The path of a program to add, or why it cannot be added; both empty for a
// drop that is no file at all, which is ignored without a word.
struct Intake
{
    QString path;
    QString refusal;
};

// One local file, given as a URL or as the text of a file URL; several
// files, or a file this platform does not take as a program, are refused.
Intake examineDrop(const QMimeData &mime);

// The launcher only records where the file is. Reporting a drop as a move
// tells the source the file has gone, and a file manager then deletes the
// original, so a drag is taken as a copy, or as a link where no copy is
// offered, whatever the source proposed; a drag offering neither is refused.
// Returns whether the event was accepted.
bool acceptAsCopyOrLink(QDropEvent *event);

} // namespace DropIntake

#endif
