// SPDX-License-Identifier: GPL-3.0-or-later
#include "editions/EditionProfile.h"

#include <QFileInfo>

EditionProfile EditionProfile::withDatabaseAt(const QString &path) const
{
    EditionProfile profile = *this;
    profile.databaseFile = QFileInfo(path).absoluteFilePath();
    // Quoted, with its own quotes doubled: a path may hold ';', '=' and quotes.
    QString quoted = profile.databaseFile;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    profile.connectionString.replace(QLatin1String("Data Source=") + databaseFile + QLatin1Char(';'),
                                     QLatin1String("Data Source=\"") + quoted + QLatin1String("\";"));
    return profile;
}
