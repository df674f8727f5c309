#include "refusals.h"

#include <QDir>

namespace Refusals {

QString tabFull()
{
    return QStringLiteral("Es dürfen nur 50 Programme pro Tab hinzugefügt werden.");
}

QString tooManyTabs()
{
    return QStringLiteral("Es sind höchstens 30 Tabs erlaubt. Bitte vorhandene Tabs löschen oder ändern.");
}

QString nameTaken()
{
    return QStringLiteral("Diesen Tabnamen gibt es schon. Bitte einen anderen Tabnamen wählen.");
}

QString lastTab()
{
    return QStringLiteral("Der letzte Tab darf nicht gelöscht werden.");
}

QString entryChanged(const QString &entryName)
{
    return QStringLiteral("Der Eintrag „%1“ wurde inzwischen geändert oder entfernt.").arg(entryName);
}

QString tabChanged(const QString &tabName)
{
    return QStringLiteral("Der Tab „%1“ wurde inzwischen geändert oder entfernt.").arg(tabName);
}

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
    return QStringLiteral("Die Sicherung „%1“ ist nicht mehr vollständig da.")
        .arg(QDir::toNativeSeparators(backupFolder));
}

QString fileExists(const QString &file)
{
    return QStringLiteral("„%1“ gibt es inzwischen wieder; die Datei wird nicht überschrieben.")
        .arg(QDir::toNativeSeparators(file));
}

QString readOnlyTab(const IniStore::Tab &tab)
{
    switch (tab.reason) {
    case IniStore::Tab::Reason::None:
        return QString();
    case IniStore::Tab::Reason::UnusableName:
        return QStringLiteral("Der Tab „%1“ kann nicht verändert werden, weil sein Name nicht als Dateiname "
                              "taugt. Bitte den Tab umbenennen.")
            .arg(tab.name);
    case IniStore::Tab::Reason::KeptElsewhere:
        return QStringLiteral("Der Tab „%1“ kann nicht verändert werden, weil seine Datei „%2“ außerhalb des "
                              "Arbeitsordners liegt. Seine Einträge lassen sich starten; ändern lässt er sich "
                              "nur in dieser Datei.")
            .arg(tab.name, QDir::toNativeSeparators(tab.file));
    case IniStore::Tab::Reason::NotRegular:
    case IniStore::Tab::Reason::TooLarge:
    case IniStore::Tab::Reason::Unreadable:
        break;
    }
    return QStringLiteral("Der Tab „%1“ kann nicht verändert werden, weil seine Datei „%2“ nicht gelesen "
                          "werden kann.")
        .arg(tab.name, QDir::toNativeSeparators(tab.file));
}

QString fileElsewhere(const QString &file)
{
    return QStringLiteral("Die Datei dieses Tabs liegt außerhalb des Arbeitsordners: %1")
        .arg(QDir::toNativeSeparators(file));
}

} // namespace Refusals
