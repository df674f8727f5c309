// The icons of Linux programs: a desktop entry shows its own picture, named
// in the icon theme or given as a file; an executable shows the theme's
// program icon; entries with the same picture share one icon. The pictures
// of the test are plain colours in a theme folder of a private data folder,
// so what a tab shows can be told apart by its pixels.

#include "inistore.h"
#include "launchertestcase.h"
#include "launchertabs.h"
#include "mainwindow.h"
#include "programitem.h"
#include "windowdriver.h"
#include "entryiconprovider.h"
#include "scopedenvironment.h"

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QImage>
#include <QListView>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {
const QColor Red(220, 30, 30);
const QColor Blue(30, 60, 220);
constexpr int IconSize = 48;
constexpr int TileSize = 32;

QImage solid(const QColor &colour)
{
    QImage image(IconSize, IconSize, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// At the size a tile draws it: every icon holds that one.
QImage picture(const QIcon &icon)
{
    return icon.pixmap(TileSize, TileSize).toImage().convertToFormat(QImage::Format_ARGB32);
}

QColor centre(const QIcon &icon)
{
    const QImage image = picture(icon);
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// How many pixels of the image have about this colour.
int pixelsOf(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 8 && qAbs(c.green() - colour.green()) < 8
                && qAbs(c.blue() - colour.blue()) < 8)
                ++count;
        }
    }
    return count;
}
} // namespace

class TestEntryIcons : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void cleanup() override;

    void entriesShowTheirOwnPictures_data();
    void entriesShowTheirOwnPictures();
    void sameIconIsShared();
    void noIconsAfterStop();
    void iconsComeAfterTheWindowShows();

private:
    QString desktopEntry(const QString &name, const QByteArray &icon);
    QString executable(const QString &relativePath);

    std::unique_ptr<ScopedEnvironment> m_env;
    QString m_bluePicture;
};

void TestEntryIcons::init()
{
    LauncherTestCase::init();
    // The user's own icon folder: $XDG_DATA_HOME/icons, as the desktop has it.
    m_env = std::make_unique<ScopedEnvironment>();
    m_env->set("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("data"))));
    const QString themeFolder = m_dir->filePath(QStringLiteral("data/icons/hicolor/48x48/apps"));
    QVERIFY(QDir().mkpath(themeFolder));
    QVERIFY(solid(Red).save(themeFolder + QStringLiteral("/zerivurad-test-red.png")));
    m_bluePicture = m_dir->filePath(QStringLiteral("pictures/blue picture.png"));
    QVERIFY(QDir().mkpath(QFileInfo(m_bluePicture).absolutePath()));
    QVERIFY(solid(Blue).save(m_bluePicture));
}

void TestEntryIcons::cleanup()
{
    m_env.reset();
    LauncherTestCase::cleanup();
}

QString TestEntryIcons::desktopEntry(const QString &name, const QByteArray &icon)
{
    QByteArray content = "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=\""
        + QFile::encodeName(QCoreApplication::applicationFilePath()) + "\"\n";
    if (!icon.isNull())
        content += "Icon=" + icon + "\n";
    return m_dir->touch(QStringLiteral("apps/") + name + QStringLiteral(".desktop"), content);
}

QString TestEntryIcons::executable(const QString &relativePath)
{
    const QString path = m_dir->touch(relativePath, "#!/bin/sh\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

void TestEntryIcons::entriesShowTheirOwnPictures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("icon"); // a desktop entry's Icon; "@blue" is the blue picture file
    QTest::addColumn<QString>("shows");   // red, blue, program or file

    QTest::newRow("theme name") << "entry" << QByteArray("zerivurad-test-red") << "red";
    QTest::newRow("theme name written as a file name") << "entry" << QByteArray("zerivurad-test-red.png")
                                                       << "red";
    QTest::newRow("picture file") << "entry" << QByteArray("@blue") << "blue";
    QTest::newRow("unknown theme name") << "entry" << QByteArray("zerivurad-test-none") << "program";
    QTest::newRow("missing picture file") << "entry" << QByteArray("/nonexistent/p.png") << "program";
    QTest::newRow("picture file that is no picture") << "entry" << QByteArray("@text") << "program";
    QTest::newRow("relative path") << "entry" << QByteArray("pictures/blue picture.png") << "program";
    QTest::newRow("no Icon key") << "entry" << QByteArray() << "program";
    QTest::newRow("executable") << "executable" << QByteArray() << "program";
    QTest::newRow("document") << "document" << QByteArray() << "file";
}

void TestEntryIcons::entriesShowTheirOwnPictures()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, icon);
    QFETCH(QString, shows);

    icon.replace("@blue", QFile::encodeName(m_bluePicture));
    icon.replace("@text", QFile::encodeName(m_dir->touch(QStringLiteral("pictures/notes.png"), "no picture")));
    QString path;
    if (kind == QLatin1String("entry"))
        path = desktopEntry(QStringLiteral("Prog"), icon);
    else if (kind == QLatin1String("executable"))
        path = executable(QStringLiteral("bin/tool"));
    else
        path = m_dir->touch(QStringLiteral("docs/readme.txt"));

    EntryIconProvider provider;
    const QIcon shown = provider.icon(path);
    QVERIFY(!shown.isNull());

    const QIcon genericFile = QFileIconProvider().icon(QFileInfo(m_dir->touch(QStringLiteral("plain.txt"))));
    const QIcon programIcon = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    QVERIFY2(!programIcon.isNull(),
             "the icon theme has no program icon (Debian: adwaita-icon-theme, which the scripts install)");
    QVERIFY(picture(programIcon) != picture(genericFile));

    if (shows == QLatin1String("red")) {
        QCOMPARE(centre(shown), Red);
    } else if (shows == QLatin1String("blue")) {
        QCOMPARE(centre(shown), Blue);
    } else if (shows == QLatin1String("program")) {
        QCOMPARE(picture(shown), picture(programIcon));
    } else {
        QCOMPARE(picture(shown), picture(genericFile));
    }
}

void TestEntryIcons::sameIconIsShared()
{
    EntryIconProvider provider;
    const QIcon first = provider.icon(desktopEntry(QStringLiteral("One"), "zerivurad-test-red"));
    const QIcon second = provider.icon(desktopEntry(QStringLiteral("Two"), "zerivurad-test-red"));
    QCOMPARE(first.cacheKey(), second.cacheKey());

    const QIcon tool = provider.icon(executable(QStringLiteral("bin/a")));
    const QIcon otherTool = provider.icon(executable(QStringLiteral("bin/b")));
    const QIcon noPicture = provider.icon(desktopEntry(QStringLiteral("Three"), "zerivurad-test-none"));
    QCOMPARE(tool.cacheKey(), otherTool.cacheKey());
    QCOMPARE(tool.cacheKey(), noPicture.cacheKey());
    QVERIFY(first.cacheKey() != tool.cacheKey());
}

// Lookups may answer after the window has gone, when the application object
// may be gone too and no picture may be made any more: a stopped provider
// makes none, and keeps what it made.
void TestEntryIcons::noIconsAfterStop()
{
    EntryIconProvider provider;
    const QString before = desktopEntry(QStringLiteral("Vorher"), "zerivurad-test-red");
    QVERIFY(!provider.icon(before).isNull());
    provider.stop();
    QVERIFY(provider.icon(desktopEntry(QStringLiteral("Danach"), "zerivurad-test-red")).isNull());
    QVERIFY(provider.icon(executable(QStringLiteral("bin/later"))).isNull());
    QCOMPARE(centre(provider.known(before)), Red);
}

// What the user sees: the window comes up without waiting for any program,
// every tile with the standard icon; then the tiles change to their own
// pictures, a theme icon and a picture file, drawn on the screen.
void TestEntryIcons::iconsComeAfterTheWindowShows()
{
    const QString themed = desktopEntry(QStringLiteral("Rot"), "zerivurad-test-red");
    const QString file = desktopEntry(QStringLiteral("Blau"), QFile::encodeName(m_bluePicture));
    m_dir->writeTab(QStringLiteral("Linux"),
                    {IniStore::joinEntry(QStringLiteral("Rot"), themed, QString(), QString()),
                     IniStore::joinEntry(QStringLiteral("Blau"), file, QString(), QString())});
    m_dir->writeMainIni({QStringLiteral("Linux")});
    MainWindow window;
    QListView *view = WindowDriver::currentView(window);
    QVERIFY(view);
    QCOMPARE(view->model()->rowCount(), 2);
    const auto iconAt = [view](int row) { return view->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>(); };
    const auto reachAt = [view](int row) {
        return ProgramReach(view->model()->index(row, 0).data(ProgramItem::ReachRole).toInt());
    };
    const QImage standard = picture(iconAt(0));
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(reachAt(row), ProgramReach::Unknown);
        QCOMPARE(picture(iconAt(row)), standard);
    }

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(reachAt(0), ProgramReach::Present);
    QTRY_COMPARE(reachAt(1), ProgramReach::Present);
    QVERIFY(picture(iconAt(0)) != standard);
    const QImage shot = view->viewport()->grab().toImage();
    const QRect first = view->visualRect(view->model()->index(0, 0));
    const QRect second = view->visualRect(view->model()->index(1, 0));
    // The list view draws its icons at 32 pixels: most of a 32 x 32 square.
    QVERIFY2(pixelsOf(shot.copy(first), Red) > 600, "the theme icon is not drawn in its tab");
    QVERIFY2(pixelsOf(shot.copy(second), Blue) > 600, "the picture file is not drawn in its tab");
    QCOMPARE(pixelsOf(shot.copy(first), Blue), 0);
}

QTEST_MAIN(TestEntryIcons)
#include "tst_entryicons.moc"
