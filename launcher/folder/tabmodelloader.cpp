#include "tabmodelloader.h"

#include "backups.h"
#include "entryiconprovider.h"
#include "entrypaths.h"
#include "inistore.h"
#include "programitem.h"

#include <QFileInfo>
#include <QStandardItemModel>
#include <QVector>

#include <algorithm>
#include <utility>

namespace {
// Answers that come this close together are shown in one go: under a busy
// shell every answer comes on its own, and each would walk all tiles.
constexpr int AnswerBurstMs = 10;

QString pathOf(const QStandardItem *tile)
{
    return tile->data(ProgramItem::PathRole).toString();
}
} // namespace

TabModelLoader::TabModelLoader(QObject *parent)
    : QObject(parent)
    // Made before the lookup threads start: it may set up the icon theme.
    , m_icons(std::make_shared<EntryIconProvider>())
{
    // The icon of a program that was found is made on the lookup thread of
    // its volume. The function holds the provider itself: a hung lookup
    // may outlive this loader.
    const std::shared_ptr<EntryIconProvider> icons = m_icons;
    m_prober = new VolumeProber([icons](const QString &path) { return QVariant::fromValue(icons->icon(path)); },
                                this);
    connect(m_prober, &VolumeProber::answered, this, &TabModelLoader::takeAnswer);
    m_answerTimer.setSingleShot(true);
    m_answerTimer.setInterval(AnswerBurstMs);
    connect(&m_answerTimer, &QTimer::timeout, this, &TabModelLoader::showAnswers);
    m_tidyTimer.setSingleShot(true);
    m_tidyTimer.setInterval(0);
    connect(&m_tidyTimer, &QTimer::timeout, this, &TabModelLoader::tidy);
}

TabModelLoader::~TabModelLoader()
{
    // Lookups still under way may answer after the window, and the
    // application object, are gone.
    m_icons->stop();
}

std::shared_ptr<EntryIconProvider> TabModelLoader::icons() const
{
    return m_icons;
}

void TabModelLoader::pruneGoneFrom(const QStringList &tabFiles)
{
    m_startingUp = true;
    m_prunable = QSet<QString>(tabFiles.cbegin(), tabFiles.cend());
}

void TabModelLoader::endStartUp()
{
    m_startingUp = false;
    forgetAnswers();
    // Asked only now, once every tile is there: the lookups and the icons
    // take no time from building the window. In tab order, so the tab
    // shown comes first.
    m_startUpPaths = QSet<QString>(m_startUpQuestions.cbegin(), m_startUpQuestions.cend());
    m_prober->request(std::exchange(m_startUpQuestions, {}));
}

QStandardItemModel *TabModelLoader::load(const QString &tabFile)
{
    auto *model = new QStandardItemModel;
    dropDeletedModels();
    m_loaded << Loaded{model, tabFile};
    connect(model, &QObject::destroyed, this, &TabModelLoader::scheduleTidying);
    if (tabFile.isEmpty())
        return model;
    const QList<IniStore::Entry> values = IniStore::shownEntries(tabFile);
    QStringList stored;
    stored.reserve(values.size());
    for (const IniStore::Entry &value : values)
        stored << value.path;
    const QVector<StoredPath::Resolved> programs = EntryPaths::locatedEach(stored);
    QList<QStandardItem *> tiles;
    tiles.reserve(values.size());
    for (int i = 0; i < values.size(); ++i)
        tiles << buildTile(values.at(i), programs.at(i));
    if (!tiles.isEmpty())
        model->appendColumn(tiles);
    requestPrograms(tiles);
    return model;
}

QStandardItemModel *TabModelLoader::loadStartUpTab(const QString &tabFile)
{
    QStandardItemModel *model = load(tabFile);
    if (m_startingUp || !m_prunable.contains(tabFile))
        return model;
    QSet<QString> gone;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QStandardItem *tile = model->item(row);
        const QString path = pathOf(tile);
        auto verdict = m_startUpVerdicts.constFind(path);
        if (verdict == m_startUpVerdicts.cend()) {
            // Not asked during the start-up: its first answer decides, the
            // one it has already or the one still to come.
            if (ProgramItem::reach(tile) == ProgramReach::Unknown) {
                m_startUpPaths.insert(path);
                continue;
            }
            verdict = m_startUpVerdicts.insert(path, ProgramItem::reach(tile) == ProgramReach::Gone);
        }
        if (*verdict)
            gone.insert(path);
    }
    if (!gone.isEmpty())
        prune({tabFile}, gone);
    return model;
}

QStandardItem *TabModelLoader::buildTile(const IniStore::Entry &entry)
{
    return buildTile(entry, EntryPaths::located(entry.path));
}

QStandardItem *TabModelLoader::buildTile(const IniStore::Entry &entry, const StoredPath::Resolved &program)
{
    auto *tile = new QStandardItem;
    // At start-up nothing has been asked yet.
    ProgramAnswer answer;
    QIcon before;
    if (!m_startingUp) {
        answer = m_prober->known(program.path);
        // Until its program answers, a tile shows the icon it had before, if any.
        if (answer.reach == ProgramReach::Unknown)
            before = m_icons->known(program.path);
    }
    ProgramItem::setUp(tile, entry, program, answer, before.isNull() ? m_icons->standardIcon() : before);
    return tile;
}

void TabModelLoader::requestPrograms(const QList<QStandardItem *> &tiles)
{
    QStringList paths;
    paths.reserve(tiles.size());
    for (const QStandardItem *tile : tiles) {
        if (ProgramItem::reach(tile) == ProgramReach::Unknown)
            paths << pathOf(tile);
    }
    if (m_startingUp)
        m_startUpQuestions << paths;
    else
        m_prober->request(paths);
}

bool TabModelLoader::refresh(QStandardItemModel *model, const QString &tabFile)
{
    for (Loaded &loaded : m_loaded) {
        if (loaded.model == model)
            loaded.tabFile = tabFile;
    }
    const QList<IniStore::Entry> values = tabFile.isEmpty() ? QList<IniStore::Entry>() : IniStore::shownEntries(tabFile);
    QList<IniStore::Entry> shown;
    for (int row = 0; row < model->rowCount(); ++row)
        shown << ProgramItem::entry(model->item(row));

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
    for (int i = n - 1; i >= 0; --i) {
        if (!keepRow.at(i))
            model->removeRow(i);
    }
    QList<QStandardItem *> made;
    for (int j = 0; j < m; ++j) {
        if (!keepValue.at(j)) {
            made << buildTile(values.at(j));
            model->insertRow(j, made.last());
        }
    }
    for (const int row : qAsConst(outOfReach)) {
        made << buildTile(values.at(row));
        model->setItem(row, made.last());
    }
    requestPrograms(made);
    if (n > common[0][0])
        scheduleTidying();
    return true;
}

QStandardItem *TabModelLoader::newTile(const IniStore::Entry &entry)
{
    forgetAnswers();
    QStandardItem *tile = buildTile(entry);
    requestPrograms({tile});
    return tile;
}

void TabModelLoader::forgetAnswers()
{
    m_prober->forgetAnswers();
}

void TabModelLoader::hurry(const QStandardItemModel *model)
{
    QStringList paths;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QStandardItem *tile = model->item(row);
        if (ProgramItem::reach(tile) == ProgramReach::Unknown)
            paths << pathOf(tile);
    }
    m_prober->hurry(paths);
}

ProgramReach TabModelLoader::settledReach(QStandardItem *tile)
{
    if (!tile)
        return ProgramReach::Unknown;
    if (ProgramItem::reach(tile) != ProgramReach::Unknown)
        return ProgramItem::reach(tile);
    const QString path = pathOf(tile);
    m_prober->hurry({path});
    const ProgramAnswer answer = m_prober->await(path);
    if (answer.reach != ProgramReach::Unknown) {
        takeAnswer(path, answer);
        showAnswers();
    }
    return answer.reach;
}

void TabModelLoader::takeAnswer(const QString &path, const ProgramAnswer &answer)
{
    m_answers.insert(path, answer);
    if (!m_answerTimer.isActive())
        m_answerTimer.start();
}

void TabModelLoader::showAnswers()
{
    m_answerTimer.stop();
    const QHash<QString, ProgramAnswer> answers = std::exchange(m_answers, {});
    // A start-up entry is pruned on the first answer its program gives.
    QSet<QString> gone;
    for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
        if (!m_startUpPaths.remove(it.key()))
            continue;
        m_startUpVerdicts.insert(it.key(), it->reach == ProgramReach::Gone);
        if (it->reach == ProgramReach::Gone)
            gone.insert(it.key());
    }
    QSet<QString> pruned;
    dropDeletedModels();
    for (const Loaded &loaded : qAsConst(m_loaded)) {
        for (int row = 0; row < loaded.model->rowCount(); ++row) {
            QStandardItem *tile = loaded.model->item(row);
            const QString path = pathOf(tile);
            const auto answer = answers.constFind(path);
            if (answer == answers.constEnd())
                continue;
            if (ProgramItem::reach(tile) == ProgramReach::Unknown)
                ProgramItem::showAnswer(tile, *answer, m_icons->standardIcon());
            if (gone.contains(path) && m_prunable.contains(loaded.tabFile))
                pruned.insert(loaded.tabFile);
        }
    }
    if (!pruned.isEmpty())
        prune(pruned, gone);
}

void TabModelLoader::prune(const QSet<QString> &tabFiles, const QSet<QString> &gonePaths)
{
    const QList<IniStore::Tab> tabs = IniStore::shownTabs(IniStore::mainIniPath());
    for (const QString &tabFile : tabFiles) {
        const QFileInfo file(tabFile);
        const auto tab = std::find_if(tabs.cbegin(), tabs.cend(), [&file](const IniStore::Tab &tab) {
            return !tab.file.isEmpty() && QFileInfo(tab.file) == file;
        });
        // The tab as main.ini names it now; its file's name otherwise.
        const QString tabName = tab != tabs.cend() ? tab->name : file.completeBaseName();
        // Only what is really gone goes: a program whose folder cannot be
        // reached, or whose volume has not answered, stays. The file is read
        // under its lock as it is now, and a file another launcher is saving
        // is left alone. What goes is kept in a backup first; without one
        // nothing goes.
        QString backup;
        const QList<IniStore::RemovedEntry> removed = IniStore::pruneMissingEntries(
            tabFile, [&gonePaths](const QString &path) { return gonePaths.contains(EntryPaths::program(path)); },
            [&] {
                backup = Backups::create(QStringLiteral("Einträge entfernt, deren Programm fehlt"),
                                         {Backups::Tab{tabName, tabFile}});
                return !backup.isEmpty();
            });
        if (removed.isEmpty())
            continue;
        // Every tab showing the file, however its name spells it.
        const QList<Loaded> loaded = m_loaded;
        for (const Loaded &shown : loaded) {
            if (shown.model && !shown.tabFile.isEmpty() && QFileInfo(shown.tabFile) == file)
                refresh(shown.model, shown.tabFile);
        }
        emit pruned(tabName, removed, backup);
    }
}

void TabModelLoader::dropDeletedModels()
{
    m_loaded.erase(std::remove_if(m_loaded.begin(), m_loaded.end(), [](const Loaded &loaded) { return !loaded.model; }),
                   m_loaded.end());
}

void TabModelLoader::scheduleTidying()
{
    m_tidyTimer.start();
}

void TabModelLoader::tidy()
{
    QSet<QString> shown;
    dropDeletedModels();
    for (const Loaded &loaded : qAsConst(m_loaded)) {
        for (int row = 0; row < loaded.model->rowCount(); ++row)
            shown.insert(pathOf(loaded.model->item(row)));
    }
    m_icons->keepOnly(shown);
}
