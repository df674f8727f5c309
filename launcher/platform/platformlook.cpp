#include "platformlook.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace PlatformLook {

void prepareScaling()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
}

void apply()
{
#ifndef Q_OS_WIN
    // Metric-compatible with the Windows dialog font the forms were drawn for.
    const QString family = QStringLiteral("Liberation Sans");
    if (QFontDatabase().families().contains(family))
        QApplication::setFont(QFont(family, 8));
#endif
}

} // namespace PlatformLook
