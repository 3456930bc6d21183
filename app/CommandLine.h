#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of a program. Without arguments it starts as it
// always has, in the folder it was started from.
struct CommandLine {
    enum class Action { Start, StartInUserFolder, PrintUsage, PrintVersion, Refuse };
    enum class Refusal { None, UnknownOption, ValueGiven, UnexpectedArgument, Other };
    Action action = Action::Start;
    QString program;        // the program's file name
    Refusal refusal = Refusal::None;
    QString word;           // what was refused: an option, an argument, or Qt's own reason

    // Whether the program prints text() and ends instead of starting.
    bool printsOnly() const { return action != Action::Start && action != Action::StartInUserFolder; }
    // The usage, version or error text, in the language of the installed translation.
    QString text(const QString &version) const;
    // Exit code when the program ends without starting: 0, or 2 for a refused line.
    int exitCode() const { return action == Action::Refuse ? 2 : 0; }
};

// arguments[0] is the program; the rest are what the user typed.
CommandLine readCommandLine(const QStringList &arguments);
