// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UserFolder.h"
#include "content/common/SystemReason.h"
#include "editions/EditionProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace UserFolder {
namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(UserFolder)
};

} // namespace

QString path(const EditionProfile &edition)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ostravel/")
        + edition.name;
}

QString enter(const EditionProfile &edition, const QString &sampleDatabase)
{
    const QString folder = path(edition);
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error || !QFileInfo(folder).isDir()) {
        const int code = error ? error.value() : ENOTDIR;
        return Text::tr("Cannot make the folder %1: %2.").arg(folder, QString::fromLocal8Bit(strerror(code)));
    }

    const QString target = QDir(folder).filePath(edition.databaseFile);
    // A dangling link counts as present too: whatever is there is the reader's.
    const QFileInfo existing(target);
    if (!existing.exists() && !existing.isSymLink() && !sampleDatabase.isEmpty()) {
        // QFile::copy writes a temporary file and renames it into place, so a
        // failed copy leaves no half database that a later start would keep.
        QFile sample(sampleDatabase);
        if (!sample.copy(target))
            return Text::tr("Cannot copy %1 to %2: %3").arg(sampleDatabase, target, SystemReason::ofSystemText(sample.errorString()));
        QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
    }
    if (!QDir::setCurrent(folder))
        return Text::tr("Cannot work in the folder %1.").arg(folder);
    return {};
}

} // namespace UserFolder
