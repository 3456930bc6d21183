// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

// Our words for the reasons the system and SQLite give most often (a file
// missing, no permission, read-only, a full disk, a lock, not a database), so
// that they read in the reader's language like the rest of a message; the
// system and SQLite give them in English only. In English they are the
// system's and SQLite's own words. A reason without words of ours is passed on
// as it came.
class SystemReason
{
    Q_DECLARE_TR_FUNCTIONS(SystemReason)
public:
    // For a system error number (errno).
    static QString ofErrno(int code);
    // For the system's text of an error number, as QFile::errorString() gives it.
    static QString ofSystemText(const QString &text);
    // For an SQLite result code, with SQLite's message of the failure
    // (sqlite3_errmsg) in brackets where it says more than the code does.
    static QString ofSqlite(int code, const char *message = nullptr);
};
