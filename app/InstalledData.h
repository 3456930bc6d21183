// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The data installed with the programs: the help page and each edition's
// sample database, in share/ostravel beside the program's bin folder. A
// program run from the build folder finds the same files in build/share/ostravel.
namespace InstalledData {

QString folder();   // empty when neither place exists
QString helpPage(); // the help page's file, empty when it is missing
QString sampleDatabase(const QString &edition, const QString &databaseFile);

} // namespace InstalledData
