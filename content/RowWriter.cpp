// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/RowWriter.h"
#include "content/Connection.h"
#include "content/Statement.h"
#include "content/common/DataError.h"

// The calls of the pre-update hook are declared only with this; Debian's
// SQLite is built with it.
#define SQLITE_ENABLE_PREUPDATE_HOOK
#include <sqlite3.h>

#include <QScopeGuard>

namespace {

// Counts every row a write changes, also one deleted by a REPLACE conflict
// resolution, which sqlite3_total_changes leaves out.
void countRowChange(void *rows, sqlite3 *, int, const char *, const char *, sqlite3_int64, sqlite3_int64)
{
    // The user pointer is the qint64 counter that run() hooks in for one step. Each call counts
    // one row about to change, including rows changed by triggers.
    ++*static_cast<qint64 *>(rows);
}

} // namespace

RowWriter::RowWriter(Connection *connection, sqlite3 *db, const QString &table, const QStringList &columns,
                     const QString &rowidName)
    : m_connection(connection),
      m_db(db),
      m_table(table),
      m_columns(columns),
      m_rowid(rowidName)
{
}

void RowWriter::failed(Action action, const QString &why) const
{
    // Each Action puts its own sentence before the reason. The last throw is reached only for a
    // value outside the enum.
    switch (action) {
    case Action::Save:
        throw DataError(DataError::tr("Cannot save the record: %1").arg(why));
    case Action::Add:
        throw DataError(DataError::tr("Cannot add the record: %1").arg(why));
    case Action::Delete:
        throw DataError(DataError::tr("Cannot delete the record: %1").arg(why));
    }
    throw DataError(why);
}

void RowWriter::failed(Action action, int code) const
{
    failed(action, m_connection->explainWriteFailure(code, m_db));
}

// A table WITHOUT ROWID has none to find a row by; its primary key, among the
// values matched, keeps the match to one row.
bool RowWriter::tableHasRowids() const
{
    const QByteArray table = m_table.toUtf8();
    // Passing null for every output asks only whether the rowid name resolves to a column.
    return sqlite3_table_column_metadata(m_db, nullptr, table.constData(), m_rowid.toUtf8().constData(), nullptr,
                                         nullptr, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

// Every column as read (NULL included, text compared byte for byte even in a
// column that ignores case), on the row read (its rowid the parameter after
// the values) or the first one like it.
QString RowWriter::rowMatch(std::optional<qint64> rowid, int firstParameter) const
{
    // Take columns a and b, firstParameter 3 and a given rowid: the result is rowid = ?5 AND "a"
    // IS ?3 COLLATE BINARY AND "b" IS ?4 COLLATE BINARY. Using IS rather than = lets a NULL that
    // was read match a NULL that is stored.
    QStringList terms;
    for (int c = 0; c < m_columns.size(); ++c)
        terms << QStringLiteral("%1 IS ?%2 COLLATE BINARY").arg(quotedName(m_columns[c])).arg(firstParameter + c);
    const QString values = terms.join(QLatin1String(" AND "));
    if (rowid)
        return QStringLiteral("%1 = ?%2 AND %3").arg(m_rowid).arg(firstParameter + m_columns.size()).arg(values);
    if (!tableHasRowids())
        return values;
    // When no rowid is given but the table has rowids, a subquery with LIMIT 1 narrows the match
    // to one row: for the same columns, rowid = (SELECT rowid FROM "t" WHERE ... LIMIT 1).
    return QStringLiteral("%1 = (SELECT %1 FROM %2 WHERE %3 LIMIT 1)").arg(m_rowid, quotedName(m_table), values);
}

void RowWriter::bindMatch(sqlite3_stmt *statement, int firstParameter, std::optional<qint64> rowid,
                          const std::vector<Cell> &original) const
{
    // The original values are bound from firstParameter on. The rowid's parameter is counted from
    // m_columns, as rowMatch() numbers it, so `original` must hold one value per column.
    for (int c = 0; c < int(original.size()); ++c)
        bindCell(statement, firstParameter + c, original[c]);
    if (rowid)
        sqlite3_bind_int64(statement, firstParameter + int(m_columns.size()), *rowid);
}

// A write that changed nothing while the row is still there as read was left
// out by the table itself (ON CONFLICT IGNORE, a trigger's RAISE(IGNORE)).
bool RowWriter::stillAsRead(std::optional<qint64> rowid, const std::vector<Cell> &original) const
{
    Statement statement(m_db, QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(quotedName(m_table), rowMatch(rowid, 1)));
    // A failure to prepare counts as the row no longer being as read, so the caller reports it as
    // changed by someone else.
    if (statement.prepareResult() != SQLITE_OK)
        return false;
    bindMatch(statement.get(), 1, rowid, original);
    return sqlite3_step(statement.get()) == SQLITE_ROW;
}

QString RowWriter::ignoredText()
{
    return DataError::tr("the database ignored it without an error: a rule of the table (a trigger or a "
                         "constraint) leaves such a change out");
}

// Runs one write; returns how many rows it changed.
int RowWriter::run(Action action, const QString &sql, const std::function<void(sqlite3_stmt *)> &bind)
{
    std::optional<Connection::Limits> limits;
    try {
        // The limits are held for the whole write. A failure to set them up is reported under this
        // action's sentence.
        limits.emplace(m_connection, Connection::Limits::Writing, [this] { return m_table; });
    } catch (const DataError &e) {
        failed(action, e.message());
    }
    Statement statement(m_db, sql);
    if (statement.prepareResult() != SQLITE_OK)
        failed(action, statement.prepareResult());
    bind(statement.get());
    // sqlite3_total_changes64 counts every row the connection changes, triggers included, while
    // sqlite3_changes counts only the statement's own rows.
    const qint64 before = sqlite3_total_changes64(m_db);
    qint64 rowsChanged = 0;
    int rc;
    {
        // The scope guard removes the hook as the block ends, so the hook never outlives the local
        // counter.
        sqlite3_preupdate_hook(m_db, countRowChange, &rowsChanged);
        const auto unhook = qScopeGuard([this] { sqlite3_preupdate_hook(m_db, nullptr, nullptr); });
        rc = sqlite3_step(statement.get());
    }
    if (rc != SQLITE_DONE)
        failed(action, rc);
    const int changed = sqlite3_changes(m_db);
    // Example: an UPDATE of one row whose trigger updates another gives changed 1 but a total that
    // grows by 2, so the result is false. A REPLACE that deletes a clashing row keeps the totals
    // equal, but the hook counts 2 against 1.
    m_oneRowOnly = sqlite3_total_changes64(m_db) - before == changed && rowsChanged <= changed;
    return changed;
}

void RowWriter::update(std::optional<qint64> rowid, const std::vector<Cell> &original, const std::vector<Cell> &values,
                       const std::vector<int> &changed)
{
    QStringList sets;
    for (int i = 0; i < int(changed.size()); ++i)
        sets << QStringLiteral("%1 = ?%2").arg(quotedName(m_columns[changed[i]])).arg(i + 1);
    const int matchFrom = int(changed.size()) + 1;
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(quotedName(m_table), sets.join(QLatin1String(", ")), rowMatch(rowid, matchFrom));
    const int rows = run(Action::Save, sql, [&](sqlite3_stmt *statement) {
        for (int i = 0; i < int(changed.size()); ++i)
            bindCell(statement, i + 1, values[changed[i]]);
        bindMatch(statement, matchFrom, rowid, original);
    });
    // When no row changed and the row still matches as read, the table's own rule dropped the
    // write. Otherwise the row changed or went away after it was read.
    if (rows == 0 && stillAsRead(rowid, original))
        failed(Action::Save, ignoredText());
    if (rows == 0)
        throw DataError(DataError::tr("Cannot save the record: it was changed or deleted by someone else after it "
                                      "was read. Your text is kept; copy it, then reopen the list to see the "
                                      "record as it is now"));
}

qint64 RowWriter::insert(const std::vector<Cell> &values, const std::vector<int> &changed)
{
    QStringList columns, parameters;
    // Only the changed fields are named, so the table fills every other column itself.
    for (int i = 0; i < int(changed.size()); ++i) {
        columns << quotedName(m_columns[changed[i]]);
        parameters << QStringLiteral("?%1").arg(i + 1);
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quotedName(m_table), columns.join(QLatin1String(", ")),
                                 parameters.join(QLatin1String(", ")));
    const int rows = run(Action::Add, sql, [&](sqlite3_stmt *statement) {
        for (int i = 0; i < int(changed.size()); ++i)
            bindCell(statement, i + 1, values[changed[i]]);
    });
    // The last rowid would be that of an earlier insert.
    if (rows == 0)
        failed(Action::Add, ignoredText());
    return sqlite3_last_insert_rowid(m_db);
}

std::optional<std::vector<Cell>> RowWriter::readBack(qint64 rowid) const
{
    QStringList all;
    for (const QString &column : m_columns)
        all << quotedName(column);
    // Selects every column by rowid. A failure to prepare, or a missing row, gives none instead of
    // an error.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1")
                            .arg(all.join(QLatin1String(", ")), quotedName(m_table), m_rowid);
    Statement statement(m_db, sql);
    if (statement.prepareResult() != SQLITE_OK)
        return std::nullopt;
    sqlite3_bind_int64(statement.get(), 1, rowid);
    if (sqlite3_step(statement.get()) != SQLITE_ROW)
        return std::nullopt;
    std::vector<Cell> row;
    for (int c = 0; c < int(m_columns.size()); ++c)
        row.push_back(readCell(statement.get(), c));
    return row;
}

void RowWriter::remove(std::optional<qint64> rowid, const std::vector<Cell> &original)
{
    // The match is numbered from ?1, as in stillAsRead(), so the same original values serve both
    // checks.
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(quotedName(m_table), rowMatch(rowid, 1));
    const int rows = run(Action::Delete, sql,
                         [&](sqlite3_stmt *statement) { bindMatch(statement, 1, rowid, original); });
    if (rows == 0 && stillAsRead(rowid, original))
        failed(Action::Delete, ignoredText());
    if (rows == 0)
        throw DataError(DataError::tr("Cannot delete the record: it was changed or deleted by someone else after "
                                      "it was read"));
}
