// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"
#include "content/Connection.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The command line's texts, in the reader's language.
struct Text {
    // Gives the helper a tr() whose translation context is CommandLine, so every text below is
    // looked up under that one context.
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// QString::arg fills every %1, so the program's file name stands both after "Usage:" and at the
// end of the user-folder path shown in the text.
QString usage(const QString &program)
{
    return Text::tr("Usage: %1 [--user-folder | FILE]\n"
                    "Shows a collection of Persian questions and answers.\n"
                    "Without options it opens the database in the current folder.\n"
                    "\n"
                    "  FILE           open this collection where it lies: an SQLite file,\n"
                    "                 read and written, or a Microsoft Access file, only read\n"
                    "  --user-folder  open the database in the per-user data folder\n"
                    "                 (~/.local/share/ostravel/%1/), copying the\n"
                    "                 installed sample there on the first start\n"
                    "  -h, --help     show this text\n"
                    "  -v, --version  show the version\n"
                    "\n"
                    "Exit status: 0 when the window is closed, 2 when the command line\n"
                    "is refused or FILE cannot be opened.\n")
        .arg(program);
}

// Turns a refusal into the sentence shown after the program name. FileUnusable, Other and None
// fall through to the stored word, which already holds a whole reason: the parser's error text for
// Other.
QString reason(const CommandLine &line)
{
    switch (line.refusal) {
    case CommandLine::Refusal::UnknownOption:
        return Text::tr("Unknown option '%1'.").arg(line.word);
    case CommandLine::Refusal::ValueGiven:
        return Text::tr("The option '%1' takes no value.").arg(line.word);
    case CommandLine::Refusal::UnexpectedArgument:
        return Text::tr("unexpected argument '%1'.").arg(line.word);
    case CommandLine::Refusal::FileAndUserFolder:
        return Text::tr("give either a file or --user-folder, not both.");
    case CommandLine::Refusal::FileUnusable:
    case CommandLine::Refusal::Other:
    case CommandLine::Refusal::None:
        break;
    }
    return line.word;
}

} // namespace

// The three start actions print nothing and get an empty string.
QString CommandLine::text(const QString &version) const
{
    switch (action) {
    case Action::PrintUsage:
        return usage(program);
    case Action::PrintVersion:
        return QStringLiteral("%1 (Ostravel) %2\n").arg(program, version);
    case Action::Refuse:
        // The line was right; the file named in it is what failed.
        if (refusal == Refusal::FileUnusable)
            return QStringLiteral("%1: %2\n").arg(program, word);
        // Example: "prog --help=x" refuses the word "--help" as ValueGiven and prints "prog: The
        // option '--help' takes no value." followed by "Try 'prog --help'.".
        return Text::tr("%1: %2\nTry '%1 --help'.\n").arg(program, reason(*this));
    case Action::Start:
    case Action::StartInUserFolder:
    case Action::StartWithFile:
        break;
    }
    return {};
}

// Does nothing unless the line asks to start with a file, so a refused or printing line keeps its
// own action and message.
void CommandLine::checkFile()
{
    if (action != Action::StartWithFile)
        return;
    const QString why = Connection::whyNotADatabase(file);
    // An empty reason means the file can be opened, and the start goes ahead unchanged.
    if (why.isEmpty())
        return;
    action = Action::Refuse;
    refusal = Refusal::FileUnusable;
    // The word carries the whole message, which text() prints after the program name without the
    // help hint.
    word = Text::tr("cannot open \"%1\": %2").arg(file, why);
}

CommandLine readCommandLine(const QStringList &arguments)
{
    CommandLine line;
    // value(0) is empty for an empty list, so the program name is then empty too.
    line.program = QFileInfo(arguments.value(0)).fileName();
    // With only the program name the action stays Start, which differs from StartInUserFolder.
    if (arguments.size() <= 1)
        return line;

    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption showVersion(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption userFolder(QStringLiteral("user-folder"));
    QCommandLineParser parser;
    // A single dash followed by a word is read as one long option, so "-help" means "--help" and
    // "-hv" is the unknown option "hv", not -h followed by -v.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({help, showVersion, userFolder});

    // Fills in the refusal and returns a copy of the line, so each failing branch can return in
    // one statement.
    auto refuse = [&](CommandLine::Refusal refusal, const QString &word) {
        line.action = CommandLine::Action::Refuse;
        line.refusal = refusal;
        line.word = word;
        return line;
    };
    // Unknown options are reported first; only when there are none is a value given to a switch
    // looked for.
    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty())
            return refuse(CommandLine::Refusal::UnknownOption, parser.unknownOptionNames().first());
        // Every option is a switch: what else fails is a value given to one.
        for (const QString &argument : arguments.mid(1))
            if (argument.startsWith(QLatin1Char('-')) && argument.contains(QLatin1Char('=')))
                return refuse(CommandLine::Refusal::ValueGiven, argument.section(QLatin1Char('='), 0, 0));
        // Other keeps the parser's own error text as its word.
        return refuse(CommandLine::Refusal::Other, parser.errorText());
    }
    const QStringList files = parser.positionalArguments();
    // Help wins over version, and both win over any file count: "prog --help a b" prints the usage
    // and is not refused.
    if (parser.isSet(help))
        line.action = CommandLine::Action::PrintUsage;
    else if (parser.isSet(showVersion))
        line.action = CommandLine::Action::PrintVersion;
    else if (files.size() > 1)
        return refuse(CommandLine::Refusal::UnexpectedArgument, files.at(1));
    else if (!files.isEmpty() && parser.isSet(userFolder))
        return refuse(CommandLine::Refusal::FileAndUserFolder, files.first());
    else if (!files.isEmpty())
        line.action = CommandLine::Action::StartWithFile;
    else
        line.action = CommandLine::Action::StartInUserFolder;
    // Set on every path that reaches here; it stays empty when no file was named.
    line.file = files.value(0);
    return line;
}
