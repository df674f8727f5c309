#ifndef TABMODELLOADER_H
#define TABMODELLOADER_H

#include "inistore.h"
#include "storedpath.h"
#include "volumeprober.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class EntryIconProvider;
class QStandardItem;
class QStandardItemModel;

// Makes the tiles of the tabs from their files at once, without waiting for
// any program: a tile shows the standard icon (or the icon its program had
// last) until its program has been looked up, then its own icon, or the
// greyed look of a program out of reach. The programs are looked up through
// the volume prober, the tab shown first, then the others in tab order; an
// answer repaints only its tiles. At start-up it also removes from the tab
// files the entries whose program is really gone, when the answer says so.
class TabModelLoader : public QObject
{
    Q_OBJECT

public:
    explicit TabModelLoader(QObject *parent = nullptr);
    ~TabModelLoader() override;

    // The start-up clean-up: the entries that tabs built from now on show
    // from these files are removed from them when their program turns out
    // to be really gone (its folder answered and the file is not there),
    // however late that answer comes; their tiles go with them.
    void pruneGoneFrom(const QStringList &tabFiles);
    // Ends the start-up: the programs of the tiles built so far are looked
    // up now, in the order they were built; tiles built from now on are no
    // start-up entries, and look their programs up afresh, so a reload
    // shows whether they can be reached now.
    void endStartUp();

    // The tiles of a tab file, in position order; none for an empty name.
    // The caller owns the model.
    QStandardItemModel *load(const QString &tabFile);
    // The same for a tab of the start whose tiles are made only after the
    // start-up (its page was not shown): its entries are pruned as those of
    // the tabs made during the start-up are, on their programs' first answers.
    QStandardItemModel *loadStartUpTab(const QString &tabFile);
    // Brings a tab's tiles in line with its file, changing only the tiles of
    // entries that changed, so the view keeps its selection and scroll
    // position and an open search follows. Returns whether anything changed.
    bool refresh(QStandardItemModel *model, const QString &tabFile);
    // The tile of an entry just stored; its program is looked up afresh.
    QStandardItem *newTile(const IniStore::Entry &entry);
    // Later loads look the programs up again.
    void forgetAnswers();

    // The programs of these tiles are looked up before any others still open.
    void hurry(const QStandardItemModel *model);
    // Where a tile's program stands. One that has not answered yet is asked
    // before all others and waited for while its volume's budget lasts.
    ProgramReach settledReach(QStandardItem *tile);

    // The icons of the programs, shared by every tile and whoever else
    // shows programs (the tray menu).
    std::shared_ptr<EntryIconProvider> icons() const;

signals:
    // The start-up clean-up removed these entries from the file of the tab
    // `tabName` (in file order, as IniStore::pruneMissingEntries tells
    // them), after keeping the file as it was in the backup `backupFolder`.
    void pruned(const QString &tabName, const QList<IniStore::RemovedEntry> &removed, const QString &backupFolder);

private:
    struct Loaded
    {
        QPointer<QStandardItemModel> model;
        QString tabFile;
    };

    QStandardItem *buildTile(const IniStore::Entry &entry);
    // With its program found already.
    QStandardItem *buildTile(const IniStore::Entry &entry, const StoredPath::Resolved &program);
    // Looks up the programs of tiles that have no answer yet.
    void requestPrograms(const QList<QStandardItem *> &tiles);
    void takeAnswer(const QString &path, const ProgramAnswer &answer);
    // Gives the answers taken since the last time to their tiles, and prunes
    // the start-up entries whose program is gone.
    void showAnswers();
    void prune(const QSet<QString> &tabFiles, const QSet<QString> &gonePaths);
    void dropDeletedModels();
    // Lets the icons of programs no tile shows any more go.
    void scheduleTidying();
    void tidy();

    std::shared_ptr<EntryIconProvider> m_icons;
    VolumeProber *m_prober;
    // The models made here and the files they show, for the answers.
    QList<Loaded> m_loaded;
    // Answers not yet shown; a burst is shown at once.
    QHash<QString, ProgramAnswer> m_answers;
    QTimer m_answerTimer;
    QTimer m_tidyTimer;
    bool m_startingUp = false;
    QSet<QString> m_prunable;
    // The programs of the tiles built at start-up, in tab order.
    QStringList m_startUpQuestions;
    // Programs of start-up entries whose first answer decides their pruning.
    QSet<QString> m_startUpPaths;
    // Those first answers: whether the program was gone.
    QHash<QString, bool> m_startUpVerdicts;
};

#endif
