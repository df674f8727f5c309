#include "entryflow.h"

#include "entrydialog.h"
#include "entrylaunch.h"
#include "inistore.h"
#include "launchertabs.h"
#include "programintake.h"
#include "tabnames.h"
#include "warning.h"

#include <QAction>
#include <QMenu>

#include <functional>
#include <memory>

EntryFlow::EntryFlow(LauncherTabs *tabs, QWidget *window)
    : QObject(window)
    , m_tabs(tabs)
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
    if (refuseAddingHere())
        return;
    if (m_expertMode) {
        addThroughDialog(name, path);
        return;
    }
    const QString tabName = m_tabs->currentTabName();
    const int count = m_tabs->tileCount(tabName);
    const QString value = IniStore::joinEntry(name, path, QString(), QString());
    if (IniStore::appendEntry(IniStore::tabFilePath(tabName), value) == count + 1)
        m_tabs->appendTile(tabName, value);
    else
        m_tabs->reloadTab(tabName); // not stored, or the file held more than shown
}

void EntryFlow::addThroughDialog(const QString &name, const QString &path)
{
    if (m_tabs->currentIndex() < 0 || refuseAddingHere())
        return;
    const QString tabName = m_tabs->currentTabName();
    const QString tabFile = IniStore::tabFilePath(tabName);
    const int count = m_tabs->tileCount(tabName);

    EntryDialog dialog;
    dialog.prepareAdd(name, path, count, IniStore::mainIniPath(), tabFile);
    if (dialog.exec() != QDialog::Accepted)
        return;

    const QString value = IniStore::joinEntry(dialog.name(), dialog.path(), dialog.services(), dialog.companions());
    if (dialog.id() == count + 1) {
        // Appending moves nobody, so the tab only needs the one new tile.
        if (IniStore::appendEntry(tabFile, value) == count + 1)
            m_tabs->appendTile(tabName, value);
        else
            m_tabs->reloadTab(tabName); // not stored, or the file held more than shown
        return;
    }
    IniStore::placeEntry(tabFile, dialog.id(), dialog.fromPosition(), value);
    m_tabs->reloadTab(tabName);
}

void EntryFlow::edit(const EntryRef &entry)
{
    if (!entry.isValid())
        return;
    const QString tabFile = IniStore::tabFilePath(entry.tabName);
    // A value edited by hand may lack fields; they open empty.
    const IniStore::Entry stored = IniStore::splitEntry(IniStore::entryValue(tabFile, entry.position));

    EntryDialog dialog;
    dialog.prepareEdit(stored.name, stored.path, stored.services, stored.companions, entry.position,
                       m_tabs->tileCount(entry.tabName), IniStore::mainIniPath(), tabFile);
    if (dialog.exec() != QDialog::Accepted)
        return;
    IniStore::placeEntry(tabFile, dialog.id(), dialog.fromPosition(),
                         IniStore::joinEntry(dialog.name(), dialog.path(), dialog.services(), dialog.companions()));
    m_tabs->reloadTab(entry.tabName);
}

void EntryFlow::remove(const EntryRef &entry)
{
    if (!entry.isValid())
        return;
    const QString tabFile = IniStore::tabFilePath(entry.tabName);
    IniStore::removeEntry(tabFile, entry.position);
    IniStore::renumberEntries(tabFile);
    m_tabs->reloadTab(entry.tabName);
}

void EntryFlow::start(const EntryRef &entry, StartScope scope)
{
    if (!entry.isValid())
        return;
    const QString tabFile = IniStore::tabFilePath(entry.tabName);
    const QString stored = IniStore::entryValue(tabFile, entry.position);
    if (stored.isEmpty())
        return;
    // The look its tile was given says it: asking the volume now could hang.
    if (m_tabs->isUnreachable(entry)) {
        warn(QStringLiteral("Das Programm ist zurzeit nicht erreichbar: ") + IniStore::splitEntry(stored).path);
        return;
    }
    EntryLaunch::start(m_window, tabFile, entry.position, stored, scope);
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
    const QString tabName = m_tabs->currentTabName();
    if (m_tabs->tileCount(tabName) >= IniStore::MaxEntriesPerTab) {
        warn(QStringLiteral("Es dürfen nur 50 Programme pro Tab hinzugefügt werden!"));
        return true;
    }
    return refuseReadOnlyTab(tabName);
}

bool EntryFlow::refuseReadOnlyTab(const QString &tabName)
{
    if (TabNames::isUsableAsFileName(tabName))
        return false;
    warn(QStringLiteral("Der Tab „%1“ kann nicht verändert werden, weil sein Name nicht als Dateiname "
                        "taugt. Bitte den Tab umbenennen.")
             .arg(tabName));
    return true;
}

QMessageBox::StandardButton EntryFlow::warn(const QString &text)
{
    return showWarning(m_window, text);
}
