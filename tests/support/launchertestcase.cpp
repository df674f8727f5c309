#include "launchertestcase.h"

#include "platformlook.h"

#include <QApplication>
#include <QFont>
#include <QtTest>

void LauncherTestCase::init()
{
    WorkDirTestCase::init();
    // Windows are checked in the font the launcher shows them in; the
    // offscreen platform's own is far wider than the forms were drawn for.
    PlatformLook::apply();
#ifdef Q_OS_WIN
    // There the launcher keeps the system's dialog font, which the offscreen
    // platform lacks; Liberation Sans has the metrics the forms were drawn for.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    // Windows' own file dialog has no widgets a test could fill in.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
#endif
    m_answerer = std::make_unique<ModalAnswerer>();
}

void LauncherTestCase::cleanup()
{
    const bool unexpected = m_answerer && m_answerer->sawUnexpected();
    const int pending = m_answerer ? m_answerer->pending() : 0;
    // Tear down before checking, so that a failed check still leaves the next
    // test a clean working directory and no answerer of this one.
    m_answerer.reset();
    WorkDirTestCase::cleanup();
    QVERIFY(!unexpected);
    QCOMPARE(pending, 0);
}

void LauncherTestCase::cleanupTestCase()
{
    // Qt frees an animation without a parent only when it has run to its end,
    // such as the 160 ms fade of a line edit's clear button after its last
    // change. A program that ends inside one leaves it behind, which the
    // sanitized test run reports as a leak; the event loop would have freed it.
    QTest::qWait(300);
}
