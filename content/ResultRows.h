// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "content/KeyedTable.h"
#include "content/common/Cell.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The rows of an open result, in its order. Either every value of every row
// (whatever the statement), or, for a statement over one table with rowids,
// each row's place in the table's KeyedTable, whose titles are held; the
// other values of such a row are read by its rowid when asked for.
//
// A new row, not yet written, has no values here: the dataset holds them.
class ResultRows
{
public:
    int count() const { return m_keyed ? int(m_keys.size()) : int(m_whole.size()); }
    // Forgets the rows; the table's titles stay for the next result. Rows
    // read whole are freed only by freeDropped(), once the views know.
    void clear();
    void freeDropped() { std::vector<std::vector<Cell>>().swap(m_dropped); }

    void holdWhole(std::vector<std::vector<Cell>> &&rows);
    // The keyed table that a keyed result reads, kept for the next one.
    KeyedTable *keyedTable() const { return m_table.get(); }
    void setKeyedTable(std::unique_ptr<KeyedTable> table) { m_table = std::move(table); }
    // The next keyed result is gathered in nextKeys() (indexes in the titles
    // of keyedTable()), then held; the buffers of the two take turns.
    std::vector<std::int32_t> &nextKeys() { return m_nextKeys; }
    void holdNextKeys();
    bool isKeyed() const { return m_keyed; }

    // A keyed row's rowid; none for a new row or a result that is not keyed.
    std::optional<qint64> rowid(int row) const;
    // Every value of the row as the result holds it (a keyed row as the table
    // holds it now); none when a keyed row is no longer in the table.
    // Throws DataError when it cannot be read.
    std::optional<std::vector<Cell>> read(int row) const;
    // One value, without a failure: NULL when it cannot be read.
    Cell value(int row, int field) const;

    void insertNew(int row);
    void remove(int row);
    // The row was written with `values` (a new row got `rowid`).
    void written(int row, const std::vector<Cell> &values, std::optional<qint64> rowid);

private:
    int titleField() const;

    std::vector<std::vector<Cell>> m_whole, m_dropped;
    std::unique_ptr<KeyedTable> m_table;
    bool m_keyed = false;
    std::vector<std::int32_t> m_keys; // index in the titles, -1 for a new row
    std::vector<std::int32_t> m_nextKeys;
};
