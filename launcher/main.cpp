#include "backups.h"
#include "commandline.h"
#include "datafolder.h"
#include "inistore.h"
#include "instancechannel.h"
#include "mainwindow.h"
#include "platformlook.h"
#include "qttranslation.h"
#include "warning.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QSplashScreen>
#include <QTimer>

#include <cstdio>
#include <optional>

int main(int argc, char *argv[])
{
    // Read before anything else: help, version and a refused command line
    // need no display and leave the folder as it is.
    const CommandLine::Program program{
        QStringLiteral("Zerivurad"),
        QStringLiteral("Zerivurad zeigt Programme als Symbole auf Tabs; ein Doppelklick startet ein Programm "
                       "mit seinen Diensten und Begleitprogrammen. Alles steht in INI-Dateien im Arbeitsordner, "
                       "dem aktuellen Ordner: main.ini und eine Datei je Tab."),
        {QCommandLineOption(QLatin1String(DataFolder::Option).mid(2),
                            QStringLiteral("Arbeitet im Ordner ~/.local/share/zerivurad ($XDG_DATA_HOME/zerivurad) "
                                           "statt im aktuellen Ordner; so startet ihn das Menü.")),
         QCommandLineOption(QStringLiteral("toggle"),
                            QStringLiteral("Zeigt oder verbirgt den Starter, der im Arbeitsordner schon läuft, "
                                           "wie die Tastenkombination; läuft keiner, startet er."))}};
    const CommandLine::Outcome options = CommandLine::read(program, CommandLine::arguments(argc, argv));
    if (options.exitStatus)
        return *options.exitStatus;

    PlatformLook::prepareScaling();
    std::optional<CommandLine::DisplayGuard> withoutDisplay(std::in_place, program.name);
    QApplication app(argc, argv);
    withoutDisplay.reset();
    // Ties the windows to the installed desktop entry (its icon and name on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("de.zerivurad.Zerivurad"));
    PlatformLook::apply();
    QtTranslation::installGerman(&app);

    if (options.isSet(QStringLiteral("data-folder"))) {
        const QString problem = DataFolder::enter();
        if (!problem.isEmpty()) {
            showWarning(nullptr, problem);
            return 1;
        }
    }

    // The folder is held from here on as an absolute path: a file dialog may
    // change the current one, and one deleted later is not looked up again.
    IniStore::setWorkingDirectory(QDir::currentPath());

    // One launcher per folder: a second start brings the first one forward,
    // or with --toggle (the desktop's own shortcut, where no program may take
    // keys) shows or hides it as the global key does. Without a running
    // launcher either starts one.
    const bool toggle = options.isSet(QStringLiteral("toggle"));
    InstanceChannel channel(InstanceChannel::nameFor(IniStore::workingDirectory()));
    switch (channel.claim(toggle ? QByteArrayLiteral("toggle") : QByteArrayLiteral("show"))) {
    case InstanceChannel::Claim::AnotherRuns:
        return 0;
    case InstanceChannel::Claim::NoAnswer:
        // Never ends silently: said on stderr for whoever started it from a
        // script or a desktop shortcut, and in a box for the user.
        std::fprintf(stderr, "%s\n", qPrintable(InstanceChannel::noAnswerMessage()));
        std::fflush(stderr);
        showWarning(nullptr, InstanceChannel::noAnswerMessage());
        return 2;
    case InstanceChannel::Claim::Claimed:
    case InstanceChannel::Claim::Failed:
        break;
    }

    auto *splash = new QSplashScreen(QPixmap());
    splash->setWindowFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    splash->setPixmap(QPixmap(QStringLiteral(":/Bilder/Splashscreen.png")));
    splash->show();

    MainWindow window;
    QObject::connect(&channel, &InstanceChannel::requested, &window, [&window](const QByteArray &request) {
        if (request == "show")
            window.bringToFront();
        else if (request == "toggle")
            window.toggle();
    });
    // The window may be hidden in the notification area while a box of its
    // own is closed; only closing the window for good ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&window, &MainWindow::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    QTimer::singleShot(1100, splash, &QSplashScreen::close);
    QTimer::singleShot(950, &window, &MainWindow::show);
    const int status = app.exec();
    // Old backups still being removed are removed whole.
    Backups::waitForRotation();
    return status;
}
