#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The command line's texts, in the reader's language.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

QString usage(const QString &program)
{
    return Text::tr("Usage: %1 [--user-folder]\n"
                    "Shows a collection of Persian questions and answers.\n"
                    "Without options it opens the database in the current folder.\n"
                    "\n"
                    "  --user-folder  open the database in the per-user data folder\n"
                    "                 (~/.local/share/ostravel/%1/), copying the\n"
                    "                 installed sample there on the first start\n"
                    "  -h, --help     show this text\n"
                    "  -v, --version  show the version\n")
        .arg(program);
}

QString reason(const CommandLine &line)
{
    switch (line.refusal) {
    case CommandLine::Refusal::UnknownOption:
        return Text::tr("Unknown option '%1'.").arg(line.word);
    case CommandLine::Refusal::ValueGiven:
        return Text::tr("The option '%1' takes no value.").arg(line.word);
    case CommandLine::Refusal::UnexpectedArgument:
        return Text::tr("unexpected argument '%1'.").arg(line.word);
    case CommandLine::Refusal::Other:
    case CommandLine::Refusal::None:
        break;
    }
    return line.word;
}

} // namespace

QString CommandLine::text(const QString &version) const
{
    switch (action) {
    case Action::PrintUsage:
        return usage(program);
    case Action::PrintVersion:
        return QStringLiteral("%1 (Ostravel) %2\n").arg(program, version);
    case Action::Refuse:
        return Text::tr("%1: %2\nTry '%1 --help'.\n").arg(program, reason(*this));
    case Action::Start:
    case Action::StartInUserFolder:
        break;
    }
    return {};
}

CommandLine readCommandLine(const QStringList &arguments)
{
    CommandLine line;
    line.program = QFileInfo(arguments.value(0)).fileName();
    if (arguments.size() <= 1)
        return line;

    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption showVersion(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption userFolder(QStringLiteral("user-folder"));
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({help, showVersion, userFolder});

    auto refuse = [&](CommandLine::Refusal refusal, const QString &word) {
        line.action = CommandLine::Action::Refuse;
        line.refusal = refusal;
        line.word = word;
        return line;
    };
    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty())
            return refuse(CommandLine::Refusal::UnknownOption, parser.unknownOptionNames().first());
        // Every option is a switch: what else fails is a value given to one.
        for (const QString &argument : arguments.mid(1))
            if (argument.startsWith(QLatin1Char('-')) && argument.contains(QLatin1Char('=')))
                return refuse(CommandLine::Refusal::ValueGiven, argument.section(QLatin1Char('='), 0, 0));
        return refuse(CommandLine::Refusal::Other, parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty())
        return refuse(CommandLine::Refusal::UnexpectedArgument, parser.positionalArguments().first());
    if (parser.isSet(help))
        line.action = CommandLine::Action::PrintUsage;
    else if (parser.isSet(showVersion))
        line.action = CommandLine::Action::PrintVersion;
    else
        line.action = CommandLine::Action::StartInUserFolder;
    return line;
}
