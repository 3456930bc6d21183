// SPDX-License-Identifier: GPL-3.0-or-later
#include "JetWriter.h"

#include <QFile>

#include <mdbtools.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// In these pages the row count is a 16-bit value at byte 12, and from byte 14 on comes one 16-bit
// offset for each row.
constexpr int rowCountOffset = 12; // Jet 4 data and long-value pages
constexpr int firstRowOffset = 14;
constexpr int maxRowsPerPage = 255;       // a row address keeps the row number in one byte
constexpr int longValueInRow = 64;        // longer values go on long-value pages
constexpr quint32 lvalOwner = 0x4c41564c; // "LVAL"
// Flags kept in the top bits of a row's offset entry; the low 13 bits, mask 0x1fff, hold the
// offset.
constexpr quint16 deletedFlag = 0x8000;
constexpr quint16 movedFlag = 0x4000;

// Every error of the writer is thrown as a std::runtime_error that carries the message.
[[noreturn]] void fail(const QString &why)
{
    throw std::runtime_error(why.toStdString());
}

// Reads 16 bits little-endian; put16 and put32 store the low bytes of v little-endian and drop any
// higher bits.
quint16 get16(const QByteArray &b, int at) { return quint8(b[at]) | quint8(b[at + 1]) << 8; }
void put16(QByteArray &b, int at, quint32 v)
{
    b[at] = char(v);
    b[at + 1] = char(v >> 8);
}
void put32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i));
}

// A data or long-value page being filled: rows from the end towards the start.
struct Page {
    // The page's number in the finished file, so a row address is number << 8 | row.
    quint32 number;
    quint32 owner; // the table's definition page, or "LVAL"
    QByteArray bytes;

    // Bytes 0 and 1 are set to 1 and the owner goes at byte 4; the free space starts at the page
    // size minus 14, which is 4082 for a 4096-byte page.
    Page(quint32 pageNumber, int size, quint32 ownerPage) : number(pageNumber),
                                                            owner(ownerPage),
                                                            bytes(size, '\0')
    {
        bytes[0] = 1;
        bytes[1] = 1;
        put32(bytes, 4, ownerPage);
        setFreeSpace();
    }
    int rows() const { return get16(bytes, rowCountOffset); }
    // Rows stack down from the end of the page, so the row added last has the lowest offset; an
    // empty page gives the page size.
    int lowestRow() const { return rows() == 0 ? int(bytes.size()) : get16(bytes, firstRowOffset + 2 * (rows() - 1)) & 0x1fff; }
    // The room for one more row together with its new 2-byte entry; a new 4096-byte page has 4096
    // − (14 + 2) = 4080. A page holding 255 rows gives -1, so it takes no row of any size.
    int room() const { return rows() >= maxRowsPerPage ? -1 : lowestRow() - (firstRowOffset + 2 * (rows() + 1)); }
    void setFreeSpace() { put16(bytes, 2, quint32(lowestRow() - (firstRowOffset + 2 * rows()))); }
    // The address of the row: page number << 8 | row number.
    quint32 add(const QByteArray &row, quint16 flags = 0)
    {
        // add does no room check; callers go through pageFor first. A 30-byte row on an empty
        // 4096-byte page lands at 4066, entry 0 becomes 4066 | flags, and on page 7 the address is
        // 0x700.
        const int index = rows();
        const int start = lowestRow() - int(row.size());
        bytes.replace(start, row.size(), row);
        put16(bytes, firstRowOffset + 2 * index, quint32(start) | flags);
        put16(bytes, rowCountOffset, quint32(index + 1));
        setFreeSpace();
        return number << 8 | quint32(index);
    }
};

} // namespace

// Holds the template's bytes, the mdbtools handle and table, and the added pages until assemble()
// joins them.
struct JetWriter::Impl {
    QByteArray file;
    MdbHandle *mdb = nullptr;
    MdbTableDef *table = nullptr;
    int pageSize = 0;
    quint32 tablePage = 0;
    std::vector<Page> pages;                          // added pages, numbered on from the template's last
    int dataPage = -1, movedPage = -1, lvalPage = -1; // indexes into pages
    // Counts Normal and Moved rows but not Deleted ones; assemble() writes it as the table's row
    // count.
    quint32 liveRows = 0;

    ~Impl()
    {
        if (table)
            mdb_free_tabledef(table);
        if (mdb)
            mdb_close(mdb);
    }

    Page &newPage(int &index, quint32 owner)
    {
        // Added pages follow the template's pages: a 10-page template with 2 added pages gives the
        // new page number 12.
        const quint32 number = quint32(file.size() / pageSize) + quint32(pages.size());
        pages.emplace_back(number, pageSize, owner);
        // The returned reference holds only until the next page is added, since pages can move its
        // elements.
        index = int(pages.size()) - 1;
        return pages.back();
    }
    // The current page of a kind if the row fits there, else a new one.
    Page &pageFor(int &index, quint32 owner, int size)
    {
        // A row larger than the room of an empty page (page size minus 16) could never fit, so it
        // is refused instead of opening a new page.
        if (size > pageSize - firstRowOffset - 2)
            fail(QStringLiteral("a row of %1 bytes does not fit on a page").arg(size));
        // An index below 0 means no page of this kind has been opened yet.
        if (index < 0 || pages[index].room() < size)
            return newPage(index, owner);
        return pages[index];
    }

    // The 12-byte header of a MEMO value, followed by the value when it stays in the row.
    QByteArray longValue(const QByteArray &stored)
    {
        QByteArray header(12, '\0');
        const int length = int(stored.size());
        // Up to 64 bytes: flag 0x80000000 with the length, and the value follows the header in the
        // row.
        if (length <= longValueInRow) {
            put32(header, 0, 0x80000000u | quint32(length));
            return header + stored;
        }
        const int onePage = pageSize - firstRowOffset - 2;
        // A value that fits on one long-value page: flag 0x40000000 with the length, and bytes 4
        // to 7 hold its row address.
        if (length <= onePage) {
            put32(header, 0, 0x40000000u | quint32(length));
            put32(header, 4, pageFor(lvalPage, lvalOwner, length).add(stored));
            return header;
        }
        // A chain of pages, each piece led by the address of the next one.
        const int piece = onePage - 4;
        // Each piece makes room for a 4-byte link; with 4096-byte pages a piece is 4076 bytes, so
        // a 10000-byte value takes three pages of 4076, 4076 and 1848 bytes.
        std::vector<int> chain;
        for (int from = 0; from < length; from += piece) {
            // Chain pages are always new and lvalPage is left as it was, so later values do not
            // share them; each page holds one row, number 0, so its address is number << 8.
            int index = -1;
            newPage(index, lvalOwner);
            chain.push_back(index);
        }
        for (size_t i = 0; i < chain.size(); ++i) {
            QByteArray row(4, '\0');
            // The last piece's link stays zero.
            if (i + 1 < chain.size())
                put32(row, 0, pages[chain[i + 1]].number << 8);
            row += stored.mid(qsizetype(i) * piece, piece);
            pages[chain[i]].add(row);
        }
        // No flag bits: a length alone marks a value held in a chain of pages.
        put32(header, 0, quint32(length));
        put32(header, 4, pages[chain[0]].number << 8);
        return header;
    }

    QByteArray storedText(const QString &text, bool compress) const
    {
        // The compressed form, 0xFF 0xFE followed by Latin-1 bytes, is used only when every
        // character lies in 1..0xFF and the text is not empty; otherwise each character is stored
        // as 16-bit little-endian, and empty text gives no bytes.
        const bool oneByte = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0 && c.unicode() < 0x100; });
        if (compress && oneByte && !text.isEmpty())
            return QByteArray("\xff\xfe", 2) + text.toLatin1();
        QByteArray bytes(text.size() * 2, '\0');
        for (int i = 0; i < text.size(); ++i)
            put16(bytes, 2 * i, text[i].unicode());
        return bytes;
    }

    QByteArray packRow(const QVariantList &values, bool compress)
    {
        // There must be exactly one value for each column of the table, in column order.
        if (values.size() != int(table->num_cols))
            fail(QStringLiteral("%1 values for %2 columns").arg(values.size()).arg(table->num_cols));
        std::vector<MdbField> fields(table->num_cols);
        std::vector<QByteArray> data(table->num_cols);
        for (unsigned i = 0; i < table->num_cols; ++i) {
            auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
            MdbField &field = fields[i];
            field.colnum = int(i);
            field.is_fixed = column->is_fixed;
            field.is_null = values[i].isNull();
            QByteArray &bytes = data[i];
            if (!field.is_null) {
                switch (column->col_type) {
                case MDB_LONGINT:
                    bytes = QByteArray(4, '\0');
                    put32(bytes, 0, quint32(values[i].toInt()));
                    break;
                case MDB_INT:
                    bytes = QByteArray(2, '\0');
                    put16(bytes, 0, quint32(values[i].toInt()));
                    break;
                case MDB_TEXT:
                    bytes = storedText(values[i].toString(), compress);
                    break;
                case MDB_MEMO:
                    bytes = longValue(storedText(values[i].toString(), compress));
                    break;
                default:
                    fail(QStringLiteral("column %1 has a type this writer does not know").arg(column->name));
                }
            } else if (column->is_fixed) {
                bytes = QByteArray(column->col_size, '\0');
            }
            // field.value points into data[i], which lives until mdb_pack_row has read it.
            field.value = bytes.data();
            field.siz = int(bytes.size());
        }
        unsigned char buffer[4096];
        const int size = mdb_pack_row(table, buffer, table->num_cols, fields.data());
        return QByteArray(reinterpret_cast<char *>(buffer), size);
    }

    // Points the table's usage map at the added data pages (a map of pages of
    // bitmaps, map type 1), counts its rows, and appends everything.
    QByteArray assemble() const
    {
        // Works on copies, so file() can be called again and addRow can go on after it.
        QByteArray out = file;
        std::vector<Page> all = pages;
        // A map page holds a bitmap after its 4-byte header; with 4096-byte pages that is 32736
        // pages for each map page.
        const quint32 bitsPerMapPage = quint32(pageSize - 4) * 8;
        // Map pages are appended after the added pages, so the first of them gets this number.
        const quint32 lastPage = quint32(file.size() / pageSize + all.size());
        // With 4096-byte pages and lastPage 40 this gives one map page.
        const int mapPages = int(lastPage / bitsPerMapPage) + 1;
        std::vector<QByteArray> maps(mapPages, QByteArray(pageSize, '\0'));
        for (QByteArray &map : maps) {
            map[0] = 5;
            map[1] = 1;
        }
        for (const Page &page : all) {
            // Only data pages are marked in the map, not long-value pages.
            if (page.owner == lvalOwner)
                continue;
            const quint32 bit = page.number % bitsPerMapPage;
            maps[page.number / bitsPerMapPage][4 + int(bit / 8)] |= char(1 << (bit % 8));
        }

        const MdbFormatConstants *fmt = mdb->fmt;
        const int tdef = int(tablePage) * pageSize;
        // The table definition holds the address of its usage-map row (page << 8 | row); the row
        // ends at the offset of the row before it, or at the page end for row 0.
        const quint32 mapAddress = quint32(mdb_get_int32(out.data() + tdef, fmt->tab_usage_map_offset));
        const int mapPage = int(mapAddress >> 8) * pageSize, mapRow = int(mapAddress & 0xff);
        QByteArray holder = out.mid(mapPage, pageSize);
        const int start = get16(holder, firstRowOffset + 2 * mapRow) & 0x1fff;
        const int end = mapRow == 0 ? pageSize : get16(holder, firstRowOffset + 2 * (mapRow - 1)) & 0x1fff;
        // The row must hold a type byte and one 4-byte page number for each map page.
        if (end - start < 1 + 4 * mapPages)
            fail(QStringLiteral("the usage map of the table is too small for %1 map pages").arg(mapPages));
        QByteArray row(end - start, '\0');
        // Type 1, then the numbers of the map pages, the rest zero; the new map lists only the
        // added data pages.
        row[0] = 1;
        for (int i = 0; i < mapPages; ++i)
            put32(row, 1 + 4 * i, lastPage + quint32(i));
        out.replace(mapPage + start, row.size(), row);
        QByteArray definition = out.mid(tdef, pageSize);
        // The row count becomes liveRows and is not added to the template's count.
        put32(definition, fmt->tab_num_rows_offset, liveRows);
        out.replace(tdef, pageSize, definition);

        for (const Page &page : all)
            out += page.bytes;
        for (const QByteArray &map : maps)
            out += map;
        return out;
    }
};

// The template is read twice: its raw bytes are kept for copying, and mdbtools gives the format
// constants and column layout; only a Jet 4 file whose db_key is 0 is taken.
JetWriter::JetWriter(const QString &templatePath, const QString &table) : m_impl(std::make_unique<Impl>())
{
    QFile file(templatePath);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(templatePath));
    m_impl->file = file.readAll();
    m_impl->mdb = mdb_open(QFile::encodeName(templatePath).constData(), MDB_NOFLAGS);
    if (!m_impl->mdb || IS_JET3(m_impl->mdb) || m_impl->mdb->f->db_key != 0)
        fail(QStringLiteral("%1 is not an unencrypted Jet 4 file").arg(templatePath));
    m_impl->pageSize = int(m_impl->mdb->fmt->pg_size);
    QByteArray name = table.toUtf8();
    m_impl->table = mdb_read_table_by_name(m_impl->mdb, name.data(), MDB_TABLE);
    if (!m_impl->table || !mdb_read_columns(m_impl->table))
        fail(QStringLiteral("%1 has no table %2").arg(templatePath, table));
    // The definition page owns the added data pages, and assemble() rewrites its usage map and row
    // count.
    m_impl->tablePage = quint32(m_impl->table->entry->table_pg);
}

JetWriter::~JetWriter() = default;

void JetWriter::addRow(const QVariantList &values, Row kind)
{
    Impl &d = *m_impl;
    const QByteArray row = d.packRow(values, m_compress);
    switch (kind) {
    case Row::Normal:
        // A deleted row takes room on a data page like a normal one but is not counted.
        d.pageFor(d.dataPage, d.tablePage, int(row.size())).add(row);
        ++d.liveRows;
        break;
    case Row::Deleted:
        d.pageFor(d.dataPage, d.tablePage, int(row.size())).add(row, deletedFlag);
        break;
    case Row::Moved: {
        // Where it went is flagged deleted, so that a scan meets it once, through its old place.
        const quint32 address = d.pageFor(d.movedPage, d.tablePage, int(row.size())).add(row, deletedFlag);
        // The row at its old place holds only the 4-byte address of the moved copy, flagged moved.
        QByteArray pointer(4, '\0');
        put32(pointer, 0, address);
        d.pageFor(d.dataPage, d.tablePage, 4).add(pointer, movedFlag);
        ++d.liveRows;
        break;
    }
    }
}

// Builds the whole file again on each call.
QByteArray JetWriter::file() const
{
    return m_impl->assemble();
}

void JetWriter::save(const QString &path) const
{
    QFile out(path);
    const QByteArray bytes = file();
    // WriteOnly cuts an existing file to nothing; a failed open or a short write throws.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write %1").arg(path));
}
