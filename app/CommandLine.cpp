#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

QString usage(const QString &program)
{
    return QStringLiteral("Usage: %1 [--user-folder]\n"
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

} // namespace

CommandLine readCommandLine(const QStringList &arguments, const QString &version)
{
    const QString program = QFileInfo(arguments.value(0)).fileName();
    if (arguments.size() <= 1)
        return {};

    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption showVersion(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption userFolder(QStringLiteral("user-folder"));
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({help, showVersion, userFolder});

    auto refuse = [&](const QString &why) {
        return CommandLine{CommandLine::Action::Refuse,
                           QStringLiteral("%1: %2\nTry '%1 --help'.\n").arg(program, why)};
    };
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    if (parser.isSet(help))
        return {CommandLine::Action::PrintUsage, usage(program)};
    if (parser.isSet(showVersion))
        return {CommandLine::Action::PrintVersion, QStringLiteral("%1 (Ostravel) %2\n").arg(program, version)};
    return {CommandLine::Action::StartInUserFolder, {}};
}
