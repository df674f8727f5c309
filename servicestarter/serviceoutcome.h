#ifndef SERVICEOUTCOME_H
#define SERVICEOUTCOME_H

#include <QString>

// What came of asking the service manager to start one service: the
// starter's backends make it, the hand-off module carries it to the
// launcher, which tells the user in its own words.
struct ServiceOutcome
{
    enum class Kind {
        Started,            // the manager took the request
        NoSuchService,      // no service bears the name
        InvalidName,        // the name can be no service's (empty, NUL, odd characters)
        AccessDenied,       // the user may not start it
        Disabled,           // the service is switched off (disabled, masked)
        ManagerUnreachable, // no service manager could be asked
        NoAnswer,           // the manager did not answer in time
        Failed,             // anything else; `detail` says what the system said
    };

    Kind kind = Kind::Failed;
    // The system's own words (a D-Bus error name and message, a Windows
    // error text); empty when there are none.
    QString detail;

    bool started() const { return kind == Kind::Started; }
};

#endif
