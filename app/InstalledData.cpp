// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/InstalledData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace InstalledData {

QString folder()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    // The installed layout, share beside bin, is tried before share inside the program's folder;
    // the first one that exists wins.
    for (const QString &candidate : {QStringLiteral("../share/ostravel"), QStringLiteral("share/ostravel")}) {
        if (programFolder.exists(candidate))
            return QDir::cleanPath(programFolder.filePath(candidate));
    }
    return {};
}

namespace {

QString existing(const QString &relative)
{
    const QString base = folder();
    if (base.isEmpty())
        return {};
    const QString file = base + '/' + relative;
    // A directory or a missing entry under that name gives an empty string, the same as having no
    // data folder at all.
    return QFileInfo(file).isFile() ? file : QString();
}

} // namespace

QString helpPage()
{
    return existing(QStringLiteral("help/index.html"));
}

QString sampleDatabase(const QString &edition, const QString &databaseFile)
{
    // Example: edition "x" with file "y.db" looks for <folder>/x/y.db.
    return existing(edition + '/' + databaseFile);
}

} // namespace InstalledData
