#ifndef COMMANDLINE_H
#define COMMANDLINE_H

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The command line of both programs, read before any application object
// exists: "--help" and "--version" need no display and write no file, and an
// option nobody knows ends the program before it touches its folder.
namespace CommandLine {

// Exit status for a command line that is refused (an unknown option, a
// word no option takes), as the shells' own tools use it.
inline constexpr int UsageStatus = 2;

struct Program
{
    QString name;        // "Zerivurad"
    QString description; // one or two German sentences for the help text
    QList<QCommandLineOption> options; // the program's own; help and version are added
    // Words that are no option: refused, or passed over where the program
    // has always done so.
    bool passesOverWords = false;
};

struct Outcome
{
    // Empty: go on; else end the program with this status.
    std::optional<int> exitStatus;
    QStringList setOptions; // the long names of the program's options given
    QStringList values;     // the value of each option in setOptions (empty for a switch)
    bool isSet(const QString &name) const { return setOptions.contains(name); }
    QString value(const QString &name) const { return values.value(setOptions.indexOf(name)); }
};

// The arguments as the system passed them, without the program's own name.
QStringList arguments(int argc, char *argv[]);

// Parses the arguments. "--help" writes the German help to standard output,
// "--version" the version; a refused command line is named in one German line
// on standard error. Each ends the program (status 0, or UsageStatus).
Outcome read(const Program &program, const QStringList &arguments);

// The help text, also the source of the manual pages.
QString helpText(const Program &program);

// One German line (a line end is added) on standard error.
void tellError(const QString &line);

// Where the output goes: the platform's half (console_*.cpp).
void writeOut(const QString &text);
void writeError(const QString &text);

// Turns a missing display from Qt's abort with a core dump into one German
// line on standard error and the exit status 1. Holds while it lives: around
// the construction of the application object only.
class DisplayGuard
{
public:
    explicit DisplayGuard(const QString &programName);
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard &) = delete;
    DisplayGuard &operator=(const DisplayGuard &) = delete;
};

} // namespace CommandLine

#endif
