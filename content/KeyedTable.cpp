// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/KeyedTable.h"
#include "content/Connection.h"
#include "content/Statement.h"
#include "content/common/DataError.h"

#include <sqlite3.h>

KeyedTable::KeyedTable(Connection *connection, const QString &table, const QString &rowidName,
                       const QString &titleColumn, const QStringList &columns)
    : m_connection(connection),
      m_db(connection->sharedHandle()),
      m_table(table),
      m_rowidName(rowidName),
      m_titleColumn(titleColumn),
      m_columns(columns),
      m_titleIndex(titleColumn.isEmpty() ? -1 : int(columns.indexOf(titleColumn)))
{
    for (const QString &column : columns)
        m_columnNames << column.toUtf8();
    Statement encoding(m_db.get(), QByteArrayLiteral("PRAGMA encoding"));
    if (encoding.prepareResult() == SQLITE_OK && sqlite3_step(encoding.get()) == SQLITE_ROW)
        m_utf8File = qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(encoding.get(), 0)), "UTF-8") == 0;
}

// The lookup's column named like the result's field, or -1.
int KeyedTable::lookupColumn(int field) const
{
    const int columns = sqlite3_column_count(m_lookup);
    const char *name = m_columnNames[field].constData();
    if (field < columns && sqlite3_stricmp(sqlite3_column_name(m_lookup, field), name) == 0)
        return field;
    for (int c = 0; c < columns; ++c)
        if (sqlite3_stricmp(sqlite3_column_name(m_lookup, c), name) == 0)
            return c;
    return -1;
}

KeyedTable::~KeyedTable()
{
    sqlite3_finalize(m_lookup);
}

bool KeyedTable::reads(const QString &table, const QString &titleColumn, const QStringList &columns) const
{
    return m_db == m_connection->sharedHandle() && table.compare(m_table, Qt::CaseInsensitive) == 0
        && titleColumn == m_titleColumn && columns == m_columns;
}

void KeyedTable::fail() const
{
    throw DataError(m_connection->lastError(m_db.get()));
}

KeyedTable::Stamp KeyedTable::stampNow() const
{
    return {m_connection->dataVersion(), m_connection->writeStamp(m_table)};
}

void KeyedTable::makeCurrent()
{
    // Read before the titles: a commit in between makes them be read again next time.
    const Stamp now = stampNow();
    // A version that could not be asked for (-1, the file locked) proves nothing.
    if (m_read && *m_read == now && now.dataVersion >= 0 && m_titles->inRowidOrder())
        return;
    m_read.reset();
    const QByteArray sql = titlesStatement(m_table, m_rowidName, m_titleColumn);
    if (std::unique_ptr<HeldTitles> read = m_connection->takePrefetchedTitles(m_db.get(), sql)) {
        m_connection->hold(read->bytesHeld());
        m_titles = std::move(read);
        m_read = now;
        return;
    }
    Statement statement(m_db.get(), sql);
    if (statement.prepareResult() != SQLITE_OK)
        fail();
    const bool withTitles = !m_titleColumn.isEmpty();
    if (m_titles->read(statement.get(), withTitles, [this](qint64 bytes) { m_connection->hold(bytes); })
        != SQLITE_DONE)
        fail();
    m_read = now;
}

QByteArray KeyedTable::titlesStatement(const QString &table, const QString &rowidName, const QString &titleColumn)
{
    QString sql = QStringLiteral("SELECT %1").arg(rowidName);
    if (!titleColumn.isEmpty())
        sql += QStringLiteral(", %1").arg(quotedName(titleColumn));
    // The order of SELECT * over the table: an index on the title must not give its own.
    sql += QStringLiteral(" FROM %1 ORDER BY %2").arg(quotedName(table), rowidName);
    return sql.toUtf8();
}

void KeyedTable::rowsWhere(const QString &column, const QByteArray &literal, std::vector<std::int32_t> &into)
{
    const QByteArray sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 like ")
                               .arg(m_rowidName, quotedName(m_table), column)
                               .toUtf8()
        + literal + QStringLiteral(" ORDER BY %1").arg(m_rowidName).toUtf8();
    // A commit by someone else between reading the titles and the rows found
    // can leave the titles behind: then both are read again, once.
    for (int attempt = 0;; ++attempt) {
        makeCurrent();
        const Stamp titlesRead = *m_read;
        into.clear();
        bool known = true;
        {
            Statement statement(m_db.get(), sql, Statement::ReadOnly);
            if (statement.prepareResult() != SQLITE_OK)
                fail();
            int rc = SQLITE_DONE;
            while (known && (rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
                const int index = m_titles->find(sqlite3_column_int64(statement.get(), 0));
                known = index >= 0;
                into.push_back(index);
            }
            if (known && rc != SQLITE_DONE)
                fail();
        }
        // The authorizer of the statement above would refuse the pragma.
        const bool unchanged = stampNow() == titlesRead;
        if (!unchanged)
            m_read.reset();
        if (known && (unchanged || attempt > 0))
            return;
        if (attempt > 0)
            throw DataError(DataError::tr("the table \"%1\" was changed by another program while it was read; "
                                          "try again")
                                .arg(m_table));
    }
}

std::optional<std::vector<Cell>> KeyedTable::readRow(qint64 rowid)
{
    const Connection::Limits limits(m_connection, Connection::Limits::Reading, [this] { return m_table; });
    if (!m_lookup) {
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?1").arg(quotedName(m_table), m_rowidName);
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v3(m_db.get(), utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &m_lookup,
                               nullptr)
            != SQLITE_OK) {
            sqlite3_finalize(std::exchange(m_lookup, nullptr));
            fail();
        }
    }
    sqlite3_bind_int64(m_lookup, 1, rowid);
    std::optional<std::vector<Cell>> values;
    const int rc = sqlite3_step(m_lookup);
    if (rc == SQLITE_ROW) {
        // The columns SELECT * gave when the result was read, each by its name:
        // another program may have rebuilt the table since, its columns in
        // another order.
        values.emplace();
        values->reserve(m_columns.size());
        try {
            for (int f = 0; f < int(m_columns.size()); ++f) {
                const int c = lookupColumn(f);
                values->push_back(c >= 0 ? readCell(m_lookup, c) : Cell());
                m_connection->hold(values->back().bytes.size());
            }
        } catch (const DataError &) {
            sqlite3_reset(m_lookup);
            throw;
        }
    }
    const QString why = rc == SQLITE_ROW || rc == SQLITE_DONE ? QString() : m_connection->lastError(m_db.get());
    sqlite3_reset(m_lookup); // lets go of the file
    if (!why.isNull())
        throw DataError(why);
    return values;
}

void KeyedTable::rowWritten(int index, const Cell &title)
{
    if (!m_titleColumn.isEmpty())
        m_titles->setTitle(index, title);
}

int KeyedTable::rowAdded(qint64 rowid, const Cell &title)
{
    return m_titles->add(rowid, m_titleColumn.isEmpty() ? Cell() : title);
}

void KeyedTable::noteOwnWrite(bool otherRowsUntouched)
{
    const bool titlesCurrent = m_read && m_read->writes == m_connection->writeStamp(m_table);
    m_connection->noteWrite(m_table, otherRowsUntouched);
    // The titles were told of this write; a trigger's writes they know nothing of.
    if (titlesCurrent && otherRowsUntouched)
        m_read->writes = m_connection->writeStamp(m_table);
}
