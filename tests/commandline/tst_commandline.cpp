// Both programs' command lines as a user meets them in a terminal: what each
// prints, its exit status, and that nothing is written, with a display, on
// Qt's offscreen platform and without any.
#include "workdirtestcase.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The value decides which of three environment variables answers() puts back after removing them
// all: Offscreen sets QT_QPA_PLATFORM, Unreachable sets DISPLAY, None sets neither. On Windows the
// rows other than Offscreen are skipped.
enum class Display {
    Offscreen,   // QT_QPA_PLATFORM=offscreen
    None,        // neither QT_QPA_PLATFORM nor DISPLAY nor WAYLAND_DISPLAY
    Unreachable, // DISPLAY names an X server nobody runs
};

// Both paths come from macros that the build must define as string literals, so the test starts
// the built programs and not whatever PATH finds.
const QString Zerivurad = QStringLiteral(ZERIVURAD_PROGRAM);
const QString Virivuz = QStringLiteral(VIRIVUZ_PROGRAM);

} // namespace

// addColumn and QFETCH carry the enum in a QVariant, which needs this. The macro specialises a
// template of Qt's and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Display)

class TstCommandLine : public WorkDirTestCase
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
};

void TstCommandLine::answers_data()
{
    // Each row streams its values in this order and with exactly these types; QTest stops on a
    // mismatch, and answers() fetches by the names given here.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Display>("display");
    QTest::addColumn<int>("status");
    // Lines standard output holds, and the one line standard error holds.
    QTest::addColumn<QStringList>("out");
    QTest::addColumn<QString>("error");

    // These are fragments looked up in the output with contains(), so the help may hold more text
    // around them. The two leading blanks tie an option to its own line of the list and not to a
    // mention in a sentence.
    const QStringList zerivuradHelp{QStringLiteral("Aufruf: Zerivurad [Optionen]"), QStringLiteral("Optionen:"),
                                    QStringLiteral("  -h, --help"), QStringLiteral("  -v, --version"),
                                    QStringLiteral("  --data-folder"), QStringLiteral("  --toggle")};
    const QStringList virivuzHelp{QStringLiteral("Aufruf: Virivuz [Optionen]"), QStringLiteral("Virivuz.txt"),
                                  QStringLiteral("  -h, --help")};
    // An empty list is a demand, not a gap: answers() then wants standard output to be completely
    // empty.
    const QStringList none;
    // Likewise an empty error text means that standard error must stay empty, warnings from Qt
    // included.
    const QString quiet;

    // Ten rows for each of three displays, 30 in all, with the same expectations throughout: an
    // option that only prints, or a wrong one, has to be answered before anything depends on a
    // display.
    for (const Display display : {Display::Offscreen, Display::None, Display::Unreachable}) {
        const char *where = display == Display::Offscreen ? "offscreen"
                            : display == Display::None    ? "no display"
                                                          : "unreachable display";
        // The row name joins both parts, as in "Zerivurad --help, no display", which keeps names
        // distinct across the loop. The reference returned is the one the values are streamed
        // into.
        auto row = [where](const char *what) -> QTestData & { return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(what), QLatin1String(where)))); };
        row("Zerivurad --help") << Zerivurad << QStringList{"--help"} << display << 0 << zerivuradHelp << quiet;
        row("Zerivurad -h") << Zerivurad << QStringList{"-h"} << display << 0 << zerivuradHelp << quiet;
        // The menu's option with help: the help, and no data folder made.
        row("Zerivurad --data-folder --help")
            << Zerivurad << QStringList{"--data-folder", "--help"} << display << 0 << zerivuradHelp << quiet;
        row("Zerivurad --version") << Zerivurad << QStringList{"--version"} << display << 0
                                   << QStringList{QStringLiteral("Zerivurad 1.0")} << quiet;
        // The known --toggle comes first, yet the message names --tabs and the status is 2: one
        // unknown option refuses the whole command line.
        row("Zerivurad unknown option")
            << Zerivurad << QStringList{"--toggle", "--tabs"} << display << 2 << none
            << QStringLiteral("Zerivurad kennt die Option „--tabs“ nicht. Die Optionen nennt „Zerivurad --help“.");
        // Qt's own options are none of the launcher's: QT_QPA_PLATFORM picks the platform.
        row("Zerivurad -platform") << Zerivurad << QStringList{"-platform", "offscreen"} << display << 2 << none
                                   << QStringLiteral("Zerivurad kennt die Option „-platform“ nicht. "
                                                     "Die Optionen nennt „Zerivurad --help“.");
        row("Zerivurad a word") << Zerivurad << QStringList{"main.ini"} << display << 2 << none
                                << QStringLiteral("Zerivurad nimmt keine Argumente außer Optionen, „main.ini“ ist "
                                                  "keine. Die Optionen nennt „Zerivurad --help“.");
        row("Virivuz --help") << Virivuz << QStringList{"--help"} << display << 0 << virivuzHelp << quiet;
        row("Virivuz --version") << Virivuz << QStringList{"--version"} << display << 0
                                 << QStringList{QStringLiteral("Virivuz 1.0")} << quiet;
        // --toggle is an option of Zerivurad, as its help above shows, but unknown here: the two
        // programs do not share one option list.
        row("Virivuz unknown option")
            << Virivuz << QStringList{"--toggle"} << display << 2 << none
            << QStringLiteral("Virivuz kennt die Option „--toggle“ nicht. Die Optionen nennt „Virivuz --help“.");
    }
    const QString noDisplay = QStringLiteral("Zerivurad kann kein Fenster öffnen: Keine grafische Oberfläche ist "
                                             "erreichbar (DISPLAY oder WAYLAND_DISPLAY fehlt, oder sie antwortet nicht).");
    // Without arguments a window is wanted, so a missing display is a failure with status 1, as
    // against 2 for a wrong command line. Offscreen gets no such row, since that platform needs no
    // display.
    QTest::newRow("Zerivurad, no display") << Zerivurad << QStringList() << Display::None << 1 << none << noDisplay;
    QTest::newRow("Zerivurad, unreachable display")
        << Zerivurad << QStringList() << Display::Unreachable << 1 << none << noDisplay;
    // Unlike --data-folder together with --help, the option alone needs a display. The checks at
    // the end of answers() also prove that no folder was made before it failed.
    QTest::newRow("Zerivurad --data-folder, no display")
        << Zerivurad << QStringList{"--data-folder"} << Display::None << 1 << none << noDisplay;
}

void TstCommandLine::answers()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(Display, display);
    QFETCH(int, status);
    QFETCH(QStringList, out);
    QFETCH(QString, error);

#ifdef Q_OS_WIN
    if (display != Display::Offscreen)
        QSKIP("Windows always has its desktop; only X11 and Wayland can be missing");
#endif
    // A new home for every row, deleted when the function returns, so nothing a program leaves
    // there can reach the next row or the tester's real home.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // Starting from the real environment keeps what the programs may need to run, such as library
    // paths; the lines below override what would make the result depend on the machine.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks the other locale variables. With UTF-8 the umlauts and „“ quotes survive the
    // fromUtf8() below.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("HOME"), home.path());
    // The data folder is placed inside home and not created, so making it would show up as an
    // entry in the last check.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    // All three go before one is set, otherwise the tester's own session would leak in and the
    // None rows would find a display.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (display == Display::Offscreen)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    else if (display == Display::Unreachable)
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4711"));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_dir->path());
    process.start(program, arguments);
    // False also when the program could not be started at all, not just after 60 seconds.
    QVERIFY2(process.waitForFinished(60000), "the program did not end");

    const QString stdOut = QString::fromUtf8(process.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(process.readAllStandardError());
    // An abort (and its core dump) is a crash, not an exit.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // Compared after the exit status, because the exit code means nothing for a crashed process.
    QCOMPARE(process.exitCode(), status);
    for (const QString &line : out) {
        QVERIFY2(stdOut.contains(line), qPrintable(QStringLiteral("„%1“ missing in: %2").arg(line, stdOut)));
    }
    if (out.isEmpty())
        QCOMPARE(stdOut, QString());
    // An exact comparison, including the single line end, so an additional warning from Qt or a
    // second message fails the row.
    QCOMPARE(stdErr, error.isEmpty() ? QString() : error + QLatin1Char('\n'));

    // Nothing written: neither the working directory nor the data folder.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
    // Hidden and System are needed because a configuration folder typically starts with a dot, and
    // a broken link is listed only with System.
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
}

// The test itself runs on a QCoreApplication and so needs no display of its own.
QTEST_GUILESS_MAIN(TstCommandLine)
#include "tst_commandline.moc"
