#include "conflictcopies.h"

#include "inifile.h"
#include "usehistory.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace ConflictCopies {

namespace {
// The part of a copy's name before its extension, as each client makes it
// from the original's ("Alpha" of "Alpha.ini"): the original's part is
// captured as "base".
struct Pattern
{
    Client client;
    QRegularExpression stem;
};

const QList<Pattern> &patterns()
{
    static const QList<Pattern> table = [] {
        const auto pattern = [](Client client, const char *stem) {
            return Pattern{client, QRegularExpression(QLatin1String("^(?<base>.+?)") + QString::fromUtf8(stem)
                                                      + QLatin1Char('$'))};
        };
        return QList<Pattern>{
            // Syncthing: date, time and the first seven characters of the
            // other device's ID; before that ID was added, without it.
            pattern(Client::Syncthing, "\\.sync-conflict-\\d{8}-\\d{6}(?:-[A-Z0-9]{7})?"),
            // Dropbox: the date, with the name of the other PC's user or
            // without; a second copy of the same day numbered; and a name
            // differing only in letter case.
            pattern(Client::Dropbox,
                    " \\((?:[^()/\\\\]+['’]s )?conflicted copy \\d{4}-\\d{2}-\\d{2}(?: \\(\\d{1,4}\\))?\\)(?: \\(\\d{1,4}\\))?"),
            pattern(Client::Dropbox, " \\(Case Conflict(?: \\d{1,4})?\\)"),
            // Nextcloud and ownCloud: date and time, with the user's name
            // or without; older clients wrote "_conflict-"; a name
            // differing only in letter case.
            pattern(Client::Nextcloud, " \\(conflicted copy (?:[^()/\\\\]+ )?\\d{4}-\\d{2}-\\d{2} \\d{6}\\)"),
            pattern(Client::Nextcloud, "_conflict-\\d{8}-\\d{6}"),
            pattern(Client::Nextcloud, " \\(case clash from \\d{4}-\\d{2}-\\d{2} \\d{6}\\)"),
        };
    }();
    return table;
}

const QString Extension = QStringLiteral(".ini");

// OneDrive's "-" and the computer's name, as Windows spells it, after the
// original's part of the name.
const QRegularExpression &computerName()
{
    static const QRegularExpression pattern(QStringLiteral("^-[A-Z0-9][A-Z0-9-]{0,14}$"));
    return pattern;
}

} // namespace

std::optional<Match> originalOf(const QString &fileName, const QStringList &knownNames)
{
    if (!fileName.endsWith(Extension, Qt::CaseInsensitive) || knownNames.contains(fileName, Qt::CaseInsensitive))
        return std::nullopt;
    const QString stem = fileName.left(fileName.size() - Extension.size());
    const QString extension = fileName.right(Extension.size());
    for (const Pattern &pattern : patterns()) {
        const QRegularExpressionMatch match = pattern.stem.match(stem);
        if (match.hasMatch())
            return Match{match.captured(QStringLiteral("base")) + extension, pattern.client};
    }
    // The longest known name it begins with, so "Alpha-Beta-PC.ini" is a
    // copy of "Alpha-Beta.ini" when both tabs are there.
    std::optional<Match> found;
    for (const QString &known : knownNames) {
        if (!known.endsWith(Extension, Qt::CaseInsensitive))
            continue;
        const QString base = known.left(known.size() - Extension.size());
        if (base.isEmpty() || !stem.startsWith(base, Qt::CaseInsensitive)
            || !computerName().match(stem.mid(base.size())).hasMatch())
            continue;
        if (!found || known.size() > found->original.size())
            found = Match{known, Client::OneDrive};
    }
    return found;
}

bool Copy::isUnchanged() const
{
    const QFileInfo info(path);
    return info.isFile() && !IniFile::isLink(info) && info.size() == size
        && info.lastModified().toMSecsSinceEpoch() == modifiedMs;
}

QString Copy::stateKey() const
{
    return path + QLatin1Char('|') + QString::number(size) + QLatin1Char('|') + QString::number(modifiedMs);
}

QList<Copy> find(const QList<IniStore::Tab> &tabs)
{
    const QString folder = IniStore::workingDirectory();
    // The file names of the launcher's own files, each with what a copy of it is.
    QStringList known{QFileInfo(IniStore::mainIniPath()).fileName(), QFileInfo(UseHistory::filePath()).fileName()};
    QList<Copy> kinds{Copy{QString(), IniStore::mainIniPath(), Kind::MainIni, {}, 0, 0},
                      Copy{QString(), UseHistory::filePath(), Kind::History, {}, 0, 0}};
    for (const IniStore::Tab &tab : tabs) {
        if (tab.reason != IniStore::Tab::Reason::None || !IniStore::isWritableTabFile(tab.file))
            continue;
        const QString name = QFileInfo(tab.file).fileName();
        if (known.contains(name, Qt::CaseInsensitive))
            continue;
        known << name;
        kinds << Copy{QString(), tab.file, Kind::Tab, tab.name, 0, 0};
    }

    QList<Copy> copies;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.ini")}, QDir::Files | QDir::Hidden,
                                                           QDir::Name);
    for (const QFileInfo &file : files) {
        if (IniFile::isLink(file) || !file.isFile() || file.size() > IniFile::MaxBytes)
            continue;
        const std::optional<Match> match = originalOf(file.fileName(), known);
        if (!match)
            continue;
        const int at = known.indexOf(QRegularExpression(QRegularExpression::anchoredPattern(
                                         QRegularExpression::escape(match->original)),
                                     QRegularExpression::CaseInsensitiveOption));
        if (at < 0)
            continue; // a copy of a file that is none of the launcher's
        Copy copy = kinds.at(at);
        copy.path = file.absoluteFilePath();
        copy.size = file.size();
        copy.modifiedMs = file.lastModified().toMSecsSinceEpoch();
        copies << copy;
    }
    return copies;
}

} // namespace ConflictCopies
