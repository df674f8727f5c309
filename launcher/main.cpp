#include "backups.h"
#include "commandline.h"
#include "datafolder.h"
#include "inistore.h"
#include "instancechannel.h"
#include "mainwindow.h"
#include "platformlook.h"
#include "qttranslation.h"
#include "sessionstart.h"
#include "warning.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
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
                                           "wie die Tastenkombination; läuft keiner, startet er.")),
         QCommandLineOption(QLatin1String(SessionStart::FolderOption).mid(2),
                            QStringLiteral("Arbeitet im angegebenen Ordner statt im aktuellen; so startet ihn "
                                           "Windows beim Anmelden."),
                            QStringLiteral("Ordner")),
         QCommandLineOption(QLatin1String(SessionStart::TrayOption).mid(2),
                            QStringLiteral("Startet nur mit dem Symbol im Infobereich, wo es einen gibt, "
                                           "sonst mit dem Fenster."))}};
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

    const QString folderOption = QLatin1String(SessionStart::FolderOption).mid(2);
    if (options.isSet(folderOption) && !options.isSet(QStringLiteral("data-folder"))) {
        // Never made: a stick that is not plugged in leaves no empty folder behind.
        const QString folder = options.value(folderOption);
        if (!QFileInfo(folder).isDir() || !QDir::setCurrent(folder)) {
            showWarning(nullptr, QStringLiteral("Der Arbeitsordner „%1“ ist nicht da; Zerivurad startet nicht.")
                                     .arg(QDir::toNativeSeparators(folder)));
            return 1;
        }
    }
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

    // Started at log-in "nur im Infobereich": the icon is all there is to see,
    // where the desktop shows it; elsewhere the window comes up at once.
    const bool trayAsked = options.isSet(QLatin1String(SessionStart::TrayOption).mid(2));
    QSplashScreen *splash = nullptr;
    if (!trayAsked) {
        splash = new QSplashScreen(QPixmap());
        splash->setWindowFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
        splash->setPixmap(QPixmap(QStringLiteral(":/Bilder/Splashscreen.png")));
        splash->show();
    }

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

    if (splash) {
        QTimer::singleShot(1100, splash, &QSplashScreen::close);
        QTimer::singleShot(950, &window, &MainWindow::show);
    } else if (!window.showsTrayIcon()) {
        window.show();
    }
    const int status = app.exec();
    // Old backups still being removed are removed whole.
    Backups::waitForRotation();
    return status;
}
