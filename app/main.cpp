// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"
#include "app/InstalledData.h"
#include "app/Startup.h"
#include "app/Tmain.h"
#include "app/UserFolder.h"
#include "controls/Dialogs.h"
#include "editions/EditionProfile.h"
#include "translations/Translation.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    CommandLine command = readCommandLine(arguments);
    if (command.printsOnly() || command.action == CommandLine::Action::StartWithFile) {
        // Text in the reader's language, and no display needed.
        int coreArgc = 1;
        QCoreApplication core(coreArgc, argv);
        Translation::install();
        command.checkFile();
        if (command.printsOnly()) {
            std::fputs(qPrintable(command.text(QStringLiteral(OSTRAVEL_VERSION))),
                       command.exitCode() == 0 ? stdout : stderr);
            return command.exitCode();
        }
    }

    // The editions share one window title; the desktop tells them apart by
    // the window class (X11) and the desktop file name (Wayland).
    QCoreApplication::setApplicationName(QStringLiteral(OSTRAVEL_EDITION));
    QCoreApplication::setApplicationVersion(QStringLiteral(OSTRAVEL_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(OSTRAVEL_DESKTOP_ID));
    // Qt is not shown the arguments: they are all the program's own.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    Translation::install();
    prepareApplication();
    const EditionProfile &installedProfile = edition(QStringLiteral(OSTRAVEL_EDITION));
    const EditionProfile profile = command.action == CommandLine::Action::StartWithFile
        ? installedProfile.withDatabaseAt(command.file)
        : installedProfile;
    if (command.action == CommandLine::Action::StartInUserFolder) {
        const QString problem = UserFolder::enter(
            profile, InstalledData::sampleDatabase(profile.name, profile.databaseFile));
        if (!problem.isEmpty()) {
            Dialogs::showError(nullptr, problem);
            return 1;
        }
    }
    Tmain window(profile);
    showCentred(&window);
    return app.exec();
}
