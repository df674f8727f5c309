#include "tabmodelloader.h"

#include "entryiconprovider.h"
#include "inistore.h"
#include "programitem.h"
#include "volumeprober.h"

#include <QFileIconProvider>
#include <QFutureSynchronizer>
#include <QStandardItemModel>
#include <QVector>
#include <QtConcurrent>

#include <memory>

namespace {
// The icon of a program that was found, made on the lookup thread of its
// volume. One provider serves all of them, so the tiles share its pictures;
// it is made here, on the GUI thread, where it may set up the icon theme.
// Its lock covers its own reading of a desktop entry: should that hang, it
// holds up the icons of other volumes, which then come late, never the window.
VolumeProber::Detail programIcon()
{
    auto provider = std::make_shared<EntryIconProvider>();
    return [provider](const QString &path) { return QVariant::fromValue(provider->icon(path)); };
}
} // namespace

TabModelLoader::TabModelLoader(QObject *parent)
    : QObject(parent)
    // Loaded before the lookup threads start: Qt's theme icons are not safe
    // to load from two threads at once, and those threads make icons too.
    , m_standardIcon(QFileIconProvider().icon(QFileIconProvider::File))
{
    m_prober = new VolumeProber(programIcon(), this);
    connect(m_prober, &VolumeProber::lateAnswer, this, &TabModelLoader::showLateAnswer);
}

void TabModelLoader::requestPrograms(const QStringList &tabFiles)
{
    // Only what the tabs will show; the user hears about the rest when the
    // tabs are built, after the start-up pruning.
    for (const QString &tabFile : tabFiles)
        requestEntries(IniStore::entryValues(tabFile).mid(0, IniStore::MaxEntriesPerTab));
}

void TabModelLoader::requestEntries(const QStringList &values)
{
    QStringList paths;
    paths.reserve(values.size());
    for (const QString &value : values)
        paths << IniStore::splitEntry(value).path;
    m_prober->request(paths);
}

void TabModelLoader::pruneMissingPrograms(const QStringList &tabFiles)
{
    // Every volume is asked before any task waits, so each slow volume costs
    // one wait for all tabs together and the local ones are looked up meanwhile.
    // One task per file: two tasks rewriting one file at once would lose entries.
    requestPrograms(tabFiles);
    QFutureSynchronizer<void> tasks;
    for (const QString &tabFile : tabFiles) {
        tasks.addFuture(QtConcurrent::run([this, tabFile] {
            // Only what is really gone goes: a program whose folder cannot be
            // reached, or whose volume has not answered in time, stays.
            IniStore::pruneMissingPrograms(tabFile, [this](const QString &path) {
                return m_prober->await(path).reach == ProgramReach::Gone;
            });
        }));
    }
    tasks.waitForFinished();
}

QStandardItemModel *TabModelLoader::load(const QString &tabFile)
{
    // The model and its tiles are made by tasks on the global pool that are
    // awaited at once. The GUI thread waits either way; a wait on a pool
    // task runs that task itself when no thread is free, so a full pool
    // cannot deadlock the start.
    QStandardItemModel *model = tabFile.isEmpty()
        ? new QStandardItemModel
        : QtConcurrent::run(this, &TabModelLoader::buildModel, tabFile).result();
    m_models.removeAll(nullptr);
    m_models << model;
    return model;
}

QStandardItemModel *TabModelLoader::buildModel(const QString &tabFile)
{
    auto *model = new QStandardItemModel;
    const QStringList values = IniStore::shownEntryValues(tabFile);
    // All at once, so a slow volume is waited for once, not once per entry.
    // At start-up the pruning has asked already and this finds the answers.
    requestEntries(values);
    QList<QStandardItem *> tiles;
    tiles.reserve(values.size());
    for (const QString &value : values)
        tiles << QtConcurrent::run(this, &TabModelLoader::buildTile, value).result();
    if (!tiles.isEmpty())
        model->appendColumn(tiles);
    // Built on a pool thread; the view that shows it and deletes it lives on
    // the GUI thread, so hand it over before it leaves this task.
    if (model->thread() != thread())
        model->moveToThread(thread());
    return model;
}

QStandardItem *TabModelLoader::buildTile(const QString &value)
{
    // The icon comes with the answer, made on the lookup thread of the
    // program's volume; without an answer in time the standard icon stands
    // in until showLateAnswer() fills it in.
    auto *tile = new QStandardItem;
    ProgramItem::setUp(tile, value, m_prober->await(IniStore::splitEntry(value).path), m_standardIcon);
    return tile;
}

bool TabModelLoader::refresh(QStandardItemModel *model, const QString &tabFile)
{
    const QStringList values = tabFile.isEmpty() ? QStringList() : IniStore::shownEntryValues(tabFile);
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->item(row)->data(ProgramItem::ValueRole).toString();

    // The longest run of entries both lists hold in the same order keeps its
    // tiles; only the others are taken out or made anew. A tab holds few
    // entries, so the plain table of common lengths is cheap.
    const int n = shown.size();
    const int m = values.size();
    QVector<QVector<int>> common(n + 1, QVector<int>(m + 1, 0));
    for (int i = n - 1; i >= 0; --i) {
        for (int j = m - 1; j >= 0; --j)
            common[i][j] = shown.at(i) == values.at(j) ? common[i + 1][j + 1] + 1
                                                       : qMax(common[i + 1][j], common[i][j + 1]);
    }
    QVector<bool> keepRow(n, false);
    QVector<bool> keepValue(m, false);
    for (int i = 0, j = 0; i < n && j < m;) {
        if (shown.at(i) == values.at(j)) {
            keepRow[i++] = keepValue[j++] = true;
        } else if (common[i + 1][j] >= common[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    QList<int> outOfReach; // kept tiles whose program may be back: looked up again
    for (int i = 0, j = 0; i < n; ++i) {
        if (!keepRow.at(i))
            continue;
        while (!keepValue.at(j))
            ++j;
        if (ProgramItem::reach(model->item(i)) == ProgramReach::Unreachable)
            outOfReach << j;
        ++j;
    }
    const bool changed = common[0][0] != n || n != m;
    if (!changed && outOfReach.isEmpty())
        return false;

    forgetAnswers();
    QStringList added;
    for (int j = 0; j < m; ++j) {
        if (!keepValue.at(j))
            added << values.at(j);
    }
    requestEntries(added);
    for (int i = n - 1; i >= 0; --i) {
        if (!keepRow.at(i))
            model->removeRow(i);
    }
    for (int j = 0; j < m; ++j) {
        if (!keepValue.at(j))
            model->insertRow(j, buildTile(values.at(j)));
    }
    for (const int row : qAsConst(outOfReach))
        model->setItem(row, buildTile(values.at(row)));
    return true;
}

QStandardItem *TabModelLoader::newTile(const QString &value)
{
    forgetAnswers();
    return buildTile(value);
}

void TabModelLoader::forgetAnswers()
{
    m_prober->forgetAnswers();
}

void TabModelLoader::showLateAnswer(const QString &path, const ProgramAnswer &answer)
{
    for (const QPointer<QStandardItemModel> &model : qAsConst(m_models)) {
        for (int row = 0; model && row < model->rowCount(); ++row) {
            QStandardItem *tile = model->item(row);
            if (ProgramItem::reach(tile) == ProgramReach::Unknown
                && tile->data(ProgramItem::PathRole).toString() == path)
                ProgramItem::showAnswer(tile, answer, m_standardIcon);
        }
    }
}
