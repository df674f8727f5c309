#include "entrydialog.h"

#include "companiondialog.h"
#include "entrypaths.h"
#include "fixedsize.h"
#include "labelfit.h"
#include "ui_confadddialog.h"
#include "inistore.h"
#include "programintake.h"
#include "warning.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>

namespace {
// The user separates services with ";" as the input's tool tip says; the tab
// file separates them with "?", which is what the launcher splits at.
const QChar TypedServiceSeparator = QLatin1Char(';');
const QString SeparatorMessage = QStringLiteral("Der Name, der Pfad und die Dienste dürfen kein „|“ enthalten.");

QString upperFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

QString missingInputMessage(bool name, bool path, bool id)
{
    if (name && path && id)
        return QStringLiteral("Bitte einen Namen, einen Pfad und eine Id eingeben.");
    if (name && path)
        return QStringLiteral("Bitte einen Namen und einen Pfad eingeben.");
    if (name && id)
        return QStringLiteral("Bitte einen Namen und eine Id eingeben.");
    if (path && id)
        return QStringLiteral("Bitte einen Pfad und eine Id eingeben.");
    if (name)
        return QStringLiteral("Bitte einen Namen eingeben.");
    if (path)
        return QStringLiteral("Bitte einen Pfad eingeben.");
    if (id)
        return QStringLiteral("Bitte eine Id eingeben.");
    return QString();
}
} // namespace

EntryDialog::EntryDialog(QWidget *parent)
    : QDialog(parent)
    , form(new Ui::ConfAddDialog)
{
    form->setupUi(this);
    form->lineEdit_5->setReadOnly(true);
    fixDialogSize(this);
    // Typing starts in the name, where Enter saves, not on the first button.
    form->lineEdit->setFocus();
    connect(form->pushButton, &QPushButton::clicked, this, &EntryDialog::choosePath);
    connect(form->pushButton_2, &QPushButton::clicked, this, &EntryDialog::save);
    connect(form->pushButton_3, &QPushButton::clicked, this, &QDialog::reject);
    connect(form->pushButton_4, &QPushButton::clicked, this, &EntryDialog::chooseCompanions);
}

EntryDialog::~EntryDialog() = default;

void EntryDialog::prepareAdd(const QString &name, const QString &path, int count,
                               const QString &mainFile, const QString &tabFile)
{
    maxId = count + 1;
    originPosition = count + 1;
    editedPosition = 0;
    startPath = path;
    this->mainFile = mainFile;
    this->tabFile = tabFile;
    form->lineEdit->setText(name);
    form->lineEdit_2->setText(path);
    form->lineEdit_3->setText(QString::number(count + 1));
    setRangeHint(count, count + 1);
}

void EntryDialog::prepareEdit(const QString &name, const QString &path, const QString &services,
                                const QString &companions, int position, int count,
                                const QString &mainFile, const QString &tabFile)
{
    maxId = count;
    originPosition = position;
    editedPosition = position;
    startPath = path;
    this->mainFile = mainFile;
    this->tabFile = tabFile;
    companionList = companions;
    form->lineEdit->setText(name);
    form->lineEdit_2->setText(path);
    QString typedServices = services;
    typedServices.replace(IniStore::ListSeparator, TypedServiceSeparator);
    form->lineEdit_4->setText(typedServices);

    QString shownNames;
    const QStringList companionPaths = companions.split(IniStore::ListSeparator, Qt::KeepEmptyParts);
    for (const QString &companion : companionPaths) {
        if (!shownNames.isEmpty())
            shownNames += TypedServiceSeparator;
        shownNames += QFileInfo(companion).baseName();
    }
    form->lineEdit_5->setText(shownNames);

    form->lineEdit_3->setText(QString::number(position));
    setRangeHint(count, count);
}

void EntryDialog::setRangeHint(int count, int highestId)
{
    // A tab of one entry or none leaves little to choose; the hint would only clutter.
    if (count > 1)
        form->label_6->setText(QStringLiteral("Die Id muss zwischen 1 und ") + QString::number(highestId)
                               + QStringLiteral(" liegen."));
    else
        form->label_6->clear();
    LabelFit::fitToText(form->label_6);
}

QString EntryDialog::name() const
{
    return upperFirst(form->lineEdit->text());
}

QString EntryDialog::path() const
{
    return form->lineEdit_2->text();
}

QString EntryDialog::services() const
{
    QString stored = form->lineEdit_4->text();
    return stored.replace(TypedServiceSeparator, IniStore::ListSeparator);
}

QString EntryDialog::companions() const
{
    return companionList;
}

int EntryDialog::id() const
{
    return form->lineEdit_3->text().toInt(nullptr, 10);
}

int EntryDialog::fromPosition() const
{
    return originPosition;
}

QString EntryDialog::fileRefusal(const QString &path)
{
    // Asked first: whatever the file is, its path could not be stored.
    if (path.contains(IniStore::FieldSeparator))
        return SeparatorMessage;
    return ProgramIntake::refusal(path);
}

bool EntryDialog::checkInput()
{
    const QString idText = form->lineEdit_3->text();
    const QString missing =
        missingInputMessage(name().isEmpty(), form->lineEdit_2->text().isEmpty(), idText.isEmpty());
    if (!missing.isEmpty()) {
        showWarning(this, missing);
        return false;
    }
    bool isNumber = false;
    const int value = idText.toInt(&isNumber, 10);
    if (isNumber && (value > maxId || value < 1)) {
        if (maxId == 1)
            showWarning(this, QStringLiteral("Die Id muss 1 sein."));
        else
            showWarning(this, QStringLiteral("Die Id muss zwischen 1 und ") + QString::number(maxId)
                   + QStringLiteral(" liegen."));
        return false;
    }
    return true;
}

bool EntryDialog::checkIdIsNumber()
{
    bool isNumber = false;
    form->lineEdit_3->text().toInt(&isNumber, 10);
    if (!isNumber) {
        showWarning(this, QStringLiteral("Die Id muss eine Zahl sein (nur Ziffern von 0 bis 9)."));
        return false;
    }
    return true;
}

// A "|" would split the stored entry into more fields than it has and shift
// the path and services of every later reader.
bool EntryDialog::checkNoSeparator()
{
    const QChar separator = IniStore::FieldSeparator;
    if (form->lineEdit->text().contains(separator) || form->lineEdit_2->text().contains(separator)
        || form->lineEdit_4->text().contains(separator)) {
        showWarning(this, SeparatorMessage);
        return false;
    }
    return true;
}

// Names are told apart within the tab the entry goes to; the edited entry
// still stands there under its old name and may keep it.
bool EntryDialog::checkNameUnique()
{
    const QString typed = form->lineEdit->text();
    const QList<IniStore::Entry> entries = tabFile.isEmpty() ? QList<IniStore::Entry>() : IniStore::entries(tabFile);
    for (int i = 0; i < entries.size(); ++i) {
        if (i + 1 == editedPosition)
            continue;
        if (entries.at(i).name.compare(typed, Qt::CaseInsensitive) == 0) {
            showWarning(this, QStringLiteral("Diesen Namen gibt es schon. Bitte einen anderen Namen eingeben oder ihn "
                                  "durch eine Zahl oder einen Buchstaben erweitern."));
            return false;
        }
    }
    return true;
}

// A path typed or pasted is taken as "Öffnen" takes a file: the same
// refusals, and stored the same way. One left as it was offered (the
// entry's own, perhaps on a stick not plugged in) is kept as it is.
bool EntryDialog::checkTypedPath()
{
    QString typed = form->lineEdit_2->text().trimmed();
    if (typed == startPath)
        return true;
    // "Als Pfad kopieren" and many a file manager put quotes around it.
    if (typed.size() > 1 && typed.startsWith(QLatin1Char('"')) && typed.endsWith(QLatin1Char('"')))
        typed = typed.mid(1, typed.size() - 2);
    const QString program = EntryPaths::program(typed);
    if (!QFileInfo(program).isFile()) {
        showWarning(this, QStringLiteral("Die Datei „%1“ gibt es nicht. Bitte den Pfad prüfen oder die Datei mit "
                                         "„Öffnen“ wählen.")
                              .arg(QDir::toNativeSeparators(program)));
        return false;
    }
    const QString refusal = fileRefusal(program);
    if (!refusal.isEmpty()) {
        showWarning(this, refusal);
        return false;
    }
    form->lineEdit_2->setText(EntryPaths::storable(program));
    return true;
}

void EntryDialog::save()
{
    if (checkInput() && checkIdIsNumber() && checkNoSeparator() && checkTypedPath() && checkNameUnique())
        accept();
}

void EntryDialog::choosePath()
{
    // A path stored relative to the working directory opens where it
    // leads, not relative to whatever folder is current.
    const QString chosen =
        QFileDialog::getOpenFileName(this, tr("Pfad des Programms auswählen/ändern"), EntryPaths::program(startPath),
                                     ProgramIntake::fileDialogFilter(), nullptr);
    if (chosen.isEmpty())
        return;
    // The same files as a drop: the dialog's filter cannot tell an
    // executable from any other file, and a name can always be typed.
    const QString refusal = fileRefusal(chosen);
    if (!refusal.isEmpty()) {
        showWarning(this, refusal);
        return;
    }
    form->lineEdit->setText(ProgramIntake::defaultName(chosen));
    form->lineEdit_2->setText(EntryPaths::storable(chosen));
    startPath = form->lineEdit_2->text();
}

void EntryDialog::chooseCompanions()
{
    // A fresh selection for every opening; nothing of it is needed once read.
    CompanionDialog changeDialog;
    changeDialog.loadPrograms(mainFile);
    changeDialog.exec();
    if (changeDialog.result() != QDialog::Accepted)
        return;
    form->lineEdit_5->clear();
    form->lineEdit_5->update();
    form->lineEdit_5->setText(changeDialog.companionText());
    companionList = changeDialog.companionPaths();
}
