#include "inistore.h"

#include "filenotices.h"
#include "inifile.h"
#include "launchersettings.h"
#include "tabnames.h"
#include "tabpaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

namespace IniStore {

namespace {
const QString TabGroup = QStringLiteral("Tab");
const QString TabControlGroup = QStringLiteral("TabControl");
const QString PathGroup = QStringLiteral("Path");
const QString SizeGroup = QStringLiteral("Size");
const QString WidthKey = QStringLiteral("width");
const QString HeightKey = QStringLiteral("height");
const QString MainIniName = QStringLiteral("main.ini");

using Access = IniFile::Access;

QString keyIn(const QString &group, const QString &key)
{
    return group + QLatin1Char('/') + key;
}

// The Path key that belongs to a tab name; keys count without regard to case.
QString pathKeyOf(const IniFile &ini, const QString &tabName)
{
    if (tabName.isEmpty())
        return QString(); // "Path/" alone would name the whole group
    const QString key = keyIn(PathGroup, tabName);
    return ini.contains(key) ? key : QString();
}

void removeTabPath(IniFile &ini, const QString &tabName)
{
    const QString key = pathKeyOf(ini, tabName);
    if (!key.isEmpty())
        ini.remove(key);
}

void writeDefaults(IniFile &ini)
{
    const QStringList names = defaultTabNames();
    for (int i = 0; i < names.size(); ++i)
        ini.setValue(keyIn(TabControlGroup, entryKey(i + 1)), names.at(i));
    for (const QString &name : names)
        ini.setValue(keyIn(PathGroup, name), tabFilePath(name));
}

// Path values come from a file the user may have edited, so only what can be
// a tab file is deleted or rewritten: an ".ini" file directly in main.ini's
// folder, never main.ini itself, and nothing that is no regular file.
bool isTabFileOf(const QString &path, const QDir &folder)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!name.endsWith(QLatin1String(".ini")) || name.size() == 4)
        return false;
    if (name.compare(MainIniName, Qt::CaseInsensitive) == 0)
        return false;
    // The type first: it comes with the status, where existence alone is
    // another query.
    if (!info.isFile() && info.exists())
        return false;
    return info.absoluteDir() == folder;
}

QDir folderOf(const QString &mainIni)
{
    return QFileInfo(mainIni).absoluteDir();
}

// Paths of files on Windows compare without regard to letter case.
constexpr Qt::CaseSensitivity PathCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

// A Path value as a path of this system: a folder brought over from Windows
// separates with "\", and a relative one counts from main.ini's folder.
QString storedPathIn(const QString &folder, const QString &stored)
{
    QString path = stored;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(path))
        path = folder + QLatin1Char('/') + path;
    return QDir::cleanPath(path);
}

bool samePath(const QString &a, const QString &b)
{
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), PathCase) == 0;
}

// Whether a file of that name can be a tab's file: "<usable tab name>.ini".
bool isTabFileName(const QString &fileName)
{
    static const QString suffix = QStringLiteral(".ini");
    return fileName.endsWith(suffix) && TabNames::isUsableAsFileName(fileName.chopped(suffix.size()));
}

// Anything standing at the path, a link to nowhere included.
bool somethingAt(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

Tab::Reason readOnlyReason(const QString &name, const QString &file, bool keptElsewhere)
{
    if (!TabNames::isUsableAsFileName(name) || file.isEmpty())
        return Tab::Reason::UnusableName;
    switch (IniFile::check(file)) {
    case IniFile::State::NotRegular:
        return Tab::Reason::NotRegular;
    case IniFile::State::TooLarge:
        return Tab::Reason::TooLarge;
    case IniFile::State::Unreadable:
        return Tab::Reason::Unreadable;
    case IniFile::State::Missing:
    case IniFile::State::Readable:
        break;
    }
    return keptElsewhere ? Tab::Reason::KeptElsewhere : Tab::Reason::None;
}

// The tab `name` with Path value `stored` (empty for none) in `folder`.
Tab tabIn(const QString &folder, const QString &name, const QString &stored)
{
    Tab tab;
    tab.name = name;
    bool keptElsewhere = false;
    tab.file = resolveTabFile(folder, name, stored, &keptElsewhere);
    tab.reason = readOnlyReason(name, tab.file, keptElsewhere);
    tab.readOnly = tab.reason != Tab::Reason::None;
    if (tab.reason == Tab::Reason::UnusableName)
        FileNotices::add(FileNotices::Kind::UnusableTabName, name);
    return tab;
}

QString storedPathOf(const IniFile &ini, const QString &tabName)
{
    const QString key = pathKeyOf(ini, tabName);
    return key.isEmpty() ? QString() : ini.text(key);
}

QList<Tab> tabsOf(const IniFile &ini)
{
    const QStringList keys = ini.orderedKeys(TabControlGroup);
    if (keys.size() > MaxTabs)
        FileNotices::add(FileNotices::Kind::TooManyTabs, ini.path(), keys.size());
    const QStringList names = ini.texts(TabControlGroup, MaxTabs);
    const QString folder = folderOf(ini.path()).absolutePath();
    QList<Tab> result;
    result.reserve(names.size());
    for (const QString &name : names)
        result << tabIn(folder, name, storedPathOf(ini, name));
    return result;
}

// Where an item of a copy goes among `count` held items: after the item that precedes
// it in the copy when `find` finds it there, first when it was first there,
// else after the last.
template<typename T, typename Find>
int placeAfter(const std::optional<T> &before, int count, Find find)
{
    if (!before)
        return 0;
    const int at = find(*before);
    return at >= 0 ? at + 1 : count;
}
// Queues a notice and returns true when the path is no tab file of the
// working directory: a hand-edited name could otherwise aim a write anywhere.
bool refuseUnwritable(const QString &tabFile)
{
    if (isWritableTabFile(tabFile))
        return false;
    FileNotices::add(FileNotices::Kind::NotSaved, tabFile);
    return true;
}

// Every write of main.ini goes through here, with the tabs' Path values
// brought in line with the files the tabs are.
bool commitMainIni(IniFile &ini, FileNotices::Kind failure = FileNotices::Kind::NotSaved)
{
    writeResolvedTabPaths(ini);
    return ini.commit(failure);
}

Outcome committedMainIni(IniFile &ini)
{
    return commitMainIni(ini) ? Outcome::Done : Outcome::NotSaved;
}
} // namespace

QString entryKey(int position)
{
    if (position >= 1 && position <= 9)
        return QLatin1Char('0') + QString::number(position);
    return QString::number(position);
}

Entry splitEntry(const QString &value)
{
    const QStringList parts = value.split(FieldSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    Entry entry;
    entry.name = parts.value(0);
    entry.path = parts.value(1);
    entry.services = parts.value(2);
    entry.companions = parts.value(3);
    return entry;
}

QString joinEntry(const QString &name, const QString &path, const QString &services,
                  const QString &companions)
{
    return name + FieldSeparator + path + FieldSeparator + services + FieldSeparator + companions;
}

QStringList splitList(const QString &field)
{
    return field.isEmpty() ? QStringList() : field.split(ListSeparator, Qt::KeepEmptyParts);
}

QString joinList(const QStringList &parts)
{
    return parts.join(ListSeparator);
}

QString joinEntry(const Entry &entry)
{
    return joinEntry(entry.name, entry.path, entry.services, entry.companions);
}

namespace {
struct HeldFolder
{
    QMutex mutex;
    QString path;
};

HeldFolder &heldFolder()
{
    static HeldFolder held;
    return held;
}
} // namespace

void setWorkingDirectory(const QString &folder)
{
    HeldFolder &held = heldFolder();
    const QMutexLocker locker(&held.mutex);
    held.path = QDir(folder).absolutePath();
}

QString workingDirectory()
{
    HeldFolder &held = heldFolder();
    const QMutexLocker locker(&held.mutex);
    // Taken once: a folder that is deleted later reads as no path at all,
    // and a file dialog may change the current one.
    if (held.path.isNull())
        held.path = QDir::currentPath();
    return held.path;
}

bool isWorkingDirectoryGone()
{
    return !QFileInfo(workingDirectory()).isDir();
}

bool refuseIfFolderGone()
{
    if (!isWorkingDirectoryGone())
        return false;
    FileNotices::add(FileNotices::Kind::FolderGone, workingDirectory());
    return true;
}

QString mainIniPath()
{
    return workingDirectory() + QLatin1Char('/') + MainIniName;
}

QString tabFilePath(const QString &tabName)
{
    return workingDirectory() + QLatin1Char('/') + tabName + QStringLiteral(".ini");
}

QString resolveTabFile(const QString &folder, const QString &tabName, const QString &stored,
                       bool *keptElsewhere)
{
    if (keptElsewhere)
        *keptElsewhere = false;
    if (!TabNames::isUsableAsFileName(tabName))
        return QString();
    const QString ownFolder = QDir::cleanPath(QDir(folder).absolutePath());
    const QString storedPath = stored.isEmpty() ? QString() : storedPathIn(ownFolder, stored);
    const QString storedName = QFileInfo(storedPath).fileName();
    // A Path that names main.ini, a text file or a reserved name is no tab's
    // file, wherever it lies: it is read as no Path at all.
    if (storedPath.isEmpty() || !isTabFileName(storedName))
        return ownFolder + QLatin1Char('/') + tabName + QStringLiteral(".ini");
    const QString own = ownFolder + QLatin1Char('/') + storedName;
    // The folder's own file wins: when the folder was moved or copied, Path
    // still names the old place, which may even still exist with other
    // content. A file in the folder itself is its own file too.
    if (somethingAt(own) || !somethingAt(storedPath))
        return own;
    if (keptElsewhere)
        *keptElsewhere = true;
    return storedPath;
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

bool writeDefaultTabs(const QString &mainIni)
{
    IniFile ini(mainIni, Access::Write);
    writeDefaults(ini);
    return commitMainIni(ini);
}

bool ensureMainIni(const QString &mainIni)
{
    const QFileInfo info(mainIni);
    if (info.exists() || info.isSymLink())
        return false;
    IniFile ini(mainIni, Access::WriteIfFree);
    // Another launcher may have written it since it was looked for.
    if (ini.state() != IniFile::State::Missing && ini.isUsable())
        return false;
    writeDefaults(ini);
    return commitMainIni(ini, FileNotices::Kind::DefaultsNotKept);
}

bool resetMainIni(const QString &mainIni)
{
    IniFile ini(mainIni, Access::Write);
    // The settings are the user's, not the tabs'.
    const QString prefix = SettingsGroup + QLatin1Char('/');
    QList<std::pair<QString, QString>> settings;
    for (const QString &key : ini.orderedKeys(SettingsGroup))
        settings.append({prefix + key, ini.text(prefix + key)});
    ini.clear();
    writeDefaults(ini);
    for (const auto &setting : qAsConst(settings))
        ini.setValue(setting.first, setting.second);
    return commitMainIni(ini);
}

QStringList tabNames(const QString &mainIni)
{
    return IniFile(mainIni, Access::Read).texts(TabControlGroup);
}

QList<Tab> tabs(const QString &mainIni)
{
    return tabsOf(IniFile(mainIni, Access::Read));
}

std::optional<Tab> tab(const QString &mainIni, const QString &name)
{
    const IniFile ini(mainIni, Access::Read);
    if (!ini.texts(TabControlGroup).contains(name))
        return std::nullopt;
    return tabIn(folderOf(mainIni).absolutePath(), name, storedPathOf(ini, name));
}

QList<Tab> shownTabs(const QString &mainIni)
{
    const IniFile ini(mainIni, Access::Read);
    if (ini.state() == IniFile::State::Readable)
        return tabsOf(ini);
    // Missing, or told as it was opened.
    QList<Tab> defaults;
    const QString folder = folderOf(mainIni).absolutePath();
    const QStringList names = defaultTabNames();
    for (const QString &name : names)
        defaults << tabIn(folder, name, QString());
    return defaults;
}

QStringList tabFiles(const QString &mainIni)
{
    return IniFile(mainIni, Access::Read).texts(PathGroup);
}

QStringList prunableTabFiles(const QString &mainIni)
{
    return prunableTabFiles(mainIni, tabs(mainIni));
}

QStringList prunableTabFiles(const QString &mainIni, const QList<Tab> &stored)
{
    const QDir folder = folderOf(mainIni);
    QStringList files;
    QSet<QString> seen;
    for (const Tab &tab : stored) {
        if (tab.readOnly || !isTabFileOf(tab.file, folder) || !isWritableTabFile(tab.file))
            continue;
        // Two tabs may name one file, spelt alike or not, or through a link:
        // two tasks rewriting it at once would lose entries.
        const QString canonical = QFileInfo(tab.file).canonicalFilePath();
        if (canonical.isEmpty() || seen.contains(canonical))
            continue;
        seen.insert(canonical);
        files << tab.file;
    }
    return files;
}

namespace {
// The key of the tab `name` in TabControl, empty when main.ini lists none.
QString tabKeyOf(const IniFile &ini, const QString &name)
{
    const QStringList keys = ini.orderedKeys(TabControlGroup);
    for (const QString &key : keys) {
        if (ini.text(keyIn(TabControlGroup, key)) == name)
            return keyIn(TabControlGroup, key);
    }
    return QString();
}

bool listsTab(const IniFile &ini, const QString &name)
{
    return ini.texts(TabControlGroup).contains(name, Qt::CaseInsensitive);
}

Outcome committed(IniFile &ini)
{
    return ini.commit() ? Outcome::Done : Outcome::NotSaved;
}

} // namespace

void writeResolvedTabPaths(IniFile &mainIni)
{
    // Nothing read under the lock: a failed open is told by the commit.
    if (!mainIni.canWrite())
        return;
    const QString folder = folderOf(mainIni.path()).absolutePath();
    const QStringList names = mainIni.texts(TabControlGroup);
    QSet<QString> done;
    for (const QString &name : names) {
        const QString key = pathKeyOf(mainIni, name);
        // Two tabs listed alike share one key, and their answer.
        if (key.isEmpty() || done.contains(key.toLower()))
            continue;
        done.insert(key.toLower());
        const QString stored = mainIni.text(key);
        const QString resolved = resolveTabFile(folder, name, stored);
        if (resolved.isEmpty())
            continue;
        if (stored.isEmpty() || !samePath(storedPathIn(folder, stored), resolved))
            mainIni.setValue(key, resolved);
    }
}

Outcome addTab(const QString &mainIni, const QString &name)
{
    return insertTabs(mainIni, INT_MAX, {name});
}

namespace {
// Lists the tabs `named` (name and Path value) at `position`.
Outcome insertNamed(const QString &mainIni, int position, const QList<std::pair<QString, QString>> &named)
{
    IniFile ini(mainIni, Access::Write);
    if (!ini.canWrite())
        return committed(ini);
    for (const auto &tab : named) {
        if (listsTab(ini, tab.first))
            return Outcome::Changed;
    }
    QStringList tabs = ini.texts(TabControlGroup);
    const int at = qBound(0, position - 1, tabs.size());
    for (int i = 0; i < named.size(); ++i) {
        tabs.insert(at + i, named.at(i).first);
        ini.setValue(keyIn(PathGroup, named.at(i).first), named.at(i).second);
    }
    ini.rewrite(TabControlGroup, tabs);
    return committedMainIni(ini);
}
} // namespace

Outcome insertTabs(const QString &mainIni, int position, const QStringList &names)
{
    QList<std::pair<QString, QString>> named;
    for (const QString &name : names)
        named.append({name, tabFilePath(name)});
    return insertNamed(mainIni, position, named);
}

Outcome insertTab(const QString &mainIni, int position, const QString &name, const QString &file)
{
    return insertNamed(mainIni, position, {{name, file}});
}

QList<Tab> tabsOfCopy(const QString &copy)
{
    const IniFile ini(copy, Access::Read);
    const QString folder = folderOf(copy).absolutePath();
    QList<Tab> tabs;
    for (const QString &name : ini.texts(TabControlGroup, MaxTabs)) {
        if (!TabNames::isUsableAsFileName(name))
            continue;
        bool elsewhere = false;
        QString file = resolveTabFile(folder, name, storedPathOf(ini, name), &elsewhere);
        if (elsewhere || file.isEmpty())
            file = tabFilePath(name);
        tabs << Tab{name, file, false, Tab::Reason::None};
    }
    return tabs;
}

QStringList mergeTabs(const QString &mainIni, const QList<Tab> &copy)
{
    IniFile ini(mainIni, Access::Write);
    if (!ini.canWrite() || copy.isEmpty())
        return {};
    QStringList tabs = ini.texts(TabControlGroup);
    QStringList added;
    std::optional<QString> before;
    for (const Tab &tab : copy) {
        const std::optional<QString> preceding = std::exchange(before, tab.name);
        if (tabs.size() >= MaxTabs || tabs.contains(tab.name, Qt::CaseInsensitive))
            continue;
        const int at = placeAfter(preceding, tabs.size(), [&tabs](const QString &name) { return tabs.indexOf(name); });
        tabs.insert(at, tab.name);
        removeTabPath(ini, tab.name);
        ini.setValue(keyIn(PathGroup, tab.name), tab.file);
        added << tab.name;
    }
    if (added.isEmpty())
        return {};
    ini.rewrite(TabControlGroup, tabs);
    return committedMainIni(ini) == Outcome::Done ? added : QStringList();
}

Outcome renameTab(const QString &mainIni, const QString &oldName, const QString &newName, const QString &newFile)
{
    IniFile ini(mainIni, Access::Write);
    if (!ini.canWrite())
        return committed(ini);
    const QString key = tabKeyOf(ini, oldName);
    const bool otherTakesName = newName.compare(oldName, Qt::CaseInsensitive) != 0 && listsTab(ini, newName);
    if (key.isEmpty() || otherTakesName)
        return Outcome::Changed;
    ini.setValue(key, newName);
    removeTabPath(ini, oldName);
    ini.setValue(keyIn(PathGroup, newName), newFile);
    return committedMainIni(ini);
}

QString renamedTabFile(const QString &file, const QString &oldName, const QString &newName)
{
    // A tab without a file (its name was none) gets its own under the new one.
    if (file.isEmpty() || samePath(file, tabFilePath(oldName)))
        return tabFilePath(newName);
    return file;
}

Outcome removeTab(const QString &mainIni, const QString &name)
{
    return removeTabs(mainIni, {name});
}

Outcome removeTabs(const QString &mainIni, const QStringList &names)
{
    IniFile ini(mainIni, Access::Write);
    if (!ini.canWrite())
        return committed(ini);
    QStringList tabs = ini.texts(TabControlGroup);
    for (const QString &name : names) {
        if (!tabs.removeOne(name))
            return Outcome::Changed;
        removeTabPath(ini, name);
    }
    ini.rewrite(TabControlGroup, tabs);
    return committedMainIni(ini);
}

Outcome writeTabOrder(const QString &mainIni, const QStringList &shownOrder)
{
    IniFile ini(mainIni, Access::Write);
    if (!ini.canWrite())
        return committed(ini);
    QStringList names = ini.texts(TabControlGroup);
    // The places the shown tabs hold now, filled with them in the shown order.
    QList<int> places;
    QStringList placed;
    for (const QString &name : shownOrder) {
        const int at = names.indexOf(name);
        if (at >= 0 && !placed.contains(name)) {
            places << at;
            placed << name;
        }
    }
    std::sort(places.begin(), places.end());
    for (int i = 0; i < places.size(); ++i)
        names[places.at(i)] = placed.at(i);
    ini.rewrite(TabControlGroup, names);
    return committedMainIni(ini);
}

Outcome restoreFormerTabs(const QString &mainIni, const QString &former)
{
    const IniFile copy(former, Access::Read);
    IniFile ini(mainIni, Access::Write);
    if (!ini.canWrite())
        return committed(ini);
    if (copy.state() != IniFile::State::Readable)
        return Outcome::Changed;
    const auto among = [](const QStringList &names, const QString &name) {
        return names.contains(name, Qt::CaseInsensitive);
    };
    const QStringList formerNames = copy.texts(TabControlGroup);
    const QStringList defaults = defaultTabNames();
    QStringList names = formerNames;
    const QStringList now = ini.texts(TabControlGroup);
    for (const QString &name : now) {
        // A tab someone added since under a former tab's name is not that
        // tab: neither may take the other's place.
        if (among(formerNames, name) && !among(defaults, name))
            return Outcome::Changed;
        if (among(formerNames, name))
            continue;
        if (among(defaults, name))
            removeTabPath(ini, name); // a default tab of the reset goes
        else
            names << name; // added since
    }
    ini.rewrite(TabControlGroup, names);
    // The former tabs read their former files; other Path keys the reset
    // dropped come back unless someone wrote them since.
    const QStringList formerPaths = copy.orderedKeys(PathGroup);
    for (const QString &key : formerPaths) {
        if (among(formerNames, key) || !ini.contains(keyIn(PathGroup, key)))
            ini.setValue(keyIn(PathGroup, key), copy.text(keyIn(PathGroup, key)));
    }
    for (const QString &name : formerNames) {
        if (pathKeyOf(copy, name).isEmpty())
            removeTabPath(ini, name);
    }
    const QStringList groups = copy.groups();
    for (const QString &group : groups) {
        const bool tabGroup = group.compare(TabControlGroup, Qt::CaseInsensitive) == 0
            || group.compare(PathGroup, Qt::CaseInsensitive) == 0;
        if (tabGroup || !ini.orderedKeys(group).isEmpty())
            continue;
        const QStringList keys = copy.orderedKeys(group);
        for (const QString &key : keys)
            ini.setValue(keyIn(group, key), copy.text(keyIn(group, key)));
    }
    return committedMainIni(ini);
}

namespace {
QSize windowSizeOf(const IniFile &ini)
{
    return QSize(ini.text(keyIn(SizeGroup, WidthKey)).toInt(), ini.text(keyIn(SizeGroup, HeightKey)).toInt());
}
} // namespace

QSize windowSize(const QString &mainIni)
{
    return windowSizeOf(IniFile(mainIni, Access::Read));
}

StartView startView(const QString &mainIni)
{
    const IniFile ini(mainIni, Access::Read);
    return StartView{tabsOf(ini), windowSizeOf(ini)};
}

bool writeWindowSize(const QString &mainIni, const QSize &size)
{
    IniFile ini(mainIni, Access::Write);
    ini.setValue(keyIn(SizeGroup, WidthKey), QString::number(size.width()));
    ini.setValue(keyIn(SizeGroup, HeightKey), QString::number(size.height()));
    return commitMainIni(ini);
}

QStringList resettableTabFiles(const QString &mainIni, const QStringList &shownFiles)
{
    const IniFile ini(mainIni, Access::Read);
    const QString folderPath = folderOf(mainIni).absolutePath();
    QStringList candidates;
    const QStringList paths = ini.texts(PathGroup);
    for (const QString &path : paths) {
        if (!path.isEmpty())
            candidates << storedPathIn(folderPath, path);
    }
    const QStringList names = ini.texts(TabControlGroup);
    for (const QString &name : names)
        candidates << resolveTabFile(folderPath, name, storedPathOf(ini, name));
    candidates << shownFiles;
    const QStringList defaults = defaultTabNames();
    for (const QString &name : defaults)
        candidates << tabFilePath(name);

    const QDir folder = folderOf(mainIni);
    QStringList files;
    QSet<QString> seen;
    for (const QString &file : qAsConst(candidates)) {
        const QString cleaned = QDir::cleanPath(file);
        const QString folded = PathCase == Qt::CaseInsensitive ? cleaned.toLower() : cleaned;
        if (!seen.contains(folded) && isTabFileOf(file, folder))
            files << file;
        seen.insert(folded);
    }
    return files;
}

// --- tab files --------------------------------------------------------------

namespace {
// A file a tab may move or delete: a regular file (or a link to one) that is
// a tab file of the working directory. A file kept elsewhere, main.ini, a
// folder or a pipe never is, whatever main.ini says.
bool isOwnRegularTabFile(const QString &tabFile)
{
    return !tabFile.isEmpty() && isWritableTabFile(tabFile) && QFileInfo(tabFile).isFile();
}
} // namespace

bool moveTabFile(const QString &from, const QString &to)
{
    if (!isOwnRegularTabFile(from) || to.isEmpty() || !isWritableTabFile(to))
        return false;
    // Only a change of letter case on a system that ignores it finds the
    // file itself at `to`; anything else standing there stays.
    if (somethingAt(to)) {
        const QString self = QFileInfo(from).canonicalFilePath();
        if (from.compare(to, Qt::CaseInsensitive) != 0 || self.isEmpty()
            || self != QFileInfo(to).canonicalFilePath())
            return false;
    }
    return QFile::rename(from, to);
}

bool removeTabFile(const QString &tabFile)
{
    if (!isOwnRegularTabFile(tabFile))
        return false;
    return QFile::remove(tabFile);
}

bool isWritableTabFile(const QString &tabFile)
{
    const QFileInfo info(tabFile);
    return info.suffix() == QLatin1String("ini") && TabNames::isUsableAsFileName(info.completeBaseName())
        && info.absoluteDir() == QDir(workingDirectory());
}

QStringList entryValues(const QString &tabFile)
{
    return IniFile(tabFile, Access::Read).texts(TabGroup);
}

namespace {
QList<Entry> entriesOf(const QStringList &values)
{
    QList<Entry> result;
    result.reserve(values.size());
    for (const QString &value : values)
        result << splitEntry(value);
    return result;
}

// Whether the value as the file spells it is that entry.
bool holds(const QString &value, const Entry &entry)
{
    return splitEntry(value) == entry;
}

// The index of the first (or, `last`, the last) value that is the entry; -1.
int indexIn(const QStringList &values, const Entry &entry, bool last = false)
{
    for (int n = 0; n < values.size(); ++n) {
        const int i = last ? values.size() - 1 - n : n;
        if (holds(values.at(i), entry))
            return i;
    }
    return -1;
}

// positionOf on the values as the file spells them: an entry keeps the
// spelling the file gave it until it is itself changed.
int positionIn(const QStringList &values, const ShownEntry &entry)
{
    if (entry.position >= 1 && entry.position <= values.size() && holds(values.at(entry.position - 1), entry.entry))
        return entry.position;
    return indexIn(values, entry.entry) + 1;
}
} // namespace

QList<Entry> entries(const QString &tabFile)
{
    return entriesOf(entryValues(tabFile));
}

QList<Entry> shownEntries(const QString &tabFile)
{
    const IniFile ini(tabFile, Access::Read);
    const int count = ini.orderedKeys(TabGroup).size();
    if (count > MaxEntriesPerTab)
        FileNotices::add(FileNotices::Kind::TooManyEntries, tabFile, count);
    return entriesOf(ini.texts(TabGroup, MaxEntriesPerTab));
}

QByteArray entriesDigest(const QString &tabFile)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QStringList values = entryValues(tabFile);
    for (const QString &value : values) {
        const QByteArray bytes = value.toUtf8();
        // Its length first, so no two lists of values give the same bytes.
        hash.addData(QByteArray::number(bytes.size()) + ':');
        hash.addData(bytes);
    }
    return hash.result();
}

int positionOf(const QList<Entry> &entries, const ShownEntry &entry)
{
    if (entry.position >= 1 && entry.position <= entries.size() && entries.at(entry.position - 1) == entry.entry)
        return entry.position;
    return entries.indexOf(entry.entry) + 1;
}

int positionOf(const QString &tabFile, const ShownEntry &entry)
{
    return positionIn(entryValues(tabFile), entry);
}

int appendEntry(const QString &tabFile, const Entry &entry)
{
    return insertEntry(tabFile, INT_MAX, entry);
}

int insertEntry(const QString &tabFile, int position, const Entry &entry)
{
    if (refuseUnwritable(tabFile))
        return 0;
    IniFile ini(tabFile, Access::Write);
    QStringList values = ini.texts(TabGroup);
    if (values.size() >= MaxEntriesPerTab)
        return 0;
    const int at = qBound(0, position - 1, values.size());
    values.insert(at, joinEntry(entry));
    ini.rewrite(TabGroup, values);
    return ini.commit() ? at + 1 : 0;
}

namespace {
// Hands each of `entries` with the file's values, under its lock, to
// `change`, which says whether it took it; writes them whole, once.
// Returns the entries taken.
template<typename Change>
QList<Entry> changeEach(const QString &tabFile, const QList<Entry> &entries, Change change)
{
    if (entries.isEmpty() || refuseUnwritable(tabFile))
        return {};
    IniFile ini(tabFile, Access::Write);
    QStringList stored = ini.texts(TabGroup);
    QList<Entry> taken;
    for (const Entry &entry : entries) {
        if (change(stored, entry))
            taken << entry;
    }
    if (taken.isEmpty())
        return {};
    ini.rewrite(TabGroup, stored);
    return ini.commit() ? taken : QList<Entry>();
}
} // namespace

QList<Entry> appendEntries(const QString &tabFile, const QList<Entry> &entries)
{
    return changeEach(tabFile, entries, [](QStringList &stored, const Entry &entry) {
        if (stored.size() >= MaxEntriesPerTab || indexIn(stored, entry) >= 0)
            return false;
        stored << joinEntry(entry);
        return true;
    });
}

QList<Entry> mergeEntries(const QString &tabFile, const QList<Entry> &copy)
{
    std::optional<Entry> before;
    return changeEach(tabFile, copy, [&before](QStringList &stored, const Entry &entry) {
        const std::optional<Entry> preceding = std::exchange(before, entry);
        if (stored.size() >= MaxEntriesPerTab || indexIn(stored, entry) >= 0)
            return false;
        const int at = placeAfter(preceding, stored.size(), [&stored](const Entry &e) { return indexIn(stored, e); });
        stored.insert(at, joinEntry(entry));
        return true;
    });
}

QList<Entry> removeAppendedEntries(const QString &tabFile, const QList<Entry> &entries)
{
    return changeEach(tabFile, entries, [](QStringList &stored, const Entry &entry) {
        const int at = indexIn(stored, entry, true);
        if (at < 0)
            return false;
        stored.removeAt(at);
        return true;
    });
}

namespace {
// Finds the entry in the file under its lock and hands the values to
// `change`, which edits them at the index it is given; writes them whole.
template<typename Change>
Outcome changeEntry(const QString &tabFile, const ShownEntry &entry, Change change)
{
    if (refuseUnwritable(tabFile))
        return Outcome::NotSaved;
    IniFile ini(tabFile, Access::Write);
    if (!ini.canWrite())
        return committed(ini);
    QStringList values = ini.texts(TabGroup);
    const int position = positionIn(values, entry);
    if (position == 0)
        return Outcome::Changed;
    change(values, position - 1);
    ini.rewrite(TabGroup, values);
    return committed(ini);
}

// The entry at `index`, none when there is none; an empty value is an entry.
std::optional<Entry> neighbourAt(const QStringList &values, int index)
{
    if (index < 0 || index >= values.size())
        return std::nullopt;
    return splitEntry(values.at(index));
}
} // namespace

Outcome removeEntry(const QString &tabFile, const ShownEntry &entry, RemovedEntry *removed)
{
    return changeEntry(tabFile, entry, [removed](QStringList &values, int at) {
        if (removed)
            *removed = RemovedEntry{at + 1, splitEntry(values.at(at)), neighbourAt(values, at - 1),
                                    neighbourAt(values, at + 1)};
        values.removeAt(at);
    });
}

PutBack putBackEntry(const QString &tabFile, const RemovedEntry &entry, int *position)
{
    if (refuseUnwritable(tabFile))
        return PutBack::NotSaved;
    IniFile ini(tabFile, Access::Write);
    if (!ini.canWrite()) {
        ini.commit(); // tells why
        return PutBack::NotSaved;
    }
    QStringList values = ini.texts(TabGroup);
    if (values.size() >= MaxEntriesPerTab)
        return PutBack::Full;
    const QString &name = entry.entry.name;
    for (const QString &value : qAsConst(values)) {
        if (splitEntry(value).name.compare(name, Qt::CaseInsensitive) == 0)
            return PutBack::NameTaken;
    }
    // Between its old neighbours while they still stand side by side (the
    // one nearest its old place, should a pair stand twice); first while the
    // one after it is still first. Anywhere else it would stand among
    // entries it never stood beside: after the last.
    const int old = entry.position - 1;
    int at = values.size();
    if (entry.before && entry.after) {
        for (int i = 1; i < values.size(); ++i) {
            if (holds(values.at(i - 1), *entry.before) && holds(values.at(i), *entry.after)
                && (at == values.size() || qAbs(i - old) < qAbs(at - old)))
                at = i;
        }
    } else if (entry.after && !values.isEmpty() && holds(values.first(), *entry.after)) {
        at = 0;
    }
    values.insert(at, joinEntry(entry.entry));
    ini.rewrite(TabGroup, values);
    if (committed(ini) != Outcome::Done)
        return PutBack::NotSaved;
    if (position)
        *position = at + 1;
    return PutBack::Done;
}

Outcome replaceEntry(const QString &tabFile, const ShownEntry &entry, const Entry &replacement)
{
    return changeEntry(tabFile, entry,
                       [&replacement](QStringList &values, int at) { values[at] = joinEntry(replacement); });
}

Outcome placeEntry(const QString &tabFile, const ShownEntry &entry, int newPosition, const Entry &replacement)
{
    return changeEntry(tabFile, entry, [&](QStringList &values, int at) {
        values.removeAt(at);
        values.insert(qBound(0, newPosition - 1, values.size()), joinEntry(replacement));
    });
}

bool pruneMissingPrograms(const QString &tabFile, const ProgramGone &isGone)
{
    return !pruneMissingEntries(tabFile, isGone).isEmpty();
}

QList<RemovedEntry> pruneMissingEntries(const QString &tabFile, const ProgramGone &isGone,
                                        const std::function<bool()> &beforeWrite)
{
    if (!QFileInfo(tabFile).isFile())
        return {};
    if (refuseUnwritable(tabFile))
        return {};
    // Asked without the lock: an answer may take as long as a slow volume.
    QSet<QString> gone;
    const QStringList shown = IniFile(tabFile, Access::Read).texts(TabGroup, MaxEntriesPerTab);
    for (const QString &value : shown) {
        const QString path = splitEntry(value).path;
        if (isGone(path))
            gone.insert(path);
    }
    if (gone.isEmpty())
        return {};

    // Under the lock, what the file holds now: an entry another launcher
    // added meanwhile was not asked about and stays.
    IniFile ini(tabFile, Access::WriteIfFree);
    const QStringList values = ini.texts(TabGroup);
    const auto goes = [&](int i) {
        return i < MaxEntriesPerTab && gone.contains(splitEntry(values.at(i)).path);
    };
    QStringList kept;
    QList<RemovedEntry> removed;
    for (int i = 0; i < values.size(); ++i) {
        if (!goes(i)) {
            kept << values.at(i);
            continue;
        }
        int next = i + 1;
        while (next < values.size() && goes(next))
            ++next;
        removed << RemovedEntry{i + 1, splitEntry(values.at(i)), neighbourAt(values, i - 1),
                                neighbourAt(values, next)};
    }
    if (removed.isEmpty())
        return {};
    if (!ini.canWrite()) {
        ini.commit(); // tells why, if there is anything to tell
        return {};
    }
    if (beforeWrite && !beforeWrite())
        return {};
    // Removing and renumbering happen in this one object, so the file is
    // written once, and every value is taken before any key is rewritten.
    ini.rewrite(TabGroup, kept);
    if (!ini.commit())
        return {};
    return removed;
}

} // namespace IniStore
