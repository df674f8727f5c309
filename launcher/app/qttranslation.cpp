/*
 * Takes the first folder whose catalogue loads and ignores the rest. The application object must
 * already exist, since applicationDirPath() depends on it.
 */
#include "qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace QtTranslation {

QStringList searchFolders()
{
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
            QLibraryInfo::location(QLibraryInfo::TranslationsPath)};
}

QTranslator *installGerman(QObject *owner, const QStringList &folders)
{
    auto translator = std::make_unique<QTranslator>();
    for (const QString &folder : folders) {
        if (translator->load(QStringLiteral("qtbase_de"), folder)) {
            // The parent deletes the translator from here on, so the unique_ptr has to let go of
            // it below.
            translator->setParent(owner);
            QCoreApplication::installTranslator(translator.get());
            return translator.release();
        }
    }
    return nullptr;
}

} // namespace QtTranslation
