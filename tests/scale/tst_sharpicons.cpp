// Tiles on a scaled screen (run at Qt scale factors 1, 1.5 and 2): each
// tile's icon is drawn from a picture made at the screen's pixel size, not
// a 32-pixel one blown up, and a name that fits its tile at 100 % still
// fits at any scale.
#include "inistore.h"
#include "launchertestcase.h"
#include "mainwindow.h"
#include "platformlook.h"
#include "programitem.h"
#include "scopedenvironment.h"
#include "windowdriver.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QWindow>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {
// What the screen was scaled by for this run.
qreal requestedScale()
{
    bool ok = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && factor > 0 ? factor : 1.0;
}

#ifndef Q_OS_WIN
// The theme icon of the test holds a picture of another colour at each
// size, so the colour a tile shows tells which size it was made from.
const QList<QPair<int, QColor>> ThemeSizes{
    {32, QColor(220, 30, 30)}, {48, QColor(30, 160, 30)}, {64, QColor(30, 60, 220)}};

QColor colourMadeFor(int pixels)
{
    for (const auto &size : ThemeSizes) {
        if (size.first == pixels)
            return size.second;
    }
    return QColor();
}
#endif
} // namespace

class TestSharpIcons : public LauncherTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void cleanup() override;
    void tilesAtTheScreensScale_data();
    void tilesAtTheScreensScale();

private:
    QString programWithPicture();

    std::unique_ptr<ScopedEnvironment> m_env;
};

void TestSharpIcons::init()
{
    LauncherTestCase::init();
#ifndef Q_OS_WIN
    // The user's own icon folder, as the desktop has it.
    m_env = std::make_unique<ScopedEnvironment>();
    m_env->set("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("data"))));
    for (const auto &size : ThemeSizes) {
        const QString folder =
            m_dir->filePath(QStringLiteral("data/icons/hicolor/%1x%1/apps").arg(size.first));
        QVERIFY(QDir().mkpath(folder));
        QImage picture(size.first, size.first, QImage::Format_ARGB32);
        picture.fill(size.second);
        QVERIFY(picture.save(folder + QStringLiteral("/zerivurad-test-sizes.png")));
    }
#endif
}

void TestSharpIcons::cleanup()
{
    m_env.reset();
    LauncherTestCase::cleanup();
}

// A program with pictures of its own at large sizes, as the system finds
// them: on Windows the launcher itself (its icon holds 256 pixels), on Linux
// a desktop entry naming the theme icon above.
QString TestSharpIcons::programWithPicture()
{
#ifdef Q_OS_WIN
    const QString copy = m_dir->filePath(QStringLiteral("progs/Bild.exe"));
    QDir().mkpath(QFileInfo(copy).absolutePath());
    QFile::copy(QStringLiteral(ZERIVURAD_PROGRAM), copy);
    return copy;
#else
    return m_dir->touch(QStringLiteral("progs/Bild.desktop"),
                        "[Desktop Entry]\nType=Application\nName=Bild\nExec=true\nIcon=zerivurad-test-sizes\n");
#endif
}

void TestSharpIcons::tilesAtTheScreensScale_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ownPicture"); // else a file the system shows with its kind's icon

    QTest::newRow("own picture") << "Bild" << true;
    QTest::newRow("kind's icon") << "Rechner" << false;
}

void TestSharpIcons::tilesAtTheScreensScale()
{
    QFETCH(QString, name);
    QFETCH(bool, ownPicture);
    const QString path = ownPicture ? programWithPicture() : m_dir->touch(QStringLiteral("docs/notes.txt"), "text");
    m_dir->writeMainIni({"Tools"});
    m_dir->writeTab(QStringLiteral("Tools"), {IniStore::joinEntry(name, path, QString(), QString())});

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const qreal scale = requestedScale();
    QCOMPARE(window.devicePixelRatioF(), scale);

    QListView *view = WindowDriver::currentView(window);
    QVERIFY(view);
    const QModelIndex tile = view->model()->index(0, 0);
    QTRY_COMPARE(ProgramReach(tile.data(ProgramItem::ReachRole).toInt()), ProgramReach::Present);

    // The icon as the tile draws it on this screen: 32 x scale pixels.
    const QSize logical = view->iconSize();
    QCOMPARE(logical, QSize(32, 32));
    const QPixmap drawn = tile.data(Qt::DecorationRole).value<QIcon>().pixmap(window.windowHandle(), logical);
    const int wanted = int(std::ceil(logical.width() * scale - 0.01));
    QVERIFY2(drawn.width() >= wanted && drawn.height() >= wanted,
             qPrintable(QStringLiteral("%1 x %2 pixels, wanted %3").arg(drawn.width()).arg(drawn.height()).arg(wanted)));
#ifndef Q_OS_WIN
    // Made from the theme's picture of that size, not a smaller one scaled.
    if (ownPicture) {
        const QImage image = drawn.toImage();
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), colourMadeFor(wanted));
    }
#endif

    // The name is written whole: the tile holds its width, and its height
    // holds icon and text.
    const QRect rect = view->visualRect(tile);
    const QFontMetrics metrics(view->font());
    QVERIFY2(metrics.horizontalAdvance(name) <= rect.width(),
             qPrintable(QStringLiteral("the name takes %1 of %2 pixels")
                            .arg(metrics.horizontalAdvance(name))
                            .arg(rect.width())));
    QVERIFY(rect.height() >= logical.height() + metrics.height());
}

int main(int argc, char *argv[])
{
    // As the launcher itself prepares a scaled screen.
    PlatformLook::prepareScaling();
    QApplication app(argc, argv);
    TestSharpIcons test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sharpicons.moc"
