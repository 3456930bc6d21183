// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/ResultReader.h"
#include "content/Connection.h"
#include "content/ResultRows.h"
#include "content/Statement.h"
#include "content/StatementForm.h"
#include "content/common/DataError.h"
#include "content/matching/LikePattern.h"

#include <sqlite3.h>

namespace {

// Every route by which a statement turns out to write ends here: the authorizer refusing it while
// compiling or stepping, or a compiled statement that is not read-only. So each route gives the
// same reason.
[[noreturn]] void refuseWriting()
{
    throw DataError(DataError::tr("only statements that read can be run here"));
}

// Names each field and the table column behind it. The result's table is set only when every field
// comes straight from a column of one and the same table. For example, a count(*) field has no
// origin, so it leaves the table empty, and so does a join whose second field comes from another
// table. A statement with no columns never counts as one table.
ResultColumns columnsOf(sqlite3_stmt *statement)
{
    ResultColumns result;
    const int columns = sqlite3_column_count(statement);
    bool oneTable = columns > 0;
    QString table;
    for (int c = 0; c < columns; ++c) {
        result.fields << QString::fromUtf8(sqlite3_column_name(statement, c));
        const char *origin = sqlite3_column_origin_name(statement, c);
        const char *source = sqlite3_column_table_name(statement, c);
        result.origins << QString::fromUtf8(origin ? origin : "");
        const QString sourceName = QString::fromUtf8(source ? source : "");
        // Each field's table is compared with the previous field's, so any one differing field
        // clears oneTable. `table` ends up holding the last field's source and is used only when
        // oneTable survives.
        if (!origin || sourceName.isEmpty() || (c > 0 && sourceName != table))
            oneTable = false;
        table = sourceName;
    }
    if (oneTable)
        result.table = table;
    return result;
}

// What a row takes in memory, near enough: a text's allocation has a header.
qint64 bytesHeld(const std::vector<Cell> &row)
{
    // Counts the vector and its reserved capacity, then the bytes of each text or blob plus a
    // fixed allowance. Numbers and NULLs add nothing beyond their Cell.
    qint64 bytes = qint64(sizeof(row) + row.capacity() * sizeof(Cell));
    for (const Cell &cell : row)
        if (!cell.bytes.isEmpty())
            bytes += cell.bytes.size() + 32;
    return bytes;
}

// Steps the statement to its end and copies every row. Each row's estimated size goes to
// connection->hold() before the row is kept, so hold() sees the total grow row by row.
std::vector<std::vector<Cell>> readWhole(Connection *connection, sqlite3_stmt *statement)
{
    const int columns = sqlite3_column_count(statement);
    std::vector<std::vector<Cell>> rows;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<Cell> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.push_back(readCell(statement, c));
        connection->hold(bytesHeld(row));
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        // An authorizer refusal can also arrive while stepping. The mask takes the primary code
        // out of an extended one, so any SQLITE_AUTH variant gives the read-only reason instead of
        // the connection's last error.
        if ((rc & 0xff) == SQLITE_AUTH)
            refuseWriting();
        throw DataError(connection->lastError());
    }
    return rows;
}

// The first name of the rowid that no column of the table takes.
QString freeRowidName(const QStringList &fields)
{
    // The names are tried in this order. For fields {id, rowid} the result is _rowid_. When
    // columns take all three names, the result is empty; hasRowids() then returns false and the
    // result is read whole.
    for (const char *name : {"rowid", "_rowid_", "oid"})
        if (!fields.contains(QLatin1String(name), Qt::CaseInsensitive))
            return QLatin1String(name);
    return {};
}

// A table with rowids: neither a view nor a table WITHOUT ROWID.
bool hasRowids(sqlite3 *db, const QByteArray &table, const QString &rowidName)
{
    const char *type = nullptr, *collation = nullptr;
    int notNull = 0, primaryKey = 0, autoIncrement = 0;
    // The empty-name test comes first. A statement that is not a recognised form, or whose result
    // is not one table, therefore never reaches SQLite here.
    return !rowidName.isEmpty()
        && sqlite3_table_column_metadata(db, nullptr, table.constData(), rowidName.toUtf8().constData(), &type,
                                         &collation, &notNull, &primaryKey, &autoIncrement)
        == SQLITE_OK;
}

// A name that SQL reads as a value, not as a column, wherever it stands.
bool isValueKeyword(const QByteArray &name)
{
    const QByteArray lower = name.toLower();
    // Such a name as the condition's column is not a column at all. A condition on it is never
    // answered from the held titles, even when the title column is spelled the same.
    return lower == "current_date" || lower == "current_time" || lower == "current_timestamp";
}

// Reuses the KeyedTable held by `rows` when it reads the same table, title column and fields, so
// its titles last from one result to the next; otherwise a new one is built. The matching title
// indexes are gathered in nextKeys() and held only at the end, so a throw on the way leaves the
// keys in use as they were.
void readKeyed(Connection *connection, const StatementForm &form, const ResultColumns &columns,
               const QString &rowidName, const QString &titleField, ResultRows &rows)
{
    const QString table = QString::fromUtf8(form.table);
    // The title column is found through its field. With titleField "name" at index 2, the column
    // is origins[2], the table column behind that field, whose name may differ under an alias. An
    // absent titleField gives -1 and no title column.
    const int titleIndex = titleField.isEmpty() ? -1 : int(columns.fields.indexOf(titleField));
    const QString titleColumn = titleIndex >= 0 ? columns.origins[titleIndex] : QString();
    KeyedTable *keyed = rows.keyedTable();
    if (!keyed || !keyed->reads(table, titleColumn, columns.fields)) {
        rows.setKeyedTable(std::make_unique<KeyedTable>(connection, table, rowidName, titleColumn, columns.fields));
        keyed = rows.keyedTable();
    }
    std::vector<std::int32_t> &keys = rows.nextKeys();
    const QString condition = QString::fromUtf8(form.column);
    if (!form.hasCondition()) {
        keyed->makeCurrent();
        keyed->titles().all(keys);
    } else if (!titleColumn.isEmpty() && condition.compare(titleColumn, Qt::CaseInsensitive) == 0
               && !isValueKeyword(form.column)) {
        keyed->makeCurrent();
        // Answered in memory only when the held title bytes compare as SQLite's like would.
        // Otherwise the same condition goes to SQLite, as a condition on any other column does.
        if (keyed->likeComparesHeldBytes()) {
            const LikePattern pattern(std::string_view(form.pattern.constData(), std::size_t(form.pattern.size())));
            keyed->titles().matching(pattern, keys);
        } else {
            keyed->rowsWhere(condition, form.literal, keys);
        }
    } else {
        keyed->rowsWhere(condition, form.literal, keys);
    }
    rows.holdNextKeys();
}

} // namespace

// The statement is compiled under the read-only authorizer, and checked to be one statement that
// only reads, before anything runs. A recognised form whose result is one table with rowids is
// read by key; anything else is stepped through and held whole.
ResultColumns readResult(Connection *connection, const QString &text, const QString &titleField, ResultRows &rows)
{
    sqlite3 *db = connection->handle();
    const QByteArray utf8 = text.toUtf8();
    // A statement is compiled against the schema as SQLite last read it, and a
    // keyed result never runs it: the columns would be those of a table that
    // another program has changed since. Any read of the schema reads it anew.
    {
        // The outcome of this probe is ignored: only the read of the schema matters, and the real
        // prepare below reports any error.
        const Statement schema(db, QByteArrayLiteral("SELECT 1 FROM sqlite_master LIMIT 0"));
        if (schema.prepareResult() == SQLITE_OK)
            sqlite3_step(schema.get());
    }
    ResultColumns columns;
    const std::optional<StatementForm> form = recogniseStatement(utf8);
    QString rowidName;
    {
        // ReadOnly installs the authorizer for the statement's lifetime. A write is refused at
        // compile time, as SQLITE_AUTH, and also while readWhole() steps.
        Statement statement(db, utf8, Statement::ReadOnly);
        const int rc = statement.prepareResult();
        if (rc == SQLITE_AUTH)
            refuseWriting();
        if (rc != SQLITE_OK)
            throw DataError(connection->lastError());
        // A text holding only whitespace or comments prepares with SQLITE_OK and no statement.
        if (!statement.get())
            throw DataError(DataError::tr("the statement is empty"));
        if (statement.hasMoreThanOne())
            throw DataError(DataError::tr("only one statement can be run at a time"));
        if (!sqlite3_stmt_readonly(statement.get()))
            refuseWriting();
        columns = columnsOf(statement.get());
        // A rowid name is sought only when the form's table, compared without case, is the one
        // every field comes from. Otherwise rowidName stays empty and the next test takes the
        // whole path.
        if (form && columns.table.compare(QString::fromUtf8(form->table), Qt::CaseInsensitive) == 0)
            rowidName = freeRowidName(columns.fields);
        // rowidName is non-empty only when form has a value, so reaching the keyed read below
        // implies that form is set.
        if (!hasRowids(db, form ? form->table : QByteArray(), rowidName)) {
            rows.holdWhole(readWhole(connection, statement.get()));
            return columns;
        }
    }
    // Compiled and checked under the authorizer, which is gone now.
    readKeyed(connection, *form, columns, rowidName, titleField, rows);
    return columns;
}
