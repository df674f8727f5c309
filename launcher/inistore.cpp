#include "inistore.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace IniStore {

namespace {
const QString TabGroup = QStringLiteral("Tab");
const QString Separator = QStringLiteral("|");

// Gives the entries of the open group "Tab" the keys of positions 1..N in
// their present order. Keys come in ascending order and a new key is never
// greater than its old one, so no value is overwritten before it has moved.
void renumberOpenGroup(QSettings &settings)
{
    const QStringList keys = settings.childKeys();
    int position = 1;
    for (const QString &key : keys) {
        const QString value = settings.value(key).toString();
        settings.remove(key);
        settings.setValue(entryKey(position), value);
        ++position;
    }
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
    const QStringList parts = value.split(Separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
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
    return workingDirectory() + QStringLiteral("/main.ini");
}

QString tabFilePath(const QString &tabName)
{
    return workingDirectory() + QLatin1Char('/') + tabName + QStringLiteral(".ini");
}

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
    QSettings settings(mainIni, QSettings::IniFormat);
    const QStringList names = defaultTabNames();
    for (int i = 0; i < names.size(); ++i)
        settings.setValue(QStringLiteral("TabControl/") + entryKey(i + 1), names.at(i));
    for (const QString &name : names)
        settings.setValue(QStringLiteral("Path/") + name, tabFilePath(name));
    settings.sync();
}

QStringList tabNames(const QString &mainIni)
{
    QSettings settings(mainIni, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("TabControl"));
    QStringList names;
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys)
        names << settings.value(key).toString();
    return names;
}

QStringList entryValues(const QString &tabFile)
{
    QSettings settings(tabFile, QSettings::IniFormat);
    settings.beginGroup(TabGroup);
    QStringList values;
    const QStringList keys = settings.childKeys();
    values.reserve(keys.size());
    for (const QString &key : keys)
        values << settings.value(key).toString();
    return values;
}

QString entryValue(const QString &tabFile, int position)
{
    QSettings settings(tabFile, QSettings::IniFormat);
    return settings.value(TabGroup + QLatin1Char('/') + entryKey(position)).toString();
}

void writeEntry(const QString &tabFile, int position, const QString &value)
{
    QSettings settings(tabFile, QSettings::IniFormat);
    settings.setValue(TabGroup + QLatin1Char('/') + entryKey(position), value);
    settings.sync();
}

void removeEntry(const QString &tabFile, int position)
{
    QSettings settings(tabFile, QSettings::IniFormat);
    settings.beginGroup(TabGroup);
    settings.remove(entryKey(position));
}

void renumberEntries(const QString &tabFile)
{
    QSettings settings(tabFile, QSettings::IniFormat);
    settings.beginGroup(TabGroup);
    renumberOpenGroup(settings);
}

void placeEntry(const QString &tabFile, int newPosition, int fromPosition, const QString &value)
{
    QSettings settings(tabFile, QSettings::IniFormat);
    settings.beginGroup(TabGroup);
    if (newPosition < fromPosition) {
        for (int k = fromPosition - 1; k >= newPosition; --k)
            settings.setValue(entryKey(k + 1), settings.value(entryKey(k)).toString());
    } else if (newPosition > fromPosition) {
        for (int k = fromPosition + 1; k <= newPosition; ++k)
            settings.setValue(entryKey(k - 1), settings.value(entryKey(k)).toString());
    }
    settings.setValue(entryKey(newPosition), value);
    settings.endGroup();
    settings.sync();
}

bool pruneMissingPrograms(const QString &tabFile)
{
    QSettings settings(tabFile, QSettings::IniFormat);
    settings.beginGroup(TabGroup);
    QStringList missing;
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys) {
        const Entry entry = splitEntry(settings.value(key).toString());
        if (!QFile::exists(entry.path))
            missing << key;
    }
    if (missing.isEmpty())
        return false;
    // Remove by the keys as they stand; renumbering waits until all are gone.
    // Both happen in this one settings object, so the file is written once.
    for (const QString &key : qAsConst(missing))
        settings.remove(key);
    renumberOpenGroup(settings);
    return true;
}

} // namespace IniStore
