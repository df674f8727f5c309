#ifndef LAUNCHERTESTCASE_H
#define LAUNCHERTESTCASE_H

#include "modalanswerer.h"
#include "workdirfixture.h"

#include <QObject>

#include <memory>

// The set-up every launcher test shares: each test function runs in a fresh
// working directory, and (unless the test answers its own boxes) a
// ModalAnswerer that must have met no unexpected box and have no answer left
// over when the test ends.
//
// QTest finds init() and cleanup() by name, inherited ones included, and never
// runs them as test functions. A test with more set-up overrides them as
// private slots and calls these first.
class LauncherTestCase : public QObject
{
    Q_OBJECT

public:
    enum class Modals {
        Answered,    // m_answerer exists for every test function and is checked after it
        PerTest,     // tests create their own answerers; a second one would take their boxes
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
