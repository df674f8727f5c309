/*
 * Sets up a temporary working directory and fills it with program files, tab files and a main.ini.
 * The constructor enters the folder and filePath() builds on the current folder, so isValid() has
 * to hold before files are written. Entries from existingEntries() are what writeTab() takes.
 */
#include "workdirfixture.h"

#include "inistore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

WorkDirFixture::WorkDirFixture()
{
    if (m_dir.isValid())
        m_folder.enter(m_dir.path());
}

WorkDirFixture::~WorkDirFixture() = default;

bool WorkDirFixture::isValid() const
{
    // The current folder can come back with symbolic links resolved, so the temporary path is made
    // canonical before the two are compared.
    return m_dir.isValid() && QDir::currentPath() == QDir(m_dir.path()).canonicalPath();
}

QString WorkDirFixture::path() const
{
    return QDir::currentPath();
}

QString WorkDirFixture::filePath(const QString &name) const
{
    return path() + QLatin1Char('/') + name;
}

QString WorkDirFixture::touch(const QString &relativePath, const QByteArray &content)
{
    const QString full = filePath(relativePath);
    // Opening a file for writing creates the file but no missing folder.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return full;
}

QStringList WorkDirFixture::existingEntries(int count)
{
    QStringList entries;
    for (int i = 1; i <= count; ++i) {
        const QString path = touch(QStringLiteral("progs/p%1.exe").arg(i));
        entries << IniStore::joinEntry(QStringLiteral("P%1").arg(i), path, QString(), QString());
    }
    return entries;
}

QString WorkDirFixture::writeTab(const QString &tabName, const QStringList &entries)
{
    const QString file = IniStore::tabFilePath(tabName);
    QSettings settings(file, QSettings::IniFormat);
    // Without this, two entries written over a file of three would leave the third behind.
    settings.remove(QStringLiteral("Tab"));
    // The list counts from 0, the keys from 1: entries.at(0) goes under entryKey(1).
    for (int i = 0; i < entries.size(); ++i)
        settings.setValue(QStringLiteral("Tab/") + IniStore::entryKey(i + 1), entries.at(i));
    settings.sync();
    return file;
}

void WorkDirFixture::writeMainIni(const QStringList &tabNames)
{
    QSettings settings(IniStore::mainIniPath(), QSettings::IniFormat);
    settings.remove(QStringLiteral("TabControl"));
    settings.remove(QStringLiteral("Path"));
    for (int i = 0; i < tabNames.size(); ++i) {
        settings.setValue(QStringLiteral("TabControl/") + IniStore::entryKey(i + 1), tabNames.at(i));
        // "Path/" alone would name the whole group.
        if (!tabNames.at(i).isEmpty())
            settings.setValue(QStringLiteral("Path/") + tabNames.at(i), IniStore::tabFilePath(tabNames.at(i)));
    }
    settings.sync();
}

QByteArray WorkDirFixture::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
