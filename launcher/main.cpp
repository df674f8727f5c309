#include "mainwindow.h"
#include "platform/platformlook.h"
#include "qttranslation.h"

#include <QApplication>
#include <QPixmap>
#include <QSplashScreen>
#include <QTimer>

int main(int argc, char *argv[])
{
    // The forms use fixed pixel geometry; let them grow with a scaled screen
    // instead of clipping their texts.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    PlatformLook::apply();
    QtTranslation::installGerman(&app);

    auto *splash = new QSplashScreen(QPixmap());
    splash->setWindowFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    splash->setPixmap(QPixmap(QStringLiteral(":/Bilder/Splashscreen.png")));
    splash->show();

    MainWindow window;

    QTimer::singleShot(1100, splash, &QSplashScreen::close);
    QTimer::singleShot(950, &window, &MainWindow::show);
    return app.exec();
}
