#include "mainwindow.h"

#include "entrydialog.h"
#include "ui_mainwindow.h"
#include "inistore.h"
#include "programintake.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QList>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QUrl>

#include <algorithm>

namespace {
const QString UrlPrefix = QStringLiteral("file:///");
const QString ExpertModeText = QStringLiteral("Experten Modus");
const QString NormalModeText = QStringLiteral("Normaler Modus");
const QString SeparatorMessage = QStringLiteral(
    "Dateien, deren Pfad das Zeichen | enthält, können nicht hinzugefügt werden.");

// What a drop brings: the path of a program to add, or why it cannot be
// added. Both empty for a drop that is no file at all, which is ignored
// without a word.
struct DropIntake
{
    QString path;
    QString refusal;
};

DropIntake examinePath(const QString &path)
{
    const QString refusal = ProgramIntake::refusal(path);
    if (!refusal.isEmpty())
        return {QString(), refusal};
    // "|" separates the fields of an entry; such a path would split the entry.
    if (path.contains(QLatin1Char('|')))
        return {QString(), SeparatorMessage};
    return {path, QString()};
}

DropIntake examineText(const QString &text)
{
    // Several files arrive as one URL per line; a drop adds one file only.
    const QStringList lines = text.mid(text.indexOf(UrlPrefix))
                                  .split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts);
    if (lines.size() != 1)
        return {QString(), ProgramIntake::acceptedFilesMessage()};
    // Read as a URL, the text gives the path as the platform writes it
    // ("C:/…" on Windows, "/…" elsewhere), with escapes such as %20 decoded.
    return examinePath(QUrl(lines.first(), QUrl::TolerantMode).toLocalFile());
}

DropIntake examineDrop(const QMimeData &mime)
{
    const QList<QUrl> urls = mime.urls();
    const bool hasLocalFile
        = std::any_of(urls.cbegin(), urls.cend(), [](const QUrl &url) { return url.isLocalFile(); });
    if (hasLocalFile) {
        // The URLs carry the path decoded and with its leading "/" on Linux,
        // which the plain text of the drop does not.
        if (urls.size() != 1)
            return {QString(), ProgramIntake::acceptedFilesMessage()};
        return examinePath(urls.first().toLocalFile());
    }
    if (mime.text().contains(UrlPrefix))
        return examineText(mime.text());
    return {};
}

// The launcher only records where the file is. Reporting a drop as a move
// tells the source the file has gone, and a file manager then deletes the
// original, so a drag is taken as a copy, or as a link where no copy is
// offered, whatever the source proposed; a drag offering neither is refused.
bool acceptAsCopyOrLink(QDropEvent *event)
{
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction}) {
        if (event->possibleActions().testFlag(action)) {
            event->setDropAction(action);
            event->accept();
            return true;
        }
    }
    event->ignore();
    return false;
}
} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    acceptAsCopyOrLink(event);
}

// Qt carries the action chosen on entering over to later moves, but a source
// may propose again when the user presses a modifier while dragging.
void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    acceptAsCopyOrLink(event);
}

void MainWindow::dropEvent(QDropEvent *event)
{
    if (!acceptAsCopyOrLink(event))
        return;
    // Without a tab there is no tab file to add to.
    const QMimeData *mime = event->mimeData();
    if (!currentModel() || !mime) {
        event->ignore();
        return;
    }
    const DropIntake intake = examineDrop(*mime);
    // Neither a file nor a file URL, or a file the launcher refused: the
    // source learns that nothing was taken.
    if (intake.path.isEmpty())
        event->ignore();
    // The source program waits for this answer, so a file manager would hang
    // for as long as a message or the entry dialog stayed open: both come
    // once the drop has returned.
    QMetaObject::invokeMethod(
        this,
        [this, intake] {
            if (!intake.refusal.isEmpty())
                warn(intake.refusal);
            else if (!intake.path.isEmpty())
                addProgramm(intake.path);
        },
        Qt::QueuedConnection);
}

QString MainWindow::checkDroppedFile(QString text)
{
    const DropIntake intake = examineText(text);
    if (!intake.refusal.isEmpty())
        warn(intake.refusal);
    return intake.path;
}

void MainWindow::addProgramm(QString path)
{
    QListView *view = currentView();
    QStandardItemModel *model = currentModel();
    if (!view || !model)
        return;
    const QString name = EntryDialog::defaultName(path);
    const int count = model->rowCount();
    if (refuseFullTab(count) || refuseReadOnlyTab())
        return;
    if (!isNormalModus()) {
        runAddFlow(name, path);
        return;
    }
    const QString tabFile = currentTabFile();
    const int position = IniStore::appendEntry(tabFile, IniStore::joinEntry(name, path, QString(), QString()));
    if (position == count + 1)
        model->appendRow(newProgramItem(path, name));
    else
        reloadView(view, tabFile); // not stored, or the file held more than shown
}

bool MainWindow::isNormalModus() const
{
    return ui->pushButton_3->text() != ExpertModeText;
}

void MainWindow::changeModus()
{
    ui->pushButton_3->setText(isNormalModus() ? ExpertModeText : NormalModeText);
}
