// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/SideFiles.h"
#include "content/common/DataError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

QString sideFileInTheWay(const QString &databasePath)
{
    const QFileInfo database(databasePath);
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString side = databasePath + QLatin1String(suffix);
        struct stat info;
        // lstat is used instead of stat, so a link is reported as a link instead of being
        // followed. A name that does not exist, or that holds a regular file, is no obstacle.
        if (::lstat(QFile::encodeName(side).constData(), &info) != 0 || S_ISREG(info.st_mode))
            continue;
        const QString what = S_ISDIR(info.st_mode) ? DataError::tr("a folder")
            : S_ISLNK(info.st_mode)                ? DataError::tr("a link")
                                                   : DataError::tr("something that is not a file");
        // Only the first name in the way is reported, with the names checked in the order journal,
        // WAL, shared memory.
        return DataError::tr("the name \"%1\", which the database \"%2\" needs beside it for its journal, is taken "
                             "by %3 in the folder %4; nothing can be read or saved until it is removed or renamed")
            .arg(QFileInfo(side).fileName(), database.fileName(), what,
                 QDir::toNativeSeparators(database.absolutePath()));
    }
    return {};
}
