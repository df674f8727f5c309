// The compiled-in pictures, loaded through the paths the launcher uses. A
// picture that is missing from the resource list, not registered before
// main() or of the wrong size would leave the splash screen, the window icon
// or the tab close marks blank without any error at run time.

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QtTest>

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void picturesLoadAtTheirSizes_data();
    void picturesLoadAtTheirSizes();
    void windowIconIsOne256Image();
    void closeMarksDifferWhenHovered();
};

void TestResources::picturesLoadAtTheirSizes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparentCorners");

    QTest::newRow("splash screen") << ":/Bilder/Splashscreen.png" << QSize(550, 300) << false;
    QTest::newRow("program icon") << ":/Bilder/Zerivurad.ico" << QSize(256, 256) << true;
    QTest::newRow("close mark") << ":/Bilder/CloseButton.png" << QSize(16, 16) << true;
    QTest::newRow("hovered close mark") << ":/Bilder/CloseButtonhover.png" << QSize(16, 16) << true;
}

void TestResources::picturesLoadAtTheirSizes()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(bool, transparentCorners);

    QImageReader reader(path);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(path + QStringLiteral(": ") + reader.errorString()));
    QCOMPARE(image.size(), size);

    // The splash screen draws itself from a QPixmap; that road must work too.
    QCOMPARE(QPixmap(path).size(), size);

    // Icon and close marks are shapes on a see-through ground, drawn over the
    // title bar and the tabs; an opaque corner would show as a box.
    if (transparentCorners) {
        QVERIFY(image.hasAlphaChannel());
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        for (const QPoint &corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom),
                                     QPoint(right, bottom)})
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        QCOMPARE(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
    }
}

void TestResources::windowIconIsOne256Image()
{
    QImageReader reader(QStringLiteral(":/Bilder/Zerivurad.ico"));
    QCOMPARE(reader.imageCount(), 1);

    // The window icon is built exactly like this; it must offer the full size.
    QIcon icon;
    icon.addFile(QStringLiteral(":/Bilder/Zerivurad.ico"), QSize(), QIcon::Normal, QIcon::Off);
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(256, 256)));
    QCOMPARE(icon.pixmap(QSize(256, 256)).size(), QSize(256, 256));
}

void TestResources::closeMarksDifferWhenHovered()
{
    const QImage normal(QStringLiteral(":/Bilder/CloseButton.png"));
    const QImage hovered(QStringLiteral(":/Bilder/CloseButtonhover.png"));
    QVERIFY(!normal.isNull());
    QVERIFY(!hovered.isNull());
    QVERIFY(normal.convertToFormat(QImage::Format_ARGB32)
            != hovered.convertToFormat(QImage::Format_ARGB32));
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
