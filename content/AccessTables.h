#pragma once

#include <QString>

struct sqlite3;

struct AccessCopyOptions {
    // Stored queries of the file become views that give no rows, so that an
    // object opened by name but never read (a companion object) opens.
    bool storedQueriesAsEmptyViews = false;
};

// Copies every table of an Access file (Jet 3, Jet 4 or ACE) into an SQLite
// database through libmdb: the same table and column names, the rows in the
// file's order (so rowid order is the file's order) and every value as stored:
// NULL stays NULL, text becomes exact UTF-8, long texts come whole. Deleted rows
// are left out; a row that Access moved to another page is read where it went.
//
// libmdb trusts the file it reads: a damaged file can make it crash or loop, so
// this runs in a process of its own (readAccessFile). Throws DataError with the
// reason in words when the file cannot be read whole.
void copyAccessTables(const QString &path, sqlite3 *db, const AccessCopyOptions &options);
