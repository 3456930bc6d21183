// SPDX-License-Identifier: GPL-3.0-or-later
#include "Checks.h"

#include "content/common/DataError.h"

#include <QCryptographicHash>
#include <QFile>

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    // A file that will not open yields an empty array, which no SHA-256 digest can equal.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const DataError &e) {
        return e.message();
    }
    return {};
}
