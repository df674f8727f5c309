#ifndef WORKDIRFIXTURE_H
#define WORKDIRFIXTURE_H

#include "folderswitch.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fresh, empty working directory for the life of one test, as the current
// folder and as the store's working directory; the previous ones are
// restored afterwards.
class WorkDirFixture
{
public:
    WorkDirFixture();
    ~WorkDirFixture();
    WorkDirFixture(const WorkDirFixture &) = delete;
    WorkDirFixture &operator=(const WorkDirFixture &) = delete;

    bool isValid() const;
    // The working directory as the launcher sees it (forward slashes).
    QString path() const;
    QString filePath(const QString &name) const;

    // Creates a small file (and its folders) and returns its absolute path.
    QString touch(const QString &relativePath, const QByteArray &content = QByteArray("x"));
    // Entries P1..Pn whose programs exist (progs/p1.exe, ...), so that the
    // start-up pruning keeps them.
    QStringList existingEntries(int count);
    // Writes a tab file: group Tab, keys 01.. with the given values.
    QString writeTab(const QString &tabName, const QStringList &entries);
    // Writes main.ini with these tabs in order, each with its Path key (an
    // empty name gets none).
    void writeMainIni(const QStringList &tabNames);

    static QByteArray readFile(const QString &path);

private:
    QTemporaryDir m_dir;
    FolderSwitch m_folder;
};

#endif
