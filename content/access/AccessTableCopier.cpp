// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/access/AccessTableCopier.h"
#include "content/common/DataError.h"

#include <QScopeGuard>

#include <cstring>
#include <unordered_set>
#include <vector>

[[noreturn]] void accessFileDamaged(const QString &why)
{
    throw DataError(DataError::tr("the Access file is damaged: %1").arg(why));
}

namespace {

// Flags in a data page's table of row offsets. libmdb 1.0 takes these two the
// other way round: it returns deleted rows and skips moved ones.
constexpr int rowOffsetMask = 0x1fff;
constexpr int deletedRow = 0x8000;
constexpr int movedRow = 0x4000; // the row holds where it went: page << 8 | row
constexpr int longValueHeader = 12;
constexpr quint32 lvalOwner = 0x4c41564c; // "LVAL" where a data page names its table

AccessTableSink::Type typeOf(int mdbType)
{
    switch (mdbType) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_COMPLEX:
        return AccessTableSink::Type::Integer;
    case MDB_FLOAT:
    case MDB_DOUBLE:
        return AccessTableSink::Type::Real;
    case MDB_BINARY:
    case MDB_OLE:
        return AccessTableSink::Type::Blob;
    default: // text, memo; dates, money, decimals and GUIDs written out exactly
        return AccessTableSink::Type::Text;
    }
}

// Bytes a fixed-size value of a type takes in the row.
int fixedSize(int mdbType)
{
    switch (mdbType) {
    case MDB_BYTE:
        return 1;
    case MDB_INT:
        return 2;
    case MDB_LONGINT:
    case MDB_COMPLEX:
    case MDB_FLOAT:
        return 4;
    case MDB_DOUBLE:
    case MDB_DATETIME:
    case MDB_MONEY:
        return 8;
    case MDB_REPID:
        return 16;
    case MDB_NUMERIC:
        return 17;
    default:
        return 0;
    }
}

// Reads the rows of one table into the sink.
class TableCopier
{
public:
    TableCopier(MdbTableDef *table, AccessTableSink &sink, qint64 fileSize)
        : m_table(table),
          m_mdb(table->entry->mdb),
          m_sink(sink),
          m_fileSize(fileSize),
          m_fields(table->num_cols),
          m_chunk(size_t(m_mdb->fmt->pg_size))
    {
        for (unsigned i = 0; i < table->num_cols; ++i) {
            auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
            if (column->col_type == MDB_MEMO || column->col_type == MDB_OLE)
                column->bind_ptr = m_chunk.data(); // where mdb_ole_read puts each piece
        }
    }

    void copyRows()
    {
        // A usage map of neither known type lists no pages: libmdb would read none and say nothing.
        if (!m_table->usage_map || m_table->map_sz < 1 || m_table->usage_map[0] > 1)
            accessFileDamaged(DataError::tr("the list of pages of the table \"%1\" cannot be read").arg(tableName()));
        mdb_rewind_table(m_table);
        while (mdb_read_next_dpg(m_table)) {
            const guint32 page = m_table->cur_phys_pg;
            const int rows = mdb_get_int16(m_mdb->pg_buf, m_mdb->fmt->row_count_offset);
            for (int row = 0; row < rows; ++row) {
                int start = 0;
                size_t size = 0;
                const bool found = mdb_find_row(m_mdb, row, &start, &size) == 0;
                if (start & deletedRow)
                    continue;
                if (!found || size == 0)
                    accessFileDamaged(rowProblem(page, row));
                if (start & movedRow)
                    copyMovedRow(page, row, start & rowOffsetMask, size);
                else
                    copyRow(page, row, start & rowOffsetMask, size);
            }
        }
        // A lost data page, a lost page of the usage map or a usage map
        // overwritten all leave records out without a word from libmdb; the
        // count kept in the table's definition tells. That count may lag
        // behind after Access was stopped while adding records, so more
        // records than it says are not damage.
        if (m_copied < qint64(m_table->num_rows))
            accessFileDamaged(DataError::tr("the table \"%1\" holds %2 records, but only %3 of them can be read")
                                  .arg(tableName())
                                  .arg(m_table->num_rows)
                                  .arg(m_copied));
    }

private:
    QString tableName() const { return QString::fromUtf8(m_table->name); }

    QString rowProblem(guint32 page, int row) const
    {
        return DataError::tr("record %1 on page %2 of the table \"%3\" cannot be read").arg(row).arg(page).arg(tableName());
    }

    // A row that grew too big for its page was moved to another one; its old
    // place holds the new address, and the row in its new place is flagged as
    // deleted so that a scan does not meet it twice.
    void copyMovedRow(guint32 page, int row, int start, size_t size)
    {
        int hops = 0;
        while (true) {
            if (size < 4 || ++hops > 8)
                accessFileDamaged(rowProblem(page, row));
            const long address = mdb_get_int32(m_mdb->pg_buf, start);
            const guint32 target = guint32(address) >> 8;
            const int targetRow = int(address & 0xff);
            if (mdb_read_pg(m_mdb, target) != m_mdb->fmt->pg_size || m_mdb->pg_buf[0] != MDB_PAGE_DATA
                || guint32(mdb_get_int32(m_mdb->pg_buf, 4)) != m_table->entry->table_pg
                || mdb_find_row(m_mdb, targetRow, &start, &size) != 0 || size == 0)
                accessFileDamaged(rowProblem(page, row));
            if (!(start & movedRow))
                break;
            start &= rowOffsetMask;
        }
        copyRow(page, row, start & rowOffsetMask, size);
        if (mdb_read_pg(m_mdb, page) != m_mdb->fmt->pg_size)
            accessFileDamaged(rowProblem(page, row));
    }

    void copyRow(guint32 page, int row, int start, size_t size)
    {
        // Every record holds at least one column; a count of none is a record
        // overwritten (with zeros, say), which libmdb reads as all NULL.
        const int storedColumns = IS_JET3(m_mdb) ? mdb_get_byte(m_mdb->pg_buf, start) : mdb_get_int16(m_mdb->pg_buf, start);
        if (storedColumns == 0 || mdb_crack_row(m_table, start, size, m_fields.data()) < 0)
            accessFileDamaged(rowProblem(page, row));
        for (unsigned i = 0; i < m_table->num_cols; ++i)
            copyValue(int(i), page, row);
        ++m_copied;
    }

    void copyValue(int i, guint32 page, int row)
    {
        const MdbField &field = m_fields[i];
        auto *column = static_cast<MdbColumn *>(g_ptr_array_index(m_table->columns, i));
        const int type = column->col_type;
        if (type == MDB_BOOL) { // held in the null mask: set means true
            m_sink.integer(field.is_null ? 0 : 1);
            return;
        }
        if (field.is_null) {
            m_sink.null();
            return;
        }
        if (field.siz < fixedSize(type))
            accessFileDamaged(rowProblem(page, row));
        unsigned char *at = m_mdb->pg_buf + field.start;
        switch (type) {
        case MDB_BYTE:
            m_sink.integer(mdb_get_byte(at, 0));
            return;
        case MDB_INT:
            m_sink.integer(qint16(mdb_get_int16(at, 0)));
            return;
        case MDB_LONGINT:
        case MDB_COMPLEX:
            m_sink.integer(qint32(quint32(mdb_get_int32(at, 0))));
            return;
        case MDB_FLOAT:
            m_sink.real(mdb_get_single(at, 0));
            return;
        case MDB_DOUBLE:
            m_sink.real(mdb_get_double(at, 0));
            return;
        case MDB_DATETIME:
            copyDate(mdb_get_double(at, 0));
            return;
        case MDB_MONEY:
            copyLibraryText(mdb_money_to_string(m_mdb, field.start));
            return;
        case MDB_NUMERIC:
            copyLibraryText(mdb_numeric_to_string(m_mdb, field.start, column->col_scale, column->col_prec));
            return;
        case MDB_REPID:
            copyLibraryText(mdb_uuid_to_string_fmt(m_mdb->pg_buf, field.start, MDB_BRACES_4_2_2_8));
            return;
        case MDB_TEXT:
            copyText(reinterpret_cast<const char *>(at), field.siz);
            return;
        case MDB_MEMO: {
            const QByteArray stored = longValue(column, field, page, row);
            if (!IS_JET3(m_mdb) && holdsZeros(stored))
                accessFileDamaged(incompleteLongValue(column, page, row));
            copyText(stored.constData(), stored.size());
            return;
        }
        case MDB_OLE: {
            const QByteArray stored = longValue(column, field, page, row);
            m_sink.blob(stored.constData(), stored.size());
            return;
        }
        default: // binary and anything newer: the bytes as stored
            m_sink.blob(reinterpret_cast<const char *>(at), field.siz);
            return;
        }
    }

    void copyLibraryText(char *text)
    {
        m_sink.utf8(text, qsizetype(std::strlen(text)));
        g_free(text);
    }

    void copyDate(double days)
    {
        if (days < 0.0 || days > 1e6) { // outside what libmdb turns into a date
            m_sink.real(days);
            return;
        }
        struct tm t = {};
        mdb_date_to_tm(days, &t);
        char text[64];
        const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900,
                                         t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
        m_sink.utf8(text, length);
    }

    // Jet 4 keeps text as UTF-16, handed on as it is. Access's compressed form
    // (one byte a character after FF FE) and the code page of a Jet 3 file are
    // converted by libmdb, into a buffer sized for the value so that nothing is
    // cut: at most three UTF-8 bytes per byte stored.
    void copyText(const char *stored, qsizetype size)
    {
        const bool compressed = size >= 2 && quint8(stored[0]) == 0xff && quint8(stored[1]) == 0xfe;
        if (!IS_JET3(m_mdb) && !compressed) {
            m_sink.utf16(stored, size);
            return;
        }
        m_text.resize(3 * size + 4);
        const int length = mdb_unicode2ascii(m_mdb, stored, size_t(size), m_text.data(), size_t(m_text.size()));
        m_sink.utf8(m_text.constData(), length);
    }

    QString incompleteLongValue(const MdbColumn *column, guint32 page, int row) const
    {
        return DataError::tr("a long value of column \"%1\" in record %2 on page %3 of the table \"%4\" is "
                             "incomplete")
            .arg(QString::fromUtf8(column->name), QString::number(row), QString::number(page), tableName());
    }

    // Text on a long-value page that was partly overwritten with zeros keeps
    // its length; Access never stores the character U+0000 in a text, so
    // such a character (or, in the compressed form, where zero bytes switch
    // between the two forms, a run of them) is the mark of it.
    static bool holdsZeros(const QByteArray &stored)
    {
        const bool compressed = stored.size() >= 2 && quint8(stored[0]) == 0xff && quint8(stored[1]) == 0xfe;
        if (compressed)
            return stored.contains(QByteArray(4, '\0'));
        for (qsizetype at = 0; at + 1 < stored.size(); at += 2)
            if (stored[at] == 0 && stored[at + 1] == 0)
                return true;
        return false;
    }

    // A MEMO or OLE value whole: kept in the row, on one long-value page, or
    // in a chain of them. Its header says how long it is; anything less is damage.
    QByteArray longValue(MdbColumn *column, const MdbField &field, guint32 page, int row)
    {
        if (field.siz < longValueHeader)
            accessFileDamaged(rowProblem(page, row));
        unsigned char header[longValueHeader];
        std::memcpy(header, m_mdb->pg_buf + field.start, longValueHeader);
        const quint32 word = quint32(mdb_get_int32(header, 0));
        const qint64 length = word & 0x3fffffff;
        const bool inRow = word & 0x80000000;
        const auto incomplete = [&] { return incompleteLongValue(column, page, row); };
        if (inRow && length != field.siz - longValueHeader)
            accessFileDamaged(incomplete());
        if (length > m_fileSize)
            accessFileDamaged(incomplete());
        column->cur_value_start = field.start;
        column->cur_value_len = field.siz;
        // libmdb takes the piece from whatever page the value points to (into
        // alt_pg_buf); one that is not a long-value page, zeros where a page
        // was lost say, holds no part of it.
        const auto fromLongValuePage = [&] {
            return inRow
                || (m_mdb->alt_pg_buf[0] == MDB_PAGE_DATA && mdb_get_int32(m_mdb->alt_pg_buf, 4) == long(lvalOwner));
        };
        QByteArray value;
        value.reserve(length);
        size_t piece = mdb_ole_read(m_mdb, column, header, m_chunk.size());
        if (!fromLongValuePage())
            accessFileDamaged(incomplete());
        value.append(m_chunk.data(), qsizetype(piece));
        // A chain of pages that comes back to a piece already read would go
        // on repeating it until the length is reached.
        std::unordered_set<guint32> pieces{guint32(mdb_get_int32(header, 4))};
        while (value.size() < length && pieces.insert(column->cur_blob_pg_row).second
               && (piece = mdb_ole_read_next(m_mdb, column, header)) > 0) {
            if (!fromLongValuePage())
                accessFileDamaged(incomplete());
            value.append(m_chunk.data(), qsizetype(piece));
        }
        if (value.size() < length)
            accessFileDamaged(incomplete());
        value.truncate(length);
        return value;
    }

    MdbTableDef *m_table;
    MdbHandle *m_mdb;
    AccessTableSink &m_sink;
    qint64 m_fileSize;
    qint64 m_copied = 0; // records of the table read
    std::vector<MdbField> m_fields;
    std::vector<char> m_chunk; // where mdb_ole_read puts each piece of a long value
    QByteArray m_text;
};

} // namespace

void copyTable(MdbCatalogEntry *entry, AccessTableSink &sink, qint64 fileSize)
{
    MdbTableDef *table = mdb_read_table(entry);
    if (!table)
        accessFileDamaged(DataError::tr("the table \"%1\" cannot be read").arg(QString::fromUtf8(entry->object_name)));
    const auto freeTable = qScopeGuard([table] { mdb_free_tabledef(table); });
    if (!mdb_read_columns(table) || table->num_cols == 0)
        accessFileDamaged(DataError::tr("the columns of the table \"%1\" cannot be read").arg(QString::fromUtf8(entry->object_name)));
    std::vector<AccessTableSink::Column> columns;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
        columns.push_back({QByteArray(column->name), typeOf(column->col_type)});
    }
    sink.table(QByteArray(entry->object_name), columns);
    TableCopier(table, sink, fileSize).copyRows();
}
