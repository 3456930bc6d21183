// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "content/access/AccessTableSink.h"

#include <QString>

#include <mdbtools.h>

// Throws DataError: the Access file is damaged, for the reason given.
[[noreturn]] void accessFileDamaged(const QString &why);

// Reads one table of an open file through libmdb into the sink: its columns,
// then every row as stored. Throws DataError when the table cannot be read whole.
void copyTable(MdbCatalogEntry *entry, AccessTableSink &sink, qint64 fileSize);
