#include "content/Dataset.h"
#include "content/Connection.h"
#include "content/DataError.h"
#include "content/ResultReader.h"
#include "content/RowWriter.h"

#include <algorithm>

Dataset::Dataset(Connection *connection, QObject *parent) : QObject(parent), m_connection(connection) {}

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
            tellReset();  // the controls still show the result that was closed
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
    if (fromNew)  // the record below has slid into the new record's place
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
        --from;  // rows below the dropped record moved up by one
    const int wanted = from + distance;
    moveCurrent(std::clamp(wanted, 0, rowCount() - 1), wanted < 0, wanted > rowCount() - 1);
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

// --- editing -----------------------------------------------------------------------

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
    if (value.type == Cell::Text && value.bytes == text.toUtf8())
        return;
    if (value.type == Cell::Null && text.isEmpty())
        return;
    value = Cell::fromText(text);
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
        const int row = m_current;
        m_rows.remove(row);
        m_changed.clear();
        const int now = std::min(row, rowCount() - 1);
        readCurrentOrShowEmpty(now);
        m_current = now;
        m_bof = m_eof = rowCount() == 0;
        setState(State::Browse);
        emit rowRemoved(row);
        emit currentChanged();
    }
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

// --- writing -----------------------------------------------------------------------

void Dataset::requireWritableTable() const
{
    if (m_table.isEmpty())
        fail(DataError::tr("Cannot save the record: this result does not come from a single table"));
}

namespace {

RowWriter writerFor(Connection *connection, const ResultRows &rows, const QString &table, const QStringList &columns)
{
    if (rows.isKeyed())
        return RowWriter(connection, rows.keyedTable()->handle(), table, columns, rows.keyedTable()->rowidName());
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
    try {
        writer.update(m_rows.rowid(m_current), m_original, m_values, m_changed);
    } catch (const DataError &e) {
        fail(e.message());
    }
    noteWrite(writer.touchedOneRowOnly());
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

    const int row = m_current;
    m_rows.remove(row);
    const int now = std::min(row, rowCount() - 1);
    readCurrentOrShowEmpty(now);
    m_current = now;
    m_bof = m_eof = rowCount() == 0;
    emit rowRemoved(row);
    emit currentChanged();
}

void Dataset::addFieldUser(const QString &controlName, const QString &field)
{
    m_fieldUsers.append({controlName, field});
}
