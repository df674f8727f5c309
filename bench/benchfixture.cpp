/*
 * Writes the ini files and program files of a launcher layout into one temporary directory. The
 * public writers build entry lines with IniStore::joinEntry, and writeMainIni and writeTabFile put
 * keys and section headers around them. main.ini, the tab files and the programs agree because
 * their names come from tabName, tabFile and programPath. Tabs and entries count from 1. Writing a
 * layout leaves the working directory as it is; enter() is the separate step that changes it.
 */
#include "benchfixture.h"

#include "inistore.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>

namespace {
// Truncates first, so a layout written again keeps nothing of the old text. A file that cannot be
// opened is passed over without a report to the caller.
void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}
} // namespace

// QTemporaryDir replaces the trailing XXXXXX with characters that make the name unique.
BenchFixture::BenchFixture()
    : m_dir(QDir::tempPath() + QStringLiteral("/zerivurad-bench-XXXXXX"))
{
}

// m_folder is declared after m_dir and so is destroyed first; the directory is removed after that.
BenchFixture::~BenchFixture() = default;

bool BenchFixture::isValid() const
{
    return m_dir.isValid();
}

QString BenchFixture::path() const
{
    // The launcher sees its working directory through currentPath(), which
    // resolves links; use the same spelling so paths compare equal.
    return QDir(m_dir.path()).canonicalPath();
}

QString BenchFixture::mainIni() const
{
    return path() + QStringLiteral("/main.ini");
}

void BenchFixture::enter()
{
    m_folder.enter(path());
}

QString BenchFixture::tabName(int tab)
{
    // Pads to two digits: 1 gives Tab01 and 12 gives Tab12, while 100 keeps its three digits.
    return QStringLiteral("Tab%1").arg(tab, 2, 10, QLatin1Char('0'));
}

QString BenchFixture::programPath(int tab, int entry) const
{
    // The kinds of program a tab holds in turn: a Windows program, an
    // executable file and a desktop entry.
    static const char *const endings[] = {".exe", "", ".desktop"};
    // Entry 1 gets no ending, 2 gets .desktop and 3 gets .exe, then it starts over: programPath(2,
    // 4) ends in /programs/t2_e4.
    return path() + QStringLiteral("/programs/t%1_e%2").arg(tab).arg(entry) + QLatin1String(endings[entry % 3]);
}

QString BenchFixture::tabFile(int tab) const
{
    return path() + QLatin1Char('/') + tabName(tab) + QStringLiteral(".ini");
}

void BenchFixture::writeProgram(int tab, int entry)
{
    const QString program = programPath(tab, entry);
    if (program.endsWith(QLatin1String(".desktop"))) {
        // Their icons as desktop entries have them: names in the icon theme,
        // a picture file, a name no theme knows; several entries share each.
        static const char *const icons[] = {"utilities-terminal", "accessories-text-editor",
                                            "system-file-manager", "@picture", "zerivurad-bench-none"};
        // Tab 1, entry 2 gives index 3, the picture; entry 5, the next desktop entry of that tab,
        // gives 6 % 5 = 1, the text editor.
        QString icon = QLatin1String(icons[(tab + entry) % 5]);
        icon.replace(QLatin1String("@picture"), path() + QStringLiteral("/programs/picture.png"));
        writeText(program, QStringLiteral("[Desktop Entry]\nType=Application\nName=Programm %1-%2\nExec=true\n"
                                          "Icon=%3\n").arg(tab).arg(entry).arg(icon));
    } else if (!program.endsWith(QLatin1String(".exe"))) {
        writeText(program, QStringLiteral("#!/bin/sh\n"));
        // The file has to exist before its permissions can be read and widened, so this follows
        // the writing.
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    } else {
        // Not a real Windows program, just a file that exists under the name.
        writeText(program, QStringLiteral("x"));
    }
}

void BenchFixture::writeLayout(int tabs, int entries, bool everySecondMissing)
{
    // writeText makes no folders, so this one has to be there before the first program is written.
    QDir(path()).mkpath(QStringLiteral("programs"));
    QImage picture(48, 48, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    picture.save(path() + QStringLiteral("/programs/picture.png"));
    for (int tab = 1; tab <= tabs; ++tab) {
        for (int entry = 1; entry <= entries; ++entry) {
            // A program left out here still gets its line in the tab file, since writeTabFiles
            // names every entry.
            if (!(everySecondMissing && entry % 2 == 0))
                writeProgram(tab, entry);
        }
    }
    writeMainIni(tabs);
    writeTabFiles(tabs, entries);
}

void BenchFixture::writeLayoutOfOneProgram(int tabs, int entries)
{
    QDir(path()).mkpath(QStringLiteral("programs"));
    // Entry 1 has no ending, so this is the shell script with the execute bit and needs no
    // picture.png.
    writeProgram(1, 1);
    writeMainIni(tabs);
    writeTabFiles(tabs, entries, true);
}

void BenchFixture::writeTabFiles(int tabs, int entries, bool oneProgram)
{
    for (int tab = 1; tab <= tabs; ++tab) {
        QStringList values;
        for (int entry = 1; entry <= entries; ++entry)
            values << IniStore::joinEntry(QStringLiteral("Programm %1-%2").arg(tab).arg(entry),
                                          oneProgram ? programPath(1, 1) : programPath(tab, entry), QString(),
                                          QString());
        writeTabFile(tab, values);
    }
}

void BenchFixture::writeMainIni(int tabs)
{
    // [Path] maps a tab's name to its file, and [TabControl] lists the names under numbered keys,
    // so each tab appears in both.
    QString text = QStringLiteral("[Path]\n");
    for (int tab = 1; tab <= tabs; ++tab)
        text += tabName(tab) + QLatin1Char('=') + tabFile(tab) + QLatin1Char('\n');
    text += QStringLiteral("\n[TabControl]\n");
    for (int tab = 1; tab <= tabs; ++tab)
        text += IniStore::entryKey(tab) + QLatin1Char('=') + tabName(tab) + QLatin1Char('\n');
    writeText(mainIni(), text);
}

void BenchFixture::writeTabFile(int tab, const QStringList &values)
{
    QString text = QStringLiteral("[Tab]\n");
    // The list counts from 0 and the keys from 1.
    for (int i = 0; i < values.size(); ++i)
        text += IniStore::entryKey(i + 1) + QLatin1Char('=') + values.at(i) + QLatin1Char('\n');
    writeText(tabFile(tab), text);
}

void BenchFixture::removeMainIni()
{
    QFile::remove(mainIni());
}

void BenchFixture::writeEntries(const QStringList &programs)
{
    QStringList values;
    for (int i = 0; i < programs.size(); ++i)
        values << IniStore::joinEntry(QStringLiteral("P%1").arg(i + 1), programs.at(i), QString(), QString());
    // Files of further tabs from an earlier layout stay on disk, but main.ini no longer lists
    // them.
    writeMainIni(1);
    writeTabFile(1, values);
}

void BenchFixture::writeSingleEntry(const QString &name, const QString &program)
{
    writeMainIni(1);
    writeTabFile(1, {IniStore::joinEntry(name, program, QString(), QString())});
}
