/*
 * Turns a program's options and arguments into an Outcome, and holds back Qt's messages during
 * start-up. read() and helpText() both use allOptions(), so the help lists what the parser
 * accepts. read() checks parse errors, help, version and stray words in that order, and the first
 * that applies sets exitStatus and returns. DisplayGuard shares file-wide variables with
 * guardMessage(), so two guards must not overlap.
 */
#include "commandline.h"

#include <QCommandLineParser>
#include <QtGlobal>

#include <cstdlib>
#include <utility>

namespace CommandLine {

namespace {

QCommandLineOption helpOption()
{
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("Zeigt diese Hilfe und endet."));
}

QCommandLineOption versionOption()
{
    return QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                              QStringLiteral("Zeigt die Version und endet."));
}

QList<QCommandLineOption> allOptions(const Program &program)
{
    return QList<QCommandLineOption>{helpOption(), versionOption()} + program.options;
}

QString optionNames(const QCommandLineOption &option)
{
    QStringList names;
    // One letter takes one dash, a longer name two: "h" and "help" give "-h, --help".
    for (const QString &name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    return names.join(QStringLiteral(", "));
}

// The option as the user wrote it ("-platform", "--tabs"), without a value.
QString asGiven(const QString &name, const QStringList &arguments)
{
    // "--tabs=3" is cut to "--tabs" and compared as "tabs"; "-platform" matches "platform" the
    // same way. If nothing matches, the name is shown with two dashes.
    for (const QString &argument : arguments) {
        const QString option = argument.section(QLatin1Char('='), 0, 0);
        if (option.startsWith(QLatin1Char('-')) && option.mid(option.startsWith(QLatin1String("--")) ? 2 : 1) == name)
            return option;
    }
    return QStringLiteral("--") + name;
}

} // namespace

QString helpText(const Program &program)
{
    const QList<QCommandLineOption> options = allOptions(program);
    // The widest name column must be known before the first line is padded.
    int width = 0;
    for (const QCommandLineOption &option : options)
        width = qMax(width, optionNames(option).size());

    QString text = QStringLiteral("Aufruf: %1 [Optionen]\n\n%2\n\nOptionen:\n").arg(program.name, program.description);
    for (const QCommandLineOption &option : options)
        text += QStringLiteral("  %1  %2\n").arg(optionNames(option).leftJustified(width), option.description());
    return text;
}

Outcome read(const Program &program, const QStringList &arguments)
{
    QCommandLineParser parser;
    // "-abc" is one unknown option, not the three letters a, b and c.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(allOptions(program));

    Outcome outcome;
    // QCommandLineParser skips the first argument, the program.
    if (!parser.parse(QStringList{program.name} + arguments)) {
        // Empty when parsing failed for another reason, such as an option without its value;
        // errorText() then says which.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            tellError(QStringLiteral("%1 kennt die Option „%2“ nicht. Die Optionen nennt „%1 --help“.")
                          .arg(program.name, asGiven(unknown.first(), arguments)));
        else
            tellError(QStringLiteral("%1: %2").arg(program.name, parser.errorText()));
        outcome.exitStatus = UsageStatus;
        return outcome;
    }
    // Asked before the version, so "--help --version" writes the help alone.
    if (parser.isSet(QStringLiteral("help"))) {
        writeOut(helpText(program));
        outcome.exitStatus = 0;
        return outcome;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        writeOut(QStringLiteral("%1 %2\n").arg(program.name, QStringLiteral(ZERIVURAD_VERSION)));
        outcome.exitStatus = 0;
        return outcome;
    }
    // No program takes file names or other words: one given by mistake is
    // said, not silently passed over.
    if (!program.passesOverWords && !parser.positionalArguments().isEmpty()) {
        tellError(QStringLiteral("%1 nimmt keine Argumente außer Optionen, „%2“ ist keine. Die Optionen nennt „%1 --help“.")
                      .arg(program.name, parser.positionalArguments().first()));
        outcome.exitStatus = UsageStatus;
        return outcome;
    }
    // Follows the order of program.options, not of the command line. Both lists grow together,
    // since Outcome::value() finds the index in one and reads the other. The long name must stand
    // last in names(): {"t", "tabs"} is stored as "tabs".
    for (const QCommandLineOption &option : program.options) {
        if (parser.isSet(option)) {
            outcome.setOptions << option.names().last();
            outcome.values << (option.valueName().isEmpty() ? QString() : parser.value(option));
        }
    }
    return outcome;
}

void tellError(const QString &line)
{
    writeError(line + QLatin1Char('\n'));
}

namespace {

// A message handler is a plain function without an object, so what it needs lies here.
QString guardedProgram;
QtMessageHandler previousHandler = nullptr;
struct HeldMessage
{
    QtMsgType type;
    QString text;
};
QList<HeldMessage> heldMessages;

// Qt says a missing display in several lines and then aborts; here it is
// one line and a plain exit. What Qt says on the way is held back and passed
// on when the application object stands after all.
void guardMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtFatalMsg) {
        heldMessages.append({type, text});
        return;
    }
    tellError(QStringLiteral("%1 kann kein Fenster öffnen: Keine grafische Oberfläche ist erreichbar "
                             "(DISPLAY oder WAYLAND_DISPLAY fehlt, oder sie antwortet nicht).")
                  .arg(guardedProgram));
    // Qt aborts once the handler of a fatal message returns, so the process must end here. _Exit()
    // runs no destructors or exit handlers, and the held messages are dropped.
    std::_Exit(1);
}

} // namespace

DisplayGuard::DisplayGuard(const QString &programName)
{
    guardedProgram = programName;
    previousHandler = qInstallMessageHandler(guardMessage);
}

DisplayGuard::~DisplayGuard()
{
    // Restored before the replay: otherwise qt_message_output() would call guardMessage() and the
    // messages would be held again. The list is emptied for a later guard.
    qInstallMessageHandler(previousHandler);
    const QList<HeldMessage> held = std::exchange(heldMessages, {});
    for (const HeldMessage &message : held) {
        const QMessageLogContext context;
        qt_message_output(message.type, context, message.text);
    }
}

} // namespace CommandLine
