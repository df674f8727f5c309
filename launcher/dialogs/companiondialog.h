#ifndef COMPANIONDIALOG_H
#define COMPANIONDIALOG_H

#include <QDialog>
#include <QString>

#include <memory>

class QTabWidget;

namespace Ui {
class ChangeDialog;
}

// Lets the user tick the companion programs of an entry among the programs of
// every tab, one page per tab.
class CompanionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CompanionDialog(QWidget *parent = nullptr);
    ~CompanionDialog() override;

    // One page per tab of the main file, in tab order, nothing checked.
    void loadPrograms(const QString &mainFile);
    // The chosen programs' names joined by ";", after "Übernehmen".
    QString companionText() const;
    // The chosen programs' paths joined by "?", after "Übernehmen".
    QString companionPaths() const;

private:
    // "Übernehmen": keeps what is ticked and closes the dialog.
    void takeChoice();

    std::unique_ptr<Ui::ChangeDialog> ui;
    QTabWidget *programTabs;
    QString selectedNames;
    QString selectedPaths;
};

#endif
