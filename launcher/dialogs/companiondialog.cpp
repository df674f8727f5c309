#include "companiondialog.h"

#include "companionpage.h"
#include "fixedsize.h"
#include "ui_changedialog.h"
#include "inistore.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
void appendNonEmpty(QString &text, QChar separator, const QString &piece)
{
    if (piece.isEmpty())
        return;
    if (text.isEmpty())
        text = piece;
    else
        text += separator + piece;
}
} // namespace

CompanionDialog::CompanionDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::ChangeDialog)
{
    ui->setupUi(this);
    fixDialogSize(this);
    programTabs = new QTabWidget;
    ui->verticalLayout->addWidget(programTabs, 0, Qt::Alignment());
    connect(ui->pushButton, &QPushButton::clicked, this, &CompanionDialog::takeChoice);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &QDialog::reject);
}

CompanionDialog::~CompanionDialog() = default;

void CompanionDialog::loadPrograms(const QString &mainFile)
{
    const QList<IniStore::Tab> tabs = IniStore::tabs(mainFile);
    int page = 0;
    for (const IniStore::Tab &tab : tabs) {
        auto *widget = new CompanionPage;
        // A tab whose file is not read (a folder in its place, too large, a
        // name that is no file name) offers nothing; one kept elsewhere does.
        const QList<IniStore::Entry> entries =
            tab.showsEntries() ? IniStore::shownEntries(tab.file) : QList<IniStore::Entry>();
        for (int i = 0; i < entries.size(); ++i) {
            const IniStore::Entry &entry = entries.at(i);
            widget->addPath(entry.path);
            // An entry without a path (a hand-made value without any "|")
            // names no program to start, so it gets no box; its empty path
            // still keeps box and path list aligned.
            if (!entry.path.isEmpty())
                widget->showProgram(entry.name, i);
        }
        programTabs->insertTab(page, widget, tab.name);
        ++page;
    }
}

QString CompanionDialog::companionText() const
{
    return selectedNames;
}

QString CompanionDialog::companionPaths() const
{
    return selectedPaths;
}

void CompanionDialog::takeChoice()
{
    selectedNames.clear();
    selectedPaths.clear();
    for (int i = 0; i < programTabs->count(); ++i) {
        auto *page = qobject_cast<CompanionPage *>(programTabs->widget(i));
        if (!page)
            continue;
        const QPair<QString, QString> chosen = page->checkedPrograms();
        appendNonEmpty(selectedNames, QLatin1Char(';'), chosen.first);
        appendNonEmpty(selectedPaths, IniStore::ListSeparator, chosen.second);
    }
    accept();
}
