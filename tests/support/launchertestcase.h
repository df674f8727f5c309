#ifndef LAUNCHERTESTCASE_H
#define LAUNCHERTESTCASE_H

#include "modalanswerer.h"
#include "workdirfixture.h"

#include <QObject>

#include <memory>

// The set-up the launcher tests share: each test function runs in a fresh
// working directory and, unless the test case asks for none, with a
// ModalAnswerer that must have met no unexpected box and have no answer left
// over when the test function ends.
//
// QTest finds init() and cleanup() by name, inherited ones included, and never
// runs them as test functions. A test case with more set-up overrides them as
// private slots and calls these: init() before its own set-up, cleanup() after
// it has let go of what lives in the working directory.
class LauncherTestCase : public QObject
{
    Q_OBJECT

public:
    enum class Modals {
        Answered,    // m_answerer exists for every test function and is checked after it
        NotAnswered, // no shared answerer: a test that meets boxes brings its own, and
                     // two answerers would race for the same box
    };

protected:
    explicit LauncherTestCase(Modals modals = Modals::Answered);

protected slots:
    virtual void init();
    virtual void cleanup();

protected:
    std::unique_ptr<WorkDirFixture> m_dir;
    std::unique_ptr<ModalAnswerer> m_answerer;

private:
    const Modals m_modals;
};

#endif
