/*
 * Checks how the [Einstellungen] group of main.ini becomes a LauncherSettings value and how it
 * gets back into the file. A test writes main.ini into the fixture's working directory, calls
 * launcherSettings or one of the writers, and compares what is read with what it expects. Reading
 * has a side effect that the tests share: a value that can't be used is queued as a notice in
 * FileNotices. The queue therefore has to be empty when a test starts, and damagedKeys has to come
 * after the reading it judges.
 */
#include "filenotices.h"
#include "inistore.h"
#include "launchersettings.h"
#include "qttranslation.h"
#include "workdirtestcase.h"

#include <QKeySequence>
#include <QtTest>

using namespace IniStore;

Q_DECLARE_METATYPE(LauncherSettings)

namespace {
// The keys named by the notices queued since the last call.
QStringList damagedKeys()
{
    QStringList keys;
    for (const FileNotices::Notice &notice : FileNotices::take()) {
        // take has already emptied the queue, so notices of another kind are lost here; a test
        // that wants the whole notice, as damagedValueIsToldOnce does, has to call take itself.
        if (notice.kind == FileNotices::Kind::DamagedSetting)
            keys << notice.detail;
    }
    return keys;
}
} // namespace

class TestLauncherSettings : public WorkDirTestCase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() override;

    void readsWhatTheFileHolds_data();
    void readsWhatTheFileHolds();
    void damagedValueIsToldOnce();
    void writtenSettingsReadBack_data();
    void writtenSettingsReadBack();
    void resetsLeaveTheSettingsAlone();

private:
    // Guards the last step of writtenSettingsReadBack, which needs the German key names to be
    // there; without them that step is skipped and the test doesn't fail.
    bool m_german = false;
};

void TestLauncherSettings::initTestCase()
{
    m_german = QtTranslation::installGerman(this) != nullptr;
}

void TestLauncherSettings::init()
{
    WorkDirTestCase::init();
    // Drained after the base set-up, so that a notice from that set-up or from an earlier test
    // isn't counted in this one.
    FileNotices::take();
}

void TestLauncherSettings::readsWhatTheFileHolds_data()
{
    QTest::addColumn<QByteArray>("group"); // [Einstellungen] as typed by hand
    QTest::addColumn<LauncherSettings>("settings");
    QTest::addColumn<QStringList>("damaged");

    const QString standard = LauncherSettings::defaultGlobalKey();
    // A null QByteArray leaves the group out of the file. The fields are the key, then
    // Infobereich, ImInfobereichWeiterlaufen and NachDemStartenAusblenden, so a file with none of
    // them gives the standard key, true, false, true.
    QTest::newRow("keine Gruppe") << QByteArray() << LauncherSettings{standard, true, false, true} << QStringList();
    QTest::newRow("alles gesetzt") << QByteArray("Taste=Ctrl+Shift+F12\nInfobereich=false\n"
                                                 "ImInfobereichWeiterlaufen=true\nNachDemStartenAusblenden=false\n")
                                   << LauncherSettings{"Ctrl+Shift+F12", false, true, false} << QStringList();
    // "Keine" and an empty value both mean that no key is wanted and raise no notice, while a
    // missing Taste line gives the standard key.
    QTest::newRow("Keine") << QByteArray("Taste=Keine\n") << LauncherSettings{QString(), true, false, true} << QStringList();
    QTest::newRow("leer") << QByteArray("Taste=\n") << LauncherSettings{QString(), true, false, true} << QStringList();
    // Names and values match in either case, blanks around "=" don't count, 1 and 0 serve as true
    // and false, and the key comes back normalised: "ctrl+alt+k" as "Ctrl+Alt+K".
    QTest::newRow("Schreibweise frei") << QByteArray("taste = ctrl+alt+k\nINFOBEREICH=FALSE\n"
                                                     "ImInfobereichWeiterlaufen=1\nNachDemStartenAusblenden=0\n")
                                       << LauncherSettings{"Ctrl+Alt+K", false, true, false} << QStringList();
    // A bad value falls back alone: Infobereich=false in the next line still counts.
    QTest::newRow("unbekannte Taste") << QByteArray("Taste=Strg+Fliege\nInfobereich=false\n")
                                      << LauncherSettings{standard, false, false, true} << QStringList{"Taste"};
    QTest::newRow("Taste nur aus Zeichen") << QByteArray("Taste=+++\n") << LauncherSettings{standard, true, false, true}
                                           << QStringList{"Taste"};
    // An empty switch is damaged, unlike an empty Taste. The names are compared as a list, so the
    // order of the notices counts too.
    QTest::newRow("Schalter vielleicht")
        << QByteArray("Infobereich=vielleicht\nImInfobereichWeiterlaufen=\nNachDemStartenAusblenden=true\n")
        << LauncherSettings{standard, true, false, true} << QStringList{"Infobereich", "ImInfobereichWeiterlaufen"};
    QTest::newRow("unbekannter Schlüssel bleibt unbeachtet") << QByteArray("Farbe=blau\n")
                                                           << LauncherSettings{standard, true, false, true} << QStringList();
}

void TestLauncherSettings::readsWhatTheFileHolds()
{
    QFETCH(QByteArray, group);
    QFETCH(LauncherSettings, settings);
    QFETCH(QStringList, damaged);
    m_dir->writeMainIni({QStringLiteral("Tools")});
    if (!group.isNull()) {
        QByteArray text = WorkDirFixture::readFile(mainIniPath()) + "[Einstellungen]\n" + group;
        m_dir->touch(QStringLiteral("main.ini"), text);
    }
    QCOMPARE(launcherSettings(mainIniPath()), settings);
    QCOMPARE(damagedKeys(), damaged);
}

void TestLauncherSettings::damagedValueIsToldOnce()
{
    m_dir->touch(QStringLiteral("main.ini"), "[Einstellungen]\nTaste=Strg+Fliege\n");
    launcherSettings(mainIniPath());
    launcherSettings(mainIniPath());
    const QList<FileNotices::Notice> notices = FileNotices::take();
    QCOMPARE(notices.size(), 1);
    QCOMPARE(FileNotices::message(notices.first()),
             QStringLiteral("In „%1“ ist der Wert von „Taste“ unter [Einstellungen] unbrauchbar; bis die "
                            "Einstellungen gespeichert werden, gilt die Voreinstellung.")
                 .arg(QDir::toNativeSeparators(mainIniPath())));
    // Nothing is written back: the file keeps what the user typed.
    QVERIFY(WorkDirFixture::readFile(mainIniPath()).contains("Taste=Strg+Fliege"));
}

void TestLauncherSettings::writtenSettingsReadBack_data()
{
    QTest::addColumn<LauncherSettings>("settings");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("Voreinstellung") << LauncherSettings() << QByteArray("Taste=Ctrl+Alt+Space");
    QTest::newRow("keine Taste") << LauncherSettings{QString(), false, false, false} << QByteArray("Taste=Keine");
    QTest::newRow("Meta und Funktionstaste") << LauncherSettings{"Meta+F9", true, true, false} << QByteArray("Taste=Meta+F9");
    // Qt's portable names, whatever language the dialog shows them in.
    QTest::newRow("Zeichen mit Umschalt") << LauncherSettings{"Ctrl+Shift+!", true, false, true}
                                          << QByteArray("Taste=Ctrl+Shift+!");
}

void TestLauncherSettings::writtenSettingsReadBack()
{
    QFETCH(LauncherSettings, settings);
    QFETCH(QByteArray, line);
    m_dir->writeMainIni({QStringLiteral("Tools")});
    const QByteArray before = WorkDirFixture::readFile(mainIniPath());
    QVERIFY(writeLauncherSettings(mainIniPath(), settings));
    QCOMPARE(launcherSettings(mainIniPath()), settings);
    const QByteArray after = WorkDirFixture::readFile(mainIniPath());
    // The new group goes behind the existing text, so the bytes written by writeMainIni must still
    // open the file.
    QVERIFY(after.startsWith(before));
    QVERIFY(after.contains("[Einstellungen]"));
    QVERIFY(after.contains(line));
    QCOMPARE(damagedKeys(), QStringList());
    QCOMPARE(tabNames(mainIniPath()), QStringList{QStringLiteral("Tools")});
    // Without a key there is no shown name that could be typed. This step comes last because it
    // writes main.ini anew, without the tabs checked above.
    if (m_german && !settings.globalKey.isEmpty()) {
        // The name the dialog shows, typed into the file by hand, reads the same.
        const QString shown =
            QKeySequence::fromString(settings.globalKey, QKeySequence::PortableText).toString(QKeySequence::NativeText);
        m_dir->touch(QStringLiteral("main.ini"), "[Einstellungen]\nTaste=" + shown.toUtf8() + "\n");
        QCOMPARE(launcherSettings(mainIniPath()).globalKey, settings.globalKey);
    }
}

void TestLauncherSettings::resetsLeaveTheSettingsAlone()
{
    m_dir->writeMainIni({QStringLiteral("Meine")});
    // Each field differs from its default (true, false, true and the standard key), so a reset
    // that lost the group would show in the comparisons below.
    const LauncherSettings chosen = LauncherSettings{QStringLiteral("Ctrl+Alt+K"), false, true, false};
    QVERIFY(writeLauncherSettings(mainIniPath(), chosen));
    QVERIFY(writeWindowSize(mainIniPath(), QSize(900, 500)));
    QCOMPARE(launcherSettings(mainIniPath()), chosen);

    // "Standardgröße" writes the size alone; "Standard-Tabs" empties the rest.
    QVERIFY(writeWindowSize(mainIniPath(), QSize(800, 433)));
    QCOMPARE(launcherSettings(mainIniPath()), chosen);
    QVERIFY(resetMainIni(mainIniPath()));
    QCOMPARE(launcherSettings(mainIniPath()), chosen);
    QCOMPARE(tabNames(mainIniPath()), defaultTabNames());
    // The size written above went with the reset, and windowSize answers 0 by 0 for a file that
    // holds none.
    QCOMPARE(windowSize(mainIniPath()), QSize(0, 0));
    QCOMPARE(damagedKeys(), QStringList());
}

QTEST_GUILESS_MAIN(TestLauncherSettings)
#include "tst_launchersettings.moc"
