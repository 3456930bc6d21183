// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class Connection;
class ResultRows;

// What the columns of a result are.
struct ResultColumns {
    QStringList fields;
    QStringList origins; // the table column behind each field
    QString table;       // the one table every field comes from, or empty
};

// Runs a statement that only reads and puts its result into `rows`.
//
// The forms the window sends (StatementForm) over a table with rowids are read
// by key: the rowids of the rows selected, with the title (`titleField`) of
// every row of the table held in memory. A condition on the title is answered
// from those titles with the same like that SQLite runs; any other condition
// is asked of SQLite. Everything else, views and tables without rowids
// included, is read whole. The statement is always compiled as given, so that
// it fails as it would when run.
//
// Throws DataError with the reason.
ResultColumns readResult(Connection *connection, const QString &statement, const QString &titleField,
                         ResultRows &rows);
