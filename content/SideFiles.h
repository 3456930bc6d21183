// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// SQLite keeps a database's journal (or, in WAL mode, its -wal and -shm
// files) beside it under the database's name and a suffix. Where one of those
// names is taken by a folder, a link or a device, SQLite cannot open it and
// says only "unable to open database file", though the database is sound.
//
// The reason in words, naming the name, the kind of thing in the way and
// its folder; empty when nothing is in the way.
QString sideFileInTheWay(const QString &databasePath);
