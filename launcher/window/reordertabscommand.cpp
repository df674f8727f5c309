/*
 * Writes an order of tabs to main.ini and lets the model follow; apply() and revert() differ only
 * in the list of names they hand to order().
 */
#include "reordertabscommand.h"

#include "inistore.h"
#include "tabmodel.h"

ReorderTabsCommand::ReorderTabsCommand(EditHistory &history, TabModel *model, const QStringList &before,
                                       const QStringList &after)
    : FileCommand(history, model, stepText())
    , m_before(before)
    , m_after(after)
{
}

QString ReorderTabsCommand::stepText()
{
    return QStringLiteral("Ändern der Tabreihenfolge");
}

ReorderTabsCommand::Refusal ReorderTabsCommand::apply()
{
    const bool first = isFirstRun();
    const Refusal refusal = order(m_after);
    // Stored as it was: no step to take back.
    if (!refusal && first && IniStore::tabNames(IniStore::mainIniPath()) == m_before)
        return QString();
    return refusal;
}

ReorderTabsCommand::Refusal ReorderTabsCommand::revert()
{
    return order(m_before);
}

ReorderTabsCommand::Refusal ReorderTabsCommand::order(const QStringList &names)
{
    const IniStore::Outcome outcome = IniStore::writeTabOrder(IniStore::mainIniPath(), names);
    // Synced after a failed write too, so the model follows what the files hold.
    model()->syncWithFiles();
    // Refusal() holds nothing and means done; Refusal(QString()) holds an empty text and means
    // refused without a sentence.
    return outcome == IniStore::Outcome::Done ? Refusal() : Refusal(QString());
}
