// SPDX-License-Identifier: GPL-3.0-or-later
// Opening, the rows held and the current record, and moves; editing and
// writing are in DatasetEditing.cpp.
#include "content/Dataset.h"
#include "content/Connection.h"
#include "content/ResultReader.h"
#include "content/common/DataError.h"

#include <algorithm>

Dataset::Dataset(Connection *connection, QObject *parent) : QObject(parent),
                                                            m_connection(connection) {}

Dataset::~Dataset() = default;

QString Dataset::messageFor(const QString &message) const
{
    return objectName() + QLatin1String(": ") + message;
}

void Dataset::fail(const QString &message) const
{
    throw DataError(messageFor(message));
}

void Dataset::requireOpen() const
{
    if (!isOpen())
        fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

// --- opening and closing ---------------------------------------------------------

void Dataset::open()
{
    if (isOpen())
        return;
    try {
        try {
            if (m_connection->isOpen())
                m_connection->refresh();
            else
                m_connection->open();
            const Connection::Limits limits(m_connection, Connection::Limits::Reading, [this] { return objectRead(); });
            const ResultColumns columns = readResult(m_connection, selectText(), m_titleField, m_rows);
            m_fields = columns.fields;
            m_originColumns = columns.origins;
            m_table = columns.table;
        } catch (const DataError &e) {
            fail(e.message());
        }
        if (rowCount() > 0)
            readCurrent(0);
    } catch (const DataError &) {
        dropResult();
        if (m_untold)
            tellReset(); // the controls still show the result that was closed
        throw;
    }
    m_current = rowCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = rowCount() == 0;
    m_state = State::Browse;
    tellReset();
    m_rows.freeDropped();

    for (const auto &[control, field] : std::as_const(m_fieldUsers))
        if (!m_fields.contains(field))
            throw DataError(DataError::tr("%1: Field '%2' not found").arg(control, field));
}

void Dataset::tellReset()
{
    m_untold = false;
    emit reset();
    emit stateChanged();
    emit currentChanged();
}

void Dataset::dropResult()
{
    m_state = State::Inactive;
    m_rows.clear();
    m_fields.clear();
    m_originColumns.clear();
    m_table.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_values.clear();
    m_original.clear();
    m_changed.clear();
}

void Dataset::close()
{
    if (!isOpen())
        return;
    dropResult();
    tellReset();
    m_rows.freeDropped();
}

void Dataset::closeUntold()
{
    if (!isOpen())
        return;
    dropResult();
    m_untold = true;
}

// --- the rows and the current record -----------------------------------------------

int Dataset::recordCount() const
{
    requireOpen();
    return rowCount();
}

Cell Dataset::cell(int row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0 || field >= m_fields.size())
        return {};
    if (row == m_current && field < int(m_values.size()))
        return m_values[field];
    return m_rows.value(row, field);
}

QVariant Dataset::value(int row, int field) const
{
    return cell(row, field).toVariant();
}

QString Dataset::text(int row, int field) const
{
    return cell(row, field).toString();
}

QString Dataset::fieldText(const QString &field) const
{
    return text(m_current, fieldIndex(field));
}

// Reads every field of the row about to become current. Throws, and nothing changes.
void Dataset::readCurrent(int row)
{
    std::optional<std::vector<Cell>> values;
    try {
        values = m_rows.read(row);
    } catch (const DataError &e) {
        fail(e.message());
    }
    if (values) {
        m_values = *values;
        m_original = std::move(*values);
        return;
    }
    // Deleted from the table by someone else since the result was read: the
    // record shows its title only, and a write of it is refused.
    m_values.assign(m_fields.size(), Cell());
    if (const KeyedTable *table = m_rows.keyedTable(); m_rows.isKeyed() && table->titleIndex() >= 0)
        m_values[table->titleIndex()] = m_rows.value(row, table->titleIndex());
    m_original = m_values;
}

// After a record went away the one in its place becomes current, whatever
// reading it gives.
void Dataset::readCurrentOrShowEmpty(int row)
{
    m_values.clear();
    m_original.clear();
    if (row < 0)
        return;
    try {
        readCurrent(row);
    } catch (const DataError &) {
        m_values.assign(m_fields.size(), Cell());
        m_original = m_values;
    }
}

void Dataset::moveCurrent(int row, bool bof, bool eof)
{
    const bool moves = row != m_current;
    if (moves)
        readCurrent(row);
    m_bof = bof;
    m_eof = eof;
    if (moves) {
        m_current = row;
        emit currentChanged();
    }
}

void Dataset::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

// --- moves -------------------------------------------------------------------------

void Dataset::first()
{
    requireOpen();
    checkBrowseMode();
    if (rowCount() > 0)
        moveCurrent(0, true, false);
}

void Dataset::last()
{
    requireOpen();
    checkBrowseMode();
    if (rowCount() > 0)
        moveCurrent(rowCount() - 1, false, true);
}

// A new record left unchanged is dropped by the move that leaves it; the move
// then counts from the gap it leaves, so no record is skipped.
bool Dataset::dropsNewRecord() const
{
    return m_state == State::Insert && !isModified();
}

void Dataset::prior()
{
    requireOpen();
    const bool fromNew = dropsNewRecord();
    const int from = m_current;
    checkBrowseMode();
    if (rowCount() == 0)
        return;
    if (fromNew)
        moveCurrent(std::max(from - 1, 0), from == 0, false);
    else if (m_bof)
        return;
    else if (m_current == 0)
        m_bof = true;
    else
        moveCurrent(m_current - 1, false, false);
}

void Dataset::next()
{
    requireOpen();
    const bool fromNew = dropsNewRecord();
    const int from = m_current;
    checkBrowseMode();
    if (rowCount() == 0)
        return;
    if (fromNew) // the record below has slid into the new record's place
        moveCurrent(std::min(from, rowCount() - 1), false, from >= rowCount() - 1);
    else if (m_eof)
        return;
    else if (m_current == rowCount() - 1)
        m_eof = true;
    else
        moveCurrent(m_current + 1, false, false);
}

void Dataset::moveBy(int distance)
{
    requireOpen();
    const bool fromNew = dropsNewRecord();
    int from = m_current;
    checkBrowseMode();
    if (rowCount() == 0 || distance == 0)
        return;
    if (fromNew && distance > 0)
        --from; // rows below the dropped record moved up by one
    const int wanted = from + distance;
    moveCurrent(std::clamp(wanted, 0, rowCount() - 1), wanted<0, wanted> rowCount() - 1);
}

void Dataset::moveTo(int row)
{
    requireOpen();
    if (row < 0 || row >= rowCount() || row == m_current)
        return;
    // Leaving an unchanged new record above the target drops it and shifts the target up.
    const bool dropsNewAbove = m_state == State::Insert && !isModified() && m_current < row;
    checkBrowseMode();
    if (dropsNewAbove)
        --row;
    moveCurrent(row, false, false);
}

void Dataset::addFieldUser(const QString &controlName, const QString &field)
{
    m_fieldUsers.append({controlName, field});
}
