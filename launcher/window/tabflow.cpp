#include "tabflow.h"

#include "addtabcommand.h"
#include "closetabcommand.h"
#include "edithistory.h"
#include "inistore.h"
#include "launchertabs.h"
#include "refusals.h"
#include "renametabcommand.h"
#include "reordertabscommand.h"
#include "tabmodel.h"
#include "tabnames.h"
#include "warning.h"

#include <QInputDialog>

namespace {
const QString EmptyNameMessage = QStringLiteral(
    "Der neue Tabname darf nicht leer sein. Bitte mindestens ein Zeichen eingeben.");
const QString UnusableNameMessage = QStringLiteral(
    "Der Tabname darf keines der Zeichen / \\ : * ? \" < > | enthalten und nicht nur aus Punkten "
    "oder Leerzeichen bestehen. Die Namen main, CON, PRN, AUX, NUL, COM1 bis COM9 und LPT1 bis "
    "LPT9 sind nicht erlaubt. Bitte einen anderen Tabnamen wählen.");
} // namespace

TabFlow::TabFlow(TabModel *model, LauncherTabs *tabs, EditHistory *history, QWidget *window)
    : QObject(window)
    , m_model(model)
    , m_tabs(tabs)
    , m_history(history)
    , m_window(window)
{
}

void TabFlow::addTab()
{
    // Asked before the name is: no name can be stored.
    if (IniStore::refuseIfFolderGone())
        return;
    for (;;) {
        if (m_model->count() >= IniStore::MaxTabs) {
            warn(Refusals::tooManyTabs());
            return;
        }
        const QString name = askName(tr("Tabnamen festlegen"), QString());
        if (name.isEmpty())
            return;
        const QString refusal = nameRefusal(name);
        if (!refusal.isEmpty()) {
            if (warn(refusal, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
                continue;
            return;
        }
        m_history->push(new AddTabCommand(*m_history, m_model, name));
        return;
    }
}

void TabFlow::renameCurrentTab()
{
    if (m_tabs->currentIndex() < 0 || IniStore::refuseIfFolderGone())
        return;
    const QString oldName = m_tabs->currentTabName();
    QString newName;
    for (;;) {
        bool confirmed = false;
        // The field holds the name it has, to be changed rather than typed anew.
        newName = askName(tr("Tabnamen ändern"), oldName, &confirmed);
        if (newName.isEmpty()) {
            if (confirmed && warn(EmptyNameMessage, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
                continue;
            return;
        }
        const QString refusal = nameRefusal(newName);
        if (!refusal.isEmpty()) {
            if (warn(refusal, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
                continue;
            return;
        }
        if (!confirmed)
            return;
        break;
    }

    // An action while tabs are dragged keeps the order they were dragged to.
    if (m_reordering)
        storeShownOrder();
    m_history->push(new RenameTabCommand(*m_history, m_model, oldName, newName));
}

void TabFlow::closeTab(int index)
{
    if (m_model->count() < 2) {
        warn(Refusals::lastTab());
        return;
    }
    if (index < 0 || index >= m_model->count())
        return;
    if (m_reordering)
        storeShownOrder();
    // The tab shown there, by its name: main.ini may list its tabs in
    // another order by now.
    const QString name = m_model->name(index);
    m_history->pushRemoval(new CloseTabCommand(*m_history, m_model, name),
                           QStringLiteral("Der Tab „%1“ wurde geschlossen.").arg(name));
}

void TabFlow::toggleReordering()
{
    m_reordering = !m_reordering;
    m_tabs->setReordering(m_reordering);
    m_model->holdOrder(m_reordering);
    // Ctrl+Z while tabs are dragged takes back the order dragged to.
    m_history->setPendingStep(m_reordering ? ReorderTabsCommand::stepText() : QString());
    emit reorderingChanged(m_reordering);
    // The bar then shows the order main.ini holds: the one dragged to,
    // merged with what others changed, or the old one when it could not be stored.
    if (!m_reordering) {
        storeShownOrder();
        m_model->syncWithFiles();
    }
}

void TabFlow::finishReordering()
{
    if (m_reordering)
        toggleReordering();
}

QString TabFlow::askName(const QString &title, const QString &current, bool *confirmed)
{
    QInputDialog prompt(m_window);
    prompt.setWindowTitle(title);
    prompt.setLabelText(tr("Neuer Tabname:"));
    prompt.setTextValue(current);
    // Wide enough for its title, which the system would cut otherwise.
    prompt.setMinimumWidth(prompt.fontMetrics().horizontalAdvance(title) + 160);
    const bool accepted = prompt.exec() == QDialog::Accepted;
    if (confirmed)
        *confirmed = accepted;
    return accepted ? prompt.textValue() : QString();
}

QString TabFlow::nameRefusal(const QString &name) const
{
    if (!TabNames::isUsableAsFileName(name))
        return UnusableNameMessage;
    if (IniStore::tabNames(IniStore::mainIniPath()).contains(name, Qt::CaseInsensitive))
        return Refusals::nameTaken();
    return QString();
}

void TabFlow::storeShownOrder()
{
    m_history->push(
        new ReorderTabsCommand(*m_history, m_model, IniStore::tabNames(IniStore::mainIniPath()), m_model->names()));
}

QMessageBox::StandardButton TabFlow::warn(const QString &text, QMessageBox::StandardButtons buttons)
{
    return showWarning(m_window, text, buttons);
}
