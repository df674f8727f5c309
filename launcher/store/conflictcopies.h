#ifndef CONFLICTCOPIES_H
#define CONFLICTCOPIES_H

#include "inistore.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// Conflict copies that sync clients leave beside a file both PCs changed
// before they exchanged it: one side's version goes into a copy of another
// name. The one table of the names the common clients give them, and the
// copies of the launcher's files (main.ini, the tab files written here,
// Verlauf.ini) in the working directory. Files only, no widgets.
namespace ConflictCopies {

enum class Client {
    Syncthing, // "Alpha.sync-conflict-20261218-101010-ABCDEFG.ini"
    Dropbox,   // "Alpha (conflicted copy 2026-12-18).ini", "Alpha (Jan's conflicted copy …).ini"
    Nextcloud, // "Alpha (conflicted copy 2026-12-18 101010).ini", "Alpha_conflict-20261218-101010.ini"
    OneDrive,  // "Alpha-PCNAME.ini"
};

struct Match
{
    QString original; // the file name of the file it is a copy of
    Client client;
};

// What the file name `fileName` is a conflict copy of, by the table of the
// clients' names; nothing for a name no client gives. OneDrive's form (the
// original's name, "-" and the computer's name) is too like a name a user
// gives, so it counts only for an original among `knownNames` (the
// launcher's own files) and a computer name as Windows spells it (at most
// 15 capitals, digits and "-"). A name that is itself one of `knownNames`
// is no copy.
std::optional<Match> originalOf(const QString &fileName, const QStringList &knownNames);

enum class Kind { Tab, MainIni, History };

// A conflict copy found, with its state when it was found.
struct Copy
{
    QString path;     // the copy, absolute
    QString original; // the file it is a copy of, absolute
    Kind kind = Kind::Tab;
    QString tabName;  // the tab whose file it copies, for Kind::Tab
    qint64 size = 0;
    qint64 modifiedMs = 0; // ms since 1970, UTC

    // Whether it is still what was found: the same size and time.
    bool isUnchanged() const;
    // Size and time as one text, to know a state once told.
    QString stateKey() const;
};

// The conflict copies in the working directory of main.ini, Verlauf.ini and
// the files of `tabs` that are written here (IniStore::isWritableTabFile).
// Only regular files count, never links, nor files larger than
// IniFile::MaxBytes; nothing is read.
QList<Copy> find(const QList<IniStore::Tab> &tabs);

} // namespace ConflictCopies

#endif
