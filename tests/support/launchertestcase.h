#ifndef LAUNCHERTESTCASE_H
#define LAUNCHERTESTCASE_H

#include "modalanswerer.h"
#include "workdirtestcase.h"

#include <memory>

// The set-up of every test of the window and its dialogs: a fresh working
// directory and one ModalAnswerer, the only way these tests answer boxes and
// dialogs. After each test function the answerer must have met no unexpected
// box and have no answer left over.
class LauncherTestCase : public WorkDirTestCase
{
    Q_OBJECT

protected slots:
    void init() override;
    void cleanup() override;
    // Lets Qt's last animations end before the test program does. A test case
    // with a cleanupTestCase() of its own calls this at its end.
    virtual void cleanupTestCase();

protected:
    std::unique_ptr<ModalAnswerer> m_answerer;
};

#endif
