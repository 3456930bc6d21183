// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "content/common/Cell.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class LikePattern;
struct sqlite3_stmt;

// Every row of one table as a list shows it: its rowid and its title, in
// rowid order, which is the order in which SQLite reads the table. The titles
// folded as like compares them (LikePattern::foldText) lie one after the
// other in one buffer, so that a filter for a text searches them at once.
// Most titles are their own folded text (no capital, no Arabic yeh or kaf,
// no diacritic): only the others are kept once more as they are, in a second
// buffer, and the memory held is little more than the titles' own bytes.
//
// Rows are only ever added at the end; a row deleted is marked as such, so
// that the index of a row stays what it was for as long as the titles live.
class HeldTitles
{
public:
    // Reads the rows a statement gives: column 0 the rowid, column 1 (if
    // any) the title. Returns SQLite's result code of the last step. `hold`
    // is told the bytes each row takes, and may end the reading by throwing.
    int read(sqlite3_stmt *statement, bool withTitles, const std::function<void(qint64)> &hold);

    int size() const { return int(m_rows.size()); }
    // What read() told `hold` of, in all.
    qint64 bytesHeld() const;
    qint64 rowid(int index) const { return m_rows[index].rowid; }
    bool isRemoved(int index) const { return m_rows[index].removed; }
    // The title as the table holds it, and the text that `like` compares.
    Cell title(int index) const;
    std::string_view likeText(int index) const;

    // The index of the row, or -1. Fast while the rows are in rowid order.
    int find(qint64 rowid) const;
    // False once a row was added out of rowid order: the titles no longer
    // list the table in its own order and must be read again before a filter.
    bool inRowidOrder() const { return m_inOrder; }
    // Whether a title has been a blob since the titles were read (like reads a
    // blob as text in the file's encoding); it stays so until they are read again.
    bool holdsBlobs() const { return m_blobs; }

    int add(qint64 rowid, const Cell &title);
    void setTitle(int index, const Cell &title);
    void remove(int index) { m_rows[index].removed = true; }

    // The indexes of the rows left, and of those whose title is like the pattern.
    void all(std::vector<std::int32_t> &into) const;
    void matching(const LikePattern &pattern, std::vector<std::int32_t> &into) const;

private:
    struct Row {
        qint64 rowid;
        qint64 offset;        // in m_bytes (a number's own 8 bytes come first, then its text),
                              // or -1: the title is its folded text, in m_folded
        std::uint32_t length; // of the text like compares
        Cell::Type type;
        bool removed;
        bool foldedStale; // its title changed since it was folded
    };
    // Puts a title's bytes (a number's own 8 bytes, then its text) into m_bytes; returns where.
    qint64 storeBytes(Cell::Type type, const char *text, std::size_t length, const void *number);
    void append(qint64 rowid, Cell::Type type, const char *text, std::size_t length, const void *number);
    const char *textOf(int index) const; // what likeText() gives
    void matchingSlowly(const LikePattern &pattern, std::vector<std::int32_t> &into) const;
    void findContained(const std::string &folded, std::vector<std::int32_t> &into) const;

    std::vector<Row> m_rows;
    std::vector<char> m_bytes;         // titles that differ from their folded text
    std::string m_folded;              // each title folded, then a byte 0xFF
    std::vector<qint64> m_foldedStart; // where each row's folded title starts
    std::vector<std::int32_t> m_stale; // rows whose folded title is out of date
    bool m_inOrder = true;
    bool m_blobs = false;
};
