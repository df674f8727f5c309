#ifndef BENCHFIXTURE_H
#define BENCHFIXTURE_H

#include "folderswitch.h"

#include <QString>
#include <QTemporaryDir>

// A temporary working directory with a launcher layout in it: main.ini, one
// tab file per tab and the program files the entries name. The files are
// written as plain text, so no settings object has them cached when the
// measured code reads them.
class BenchFixture
{
public:
    BenchFixture();
    ~BenchFixture();
    BenchFixture(const BenchFixture &) = delete;
    BenchFixture &operator=(const BenchFixture &) = delete;

    bool isValid() const;
    QString path() const;
    QString mainIni() const;
    // Makes this directory the working directory.
    void enter();

    // main.ini listing `tabs` tabs "Tab01".., each with its tab file of
    // `entries` entries, Windows programs, executables and desktop entries
    // in turn. Every program exists, except that with
    // `everySecondMissing` the programs of entries 02, 04, .. are never made.
    void writeLayout(int tabs, int entries, bool everySecondMissing = false);
    // Writes the tab files of writeLayout again, undoing a pruning.
    void writeTabFiles(int tabs, int entries, bool oneProgram = false);
    // The tabs of writeLayout, every entry naming the program of the first.
    void writeLayoutOfOneProgram(int tabs, int entries);
    // A first start: no main.ini, so the launcher writes the default tabs.
    void removeMainIni();
    // One tab "Tab01" whose single entry names `program`.
    void writeSingleEntry(const QString &name, const QString &program);
    // One tab "Tab01" with the entries P1.. naming `programs`.
    void writeEntries(const QStringList &programs);

    // Where the program of an entry lives, whether it exists or not.
    QString programPath(int tab, int entry) const;
    QString tabFile(int tab) const;
    static QString tabName(int tab);

private:
    void writeProgram(int tab, int entry);
    void writeMainIni(int tabs);
    void writeTabFile(int tab, const QStringList &values);

    QTemporaryDir m_dir;
    FolderSwitch m_folder;
};

#endif
