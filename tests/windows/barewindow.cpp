// The least a Qt program does to show a window: the floor of the launcher's
// start-up under Wine. It shows an empty window "ZerivuradBoden" at once,
// with the application settings the launcher has, and ends a second later.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("ZerivuradBoden"));
    window.resize(800, 433);
    window.show();
    QTimer::singleShot(1000, &app, &QCoreApplication::quit);
    return app.exec();
}
