/*
 * Gives each test function its own WorkDirFixture and drops it afterwards.
 */
#include "workdirtestcase.h"

#include <QtTest>

void WorkDirTestCase::init()
{
    m_dir = std::make_unique<WorkDirFixture>();
    QVERIFY(m_dir->isValid());
}

void WorkDirTestCase::cleanup()
{
    m_dir.reset();
}
