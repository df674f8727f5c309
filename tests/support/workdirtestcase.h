#ifndef WORKDIRTESTCASE_H
#define WORKDIRTESTCASE_H

#include "workdirfixture.h"

#include <QObject>

#include <memory>

// The set-up every test case shares: each test function runs in a fresh
// working directory, which is removed after it.
//
// QTest finds init() and cleanup() by name, inherited ones included, and never
// runs them as test functions. A test case with more set-up overrides them as
// private slots and calls these: init() before its own set-up, cleanup() after
// it has let go of what lives in the working directory.
class WorkDirTestCase : public QObject
{
    Q_OBJECT

protected slots:
    virtual void init();
    virtual void cleanup();

protected:
    std::unique_ptr<WorkDirFixture> m_dir;
};

#endif
