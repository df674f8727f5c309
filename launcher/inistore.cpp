/*
 * Reads and rewrites main.ini and the tab files through short-lived QSettings objects. Tabs and
 * entries are stored under keys from entryKey(), so sorting the keys gives the display order,
 * while a tab's file is looked up under Path by the tab's name. Removing a tab or an entry leaves
 * a gap in the numbering, which the caller closes with the matching renumber function. A writer
 * collects its changes in one settings object and then calls commit().
 */
#include "inistore.h"

#include "tabnames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

#include <memory>

namespace IniStore {

namespace {
const QString TabGroup = QStringLiteral("Tab");
const QString TabControlGroup = QStringLiteral("TabControl");
const QString PathGroup = QStringLiteral("Path");
const QString SizeGroup = QStringLiteral("Size");
const QString WidthKey = QStringLiteral("width");
const QString HeightKey = QStringLiteral("height");
const QString MainIniName = QStringLiteral("main.ini");
const QString Separator = QStringLiteral("|");

// Every settings object of the launcher is made here, so whatever a file must
// satisfy before it is read or written is checked in one place for all.
std::unique_ptr<QSettings> openIni(const QString &path)
{
    // A file that does not exist opens as an empty one, so readers then return empty values
    // instead of failing.
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

// Writes a settings object's changes to its file now, and tells whether that
// worked. Every writer ends with it.
bool commit(QSettings &settings)
{
    // The settings object would otherwise write later, at the latest when it is destroyed, and the
    // status would be read too early to show a failed write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString keyIn(const QString &group, const QString &key)
{
    // QSettings takes "/" as its group separator: "Tab" and "03" give "Tab/03". The result is
    // relative to the open group, so it is meant for use with no group open.
    return group + QLatin1Char('/') + key;
}

// Values of the open group in key order.
QStringList groupValues(QSettings &settings)
{
    QStringList values;
    // QSettings returns the keys sorted as text. This matches the numeric order only because
    // entryKey() pads the single digits.
    const QStringList keys = settings.childKeys();
    values.reserve(keys.size());
    for (const QString &key : keys)
        values << settings.value(key).toString();
    return values;
}

// Gives the keys of the open group the entry keys of positions 1..N in their
// present order. Keys come in ascending order and a new key is never greater
// than its old one, so no value is overwritten before it has moved.
void renumberOpenGroup(QSettings &settings)
{
    // The key list is a copy, so removing and adding keys in the loop does not disturb it. Keys
    // 01, 03, 04 become 01, 02, 03.
    const QStringList keys = settings.childKeys();
    int position = 1;
    for (const QString &key : keys) {
        const QString value = settings.value(key).toString();
        // Removal comes before writing: where old and new key are the same, the reverse order
        // would delete the value just stored.
        settings.remove(key);
        settings.setValue(entryKey(position), value);
        ++position;
    }
}

// An empty name would make "Path/" the whole group.
void removeTabPath(QSettings &settings, const QString &tabName)
{
    if (!tabName.isEmpty())
        settings.remove(keyIn(PathGroup, tabName));
}

void writeDefaults(QSettings &settings)
{
    const QStringList names = defaultTabNames();
    // Positions count from 1 and list indexes from 0, so names.at(0) is stored under "01".
    for (int i = 0; i < names.size(); ++i)
        settings.setValue(keyIn(TabControlGroup, entryKey(i + 1)), names.at(i));
    for (const QString &name : names)
        settings.setValue(keyIn(PathGroup, name), tabFilePath(name));
}

// Path values come from a file the user may have edited, so only what can be
// a tab file is deleted: an ".ini" file directly in main.ini's folder, and
// never main.ini itself.
bool isRemovableTabFile(const QString &path, const QDir &folder)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    // The size check refuses a file called just ".ini", which has four characters and no tab name.
    if (!name.endsWith(QLatin1String(".ini")) || name.size() == 4)
        return false;
    if (name.compare(MainIniName, Qt::CaseInsensitive) == 0)
        return false;
    // A relative path is resolved against the current directory before its folder is compared.
    return info.absoluteDir() == folder;
}
} // namespace

QString entryKey(int position)
{
    // The leading zero keeps text order equal to number order: "02" sorts before "10", but "2"
    // would sort after it. With two digits this holds up to 99.
    if (position >= 1 && position <= 9)
        return QLatin1Char('0') + QString::number(position);
    return QString::number(position);
}

Entry splitEntry(const QString &value)
{
    const QStringList parts = value.split(Separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    Entry entry;
    // value() returns an empty string for an index past the end, so "Editor|/opt/ed" gives a name,
    // a path and two empty lists. Parts after the fourth are dropped.
    entry.name = parts.value(0);
    entry.path = parts.value(1);
    entry.services = parts.value(2);
    entry.companions = parts.value(3);
    return entry;
}

QString joinEntry(const QString &name, const QString &path, const QString &services,
                  const QString &companions)
{
    // Three separators are written even for empty fields. splitEntry() gets the same four fields
    // back only if none of them contains "|".
    return name + Separator + path + Separator + services + Separator + companions;
}

QString joinEntry(const Entry &entry)
{
    return joinEntry(entry.name, entry.path, entry.services, entry.companions);
}

QString workingDirectory()
{
    return QDir::currentPath();
}

QString mainIniPath()
{
    return workingDirectory() + QLatin1Char('/') + MainIniName;
}

QString tabFilePath(const QString &tabName)
{
    return workingDirectory() + QLatin1Char('/') + tabName + QStringLiteral(".ini");
}

// --- main.ini ---------------------------------------------------------------

QStringList defaultTabNames()
{
    return {QStringLiteral("Internet"),       QStringLiteral("Tools"),
            QStringLiteral("Brenner"),        QStringLiteral("AudioVisuell"),
            QStringLiteral("Spiele"),         QStringLiteral("Programmierung"),
            QStringLiteral("3D-Tools"),       QStringLiteral("Sicherheit"),
            QStringLiteral("Office"),         QStringLiteral("Grafik"),
            QStringLiteral("Treiber"),        QStringLiteral("Programme")};
}

void writeDefaultTabs(const QString &mainIni)
{
    const auto settings = openIni(mainIni);
    writeDefaults(*settings);
    commit(*settings);
}

bool ensureMainIni(const QString &mainIni)
{
    // Only existence counts: a file that is there but lists no tabs is left as it is.
    if (QFileInfo::exists(mainIni))
        return false;
    writeDefaultTabs(mainIni);
    return true;
}

void resetMainIni(const QString &mainIni)
{
    const auto settings = openIni(mainIni);
    // This drops every group, the stored window size included, so windowSize() reads 0 by 0 until
    // a size is written again. Clearing and refilling share one commit.
    settings->clear();
    writeDefaults(*settings);
    commit(*settings);
}

QStringList tabNames(const QString &mainIni)
{
    const auto settings = openIni(mainIni);
    settings->beginGroup(TabControlGroup);
    return groupValues(*settings);
}

QList<Tab> tabs(const QString &mainIni)
{
    const auto settings = openIni(mainIni);
    settings->beginGroup(TabControlGroup);
    const QStringList names = groupValues(*settings);
    // The group must be closed before Path is read; otherwise the lookup would go to
    // "TabControl/Path/...".
    settings->endGroup();
    QList<Tab> result;
    result.reserve(names.size());
    for (const QString &name : names) {
        Tab tab;
        tab.name = name;
        // A tab with an empty name stays in the result without a file, so the indexes still follow
        // the order of the stored tabs.
        if (!name.isEmpty())
            tab.file = settings->value(keyIn(PathGroup, name)).toString();
        result << tab;
    }
    return result;
}

QStringList tabFiles(const QString &mainIni)
{
    const auto settings = openIni(mainIni);
    settings->beginGroup(PathGroup);
    // These come in the order of the tab names, which are the keys of Path, not in display order.
    return groupValues(*settings);
}

void addTab(const QString &mainIni, int position, const QString &name)
{
    const auto settings = openIni(mainIni);
    // A tab already listed at this position is replaced, though its Path value stays. To append,
    // pass the tab count plus one.
    settings->setValue(keyIn(TabControlGroup, entryKey(position)), name);
    settings->setValue(keyIn(PathGroup, name), tabFilePath(name));
    commit(*settings);
}

void renameTab(const QString &mainIni, int position, const QString &oldName, const QString &newName)
{
    const auto settings = openIni(mainIni);
    settings->remove(keyIn(TabControlGroup, entryKey(position)));
    // The old Path goes before the new one is written, so a rename to the same name still ends
    // with a Path value. Only main.ini changes here; renameTabFile() moves the file itself.
    removeTabPath(*settings, oldName);
    settings->setValue(keyIn(TabControlGroup, entryKey(position)), newName);
    settings->setValue(keyIn(PathGroup, newName), tabFilePath(newName));
    commit(*settings);
}

QString removeTab(const QString &mainIni, int position)
{
    const auto settings = openIni(mainIni);
    const QString key = keyIn(TabControlGroup, entryKey(position));
    // The name has to be read before its key is removed, because it is also the key of the Path
    // value.
    const QString name = settings->value(key).toString();
    settings->remove(key);
    removeTabPath(*settings, name);
    commit(*settings);
    return name;
}

void renumberTabs(const QString &mainIni)
{
    const auto settings = openIni(mainIni);
    settings->beginGroup(TabControlGroup);
    renumberOpenGroup(*settings);
    settings->endGroup();
    commit(*settings);
}

void writeTabOrder(const QString &mainIni, const QStringList &names)
{
    const auto settings = openIni(mainIni);
    // Positions beyond names.size() are not cleared, so the list must hold all tabs. Path needs no
    // change, as it goes by name and not by position.
    for (int i = 0; i < names.size(); ++i)
        settings->setValue(keyIn(TabControlGroup, entryKey(i + 1)), names.at(i));
    commit(*settings);
}

QSize windowSize(const QString &mainIni)
{
    const auto settings = openIni(mainIni);
    settings->beginGroup(SizeGroup);
    return QSize(settings->value(WidthKey).toInt(), settings->value(HeightKey).toInt());
}

void writeWindowSize(const QString &mainIni, const QSize &size)
{
    const auto settings = openIni(mainIni);
    settings->beginGroup(SizeGroup);
    settings->setValue(WidthKey, size.width());
    settings->setValue(HeightKey, size.height());
    settings->endGroup();
    commit(*settings);
}

QStringList resettableTabFiles(const QString &mainIni, const QStringList &shownTabs)
{
    // Candidates come from three sources because Path may lack a tab that is shown or a default
    // one. Files are not checked for existence, so the result can name some that are not there.
    QStringList candidates = tabFiles(mainIni);
    for (const QString &name : shownTabs)
        candidates << tabFilePath(name);
    const QStringList defaults = defaultTabNames();
    for (const QString &name : defaults)
        candidates << tabFilePath(name);

    const QDir folder = QFileInfo(mainIni).absoluteDir();
    QStringList files;
    QSet<QString> seen;
    for (const QString &file : qAsConst(candidates)) {
        if (!seen.contains(file) && isRemovableTabFile(file, folder))
            files << file;
        // Refused paths are remembered too, so a repeated path is neither listed nor examined
        // twice.
        seen.insert(file);
    }
    return files;
}

// --- tab files --------------------------------------------------------------

bool renameTabFile(const QString &oldName, const QString &newName)
{
    // A name that main.ini got from elsewhere must not move main.ini or a
    // file outside the working directory.
    if (!TabNames::isUsableAsFileName(oldName) || !TabNames::isUsableAsFileName(newName))
        return false;
    // QFile::rename() does not overwrite: if a file with the new name exists, nothing moves and
    // the result is false.
    return QFile::rename(tabFilePath(oldName), tabFilePath(newName));
}

bool removeTabFile(const QString &tabName)
{
    if (!TabNames::isUsableAsFileName(tabName))
        return false;
    return QFile::remove(tabFilePath(tabName));
}

QStringList entryValues(const QString &tabFile)
{
    const auto settings = openIni(tabFile);
    settings->beginGroup(TabGroup);
    return groupValues(*settings);
}

QString entryValue(const QString &tabFile, int position)
{
    const auto settings = openIni(tabFile);
    // A position without an entry gives an empty string, which MainWindow::startEntry() takes as
    // nothing to start.
    return settings->value(keyIn(TabGroup, entryKey(position))).toString();
}

void writeEntry(const QString &tabFile, int position, const QString &value)
{
    const auto settings = openIni(tabFile);
    settings->setValue(keyIn(TabGroup, entryKey(position)), value);
    commit(*settings);
}

void removeEntry(const QString &tabFile, int position)
{
    const auto settings = openIni(tabFile);
    // Later entries keep their keys, so several can be removed by their old positions before one
    // renumberEntries() call.
    settings->remove(keyIn(TabGroup, entryKey(position)));
    commit(*settings);
}

void renumberEntries(const QString &tabFile)
{
    const auto settings = openIni(tabFile);
    settings->beginGroup(TabGroup);
    renumberOpenGroup(*settings);
    settings->endGroup();
    commit(*settings);
}

void placeEntry(const QString &tabFile, int newPosition, int fromPosition, const QString &value)
{
    const auto settings = openIni(tabFile);
    settings->beginGroup(TabGroup);
    // Moving from 4 to 2 copies 3 to 4, then 2 to 3, and writes the value at 2. Going downwards
    // copies each entry before it is overwritten. With fromPosition one past the last entry, the
    // same loop makes room for an insertion.
    if (newPosition < fromPosition) {
        for (int k = fromPosition - 1; k >= newPosition; --k)
            settings->setValue(entryKey(k + 1), settings->value(entryKey(k)).toString());
    } else if (newPosition > fromPosition) {
        // The opposite direction runs upwards for the same reason: from 2 to 4, 3 goes to 2 and 4
        // to 3. If both positions are equal, neither loop runs and the entry is just replaced.
        for (int k = fromPosition + 1; k <= newPosition; ++k)
            settings->setValue(entryKey(k - 1), settings->value(entryKey(k)).toString());
    }
    settings->setValue(entryKey(newPosition), value);
    settings->endGroup();
    commit(*settings);
}

bool pruneMissingPrograms(const QString &tabFile)
{
    const auto settings = openIni(tabFile);
    settings->beginGroup(TabGroup);
    QStringList missing;
    const QStringList keys = settings->childKeys();
    for (const QString &key : keys) {
        const Entry entry = splitEntry(settings->value(key).toString());
        // An entry with an empty path counts as missing too, since no file exists under an empty
        // name.
        if (!QFile::exists(entry.path))
            missing << key;
    }
    if (missing.isEmpty())
        return false;
    // Remove by the keys as they stand; renumbering waits until all are gone.
    // Both happen in this one settings object, so the file is written once.
    for (const QString &key : qAsConst(missing))
        settings->remove(key);
    // If 02 and 03 of four entries went, the remaining 01 and 04 become 01 and 02.
    renumberOpenGroup(*settings);
    settings->endGroup();
    commit(*settings);
    return true;
}

} // namespace IniStore
