#ifndef IMPORTCOMMAND_H
#define IMPORTCOMMAND_H

#include "filecommand.h"
#include "importplan.h"
#include "inistore.h"

#include <QList>
#include <QStringList>

// "Programme übernehmen …" as one step: the tabs the plan makes and the
// entries it adds, each tab's entries appended in one write under its lock,
// each path stored as EntryPaths stores it. What could not be taken (the
// plan's skips, and what the files refused by now) is told after the step.
// Undone, the entries it added go again, and the tabs it made with them
// unless others filled them meanwhile; redone, all of it comes back, or
// nothing when it no longer fits.
class ImportCommand : public FileCommand
{
public:
    // `chosen`: how many programs the user ticked.
    ImportCommand(EditHistory &history, TabModel *model, const ImportPlan::Plan &plan, int chosen);

    // What the first run took where, for the notice line: "5 Programme
    // übernommen: 3 in „Office“ und 2 in „Tools“."; empty before it.
    QString taken() const { return m_taken; }

protected:
    Refusal apply() override;
    Refusal revert() override;

private:
    struct TabStep
    {
        QString name;
        // Made by this step; `hadFile`: its file was there before.
        bool made = false;
        bool hadFile = false;
        // To be added at first, then what was added.
        QList<IniStore::Entry> values;
    };

    // The file the tab of a step is now; the file of its name while
    // main.ini lists no such tab.
    static QString fileOf(const TabStep &step);

    // The user's own action: stores the plan as far as the files take it.
    Refusal takeFirst();
    // Every tab this step made or filled is shown, the first one in front.
    void show();
    // taken() of the steps as they are.
    QString describeTaken(int added) const;

    EditHistory &m_history;
    QList<TabStep> m_steps;
    // Told after the first run: what the plan left out.
    QStringList m_untaken;
    int m_chosen = 0;
    QString m_taken;
};

#endif
