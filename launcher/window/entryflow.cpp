#include "entryflow.h"

#include "addentrycommand.h"
#include "editentrycommand.h"
#include "edithistory.h"
#include "entrydialog.h"
#include "entrylaunch.h"
#include "entrypaths.h"
#include "inistore.h"
#include "launchertabs.h"
#include "programintake.h"
#include "refusals.h"
#include "removeentrycommand.h"
#include "warning.h"

#include <QAction>
#include <QMenu>

#include <functional>
#include <memory>

namespace {
constexpr int AtTheEnd = AddEntryCommand::AtTheEnd;
} // namespace

EntryFlow::EntryFlow(LauncherTabs *tabs, EditHistory *history, QWidget *window)
    : QObject(window)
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
    store(m_tabs->currentTabName(), AtTheEnd, IniStore::joinEntry(name, stored, QString(), QString()));
}

void EntryFlow::addThroughDialog(const QString &name, const QString &path)
{
    if (m_tabs->currentIndex() < 0 || refuseAddingHere())
        return;
    const QString tabName = m_tabs->currentTabName();
    const int count = m_tabs->tileCount(tabName);
    EntryDialog dialog;
    dialog.prepareAdd(name, path, count, IniStore::mainIniPath(), IniStore::tabFilePath(tabName));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Into the file as it is now, which others may have changed meanwhile:
    // the Id after the last one shown means after the last one there is.
    store(tabName, dialog.id() == count + 1 ? AtTheEnd : dialog.id(),
          IniStore::joinEntry(dialog.name(), dialog.path(), dialog.services(), dialog.companions()));
}

void EntryFlow::store(const QString &tabName, int position, const QString &value)
{
    m_history->push(new AddEntryCommand(*m_history, m_tabs, tabName, position, value));
}

void EntryFlow::edit(const EntryRef &entry)
{
    // Without its folder the entry could be found nowhere, and would be
    // told as changed.
    if (!entry.isValid() || IniStore::refuseIfFolderGone())
        return;
    const QString tabFile = IniStore::tabFilePath(entry.tabName);
    const int position = positionNow(entry);
    if (position == 0)
        return;
    // A value edited by hand may lack fields; they open empty.
    const IniStore::Entry shown = IniStore::splitEntry(entry.value);
    EntryDialog dialog;
    dialog.prepareEdit(shown.name, shown.path, shown.services, shown.companions, position,
                       m_tabs->tileCount(entry.tabName), IniStore::mainIniPath(), tabFile);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Saved into the file as it is then: the entry may have moved, been
    // changed or removed by someone else while the dialog was open.
    const QString value = IniStore::joinEntry(dialog.name(), dialog.path(), dialog.services(), dialog.companions());
    m_history->push(
        new EditEntryCommand(*m_history, m_tabs, entry.tabName, {position, entry.value}, {dialog.id(), value}));
}

void EntryFlow::remove(const EntryRef &entry)
{
    if (!entry.isValid())
        return;
    m_history->pushRemoval(new RemoveEntryCommand(*m_history, m_tabs, entry.tabName, {entry.position, entry.value}),
                           QStringLiteral("„%1“ wurde gelöscht.").arg(IniStore::splitEntry(entry.value).name));
}

void EntryFlow::start(const EntryRef &entry, StartScope scope)
{
    if (!entry.isValid())
        return;
    const int position = positionNow(entry);
    if (position == 0)
        return;
    // The look its tile was given says it: asking the volume now could hang.
    if (m_tabs->isUnreachable(entry)) {
        warn(QStringLiteral("Das Programm ist zurzeit nicht erreichbar: ") + IniStore::splitEntry(entry.value).path);
        return;
    }
    EntryLaunch::start(m_window, IniStore::tabFilePath(entry.tabName), {position, entry.value}, scope);
}

int EntryFlow::positionNow(const EntryRef &entry)
{
    const int position = IniStore::positionOf(IniStore::tabFilePath(entry.tabName), {entry.position, entry.value});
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
    m_tabs->reloadTab(entry.tabName);
    warn(Refusals::entryChanged(IniStore::splitEntry(entry.value).name));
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
    choice(QStringLiteral("Starte"), [this, entry] { start(entry, StartScope::ProgramOnly); })
        ->setToolTip(QStringLiteral("Startet nur das Programm! Ohne die anderen Programme die eventuell "
                                    "mitgestartet werden sollen."));
    choice(QStringLiteral("Starten"), [this, entry] { start(entry, StartScope::Everything); })
        ->setToolTip(QStringLiteral("Startet das Programm und die eventuell zusätzlich angegebenen Programme!"));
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
    if (m_tabs->tileCount(tabName) >= IniStore::MaxEntriesPerTab) {
        warn(Refusals::tabFull());
        return true;
    }
    return refuseReadOnlyTab(tabName);
}

bool EntryFlow::refuseReadOnlyTab(const QString &tabName)
{
    const QString reason = m_tabs->readOnlyReason(tabName);
    if (reason.isEmpty())
        return false;
    warn(reason);
    return true;
}

QMessageBox::StandardButton EntryFlow::warn(const QString &text)
{
    return showWarning(m_window, text);
}
