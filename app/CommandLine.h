#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of a program. Without arguments it starts as it
// always has, in the folder it was started from.
struct CommandLine {
    enum class Action { Start, StartInUserFolder, PrintUsage, PrintVersion, Refuse };
    Action action = Action::Start;
    QString text;  // the usage, version or error text to print

    // Exit code when the program ends without starting: 0, or 2 for a refused line.
    int exitCode() const { return action == Action::Refuse ? 2 : 0; }
};

// arguments[0] is the program; the rest are what the user typed.
CommandLine readCommandLine(const QStringList &arguments, const QString &version);
