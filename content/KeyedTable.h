// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "content/common/Cell.h"
#include "content/matching/HeldTitles.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class Connection;
struct sqlite3;
struct sqlite3_stmt;

// A table with rowids as a dataset reads it: the rowid and title of every row
// held in memory (HeldTitles), any other value read by rowid when asked for.
//
// The titles are read again whenever the file may have changed since they were
// read: another connection committed (PRAGMA data_version), the connection
// wrote to the table through another dataset, or an Access file was read again
// into a new copy. The dataset's own writes are told here instead.
class KeyedTable
{
public:
    // `table` as the statement names it, `rowidName` a name of the rowid that
    // no column takes, `titleColumn` the column lists show (empty: none held),
    // `columns` the table's columns as SELECT * gives them.
    KeyedTable(Connection *connection, const QString &table, const QString &rowidName, const QString &titleColumn,
               const QStringList &columns);
    ~KeyedTable();
    KeyedTable(const KeyedTable &) = delete;
    KeyedTable &operator=(const KeyedTable &) = delete;

    // Whether this reads `table` through the connection's present handle.
    bool reads(const QString &table, const QString &titleColumn, const QStringList &columns) const;

    const QString &table() const { return m_table; }
    const QString &rowidName() const { return m_rowidName; }
    const QString &titleColumn() const { return m_titleColumn; }
    const QStringList &columns() const { return m_columns; }
    int titleIndex() const { return m_titleIndex; } // in columns(), or -1
    sqlite3 *handle() const { return m_db.get(); }

    // The statement that reads the rowids and titles (`titleColumn` empty:
    // the rowids alone), in the table's own order.
    static QByteArray titlesStatement(const QString &table, const QString &rowidName, const QString &titleColumn);

    // Reads the titles again unless they are known to be what the file holds.
    // Throws DataError (the connection's words) when they cannot be read.
    void makeCurrent();
    const HeldTitles &titles() const { return *m_titles; }
    // Whether like gives for the held titles what it gives in SQLite: a
    // UTF-16 file hands like a blob as UTF-16 text, not as its bytes.
    bool likeComparesHeldBytes() const { return m_utf8File || !m_titles->holdsBlobs(); }

    // The indexes in titles() of the rows whose `column` is like `literal`
    // (as written in a statement), asked of SQLite, in rowid order. Throws DataError.
    void rowsWhere(const QString &column, const QByteArray &literal, std::vector<std::int32_t> &into);

    // Every value of the row, in column order; nothing when the table no
    // longer holds it. Throws DataError when it cannot be read.
    std::optional<std::vector<Cell>> readRow(qint64 rowid);

    // The dataset's own writes through the connection, told after each: the
    // titles follow them. When the write may have changed other rows too (a
    // trigger ran), the titles are read again before the next filter.
    void rowWritten(int index, const Cell &title);
    int rowAdded(qint64 rowid, const Cell &title);
    void rowDeleted(int index) { m_titles->remove(index); }
    void noteOwnWrite(bool otherRowsUntouched);

private:
    struct Stamp {
        qint64 dataVersion = -1;
        quint64 writes = 0;
        bool operator==(const Stamp &) const = default;
    };
    Stamp stampNow() const;
    [[noreturn]] void fail() const;
    int lookupColumn(int field) const;

    Connection *m_connection;
    std::shared_ptr<sqlite3> m_db;
    QString m_table, m_rowidName, m_titleColumn;
    QStringList m_columns;
    QList<QByteArray> m_columnNames; // m_columns in UTF-8
    int m_titleIndex;
    bool m_utf8File = true;
    std::unique_ptr<HeldTitles> m_titles = std::make_unique<HeldTitles>();
    std::optional<Stamp> m_read; // when the titles were read; none: never, or no longer to be trusted
    sqlite3_stmt *m_lookup = nullptr;
};
