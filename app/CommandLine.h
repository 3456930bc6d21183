// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of a program. Without arguments it starts as it
// always has, in the folder it was started from.
struct CommandLine {
    enum class Action {
        Start,
        StartInUserFolder,
        StartWithFile,
        PrintUsage,
        PrintVersion,
        Refuse,
    };
    enum class Refusal {
        None,
        UnknownOption,
        ValueGiven,
        UnexpectedArgument,
        FileAndUserFolder,
        FileUnusable,
        Other,
    };
    Action action = Action::Start;
    QString program; // the program's file name
    QString file;    // StartWithFile: the database file as the user named it
    Refusal refusal = Refusal::None;
    QString word; // what was refused: an option, an argument, or a reason in words

    // Whether the program prints text() and ends instead of starting.
    bool printsOnly() const { return action == Action::PrintUsage || action == Action::PrintVersion || action == Action::Refuse; }
    // A start with a file becomes a refusal when the file is missing, cannot
    // be read or is no database: one message naming it, instead of a window
    // full of empty views. Needs the application object for the language.
    void checkFile();
    // The usage, version or error text, in the language of the installed translation.
    QString text(const QString &version) const;
    // Exit code when the program ends without starting: 0, or 2 for a refused line.
    int exitCode() const { return action == Action::Refuse ? 2 : 0; }
};

// arguments[0] is the program; the rest are what the user typed.
CommandLine readCommandLine(const QStringList &arguments);
