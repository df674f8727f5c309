/*
 * Builds the sentences that tell the user why a step was refused, so that the commands share one
 * wording; nothing is checked or changed here.
 */
#include "refusals.h"

#include <QDir>

namespace Refusals {

QString tabFull()
{
    // The number is part of the text and does not follow IniStore::MaxEntriesPerTab by itself.
    return QStringLiteral("Es dürfen nur 50 Programme pro Tab hinzugefügt werden!");
}

QString tooManyTabs()
{
    return QStringLiteral("Es sind maximal 30 Tabs erlaubt. Entweder bestehende Tabs löschen, oder entsprechend "
                          "existierende Tabs ändern.");
}

QString nameTaken()
{
    return QStringLiteral("Tabname existiert schon. Bitte einen anderen Tabname wählen.");
}

QString lastTab()
{
    return QStringLiteral("Der letzte Tab darf nicht gelöscht werden!");
}

QString entryChanged(const QString &entryName)
{
    return QStringLiteral("Der Eintrag „%1“ wurde inzwischen geändert oder entfernt.").arg(entryName);
}

QString tabChanged(const QString &tabName)
{
    return QStringLiteral("Der Tab „%1“ wurde inzwischen geändert oder entfernt.").arg(tabName);
}

// Several names may come in one string, joined by a closing and an opening quote: A and B then
// read „A“, „B“ inside the quotes set here.
QString tabNameTaken(const QString &tabName)
{
    return QStringLiteral("Es gibt inzwischen einen Tab „%1“.").arg(tabName);
}

QString tabsChanged()
{
    return QStringLiteral("Die Tabs wurden inzwischen anderswo geändert.");
}

QString tabGone(const QString &tabName)
{
    return QStringLiteral("Den Tab „%1“ gibt es nicht mehr.").arg(tabName);
}

QString backupGone(const QString &backupFolder)
{
    // Native separators are for display only; the caller's path keeps its form.
    return QStringLiteral("Die Sicherung „%1“ ist nicht mehr vollständig da.")
        .arg(QDir::toNativeSeparators(backupFolder));
}

QString fileExists(const QString &file)
{
    return QStringLiteral("„%1“ gibt es inzwischen wieder; die Datei wird nicht überschrieben.")
        .arg(QDir::toNativeSeparators(file));
}

} // namespace Refusals
