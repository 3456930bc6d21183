// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/matching/HeldTitles.h"
#include "content/matching/LikePattern.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string.h>

namespace {

// The separator lets findContained never report a term that spans two titles. Neither a folded
// title nor a folded term written by writeFolded ever holds the byte 0xFF.
constexpr char endOfTitle = '\xFF'; // never in a folded text

} // namespace

// A number's 8 bytes must be readable at `number` for Integer and Real. Old bytes are never
// reclaimed, so offsets already handed out stay valid.
qint64 HeldTitles::storeBytes(Cell::Type type, const char *text, std::size_t length, const void *number)
{
    const qint64 offset = qint64(m_bytes.size());
    if (type == Cell::Integer || type == Cell::Real)
        m_bytes.insert(m_bytes.end(), static_cast<const char *>(number), static_cast<const char *>(number) + 8);
    m_bytes.insert(m_bytes.end(), text, text + length);
    return offset;
}

void HeldTitles::append(qint64 rowid, Cell::Type type, const char *text, std::size_t length, const void *number)
{
    // This is where the row's folded title will start in m_folded.
    const std::size_t folded = m_folded.size();
    if (type != Cell::Null)
        LikePattern::foldText(std::string_view(text, length), m_folded);
    // A number keeps its own bytes; a text that folds to itself is held once.
    const bool foldsToItself = (type == Cell::Text || type == Cell::Blob || type == Cell::Null)
        && m_folded.size() - folded == length && (length == 0 || std::memcmp(m_folded.data() + folded, text, length) == 0);
    m_folded += endOfTitle;
    m_foldedStart.push_back(qint64(folded));
    const Row row{rowid, foldsToItself ? -1 : storeBytes(type, text, length, number), std::uint32_t(length), type,
                  false, false};
    // A rowid not above the last one clears m_inOrder until the next read(). find() then scans
    // instead of searching.
    if (!m_rows.empty() && rowid <= m_rows.back().rowid)
        m_inOrder = false;
    m_blobs = m_blobs || type == Cell::Blob;
    m_rows.push_back(row);
}

int HeldTitles::read(sqlite3_stmt *statement, bool withTitles, const std::function<void(qint64)> &hold)
{
    // read() starts from nothing, so indexes handed out before it no longer apply.
    m_rows.clear();
    m_bytes.clear();
    m_folded.clear();
    m_foldedStart.clear();
    m_stale.clear();
    m_inOrder = true;
    m_blobs = false;
    qint64 heldBefore = 0;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const qint64 rowid = sqlite3_column_int64(statement, 0);
        // Without titles, every row is held with a NULL title.
        const int type = withTitles ? sqlite3_column_type(statement, 1) : SQLITE_NULL;
        switch (type) {
        case SQLITE_NULL:
            append(rowid, Cell::Null, nullptr, 0, nullptr);
            break;
        case SQLITE_INTEGER: {
            // like compares a number as SQLite writes it as text.
            const qint64 n = sqlite3_column_int64(statement, 1);
            // The int64 is read before the text, then the bytes. This gives the value and the
            // length of SQLite's text form of that same number.
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
            append(rowid, Cell::Integer, text, std::size_t(sqlite3_column_bytes(statement, 1)), &n);
            break;
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(statement, 1);
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
            append(rowid, Cell::Real, text, std::size_t(sqlite3_column_bytes(statement, 1)), &d);
            break;
        }
        default: {
            const bool blob = type == SQLITE_BLOB;
            const char *bytes = blob ? static_cast<const char *>(sqlite3_column_blob(statement, 1))
                                     : reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
            append(rowid, blob ? Cell::Blob : Cell::Text, bytes, std::size_t(sqlite3_column_bytes(statement, 1)),
                   nullptr);
            break;
        }
        }
        const qint64 held = bytesHeld();
        // `hold` gets the growth since the last row. If it throws, the rows read so far stay held.
        hold(held - heldBefore);
        heldBefore = held;
    }
    return rc;
}

qint64 HeldTitles::bytesHeld() const
{
    // Each row costs its Row plus one qint64 in m_foldedStart.
    return qint64(m_bytes.size() + m_folded.size() + m_rows.size() * (sizeof(Row) + sizeof(qint64)));
}

Cell HeldTitles::title(int index) const
{
    const Row &row = m_rows[index];
    Cell cell;
    cell.type = row.type;
    // Numbers are never held with offset -1, so `at` is valid wherever it is read below.
    const char *at = row.offset < 0 ? nullptr : m_bytes.data() + row.offset;
    switch (row.type) {
    case Cell::Integer:
        std::memcpy(&cell.integer, at, 8);
        break;
    case Cell::Real:
        std::memcpy(&cell.real, at, 8);
        break;
    case Cell::Text:
    case Cell::Blob:
        cell.bytes = QByteArray(textOf(index), qsizetype(row.length));
        break;
    case Cell::Null:
        break;
    }
    return cell;
}

std::string_view HeldTitles::likeText(int index) const
{
    return {textOf(index), m_rows[index].length};
}

const char *HeldTitles::textOf(int index) const
{
    const Row &row = m_rows[index];
    if (row.offset < 0)
        return m_folded.data() + m_foldedStart[index];
    const qint64 skip = row.type == Cell::Integer || row.type == Cell::Real ? 8 : 0;
    return m_bytes.data() + row.offset + skip;
}

int HeldTitles::find(qint64 rowid) const
{
    // While in order, rowids strictly increase, so a binary search finds the only candidate. A
    // removed row gives -1.
    if (m_inOrder) {
        const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), rowid,
                                         [](const Row &row, qint64 id) { return row.rowid < id; });
        return at != m_rows.end() && at->rowid == rowid && !at->removed ? int(at - m_rows.begin()) : -1;
    }
    // Out of order, the latest row with that rowid wins.
    for (int i = size() - 1; i >= 0; --i)
        if (m_rows[i].rowid == rowid && !m_rows[i].removed)
            return i;
    return -1;
}

namespace {

// What a new title holds for `like`: its text, or a number as SQLite writes it.
QByteArray likeTextOf(const Cell &title)
{
    switch (title.type) {
    case Cell::Integer:
        return QByteArray::number(title.integer);
    case Cell::Real: {
        char text[64];
        // The real is written as SQLite writes it as text, with 15 significant digits.
        sqlite3_snprintf(sizeof text, text, "%!.15g", title.real);
        return text;
    }
    default:
        return title.bytes;
    }
}

} // namespace

int HeldTitles::add(qint64 rowid, const Cell &title)
{
    const QByteArray text = likeTextOf(title);
    // The union's 8 bytes serve both an Integer and a Real. For text types, storeBytes ignores
    // them.
    append(rowid, title.type, text.constData(), std::size_t(text.size()), &title.integer);
    return size() - 1;
}

void HeldTitles::setTitle(int index, const Cell &title)
{
    const QByteArray text = likeTextOf(title);
    Row &row = m_rows[index];
    // foldedStale keeps each changed row in m_stale only once. Its folded text stays the old one,
    // so findContained skips it and matching() tests it on its own.
    if (!row.foldedStale)
        m_stale.push_back(index);
    row.foldedStale = true;
    m_blobs = m_blobs || title.type == Cell::Blob;
    row.type = title.type;
    // The new title always goes to m_bytes, so textOf no longer reads it from the old folded text.
    row.offset = storeBytes(title.type, text.constData(), std::size_t(text.size()), &title.integer);
    row.length = std::uint32_t(text.size());
}

void HeldTitles::all(std::vector<std::int32_t> &into) const
{
    into.clear();
    for (int i = 0; i < size(); ++i)
        if (!m_rows[i].removed)
            into.push_back(i);
}

void HeldTitles::matching(const LikePattern &pattern, std::vector<std::int32_t> &into) const
{
    into.clear();
    // Only a pattern of the form %term% gives contained text. Any other pattern is tested title by
    // title.
    const std::optional<std::string> contained = pattern.containedText();
    if (!contained) {
        matchingSlowly(pattern, into);
        return;
    }
    if (contained->empty()) { // '%': every title that is not NULL
        for (int i = 0; i < size(); ++i)
            if (!m_rows[i].removed && m_rows[i].type != Cell::Null)
                into.push_back(i);
        return;
    }
    findContained(*contained, into);
    if (m_stale.empty())
        return;
    // Titles changed since they were folded are compared one by one.
    std::vector<std::int32_t> changed;
    for (std::int32_t i : m_stale) {
        const Row &row = m_rows[i];
        if (!row.removed && row.type != Cell::Null && pattern.matches(likeText(i)))
            changed.push_back(i);
    }
    // findContained leaves out stale rows, so the two lists are disjoint. Both are ascending, so
    // the merge keeps `into` ascending.
    std::sort(changed.begin(), changed.end());
    const auto middle = into.insert(into.end(), changed.begin(), changed.end());
    std::inplace_merge(into.begin(), middle, into.end());
}

// Every folded title that holds `folded`, found in the one buffer of them all.
void HeldTitles::findContained(const std::string &folded, std::vector<std::int32_t> &into) const
{
    const char *base = m_folded.data();
    const std::size_t end = m_folded.size();
    std::size_t at = 0;
    auto next = m_foldedStart.begin();
    while (at < end) {
        // memmem is the GNU extension that finds the first occurrence from `at` on.
        const void *hit = memmem(base + at, end - at, folded.data(), folded.size());
        if (!hit)
            break;
        const qint64 position = static_cast<const char *>(hit) - base;
        // The search finds the first start past the hit; the row before it holds the hit. With
        // starts {0, 4, 9}, a hit at 6 gives 9, which is row 1. `next` only moves forward.
        next = std::upper_bound(next, m_foldedStart.end(), position);
        const int index = int(next - m_foldedStart.begin()) - 1;
        const Row &row = m_rows[index];
        if (!row.removed && !row.foldedStale)
            into.push_back(index);
        // The search resumes at the next title's start, so a title holding the term twice is
        // reported once.
        at = next == m_foldedStart.end() ? end : std::size_t(*next);
    }
}

void HeldTitles::matchingSlowly(const LikePattern &pattern, std::vector<std::int32_t> &into) const
{
    for (int i = 0; i < size(); ++i) {
        const Row &row = m_rows[i];
        if (row.removed || row.type == Cell::Null)
            continue; // like gives NULL for a NULL title: not a match
        // The pattern is matched against the raw text and composes where needed, so every pattern
        // form is right here.
        if (pattern.matches(likeText(i)))
            into.push_back(i);
    }
}
