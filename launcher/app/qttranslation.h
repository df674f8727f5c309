#ifndef QTTRANSLATION_H
#define QTTRANSLATION_H

#include <QStringList>

class QObject;
class QTranslator;

// Qt's own texts (the standard buttons of message boxes, the file dialog) stay
// English beside the launcher's German ones unless Qt's German catalogue is
// loaded.
namespace QtTranslation {

// Where "qtbase_de.qm" is looked for, in this order: the folder
// "translations" beside the program, where the Windows folder ships it, then
// Qt's own translations folder.
QStringList searchFolders();

// Loads the catalogue from the first folder that holds it and installs it on
// the application; `owner` owns the translator. Returns null, and Qt's texts
// stay English, when no folder holds it.
QTranslator *installGerman(QObject *owner, const QStringList &folders = searchFolders());

} // namespace QtTranslation

#endif
