// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/access/AccessTables.h"
#include "content/access/AccessTableCopier.h"
#include "content/common/DataError.h"
#include "content/common/SystemReason.h"

#include <QFile>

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
#include <vector>

namespace {

// The file's bytes, served to libmdb as its stream. libmdb is told the file is
// endless, so that it asks for every page it wants; a page past the real end is
// refused and remembered, which tells a file cut short from a whole one.
struct PageSource {
    const char *data = nullptr;
    off64_t size = 0;
    off64_t position = 0;
    off64_t firstMissing = -1; // offset of the first page asked for beyond the end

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
            throw DataError(DataError::tr("the file cannot be read (%1)").arg(SystemReason::ofErrno(errno)));
        if (!S_ISREG(info.st_mode))
            throw DataError(DataError::tr("it is not a regular file"));
        m_size = info.st_size;
        if (m_size == 0)
            throw DataError(DataError::tr("the file is empty"));
        m_data = mmap(nullptr, size_t(m_size), PROT_READ, MAP_PRIVATE, m_fd, 0);
        if (m_data == MAP_FAILED)
            throw DataError(DataError::tr("the file cannot be read (%1)").arg(SystemReason::ofErrno(errno)));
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
            accessFileDamaged(DataError::tr("it is cut short (%1 bytes, not a whole number of pages of %2 bytes)")
                                  .arg(file.size())
                                  .arg(pageSize));
        if (file.size() < 3 * pageSize) { // the list of tables starts on the third page
            const qint64 pages = file.size() / pageSize;
            accessFileDamaged(pages == 1 ? DataError::tr("it is cut short (it holds only 1 page)")
                                         : DataError::tr("it is cut short (it holds only %1 pages)").arg(pages));
        }
        source.data = file.data();
        source.size = file.size();
        FILE *stream = fopencookie(&source, "r", {PageSource::read, nullptr, PageSource::seek, nullptr});
        if (!stream)
            throw DataError(DataError::tr("the file cannot be read (%1)").arg(SystemReason::ofErrno(errno)));
        m_streamBuffer.resize(size_t(pageSize)); // a page at a time, from page boundaries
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
    std::vector<char> m_streamBuffer; // outlives the stream, which mdb_close closes
    std::unique_ptr<MdbHandle, Closer> m_mdb;
};

// An object of the file's list of objects (the system table MSysObjects).
struct CatalogObject {
    QByteArray name; // UTF-8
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
            accessFileDamaged(DataError::tr("its list of tables cannot be read"));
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
        // No Access file grows past 2 GB: a page beyond that is no page lost
        // from the end, but a reference to it that is damaged.
        constexpr off64_t largestFile = off64_t(2) << 30;
        if (source.firstMissing >= largestFile)
            accessFileDamaged(DataError::tr("a reference to a page in it is damaged (it refers to a page at byte %1, "
                                            "beyond the size any Access file can have)")
                                  .arg(source.firstMissing));
        accessFileDamaged(DataError::tr("it is cut short (it refers to a page at byte %1, but ends at byte %2)")
                              .arg(source.firstMissing)
                              .arg(source.size));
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
