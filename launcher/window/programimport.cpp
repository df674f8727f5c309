#include "programimport.h"

#include "edithistory.h"
#include "entryiconprovider.h"
#include "entrypaths.h"
#include "importcommand.h"
#include "importdialog.h"
#include "importplan.h"
#include "inistore.h"
#include "momentwait.h"
#include "tabmodel.h"
#include "programcatalog.h"
#include "tabnames.h"
#include "warning.h"

#include <QtConcurrent>

#include <memory>

namespace {
// The tabs as their files are now, their entries' paths as the programs
// they lead to, so that a program stored relative is known again; the
// entries of every tab whose entries are shown, also of one never written.
QList<ImportPlan::ExistingTab> existingTabs(QStringList &unwritable)
{
    QList<ImportPlan::ExistingTab> existing;
    const QString mainIni = IniStore::mainIniPath();
    const QList<IniStore::Tab> shown = IniStore::tabs(mainIni);
    const QStringList names = IniStore::tabNames(mainIni);
    for (int i = 0; i < names.size(); ++i) {
        ImportPlan::ExistingTab tab{names.at(i), {}};
        // Tabs past those shown, and those whose file is never written,
        // take nothing.
        if (i >= shown.size() || shown.at(i).readOnly)
            unwritable << names.at(i);
        if (i < shown.size() && shown.at(i).showsEntries()) {
            const QList<IniStore::Entry> entries = IniStore::entries(shown.at(i).file);
            for (const IniStore::Entry &entry : entries)
                tab.entries << ImportPlan::Program{entry.name, EntryPaths::program(entry.path)};
        }
        existing << tab;
    }
    return existing;
}
} // namespace

ProgramImport::ProgramImport(TabModel *model, EditHistory *history, QWidget *window)
    : QObject(window)
    , m_model(model)
    , m_history(history)
    , m_window(window)
{
}

void ProgramImport::run()
{
    // Read on another thread, bounded (ProgramCatalog::MaxFiles): the
    // window waits a moment for it, then the dialog opens and fills.
    const auto progress = std::make_shared<ProgramCatalog::Progress>();
    const QFuture<ProgramCatalog::Listing> listing =
        QtConcurrent::run([progress] { return ProgramCatalog::read(progress.get()); });
    waitAMoment(listing);
    if (listing.isFinished() && listing.result().groups.isEmpty()) {
        showWarning(m_window, ImportDialog::nothingFound());
        return;
    }

    QStringList targets;
    for (const QString &name : m_model->names()) {
        if (m_model->readOnlyReason(name).isEmpty())
            targets << name;
    }
    // What the tabs hold is shown as there already.
    QStringList unwritableNow;
    const ImportPlan::Holdings holdings(existingTabs(unwritableNow));
    // Without a parent, as the launcher's other dialogs: their fixed size
    // takes their window flags, which would make a child of it no window.
    EntryIconProvider icons;
    ImportDialog dialog(listing, progress, targets, holdings,
                        [&icons](const ProgramCatalog::Program &program) { return icons.icon(program.path); });
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<ImportPlan::GroupChoice> choices = dialog.choices();
    int chosen = 0;
    for (const ImportPlan::GroupChoice &choice : choices)
        chosen += choice.programs.size();

    // Planned against the files as they are now, not as the dialog saw them.
    QStringList unwritable;
    const QList<ImportPlan::ExistingTab> tabs = existingTabs(unwritable);
    ImportPlan::Rules rules;
    rules.maxTabs = IniStore::MaxTabs;
    rules.maxEntriesPerTab = IniStore::MaxEntriesPerTab;
    rules.isUsableTabName = [unwritable](const QString &name) {
        return TabNames::isUsableAsFileName(name) && !unwritable.contains(name, Qt::CaseInsensitive);
    };
    const ImportPlan::Plan plan = ImportPlan::compute(choices, tabs, rules);

    // One step, undone as one; what was not taken is told after it, then
    // what was taken where, with the link that undoes it.
    auto *command = new ImportCommand(*m_history, m_model, plan, chosen);
    if (m_history->push(command))
        m_history->announce(command->taken());
}
