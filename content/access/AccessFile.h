// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "content/access/AccessTables.h"
#include "content/common/DataError.h"

#include <QByteArray>
#include <QString>

struct sqlite3;

// What readAccessFile throws when the database being filled refuses the copy
// (a full disk): a failure to write, where every other DataError of it is a
// failure to read the Access file.
class CopyRefused : public DataError
{
public:
    CopyRefused(const QString &message, int sqliteCode) : DataError(message),
                                                          m_code(sqliteCode) {}
    // SQLite's result code for the refusal (SQLITE_FULL for a full disk).
    int sqliteCode() const { return m_code; }

private:
    int m_code;
};

// Whether a file's first bytes are those of an Access database (Jet 3 or 4,
// "Standard Jet DB", or ACE, "Standard ACE DB", at offset 4).
bool isAccessHeader(const QByteArray &head);

// Copies every table of the Access file at `path` into `db`: tables and
// columns of the same names, the rows in the file's order (so rowid order is
// the file's order), NULL as NULL and text as exact UTF-8 (readAccessTables).
//
// libmdb reads the file in a child process while this process fills the
// database, so a damaged file that makes libmdb crash or loop ends that child,
// not the program. Throws DataError with the reason in words ("the Access file
// is damaged: ..."); what was copied before the failure is rolled back.
void readAccessFile(const QString &path, sqlite3 *db, const AccessCopyOptions &options = {});
