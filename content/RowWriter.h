// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "content/common/Cell.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class Connection;
struct sqlite3;
struct sqlite3_stmt;

// Writes a record of a result back to the one table it comes from, with
// optimistic locking: a row is changed or deleted only while every column
// still holds the value it had when it was read, so that a change someone
// else made in the meantime is never overwritten. The row is the one that
// was read, found by its rowid; a result read whole has no rowids, and there
// the first row holding every value read is taken.
//
// Each write throws DataError with the reason in the reader's language.
class RowWriter
{
public:
    // `columns`: the table column behind each field; `rowidName` a name of
    // the rowid that no column takes.
    RowWriter(Connection *connection, sqlite3 *db, const QString &table, const QStringList &columns,
              const QString &rowidName = QStringLiteral("rowid"));

    void update(std::optional<qint64> rowid, const std::vector<Cell> &original, const std::vector<Cell> &values,
                const std::vector<int> &changed);
    // The fields in `changed` of `values` become a new row; returns its rowid.
    qint64 insert(const std::vector<Cell> &values, const std::vector<int> &changed);
    // The row as the table holds it, every column (defaults, an assigned key).
    std::optional<std::vector<Cell>> readBack(qint64 rowid) const;
    void remove(std::optional<qint64> rowid, const std::vector<Cell> &original);

    // Whether the last write changed that row only (no trigger changed others).
    bool touchedOneRowOnly() const { return m_oneRowOnly; }

private:
    enum class Action {
        Save,
        Add,
        Delete,
    };
    QString rowMatch(std::optional<qint64> rowid, int firstParameter) const;
    bool tableHasRowids() const;
    void bindMatch(sqlite3_stmt *statement, int firstParameter, std::optional<qint64> rowid,
                   const std::vector<Cell> &original) const;
    bool stillAsRead(std::optional<qint64> rowid, const std::vector<Cell> &original) const;
    static QString ignoredText();
    int run(Action action, const QString &sql, const std::function<void(sqlite3_stmt *)> &bind);
    [[noreturn]] void failed(Action action, int code) const;
    [[noreturn]] void failed(Action action, const QString &why) const;

    Connection *m_connection;
    sqlite3 *m_db;
    QString m_table;
    QStringList m_columns;
    QString m_rowid;
    bool m_oneRowOnly = true;
};
