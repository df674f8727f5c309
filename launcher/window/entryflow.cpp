#include "entryflow.h"

#include "addentrycommand.h"
#include "editentrycommand.h"
#include "edithistory.h"
#include "entrydialog.h"
#include "entrylaunch.h"
#include "entrypaths.h"
#include "inistore.h"
#include "launchertabs.h"
#include "tabmodel.h"
#include "programintake.h"
#include "refusals.h"
#include "removeentrycommand.h"
#include "usehistory.h"
#include "warning.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>

#include <functional>
#include <memory>

namespace {
constexpr int AtTheEnd = AddEntryCommand::AtTheEnd;
} // namespace

EntryFlow::EntryFlow(TabModel *model, LauncherTabs *tabs, EditHistory *history, QWidget *window)
    : QObject(window)
    , m_model(model)
    , m_tabs(tabs)
    , m_history(history)
    , m_window(window)
{
}

void EntryFlow::toggleMode()
{
    m_expertMode = !m_expertMode;
    emit modeChanged(m_expertMode);
}

void EntryFlow::addWithDialog()
{
    addThroughDialog(QString(), QString());
}

void EntryFlow::addDropped(const QString &path)
{
    if (m_tabs->currentIndex() < 0)
        return;
    const QString name = ProgramIntake::defaultName(path);
    const QString stored = EntryPaths::storable(path);
    if (refuseAddingHere())
        return;
    if (m_expertMode) {
        addThroughDialog(name, stored);
        return;
    }
    store(m_tabs->currentTabName(), AtTheEnd, IniStore::Entry{name, stored, QString(), QString()});
}

void EntryFlow::addThroughDialog(const QString &name, const QString &path)
{
    if (m_tabs->currentIndex() < 0 || refuseAddingHere())
        return;
    const QString tabName = m_tabs->currentTabName();
    const int count = m_model->tileCount(tabName);
    EntryDialog dialog;
    dialog.prepareAdd(name, path, count, IniStore::mainIniPath(), m_model->fileOf(tabName));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Into the file as it is now, which others may have changed meanwhile:
    // the Id after the last one shown means after the last one there is.
    store(tabName, dialog.id() == count + 1 ? AtTheEnd : dialog.id(),
          IniStore::Entry{dialog.name(), dialog.path(), dialog.services(), dialog.companions()});
}

void EntryFlow::store(const QString &tabName, int position, const IniStore::Entry &entry)
{
    m_history->push(new AddEntryCommand(*m_history, m_model, tabName, position, entry));
}

void EntryFlow::edit(const EntryRef &entry)
{
    // Without its folder the entry could be found nowhere, and would be
    // told as changed.
    if (!entry.isValid() || IniStore::refuseIfFolderGone() || refuseReadOnlyTab(entry.tabName))
        return;
    const int position = positionNow(entry);
    if (position == 0)
        return;
    // A value edited by hand may lack fields; they open empty.
    const IniStore::Entry &shown = entry.entry;
    EntryDialog dialog;
    dialog.prepareEdit(shown.name, shown.path, shown.services, shown.companions, position,
                       m_model->tileCount(entry.tabName), IniStore::mainIniPath(), m_model->fileOf(entry.tabName));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Saved into the file as it is then: the entry may have moved, been
    // changed or removed by someone else while the dialog was open.
    const IniStore::Entry edited{dialog.name(), dialog.path(), dialog.services(), dialog.companions()};
    m_history->push(
        new EditEntryCommand(*m_history, m_model, entry.tabName, {position, entry.entry}, {dialog.id(), edited}));
}

void EntryFlow::remove(const EntryRef &entry)
{
    if (!entry.isValid() || refuseReadOnlyTab(entry.tabName))
        return;
    m_history->pushRemoval(new RemoveEntryCommand(*m_history, m_model, entry.tabName, {entry.position, entry.entry}),
                           QStringLiteral("„%1“ wurde gelöscht.").arg(entry.entry.name));
}

void EntryFlow::start(const EntryRef &entry, StartScope scope)
{
    if (!entry.isValid())
        return;
    const int position = positionNow(entry);
    if (position == 0)
        return;
    // The look its tile was given says it: asking the volume now could hang.
    if (m_model->isUnreachable(entry)) {
        warn(QStringLiteral("Das Programm ist zurzeit nicht erreichbar: ") + entry.entry.path);
        return;
    }
    const auto tell = [this](const QString &notice) { emit servicesFailed(notice); };
    if (!EntryLaunch::start(m_window, m_model->fileOf(entry.tabName), {position, entry.entry}, scope, tell))
        return;
    // Counted once the program is on its way, so the count never holds up
    // the start; entries whose tabs no longer hold them are forgotten in the
    // same write.
    UseHistory::record(UseHistory::filePath(), UseHistory::Key::of(entry.tabName, entry.entry),
                       QDateTime::currentMSecsSinceEpoch(), UseHistory::existsInFiles(IniStore::mainIniPath()));
}

int EntryFlow::positionNow(const EntryRef &entry)
{
    const int position = IniStore::positionOf(m_model->fileOf(entry.tabName), {entry.position, entry.entry});
    // A working directory that has gone says nothing about the entry: the
    // tile shows what it last held, and that counts.
    if (position == 0 && IniStore::isWorkingDirectoryGone())
        return entry.position;
    if (position == 0)
        tellChanged(entry);
    return position;
}

void EntryFlow::tellChanged(const EntryRef &entry)
{
    // What the user saw is gone: nothing is started or written, and the tab
    // shows what is there now.
    m_model->reloadTab(entry.tabName);
    warn(Refusals::entryChanged(entry.entry.name));
}

void EntryFlow::showMenu(const EntryRef &entry, const QPoint &position)
{
    if (!entry.isValid())
        return;
    // The menu and its actions live for this one opening, so no right click
    // leaves anything behind. The choice is carried out once the menu has
    // closed, since it may open dialogs of its own.
    const std::unique_ptr<QMenu> menu(new QMenu(m_window));
    std::function<void()> chosen;
    const auto choice = [&menu, &chosen](const QString &text, std::function<void()> action) {
        QAction *item = menu->addAction(text);
        connect(item, &QAction::triggered, item, [&chosen, action] { chosen = action; });
        return item;
    };
    choice(QStringLiteral("Nur das Programm starten"), [this, entry] { start(entry, StartScope::ProgramOnly); })
        ->setToolTip(QStringLiteral("Startet nur das Programm, ohne seine Dienste und Begleitprogramme."));
    choice(QStringLiteral("Starten"), [this, entry] { start(entry, StartScope::Everything); })
        ->setToolTip(QStringLiteral("Startet das Programm mit seinen Diensten und Begleitprogrammen."));
    choice(QStringLiteral("Bearbeiten"), [this, entry] { edit(entry); });
    choice(QStringLiteral("Löschen"), [this, entry] { remove(entry); });
    menu->setToolTipsVisible(true);
    menu->exec(m_window->mapToGlobal(position) + QPoint(25, 65));
    if (chosen)
        chosen();
}

bool EntryFlow::refuseAddingHere()
{
    if (IniStore::refuseIfFolderGone())
        return true;
    const QString tabName = m_tabs->currentTabName();
    if (m_model->tileCount(tabName) >= IniStore::MaxEntriesPerTab) {
        warn(Refusals::tabFull());
        return true;
    }
    return refuseReadOnlyTab(tabName);
}

bool EntryFlow::refuseReadOnlyTab(const QString &tabName)
{
    const QString reason = m_model->readOnlyReason(tabName);
    if (reason.isEmpty())
        return false;
    warn(reason);
    return true;
}

QMessageBox::StandardButton EntryFlow::warn(const QString &text)
{
    return showWarning(m_window, text);
}
