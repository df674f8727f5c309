/*
 * Looks for conflict copies and deals with each by its kind: a copy of the start history is merged
 * at once without asking, while copies of main.ini or of a tab are offered in the notice, where
 * accepting pushes a ConflictCommand. Copies already dealt with are remembered by their state key
 * and skipped. A copy that was written too recently, or that finds the notice in use, is left for
 * a later look, for which one single-shot timer is set to the shortest wait needed.
 */
#include "conflictoffers.h"

#include "backups.h"
#include "conflictcommand.h"
#include "conflictcopies.h"
#include "edithistory.h"
#include "removalnotice.h"
#include "tabmodel.h"
#include "usehistory.h"

#include <QDateTime>
#include <QFileInfo>

namespace {
QString offerText(const ConflictCopies::Copy &copy, int count)
{
    const QString name = QFileInfo(copy.path).fileName();
    if (copy.kind == ConflictCopies::Kind::MainIni)
        return (count == 1 ? QStringLiteral("„%1“ ist eine Konfliktkopie von „main.ini“ mit 1 Tab, der hier fehlt.")
                           : QStringLiteral("„%1“ ist eine Konfliktkopie von „main.ini“ mit %2 Tabs, die hier fehlen."))
            .arg(name)
            .arg(count);
    return (count == 1
                ? QStringLiteral("„%1“ ist eine Konfliktkopie des Tabs „%2“ mit 1 Eintrag, der dort fehlt.")
                : QStringLiteral("„%1“ ist eine Konfliktkopie des Tabs „%2“ mit %3 Einträgen, die dort fehlen."))
        .arg(name, copy.tabName)
        .arg(count);
}
} // namespace

ConflictOffers::ConflictOffers(TabModel *model, EditHistory *history, RemovalNotice *notice, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_history(history)
    , m_notice(notice)
{
    m_again.setSingleShot(true);
    connect(&m_again, &QTimer::timeout, this, &ConflictOffers::look);
}

void ConflictOffers::look()
{
    QList<IniStore::Tab> tabs;
    for (const QString &name : m_model->names()) {
        IniStore::Tab tab;
        tab.name = name;
        tab.file = m_model->fileOf(name);
        if (!m_model->readOnlyReason(name).isEmpty())
            tab.reason = IniStore::Tab::Reason::KeptElsewhere; // takes nothing
        tabs << tab;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    int again = 0; // ms until the next look; 0 for none
    // Keeps the shortest wait asked for: 3000 and then 800 gives 800, and a later 2000 changes
    // nothing.
    const auto lookAgainIn = [&again](int ms) { again = again == 0 ? ms : qMin(again, ms); };
    for (const ConflictCopies::Copy &copy : ConflictCopies::find(tabs)) {
        if (m_told.contains(copy.stateKey()))
            continue;
        // A time ahead of this computer's (another PC's clock) counts as now.
        const qint64 quietFor = now - copy.modifiedMs;
        // The lower bound lets a copy through whose time lies QuietMs or more ahead; otherwise a
        // badly wrong clock would hold it back until that time came. A copy 1000 ms old waits
        // QuietMs - 1000 + 50, and one slightly ahead waits QuietMs + 50.
        if (quietFor < QuietMs && quietFor > -QuietMs) {
            lookAgainIn(int(QuietMs - qMax<qint64>(quietFor, 0)) + 50);
            continue;
        }
        if (copy.kind == ConflictCopies::Kind::History) {
            m_told.insert(copy.stateKey());
            // A file that cannot be written is told, and the copy stays.
            if (UseHistory::mergeCopy(UseHistory::filePath(), copy.path))
                Backups::keepAside(copy.path);
            continue;
        }
        // The copy is not marked as told here, so it gets its turn once the notice is free.
        if (!m_notice->isHidden()) {
            lookAgainIn(RemovalNotice::ShownMs / 4);
            continue;
        }
        // Marked before counting, so a copy with nothing new is not read again at every look while
        // its state key stays the same.
        m_told.insert(copy.stateKey());
        const int count = ConflictCommand::onlyInCopy(copy).size();
        if (count == 0)
            continue; // nothing to take: left as it is
        // The copy is captured by value because the action runs after this loop has ended. Looking
        // again straight after the push lets the next waiting copy have its turn.
        m_notice->offer(offerText(copy, count), QStringLiteral("Übernehmen"), [this, copy] {
            m_history->push(new ConflictCommand(*m_history, m_model, copy));
            look();
        });
    }
    // Starting a running timer restarts it, so no more than one further look is pending.
    if (again > 0)
        m_again.start(again);
}
