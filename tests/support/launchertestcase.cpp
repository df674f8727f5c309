#include "launchertestcase.h"

#include <QtTest>

LauncherTestCase::LauncherTestCase(Modals modals)
    : m_modals(modals)
{
}

void LauncherTestCase::init()
{
    m_dir = std::make_unique<WorkDirFixture>();
    QVERIFY(m_dir->isValid());
    if (m_modals == Modals::Answered)
        m_answerer = std::make_unique<ModalAnswerer>();
}

void LauncherTestCase::cleanup()
{
    const bool unexpected = m_answerer && m_answerer->sawUnexpected();
    const int pending = m_answerer ? m_answerer->pending() : 0;
    // Tear down before checking, so that a failed check still leaves the next
    // test a clean working directory and no answerer of this one.
    m_answerer.reset();
    m_dir.reset();
    QVERIFY(!unexpected);
    QCOMPARE(pending, 0);
}
