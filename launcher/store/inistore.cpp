#include "inistore.h"

#include "filenotices.h"
#include "inifile.h"
#include "launchersettings.h"
#include "tabnames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <climits>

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

Tab::Reason readOnlyReason(const QString &name, const QString &file)
{
    if (!TabNames::isUsableAsFileName(name))
        return Tab::Reason::UnusableName;
    if (file.isEmpty())
        return Tab::Reason::None;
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
    return Tab::Reason::None;
}

Tab tabWithFile(const QString &name, const QString &file)
{
    Tab tab;
    tab.name = name;
    tab.file = file;
    tab.reason = readOnlyReason(name, file);
    tab.readOnly = tab.reason != Tab::Reason::None;
    if (tab.reason == Tab::Reason::UnusableName)
        FileNotices::add(FileNotices::Kind::UnusableTabName, name);
    return tab;
}

QList<Tab> tabsOf(const IniFile &ini)
{
    const QStringList keys = ini.orderedKeys(TabControlGroup);
    if (keys.size() > MaxTabs)
        FileNotices::add(FileNotices::Kind::TooManyTabs, ini.path(), keys.size());
    const QStringList names = ini.texts(TabControlGroup, MaxTabs);
    QList<Tab> result;
    result.reserve(names.size());
    for (const QString &name : names) {
        const QString key = pathKeyOf(ini, name);
        result << tabWithFile(name, key.isEmpty() ? QString() : ini.text(key));
    }
    return result;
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
    return ini.commit();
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
    return ini.commit(FileNotices::Kind::DefaultsNotKept);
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
    return ini.commit();
}

QStringList tabNames(const QString &mainIni)
{
    return IniFile(mainIni, Access::Read).texts(TabControlGroup);
}

QList<Tab> tabs(const QString &mainIni)
{
    return tabsOf(IniFile(mainIni, Access::Read));
}

QList<Tab> shownTabs(const QString &mainIni)
{
    const IniFile ini(mainIni, Access::Read);
    if (ini.state() == IniFile::State::Readable)
        return tabsOf(ini);
    // Missing, or told as it was opened.
    QList<Tab> defaults;
    const QStringList names = defaultTabNames();
    for (const QString &name : names)
        defaults << tabWithFile(name, tabFilePath(name));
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

Outcome addTab(const QString &mainIni, const QString &name)
{
    return insertTabs(mainIni, INT_MAX, {name});
}

Outcome insertTabs(const QString &mainIni, int position, const QStringList &names)
{
    IniFile ini(mainIni, Access::Write);
    if (!ini.canWrite())
        return committed(ini);
    for (const QString &name : names) {
        if (listsTab(ini, name))
            return Outcome::Changed;
    }
    QStringList tabs = ini.texts(TabControlGroup);
    const int at = qBound(0, position - 1, tabs.size());
    for (int i = 0; i < names.size(); ++i) {
        tabs.insert(at + i, names.at(i));
        ini.setValue(keyIn(PathGroup, names.at(i)), tabFilePath(names.at(i)));
    }
    ini.rewrite(TabControlGroup, tabs);
    return committed(ini);
}

Outcome renameTab(const QString &mainIni, const QString &oldName, const QString &newName)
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
    ini.setValue(keyIn(PathGroup, newName), tabFilePath(newName));
    return committed(ini);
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
    return committed(ini);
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
    return committed(ini);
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
    return committed(ini);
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
    return ini.commit();
}

QStringList resettableTabFiles(const QString &mainIni, const QStringList &shownTabs)
{
    QStringList candidates = tabFiles(mainIni);
    for (const QString &name : shownTabs)
        candidates << tabFilePath(name);
    const QStringList defaults = defaultTabNames();
    for (const QString &name : defaults)
        candidates << tabFilePath(name);

    const QDir folder = folderOf(mainIni);
    QStringList files;
    QSet<QString> seen;
    for (const QString &file : qAsConst(candidates)) {
        if (!seen.contains(file) && isTabFileOf(file, folder))
            files << file;
        seen.insert(file);
    }
    return files;
}

// --- tab files --------------------------------------------------------------

bool renameTabFile(const QString &oldName, const QString &newName)
{
    // A name that main.ini got from elsewhere must not move main.ini or a
    // file outside the working directory, nor anything but a regular file.
    if (!TabNames::isUsableAsFileName(oldName) || !TabNames::isUsableAsFileName(newName))
        return false;
    if (!QFileInfo(tabFilePath(oldName)).isFile())
        return false;
    return QFile::rename(tabFilePath(oldName), tabFilePath(newName));
}

bool removeTabFile(const QString &tabName)
{
    if (!TabNames::isUsableAsFileName(tabName))
        return false;
    const QString file = tabFilePath(tabName);
    const QFileInfo info(file);
    if (info.exists() && !info.isFile())
        return false;
    return QFile::remove(file);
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

QStringList shownEntryValues(const QString &tabFile)
{
    const IniFile ini(tabFile, Access::Read);
    const int count = ini.orderedKeys(TabGroup).size();
    if (count > MaxEntriesPerTab)
        FileNotices::add(FileNotices::Kind::TooManyEntries, tabFile, count);
    return ini.texts(TabGroup, MaxEntriesPerTab);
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

int positionOf(const QStringList &values, const ShownEntry &entry)
{
    if (entry.position >= 1 && entry.position <= values.size() && values.at(entry.position - 1) == entry.value)
        return entry.position;
    return values.indexOf(entry.value) + 1;
}

int positionOf(const QString &tabFile, const ShownEntry &entry)
{
    return positionOf(entryValues(tabFile), entry);
}

int appendEntry(const QString &tabFile, const QString &value)
{
    return insertEntry(tabFile, INT_MAX, value);
}

int insertEntry(const QString &tabFile, int position, const QString &value)
{
    if (refuseUnwritable(tabFile))
        return 0;
    IniFile ini(tabFile, Access::Write);
    QStringList values = ini.texts(TabGroup);
    if (values.size() >= MaxEntriesPerTab)
        return 0;
    const int at = qBound(0, position - 1, values.size());
    values.insert(at, value);
    ini.rewrite(TabGroup, values);
    return ini.commit() ? at + 1 : 0;
}

namespace {
// Hands each of `values` with the file's entries, under its lock, to
// `change`, which says whether it took it; writes them whole, once.
// Returns the values taken.
template<typename Change>
QStringList changeEach(const QString &tabFile, const QStringList &values, Change change)
{
    if (values.isEmpty() || refuseUnwritable(tabFile))
        return {};
    IniFile ini(tabFile, Access::Write);
    QStringList stored = ini.texts(TabGroup);
    QStringList taken;
    for (const QString &value : values) {
        if (change(stored, value))
            taken << value;
    }
    if (taken.isEmpty())
        return {};
    ini.rewrite(TabGroup, stored);
    return ini.commit() ? taken : QStringList();
}
} // namespace

QStringList appendEntries(const QString &tabFile, const QStringList &values)
{
    return changeEach(tabFile, values, [](QStringList &stored, const QString &value) {
        if (stored.size() >= MaxEntriesPerTab || stored.contains(value))
            return false;
        stored << value;
        return true;
    });
}

QStringList removeAppendedEntries(const QString &tabFile, const QStringList &values)
{
    return changeEach(tabFile, values, [](QStringList &stored, const QString &value) {
        const int at = stored.lastIndexOf(value);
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
    const int position = positionOf(values, entry);
    if (position == 0)
        return Outcome::Changed;
    change(values, position - 1);
    ini.rewrite(TabGroup, values);
    return committed(ini);
}
} // namespace

namespace {
// The value at `index`, null when there is none; an empty value is no null.
QString neighbourAt(const QStringList &values, int index)
{
    if (index < 0 || index >= values.size())
        return QString();
    return values.at(index).isNull() ? QStringLiteral("") : values.at(index);
}
} // namespace

Outcome removeEntry(const QString &tabFile, const ShownEntry &entry, RemovedEntry *removed)
{
    return changeEntry(tabFile, entry, [removed](QStringList &values, int at) {
        if (removed)
            *removed = RemovedEntry{at + 1, values.at(at), neighbourAt(values, at - 1), neighbourAt(values, at + 1)};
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
    const QString name = splitEntry(entry.value).name;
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
    if (!entry.before.isNull() && !entry.after.isNull()) {
        for (int i = 1; i < values.size(); ++i) {
            if (values.at(i - 1) == entry.before && values.at(i) == entry.after
                && (at == values.size() || qAbs(i - old) < qAbs(at - old)))
                at = i;
        }
    } else if (!entry.after.isNull() && !values.isEmpty() && values.first() == entry.after) {
        at = 0;
    }
    values.insert(at, entry.value);
    ini.rewrite(TabGroup, values);
    if (committed(ini) != Outcome::Done)
        return PutBack::NotSaved;
    if (position)
        *position = at + 1;
    return PutBack::Done;
}

Outcome replaceEntry(const QString &tabFile, const ShownEntry &entry, const QString &value)
{
    return changeEntry(tabFile, entry, [&value](QStringList &values, int at) { values[at] = value; });
}

Outcome placeEntry(const QString &tabFile, const ShownEntry &entry, int newPosition, const QString &value)
{
    return changeEntry(tabFile, entry, [&](QStringList &values, int at) {
        values.removeAt(at);
        values.insert(qBound(0, newPosition - 1, values.size()), value);
    });
}

bool pruneMissingPrograms(const QString &tabFile, const ProgramGone &isGone)
{
    if (!QFileInfo(tabFile).isFile())
        return false;
    if (refuseUnwritable(tabFile))
        return false;
    // Asked without the lock: an answer may take as long as a slow volume.
    QSet<QString> gone;
    const QStringList shown = IniFile(tabFile, Access::Read).texts(TabGroup, MaxEntriesPerTab);
    for (const QString &value : shown) {
        const QString path = splitEntry(value).path;
        if (isGone(path))
            gone.insert(path);
    }
    if (gone.isEmpty())
        return false;

    // Under the lock, what the file holds now: an entry another launcher
    // added meanwhile was not asked about and stays.
    IniFile ini(tabFile, Access::WriteIfFree);
    const QStringList values = ini.texts(TabGroup);
    QStringList kept;
    for (int i = 0; i < values.size(); ++i) {
        if (i >= MaxEntriesPerTab || !gone.contains(splitEntry(values.at(i)).path))
            kept << values.at(i);
    }
    if (kept.size() == values.size())
        return false;
    // Removing and renumbering happen in this one object, so the file is
    // written once, and every value is taken before any key is rewritten.
    ini.rewrite(TabGroup, kept);
    return ini.commit();
}

} // namespace IniStore
