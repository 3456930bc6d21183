// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/ResultRows.h"
#include "content/common/DataError.h"

void ResultRows::clear()
{
    // Only one earlier whole result waits in m_dropped. If one is still unfreed, the current rows
    // are destroyed here instead of being moved there.
    if (m_dropped.empty())
        m_dropped.swap(m_whole);
    m_whole.clear();
    m_keys.clear(); // keeps its buffer for the next result
    m_keyed = false;
}

void ResultRows::holdWhole(std::vector<std::vector<Cell>> &&rows)
{
    m_keys.clear();
    m_keyed = false;
    m_whole = std::move(rows);
}

void ResultRows::holdNextKeys()
{
    m_whole.clear();
    m_keyed = true;
    m_keys.swap(m_nextKeys);
    m_nextKeys.clear();
}

std::optional<qint64> ResultRows::rowid(int row) const
{
    if (!m_keyed || m_keys[row] < 0)
        return std::nullopt;
    return m_table->titles().rowid(m_keys[row]);
}

std::optional<std::vector<Cell>> ResultRows::read(int row) const
{
    if (!m_keyed)
        return m_whole[row];
    const auto id = rowid(row);
    if (!id)
        return std::nullopt;
    auto values = m_table->readRow(*id);
    // What lists show follows what the table holds now.
    const int title = m_table->titleIndex();
    // The comparison is between Cells. If the held title is "a" and the row now holds "b",
    // rowWritten() is told "b". A title index of -1, meaning no title column, skips this.
    if (values && title >= 0) {
        const Cell &now = (*values)[title];
        if (!(m_table->titles().title(m_keys[row]) == now))
            m_table->rowWritten(m_keys[row], now);
    }
    return values;
}

Cell ResultRows::value(int row, int field) const
{
    if (!m_keyed)
        return m_whole[row][field];
    if (m_keys[row] < 0)
        return {};
    // The title comes from memory without reading the table. Any other field reads the whole row
    // by its rowid and takes one value from it.
    if (field == m_table->titleIndex())
        return m_table->titles().title(m_keys[row]);
    try {
        const auto values = m_table->readRow(m_table->titles().rowid(m_keys[row]));
        return values ? (*values)[field] : Cell();
    } catch (const DataError &) {
        return {};
    }
}

void ResultRows::insertNew(int row)
{
    if (m_keyed)
        m_keys.insert(m_keys.begin() + row, -1);
    else
        m_whole.insert(m_whole.begin() + row, std::vector<Cell>());
}

void ResultRows::remove(int row)
{
    if (!m_keyed) {
        m_whole.erase(m_whole.begin() + row);
        return;
    }
    // rowDeleted() tells the KeyedTable, which outlives this result. A new row, keyed -1, has
    // nothing there.
    if (m_keys[row] >= 0)
        m_table->rowDeleted(m_keys[row]);
    m_keys.erase(m_keys.begin() + row);
}

void ResultRows::written(int row, const std::vector<Cell> &values, std::optional<qint64> rowid)
{
    if (!m_keyed) {
        m_whole[row] = values;
        return;
    }
    const int title = m_table->titleIndex();
    const Cell titleValue = title >= 0 ? values[title] : Cell();
    // A new row gets a key only when a rowid came back; without one it keeps -1.
    if (m_keys[row] >= 0)
        m_table->rowWritten(m_keys[row], titleValue);
    else if (rowid)
        m_keys[row] = m_table->rowAdded(*rowid, titleValue);
}
