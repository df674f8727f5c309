#include "dropintake.h"

#include "entrydialog.h"
#include "programintake.h"

#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace DropIntake {

namespace {
const QString UrlPrefix = QStringLiteral("file:///");

// A drop takes the files "Öffnen" takes, refused with the same messages.
Intake examinePath(const QString &path)
{
    const QString refusal = EntryDialog::fileRefusal(path);
    if (!refusal.isEmpty())
        return {QString(), refusal};
    return {path, QString()};
}

Intake examineText(const QString &text)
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
} // namespace

Intake examineDrop(const QMimeData &mime)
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

} // namespace DropIntake
