#ifndef TABMODELLOADER_H
#define TABMODELLOADER_H

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QStandardItem;
class QStandardItemModel;
class VolumeProber;
struct ProgramAnswer;

// Makes the tiles of the tabs from their files: looks the programs up
// (through the volume prober, which never lets a slow volume hold the window
// up), prunes what is really gone at start-up, builds the item models and
// fills in answers that come after their tiles were made.
class TabModelLoader : public QObject
{
    Q_OBJECT

public:
    explicit TabModelLoader(QObject *parent = nullptr);

    // Asks for the programs of every entry of these files at once, so that a
    // slow volume spends its budget once for all of them.
    void requestPrograms(const QStringList &tabFiles);
    // The start-up clean-up: removes from each file the entries whose program
    // is really gone (its folder answered and the file is not there).
    void pruneMissingPrograms(const QStringList &tabFiles);
    // The tiles of a tab file, in position order; none for an empty name.
    // The caller owns the model.
    QStandardItemModel *load(const QString &tabFile);
    // Brings a tab's tiles in line with its file, changing only the tiles of
    // entries that changed, so the view keeps its selection and scroll
    // position and an open search follows. Returns whether anything changed.
    bool refresh(QStandardItemModel *model, const QString &tabFile);
    // The tile of an entry just stored; its program is looked up afresh.
    QStandardItem *newTile(const QString &value);
    // Later loads look the programs up again: a reload shows whether they
    // can be reached now.
    void forgetAnswers();

private:
    // Run on the pool, see load().
    QStandardItemModel *buildModel(const QString &tabFile);
    QStandardItem *buildTile(const QString &value);
    void requestEntries(const QStringList &values);
    void showLateAnswer(const QString &path, const ProgramAnswer &answer);

    VolumeProber *m_prober;
    // What a tile shows until its program has answered, or when it is gone
    // or out of reach.
    QIcon m_standardIcon;
    // The models made here, for the answers that come after them.
    QList<QPointer<QStandardItemModel>> m_models;
};

#endif
