// SPDX-License-Identifier: GPL-3.0-or-later
// Editing the current record, new records, and writing them back: the
// other half of Dataset (Dataset.cpp opens, holds and moves).
#include "content/Connection.h"
#include "content/Dataset.h"
#include "content/RowWriter.h"
#include "content/common/DataError.h"

#include <algorithm>

void Dataset::edit()
{
    requireOpen();
    if (m_state != State::Browse)
        return;
    if (m_current < 0) {
        append();
    } else {
        m_changed.clear();
        setState(State::Edit);
    }
}

void Dataset::setFieldText(const QString &field, const QString &text)
{
    requireOpen();
    const int index = fieldIndex(field);
    if (index < 0)
        fail(DataError::tr("Field '%1' not found").arg(field));
    edit();
    Cell &value = m_values[index];
    Cell typed = Cell::fromText(text); // converted once: an answer may hold megabytes
    if (value.type == Cell::Text && value.bytes == typed.bytes)
        return;
    if (value.type == Cell::Null && text.isEmpty())
        return;
    value = std::move(typed);
    if (std::find(m_changed.begin(), m_changed.end(), index) == m_changed.end())
        m_changed.push_back(index);
    emit rowChanged(m_current);
}

bool Dataset::isFieldChanged(const QString &field) const
{
    return std::find(m_changed.begin(), m_changed.end(), fieldIndex(field)) != m_changed.end();
}

void Dataset::revertField(const QString &field)
{
    const int index = fieldIndex(field);
    const auto changed = std::find(m_changed.begin(), m_changed.end(), index);
    if (index < 0 || changed == m_changed.end())
        return;
    m_changed.erase(changed);
    m_values[index] = m_state == State::Edit ? m_original[index] : Cell();
    emit rowChanged(m_current);
}

void Dataset::checkBrowseMode()
{
    if (m_state == State::Edit || m_state == State::Insert) {
        if (isModified())
            post();
        else
            cancel();
    }
}

void Dataset::cancel()
{
    if (m_state == State::Edit) {
        m_values = m_original;
        m_changed.clear();
        setState(State::Browse);
        emit rowChanged(m_current);
    } else if (m_state == State::Insert) {
        m_changed.clear();
        const int row = removeCurrentRow();
        setState(State::Browse);
        emit rowRemoved(row);
        emit currentChanged();
    }
}

// The record below (or, at the end, above) takes the current row's place.
int Dataset::removeCurrentRow()
{
    const int row = m_current;
    m_rows.remove(row);
    const int now = std::min(row, rowCount() - 1);
    readCurrentOrShowEmpty(now);
    m_current = now;
    m_bof = m_eof = rowCount() == 0;
    return row;
}

void Dataset::append()
{
    requireOpen();
    checkBrowseMode();
    insertAt(rowCount());
}

void Dataset::insert()
{
    requireOpen();
    checkBrowseMode();
    insertAt(std::max(m_current, 0));
}

void Dataset::insertAt(int row)
{
    m_rows.insertNew(row);
    m_values.assign(m_fields.size(), Cell());
    m_original.clear();
    m_changed.clear();
    m_current = row;
    m_bof = m_eof = false;
    emit rowInserted(row);
    setState(State::Insert);
    emit currentChanged();
}

void Dataset::requireWritableTable() const
{
    if (m_table.isEmpty())
        fail(DataError::tr("Cannot save the record: this result does not come from a single table"));
}

namespace {

RowWriter writerFor(Connection *connection, const ResultRows &rows, const QString &table, const QStringList &columns)
{
    // An Access copy read again keeps the rows read from the one before; an
    // SQLite file replaced meanwhile is written where it now is, the record
    // still found by every value read.
    if (rows.isKeyed())
        return RowWriter(connection, connection->isAccessCopy() ? rows.keyedTable()->handle() : connection->handle(),
                         table, columns, rows.keyedTable()->rowidName());
    return RowWriter(connection, connection->handle(), table, columns);
}

} // namespace

void Dataset::post()
{
    requireOpen();
    if (m_state == State::Browse)
        return;
    if (!isModified()) {
        cancel();
        return;
    }
    requireWritableTable();
    if (m_state == State::Edit)
        writeUpdate();
    else
        writeInsert();
    m_changed.clear();
    setState(State::Browse);
    emit rowChanged(m_current);
}

void Dataset::noteWrite(bool oneRowOnly)
{
    if (m_rows.isKeyed())
        m_rows.keyedTable()->noteOwnWrite(oneRowOnly);
    else
        m_connection->noteWrite(m_table, oneRowOnly);
}

void Dataset::writeUpdate()
{
    RowWriter writer = writerFor(m_connection, m_rows, m_table, m_originColumns);
    const std::optional<qint64> rowid = m_rows.rowid(m_current);
    try {
        writer.update(rowid, m_original, m_values, m_changed);
    } catch (const DataError &e) {
        fail(e.message());
    }
    noteWrite(writer.touchedOneRowOnly());
    // The next write of this record is checked against what the table made
    // of this one: a trigger or a generated column may have changed more.
    if (rowid)
        if (auto row = writer.readBack(*rowid))
            m_values = std::move(*row);
    m_rows.written(m_current, m_values, std::nullopt);
    m_original = m_values;
}

void Dataset::writeInsert()
{
    RowWriter writer = writerFor(m_connection, m_rows, m_table, m_originColumns);
    qint64 rowid = 0;
    try {
        rowid = writer.insert(m_values, m_changed);
    } catch (const DataError &e) {
        fail(e.message());
    }
    noteWrite(writer.touchedOneRowOnly());
    // Later writes match what the table holds: a key the database assigned,
    // defaults of the other columns.
    if (auto row = writer.readBack(rowid))
        m_values = std::move(*row);
    m_original = m_values;
    m_rows.written(m_current, m_values, rowid);
}

void Dataset::deleteRecord()
{
    requireOpen();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_current < 0)
        fail(DataError::tr("Cannot perform this operation on an empty dataset"));
    requireWritableTable();
    if (m_state == State::Edit)
        cancel();
    RowWriter writer = writerFor(m_connection, m_rows, m_table, m_originColumns);
    try {
        writer.remove(m_rows.rowid(m_current), m_original);
    } catch (const DataError &e) {
        fail(e.message());
    }
    noteWrite(writer.touchedOneRowOnly());

    const int row = removeCurrentRow();
    emit rowRemoved(row);
    emit currentChanged();
}
