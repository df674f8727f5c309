#include "mainwindow.h"

#include "confadddialog.h"
#include "forms/ui_mainwindow.h"
#include "inistore.h"
#include "warning.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QList>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QUrl>

#include <algorithm>

namespace {
const QString UrlPrefix = QStringLiteral("file:///");
const QString ExpertModeText = QStringLiteral("Experten Modus");
const QString NormalModeText = QStringLiteral("Normaler Modus");
const QString ExtensionMessage = QStringLiteral(
    "Es können nur folgende Dateien hinzugefügt werden, die mit den Dateiendungen .exe, .lnk, "
    ".msc, .cpl oder .bat enden.");
const QString SeparatorMessage = QStringLiteral(
    "Dateien, deren Pfad das Zeichen | enthält, können nicht hinzugefügt werden.");

// Returns the path when the launcher can store it as an entry, else tells the
// user why not and returns an empty string.
QString acceptedProgramPath(QWidget *parent, const QString &path)
{
    static const QStringList endings{QStringLiteral(".exe"), QStringLiteral(".lnk"),
                                     QStringLiteral(".bat"), QStringLiteral(".cpl"),
                                     QStringLiteral(".msc")};
    const QString lower = path.toLower();
    bool accepted = false;
    for (const QString &ending : endings) {
        if (lower.endsWith(ending)) {
            accepted = true;
            break;
        }
    }
    if (!accepted) {
        showWarning(parent, ExtensionMessage);
        return QString();
    }
    // "|" separates the fields of an entry; such a path would split the entry.
    if (path.contains(QLatin1Char('|'))) {
        showWarning(parent, SeparatorMessage);
        return QString();
    }
    return path;
}
} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    event->accept();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    // Without a tab there is no tab file to add to.
    if (!currentModel())
        return;
    const QMimeData *mime = event->mimeData();
    if (!mime)
        return;

    QString path;
    const QList<QUrl> urls = mime->urls();
    const bool hasLocalFile
        = std::any_of(urls.cbegin(), urls.cend(), [](const QUrl &url) { return url.isLocalFile(); });
    if (hasLocalFile) {
        // The URLs carry the path decoded and with its leading "/" on Linux,
        // which the plain text of the drop does not.
        if (urls.size() != 1) {
            warn(ExtensionMessage);
            return;
        }
        path = acceptedProgramPath(this, urls.first().toLocalFile());
    } else {
        const QString text = mime->text();
        if (!text.contains(UrlPrefix))
            return; // neither a file nor a file URL: nothing the launcher could add
        path = checkDroppedFile(text);
    }
    if (!path.isEmpty())
        addProgramm(path);
}

QString MainWindow::checkDroppedFile(QString text)
{
    return acceptedProgramPath(this, text.split(UrlPrefix, Qt::KeepEmptyParts, Qt::CaseSensitive).value(1));
}

void MainWindow::addProgramm(QString path)
{
    QStandardItemModel *model = currentModel();
    if (!model)
        return;
    const QString name = ConfAddDialog::defaultName(path);
    const int count = model->rowCount();
    if (refuseFullTab(count))
        return;
    if (!isNormalModus()) {
        runAddFlow(name, path);
        return;
    }
    IniStore::writeEntry(currentTabFile(), count + 1, IniStore::joinEntry(name, path, QString(), QString()));
    model->appendRow(createProgramItem(path, name));
}

bool MainWindow::isNormalModus() const
{
    return ui->pushButton_3->text() != ExpertModeText;
}

void MainWindow::changeModus()
{
    ui->pushButton_3->setText(isNormalModus() ? ExpertModeText : NormalModeText);
}
