// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "content/access/AccessTableSink.h"

#include <QString>

// Reads every table of an Access file (Jet 3, Jet 4 or ACE) through libmdb:
// the tables and their columns, the rows in the file's order and every value
// as stored: NULL stays NULL, long texts come whole. Deleted rows are left
// out; a row that Access moved to another page is read where it went.
//
// libmdb trusts the file it reads: a damaged file can make it crash or loop,
// so this runs in a process of its own (readAccessFile). Throws DataError with
// the reason in words when the file cannot be read whole.
void readAccessTables(const QString &path, AccessTableSink &sink, const AccessCopyOptions &options);
