#include "launchertestcase.h"

#include "platform/platformlook.h"

#include <QtTest>

void LauncherTestCase::init()
{
    WorkDirTestCase::init();
    // Windows are checked in the font the launcher shows them in; the
    // offscreen platform's own is far wider than the forms were drawn for.
    PlatformLook::apply();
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
