#include "companionpage.h"

#include "inistore.h"
#include "ui_checkwidget.h"

#include <QCheckBox>

namespace {
// The separator goes in only once the text holds something, so an empty
// name at the start adds nothing and a later one a bare separator.
void appendSeparated(QString &text, QChar separator, const QString &piece)
{
    if (text.isEmpty())
        text += piece;
    else
        text += separator + piece;
}
} // namespace

CompanionPage::CompanionPage(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CheckWidget)
{
    ui->setupUi(this);
    for (QCheckBox *box : qAsConst(ui->checkBoxes))
        box->hide();
}

CompanionPage::~CompanionPage() = default;

void CompanionPage::addPath(const QString &path)
{
    programPaths << path;
}

void CompanionPage::showProgram(const QString &name, int index)
{
    if (index < 0 || index >= ui->checkBoxes.size())
        return;
    QCheckBox *box = ui->checkBoxes.at(index);
    box->setText(name);
    box->show();
}

QPair<QString, QString> CompanionPage::checkedPrograms() const
{
    QString names;
    QString paths;
    for (int k = 0; k < ui->checkBoxes.size(); ++k) {
        const QCheckBox *box = ui->checkBoxes.at(k);
        if (!box->isChecked())
            continue;
        appendSeparated(names, QLatin1Char(';'), box->text());
        appendSeparated(paths, IniStore::ListSeparator, programPaths.value(k));
    }
    return qMakePair(names, paths);
}
