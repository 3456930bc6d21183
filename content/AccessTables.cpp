#include "content/AccessTables.h"
#include "content/DataError.h"

#include <QFile>
#include <QScopeGuard>

#include <mdbtools.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace {

// Flags in a data page's table of row offsets. libmdb 1.0 takes these two the
// other way round: it returns deleted rows and skips moved ones.
constexpr int rowOffsetMask = 0x1fff;
constexpr int deletedRow = 0x8000;
constexpr int movedRow = 0x4000;  // the row holds where it went: page << 8 | row
constexpr int longValueHeader = 12;
constexpr quint32 lvalOwner = 0x4c41564c;  // "LVAL" where a data page names its table

[[noreturn]] void damaged(const QString &why)
{
    throw DataError(DataError::tr("the Access file is damaged: %1").arg(why));
}

// The file's bytes, served to libmdb as its stream. libmdb is told the file is
// endless, so that it asks for every page it wants; a page past the real end is
// refused and remembered, which tells a file cut short from a whole one.
struct PageSource {
    const char *data = nullptr;
    off64_t size = 0;
    off64_t position = 0;
    off64_t firstMissing = -1;  // offset of the first page asked for beyond the end

    static constexpr off64_t endless = std::numeric_limits<off64_t>::max() / 4;

    static ssize_t read(void *cookie, char *buffer, size_t wanted)
    {
        auto *source = static_cast<PageSource *>(cookie);
        // Reads come a page at a time from a page's start, so one starting at
        // the end is for a page that is not there.
        if (source->position >= source->size && source->firstMissing < 0)
            source->firstMissing = source->position;
        const off64_t available = std::max<off64_t>(source->size - source->position, 0);
        const size_t count = size_t(std::min<off64_t>(off64_t(wanted), available));
        std::memcpy(buffer, source->data + source->position, count);
        source->position += off64_t(count);
        return ssize_t(count);
    }
    static int seek(void *cookie, off64_t *offset, int whence)
    {
        auto *source = static_cast<PageSource *>(cookie);
        const off64_t target = whence == SEEK_SET ? *offset
            : whence == SEEK_CUR                  ? source->position + *offset
                                                  : endless + *offset;
        if (whence == SEEK_SET && target >= source->size) {
            if (source->firstMissing < 0)
                source->firstMissing = target;
            errno = EINVAL;
            return -1;
        }
        source->position = *offset = target;
        return 0;
    }
};

class MappedFile
{
public:
    explicit MappedFile(const QString &path)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        struct stat info;
        if (m_fd < 0 || fstat(m_fd, &info) != 0)
            throw DataError(DataError::tr("the file cannot be read (%1)").arg(QString::fromLocal8Bit(strerror(errno))));
        if (!S_ISREG(info.st_mode))
            throw DataError(DataError::tr("it is not a regular file"));
        m_size = info.st_size;
        if (m_size == 0)
            throw DataError(DataError::tr("the file is empty"));
        m_data = mmap(nullptr, size_t(m_size), PROT_READ, MAP_PRIVATE, m_fd, 0);
        if (m_data == MAP_FAILED)
            throw DataError(DataError::tr("the file cannot be read (%1)").arg(QString::fromLocal8Bit(strerror(errno))));
    }
    ~MappedFile()
    {
        if (m_data != MAP_FAILED)
            munmap(m_data, size_t(m_size));
        if (m_fd >= 0)
            ::close(m_fd);
    }
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    char *data() const { return static_cast<char *>(m_data); }
    off64_t size() const { return m_size; }

private:
    int m_fd = -1;
    void *m_data = MAP_FAILED;
    off64_t m_size = 0;
};

// libmdb on the mapped file, reading through a PageSource.
class JetFile
{
public:
    JetFile(const MappedFile &file, PageSource &source)
        : m_mdb(mdb_open_buffer(file.data(), size_t(file.size()), MDB_NOFLAGS))
    {
        if (!m_mdb)
            throw DataError(DataError::tr("the Access file cannot be read: its first page is not that of a "
                                          "Jet 3, Jet 4 or ACE database"));
        const off64_t pageSize = m_mdb->fmt->pg_size;
        if (file.size() % pageSize != 0)
            damaged(DataError::tr("it is cut short (%1 bytes, not a whole number of pages of %2 bytes)")
                        .arg(file.size()).arg(pageSize));
        if (file.size() < 3 * pageSize) {  // the list of tables starts on the third page
            const qint64 pages = file.size() / pageSize;
            damaged(pages == 1 ? DataError::tr("it is cut short (it holds only 1 page)")
                               : DataError::tr("it is cut short (it holds only %1 pages)").arg(pages));
        }
        source.data = file.data();
        source.size = file.size();
        FILE *stream = fopencookie(&source, "r", {PageSource::read, nullptr, PageSource::seek, nullptr});
        if (!stream)
            throw DataError(DataError::tr("the file cannot be read (%1)").arg(QString::fromLocal8Bit(strerror(errno))));
        m_streamBuffer.resize(size_t(pageSize));  // a page at a time, from page boundaries
        setvbuf(stream, m_streamBuffer.data(), _IOFBF, m_streamBuffer.size());
        fclose(m_mdb->f->stream);
        m_mdb->f->stream = stream;
        // libmdb converts Jet 4 names and compressed text as UCS-2, which turns
        // a character outside the Basic Multilingual Plane into "??". Access stores UTF-16.
        if (!IS_JET3(m_mdb.get())) {
            iconv_close(m_mdb->iconv_in);
            m_mdb->iconv_in = iconv_open("UTF-8", "UTF-16LE");
        }
    }

    MdbHandle *handle() const { return m_mdb.get(); }

private:
    struct Closer {
        void operator()(MdbHandle *mdb) const { mdb_close(mdb); }
    };
    std::vector<char> m_streamBuffer;  // outlives the stream, which mdb_close closes
    std::unique_ptr<MdbHandle, Closer> m_mdb;
};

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
    default:  // text, memo; dates, money, decimals and GUIDs written out exactly
        return AccessTableSink::Type::Text;
    }
}

// Bytes a fixed-size value of a type takes in the row.
int fixedSize(int mdbType)
{
    switch (mdbType) {
    case MDB_BYTE: return 1;
    case MDB_INT: return 2;
    case MDB_LONGINT:
    case MDB_COMPLEX:
    case MDB_FLOAT: return 4;
    case MDB_DOUBLE:
    case MDB_DATETIME:
    case MDB_MONEY: return 8;
    case MDB_REPID: return 16;
    case MDB_NUMERIC: return 17;
    default: return 0;
    }
}

// Reads the rows of one table into the sink.
class TableCopier
{
public:
    TableCopier(MdbTableDef *table, AccessTableSink &sink, qint64 fileSize)
        : m_table(table), m_mdb(table->entry->mdb), m_sink(sink), m_fileSize(fileSize), m_fields(table->num_cols),
          m_chunk(size_t(m_mdb->fmt->pg_size))
    {
        for (unsigned i = 0; i < table->num_cols; ++i) {
            auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
            if (column->col_type == MDB_MEMO || column->col_type == MDB_OLE)
                column->bind_ptr = m_chunk.data();  // where mdb_ole_read puts each piece
        }
    }

    void copyRows()
    {
        mdb_rewind_table(m_table);
        bool pageSkipped = !mapPagesAreMaps();
        while (true) {
            // libmdb passes over a page of the table's usage map that is not a data page of the table.
            const gint32 listed = mdb_map_find_next(m_mdb, m_table->usage_map, m_table->map_sz, m_table->cur_phys_pg);
            const int read = mdb_read_next_dpg(m_table);
            pageSkipped = pageSkipped || (listed > 0 && read != listed);
            if (!read)
                break;
            const guint32 page = m_table->cur_phys_pg;
            const int rows = mdb_get_int16(m_mdb->pg_buf, m_mdb->fmt->row_count_offset);
            for (int row = 0; row < rows; ++row) {
                int start = 0;
                size_t size = 0;
                const bool found = mdb_find_row(m_mdb, row, &start, &size) == 0;
                if (start & deletedRow)
                    continue;
                if (!found || size == 0)
                    damaged(rowProblem(page, row));
                if (start & movedRow)
                    copyMovedRow(page, row, start & rowOffsetMask, size);
                else
                    copyRow(page, row, start & rowOffsetMask, size);
            }
        }
        // Such a page is often a data page overwritten (with zeros, say): its
        // records are missing. The count the table keeps is not always kept up
        // to date, so it alone does not tell.
        if (pageSkipped && m_copied < qint64(m_table->num_rows))
            damaged(DataError::tr("the table \"%1\" holds %2 records, but only %3 of them can be read")
                        .arg(tableName()).arg(m_table->num_rows).arg(m_copied));
    }

private:
    QString tableName() const { return QString::fromUtf8(m_table->name); }

    // The usage map of a table of many pages (type 1) lists pages of bitmaps;
    // libmdb reads any page there as one, so a lost one hides the data pages it listed.
    bool mapPagesAreMaps()
    {
        unsigned char *map = m_table->usage_map;
        if (!map || m_table->map_sz < 1 || map[0] != 1)
            return true;
        for (unsigned at = 1; at + 4 <= m_table->map_sz; at += 4) {
            const auto page = guint32(mdb_get_int32(map, int(at)));
            if (page != 0
                && (mdb_read_alt_pg(m_mdb, page) != m_mdb->fmt->pg_size || m_mdb->alt_pg_buf[0] != MDB_PAGE_MAP))
                return false;
        }
        return true;
    }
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
                damaged(rowProblem(page, row));
            const long address = mdb_get_int32(m_mdb->pg_buf, start);
            const guint32 target = guint32(address) >> 8;
            const int targetRow = int(address & 0xff);
            if (mdb_read_pg(m_mdb, target) != m_mdb->fmt->pg_size || m_mdb->pg_buf[0] != MDB_PAGE_DATA
                || guint32(mdb_get_int32(m_mdb->pg_buf, 4)) != m_table->entry->table_pg
                || mdb_find_row(m_mdb, targetRow, &start, &size) != 0 || size == 0)
                damaged(rowProblem(page, row));
            if (!(start & movedRow))
                break;
            start &= rowOffsetMask;
        }
        copyRow(page, row, start & rowOffsetMask, size);
        if (mdb_read_pg(m_mdb, page) != m_mdb->fmt->pg_size)
            damaged(rowProblem(page, row));
    }

    void copyRow(guint32 page, int row, int start, size_t size)
    {
        if (mdb_crack_row(m_table, start, size, m_fields.data()) < 0)
            damaged(rowProblem(page, row));
        for (unsigned i = 0; i < m_table->num_cols; ++i)
            copyValue(int(i), page, row);
        ++m_copied;
    }

    void copyValue(int i, guint32 page, int row)
    {
        const MdbField &field = m_fields[i];
        auto *column = static_cast<MdbColumn *>(g_ptr_array_index(m_table->columns, i));
        const int type = column->col_type;
        if (type == MDB_BOOL) {  // held in the null mask: set means true
            m_sink.integer(field.is_null ? 0 : 1);
            return;
        }
        if (field.is_null) {
            m_sink.null();
            return;
        }
        if (field.siz < fixedSize(type))
            damaged(rowProblem(page, row));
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
            copyText(stored.constData(), stored.size());
            return;
        }
        case MDB_OLE: {
            const QByteArray stored = longValue(column, field, page, row);
            m_sink.blob(stored.constData(), stored.size());
            return;
        }
        default:  // binary and anything newer: the bytes as stored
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
        if (days < 0.0 || days > 1e6) {  // outside what libmdb turns into a date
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

    // A MEMO or OLE value whole: kept in the row, on one long-value page, or
    // in a chain of them. Its header says how long it is; anything less is damage.
    QByteArray longValue(MdbColumn *column, const MdbField &field, guint32 page, int row)
    {
        if (field.siz < longValueHeader)
            damaged(rowProblem(page, row));
        unsigned char header[longValueHeader];
        std::memcpy(header, m_mdb->pg_buf + field.start, longValueHeader);
        const quint32 word = quint32(mdb_get_int32(header, 0));
        const qint64 length = word & 0x3fffffff;
        const bool inRow = word & 0x80000000;
        const auto incomplete = [&] {
            return DataError::tr("a long value of column \"%1\" in record %2 on page %3 of the table \"%4\" is "
                                 "incomplete")
                .arg(QString::fromUtf8(column->name), QString::number(row), QString::number(page), tableName());
        };
        if (inRow && length != field.siz - longValueHeader)
            damaged(incomplete());
        if (length > m_fileSize)
            damaged(incomplete());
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
            damaged(incomplete());
        value.append(m_chunk.data(), qsizetype(piece));
        // A chain of pages that comes back to a piece already read would go
        // on repeating it until the length is reached.
        std::unordered_set<guint32> pieces{guint32(mdb_get_int32(header, 4))};
        while (value.size() < length && pieces.insert(column->cur_blob_pg_row).second
               && (piece = mdb_ole_read_next(m_mdb, column, header)) > 0) {
            if (!fromLongValuePage())
                damaged(incomplete());
            value.append(m_chunk.data(), qsizetype(piece));
        }
        if (value.size() < length)
            damaged(incomplete());
        value.truncate(length);
        return value;
    }

    MdbTableDef *m_table;
    MdbHandle *m_mdb;
    AccessTableSink &m_sink;
    qint64 m_fileSize;
    qint64 m_copied = 0;  // records of the table read
    std::vector<MdbField> m_fields;
    std::vector<char> m_chunk;  // where mdb_ole_read puts each piece of a long value
    QByteArray m_text;
};

void copyTable(MdbCatalogEntry *entry, AccessTableSink &sink, qint64 fileSize)
{
    MdbTableDef *table = mdb_read_table(entry);
    if (!table)
        damaged(DataError::tr("the table \"%1\" cannot be read").arg(QString::fromUtf8(entry->object_name)));
    const auto freeTable = qScopeGuard([table] { mdb_free_tabledef(table); });
    if (!mdb_read_columns(table) || table->num_cols == 0)
        damaged(DataError::tr("the columns of the table \"%1\" cannot be read").arg(QString::fromUtf8(entry->object_name)));
    std::vector<AccessTableSink::Column> columns;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
        columns.push_back({QByteArray(column->name), typeOf(column->col_type)});
    }
    sink.table(QByteArray(entry->object_name), columns);
    TableCopier(table, sink, fileSize).copyRows();
}

// An object of the file's list of objects (the system table MSysObjects).
struct CatalogObject {
    QByteArray name;  // UTF-8
    qint64 id = 0, type = 0, flags = 0;
};

// Takes the rows of MSysObjects, keeping of each its name, type, flags and
// Id (whose low three bytes are the page of a table's definition).
class CatalogSink : public AccessTableSink
{
public:
    std::vector<CatalogObject> objects;

    void table(const QByteArray &, const std::vector<Column> &columns) override
    {
        m_columns = int(columns.size());
        const auto find = [&](const char *name) {
            for (int i = 0; i < m_columns; ++i)
                if (columns[size_t(i)].name == name)
                    return i;
            return -1;
        };
        m_id = find("Id");
        m_name = find("Name");
        m_type = find("Type");
        m_flags = find("Flags");
        if (m_id < 0 || m_name < 0 || m_type < 0 || m_flags < 0)
            damaged(DataError::tr("its list of tables cannot be read"));
    }
    void null() override { next(); }
    void integer(qint64 value) override
    {
        if (m_at == m_id)
            m_object.id = value;
        else if (m_at == m_type)
            m_object.type = value;
        else if (m_at == m_flags)
            m_object.flags = value;
        next();
    }
    void real(double) override { next(); }
    void utf8(const char *text, qsizetype size) override
    {
        if (m_at == m_name)
            m_object.name = QByteArray(text, size);
        next();
    }
    void utf16(const char *text, qsizetype size) override
    {
        if (m_at == m_name) {
            QString name(size / 2, Qt::Uninitialized);
            std::memcpy(name.data(), text, size_t(name.size()) * 2);
            m_object.name = name.toUtf8();
        }
        next();
    }
    void blob(const char *, qsizetype) override { next(); }
    void emptyView(const QByteArray &) override {}

private:
    void next()
    {
        if (++m_at < m_columns)
            return;
        objects.push_back(std::exchange(m_object, {}));
        m_at = 0;
    }

    int m_columns = 0, m_at = 0, m_id = -1, m_name = -1, m_type = -1, m_flags = -1;
    CatalogObject m_object;
};

// The file's objects, read as the tables are: libmdb 1.0's own list
// (mdb_read_catalog) has the row flags the other way round, so it holds
// objects deleted in Access (a table deleted and imported again appears
// twice) and leaves out a moved one.
std::vector<CatalogObject> readCatalog(MdbHandle *mdb, qint64 fileSize)
{
    MdbCatalogEntry msysObjects = {};
    msysObjects.mdb = mdb;
    msysObjects.object_type = MDB_TABLE;
    msysObjects.table_pg = 2;
    std::snprintf(msysObjects.object_name, sizeof msysObjects.object_name, "MSysObjects");
    CatalogSink catalog;
    copyTable(&msysObjects, catalog, fileSize);
    return std::move(catalog.objects);
}

} // namespace

namespace {

void readTables(const MappedFile &file, AccessTableSink &sink, const AccessCopyOptions &options)
{
    PageSource source;
    const auto cutShort = [&] {
        damaged(DataError::tr("it is cut short (it refers to a page at byte %1, but ends at byte %2)")
                    .arg(source.firstMissing).arg(source.size));
    };
    try {
        const JetFile jetFile(file, source);
        MdbHandle *mdb = jetFile.handle();
        std::vector<QByteArray> queries;
        for (const CatalogObject &object : readCatalog(mdb, file.size())) {
            MdbCatalogEntry entry = {};
            entry.mdb = mdb;
            std::snprintf(entry.object_name, sizeof entry.object_name, "%s", object.name.constData());
            entry.object_type = int(object.type & 0x7f);
            entry.table_pg = (unsigned long)(object.id & 0xffffff);
            entry.flags = int(object.flags);
            if (mdb_is_user_table(&entry))
                copyTable(&entry, sink, file.size());
            else if (entry.object_type == MDB_QUERY)
                queries.emplace_back(entry.object_name);
        }
        if (options.storedQueriesAsEmptyViews)
            for (const QByteArray &query : queries)
                sink.emptyView(query);
    } catch (const DataError &) {
        // Whatever libmdb made of a page it could not have, the missing page is the cause.
        if (source.firstMissing >= 0)
            cutShort();
        throw;
    }
    if (source.firstMissing >= 0)
        cutShort();
}

} // namespace

void readAccessTables(const QString &path, AccessTableSink &sink, const AccessCopyOptions &options)
{
    const MappedFile file(path);
    const bool ace = file.size() >= 19 && QByteArray(file.data() + 4, 15) == "Standard ACE DB";
    try {
        readTables(file, sink, options);
    } catch (const DataError &e) {
        if (!ace)
            throw;
        throw DataError(DataError::tr("%1; it is an Access 2007 or later (ACE) file, which libmdb reads only in "
                                      "part: save it from Access as an Access 2000 database (.mdb)")
                            .arg(e.message()));
    }
}
