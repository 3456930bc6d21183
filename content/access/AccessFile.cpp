// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/access/AccessFile.h"
#include "content/common/DataError.h"
#include "content/common/SystemReason.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QStringView>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The child sends what it reads as a stream of tagged items:
//   table  'T' name, column count, then each column's name and type (one byte)
//   value  'N' (NULL), 'I' int64, 'F' double, 'S' UTF-8, 'U' UTF-16LE, 'B' bytes
//   view   'V' name          error 'E' message          end 'K'
// Names, texts and bytes go as a 32-bit length and the bytes. Both ends are
// this program on this machine, so numbers go in the machine's own order.

namespace {

constexpr qsizetype bufferSize = 1 << 20;

QString systemError(int code)
{
    return SystemReason::ofErrno(code);
}

// The child's end: values into the pipe, a buffer at a time.
class PipeWriter : public AccessTableSink
{
public:
    explicit PipeWriter(int fd) : m_fd(fd) { m_buffer.reserve(bufferSize); }

    void table(const QByteArray &name, const std::vector<Column> &columns) override
    {
        tag('T');
        bytes(name.constData(), name.size());
        number(quint32(columns.size()));
        for (const Column &column : columns) {
            bytes(column.name.constData(), column.name.size());
            tag(char(column.type));
        }
    }
    void null() override { tag('N'); }
    void integer(qint64 value) override
    {
        tag('I');
        put(&value, sizeof value);
    }
    void real(double value) override
    {
        tag('F');
        put(&value, sizeof value);
    }
    void utf8(const char *text, qsizetype size) override { tagged('S', text, size); }
    void utf16(const char *text, qsizetype size) override { tagged('U', text, size); }
    void blob(const char *data, qsizetype size) override { tagged('B', data, size); }
    void emptyView(const QByteArray &name) override { tagged('V', name.constData(), name.size()); }
    void error(const QByteArray &message) { tagged('E', message.constData(), message.size()); }
    void end() { tag('K'); }

    void flush()
    {
        send(m_buffer.constData(), m_buffer.size());
        m_buffer.clear();
    }

private:
    void tag(char t) { put(&t, 1); }
    void number(quint32 n) { put(&n, sizeof n); }
    void bytes(const char *data, qsizetype size)
    {
        number(quint32(size));
        put(data, size);
    }
    void tagged(char t, const char *data, qsizetype size)
    {
        tag(t);
        bytes(data, size);
    }
    void put(const void *data, qsizetype size)
    {
        if (m_buffer.size() + size > bufferSize)
            flush();
        if (size >= bufferSize)
            send(static_cast<const char *>(data), size);
        else
            m_buffer.append(static_cast<const char *>(data), size);
    }
    // The reading end has gone (it gave up): nothing more to do here, and
    // nothing to report, which a failure status would do.
    void send(const char *data, qsizetype size)
    {
        while (size > 0) {
            const ssize_t written = ::write(m_fd, data, size_t(std::min(size, bufferSize)));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                _exit(0);
            data += written;
            size -= written;
        }
    }

    int m_fd;
    QByteArray m_buffer;
};

// The reading process. Never returns; leaves without running the program's exit handlers.
[[noreturn]] void readInChild(const QString &path, qint64 fileSize, const AccessCopyOptions &options, int out,
                              int report)
{
    // libmdb's dumps go nowhere; what it and the sanitizers say on stderr is
    // kept for the parent (`report`), which words a damaged file its own way.
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0)
        dup2(devNull, STDOUT_FILENO);
    if (report >= 0)
        dup2(report, STDERR_FILENO);
    else if (devNull >= 0)
        dup2(devNull, STDERR_FILENO);
    // A crash of libmdb on a damaged file ends this process by its signal,
    // as the parent expects, and not through a sanitizer's report of it.
    for (const int fatal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        signal(fatal, SIG_DFL);
    // A file that makes libmdb go round in circles: it is ended after far more
    // processor time than reading a whole file of this size takes (about 5 ms
    // per MB; 5 s for a small file, 14 s for 90 MB).
    const rlim_t seconds = rlim_t(5 + fileSize / (10 << 20));
    const rlimit cpu{seconds, seconds + 5};
    setrlimit(RLIMIT_CPU, &cpu);
    // The text is wanted as UTF-8, whatever this variable asks of libmdb.
    unsetenv("MDBICONV");

    PipeWriter writer(out);
    try {
        readAccessTables(path, writer, options);
        writer.end();
    } catch (const DataError &e) {
        writer.error(e.message().toUtf8());
    }
    writer.flush();
    _exit(0);
}

// The parent's end of the pipe.
class PipeReader
{
public:
    explicit PipeReader(int fd) : m_fd(fd) {}

    // `size` bytes, valid until the next call; nullptr when the stream ends first.
    const char *take(qsizetype size)
    {
        if (m_end - m_start < size && !fill(size))
            return nullptr;
        const char *at = m_buffer.constData() + m_start;
        m_start += size;
        return at;
    }
    bool tag(char &t) { return copy(&t, 1); }
    bool number(quint32 &n) { return copy(&n, sizeof n); }
    template <typename T>
    bool copy(T *into, qsizetype size)
    {
        const char *at = take(size);
        if (at)
            std::memcpy(into, at, size_t(size));
        return at;
    }

private:
    bool fill(qsizetype size)
    {
        m_buffer.remove(0, m_start);
        m_end -= m_start;
        m_start = 0;
        m_buffer.resize(std::max({m_buffer.size(), size, bufferSize}));
        while (m_end < size) {
            const ssize_t count = ::read(m_fd, m_buffer.data() + m_end, size_t(m_buffer.size() - m_end));
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return false;
            m_end += count;
        }
        return true;
    }

    int m_fd;
    QByteArray m_buffer;
    qsizetype m_start = 0, m_end = 0;
};

QByteArray identifier(const QByteArray &name)
{
    QByteArray quoted = name;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

// Fills the database from the stream. run() tells whether the stream came
// whole to its end mark; it throws CopyRefused for what the database refuses,
// and DataError with the child's own message when the child could not read the file.
class Loader
{
public:
    Loader(PipeReader &reader, sqlite3 *db, qint64 largestValue) : m_reader(reader),
                                                                   m_db(db),
                                                                   m_largest(largestValue) {}
    ~Loader() { sqlite3_finalize(m_insert); }

    bool run()
    {
        char t = 0;
        while (m_reader.tag(t)) {
            switch (t) {
            case 'T':
                if (!table())
                    return false;
                break;
            case 'N':
            case 'I':
            case 'F':
            case 'S':
            case 'U':
            case 'B':
                if (!value(t))
                    return false;
                break;
            case 'V': {
                QByteArray name;
                if (!text(name))
                    return false;
                sqlite3_exec(m_db, "CREATE VIEW " + identifier(name) + " AS SELECT NULL WHERE 0", nullptr, nullptr, nullptr);
                break;
            }
            case 'E': {
                QByteArray message;
                if (!text(message))
                    return false;
                throw DataError(QString::fromUtf8(message));
            }
            case 'K':
                return m_column == 0;
            default:
                return false;
            }
        }
        return false;
    }

private:
    QString cannotCopy() const
    {
        return DataError::tr("the table \"%1\" cannot be copied (%2)")
            .arg(QString::fromUtf8(m_table), QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    [[noreturn]] void refused() { throw CopyRefused(cannotCopy(), sqlite3_extended_errcode(m_db)); }

    bool text(QByteArray &into)
    {
        quint32 size = 0;
        if (!m_reader.number(size) || size > m_largest)
            return false;
        const char *at = m_reader.take(size);
        into = QByteArray(at, size);
        return at;
    }

    bool table()
    {
        quint32 count = 0;
        if (m_column != 0 || !text(m_table) || !m_reader.number(count) || count == 0 || count > 4096)
            return false;
        QByteArray columns, parameters;
        for (quint32 i = 0; i < count; ++i) {
            QByteArray name;
            char type = 0;
            if (!text(name) || !m_reader.tag(type))
                return false;
            static const char *const types[] = {"INTEGER", "REAL", "TEXT", "BLOB"};
            if (quint8(type) > 3)
                return false;
            columns += (i ? ", " : "") + identifier(name) + ' ' + types[quint8(type)];
            parameters += (i ? ", ?" : "?");
        }
        m_columns = int(count);
        m_texts.assign(count, QByteArray());
        sqlite3_finalize(std::exchange(m_insert, nullptr));
        const QByteArray create = "CREATE TABLE " + identifier(m_table) + " (" + columns + ")";
        if (const int code = sqlite3_exec(m_db, create.constData(), nullptr, nullptr, nullptr); code != SQLITE_OK) {
            // Names SQLite does not take (a column named twice in a damaged
            // file) are a fault of the Access file, not a failure to write.
            if ((code & 0xff) == SQLITE_ERROR)
                throw DataError(cannotCopy());
            refused();
        }
        const QByteArray insert = "INSERT INTO " + identifier(m_table) + " VALUES (" + parameters + ")";
        if (sqlite3_prepare_v2(m_db, insert.constData(), int(insert.size()), &m_insert, nullptr) != SQLITE_OK)
            refused();
        return true;
    }

    bool value(char t)
    {
        if (!m_insert)
            return false;
        const int parameter = ++m_column;
        switch (t) {
        case 'N':
            sqlite3_bind_null(m_insert, parameter);
            break;
        case 'I': {
            qint64 n = 0;
            if (!m_reader.copy(&n, sizeof n))
                return false;
            sqlite3_bind_int64(m_insert, parameter, n);
            break;
        }
        case 'F': {
            double d = 0;
            if (!m_reader.copy(&d, sizeof d))
                return false;
            sqlite3_bind_double(m_insert, parameter, d);
            break;
        }
        default: {
            quint32 size = 0;
            const char *at = m_reader.number(size) && size <= m_largest ? m_reader.take(size) : nullptr;
            if (!at)
                return false;
            if (t == 'U')
                bindUtf16(parameter, at, size);
            else if (t == 'S')
                sqlite3_bind_text(m_insert, parameter, at, int(size), SQLITE_TRANSIENT);
            else
                sqlite3_bind_blob(m_insert, parameter, at, int(size), SQLITE_TRANSIENT);
        }
        }
        if (m_column == m_columns) {
            if (sqlite3_step(m_insert) != SQLITE_DONE)
                refused();
            sqlite3_reset(m_insert);
            m_column = 0;
        }
        return true;
    }

    // UTF-16 as Access stores it, to UTF-8 by Qt (several times faster than iconv).
    void bindUtf16(int parameter, const char *at, quint32 size)
    {
        if (reinterpret_cast<quintptr>(at) % alignof(char16_t)) {
            m_aligned.resize((size + 1) / 2);
            std::memcpy(m_aligned.data(), at, size);
            at = reinterpret_cast<const char *>(m_aligned.data());
        }
        QByteArray &utf8 = m_texts[size_t(parameter - 1)]; // kept until the row is written
        utf8 = QStringView(reinterpret_cast<const char16_t *>(at), qsizetype(size / 2)).toUtf8();
        sqlite3_bind_text(m_insert, parameter, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
    }

    PipeReader &m_reader;
    sqlite3 *m_db;
    qint64 m_largest;
    sqlite3_stmt *m_insert = nullptr;
    QByteArray m_table;
    int m_columns = 0, m_column = 0;
    std::vector<char16_t> m_aligned;
    std::vector<QByteArray> m_texts;
};

// The end of what the reading process wrote on stderr (`report`).
[[maybe_unused]] QString childReport(int report)
{
    if (report < 0)
        return {};
    constexpr off_t kept = 8192;
    const off_t size = lseek(report, 0, SEEK_END);
    if (size <= 0)
        return {};
    const off_t from = std::max<off_t>(0, size - kept);
    QByteArray text(qsizetype(size - from), Qt::Uninitialized);
    const ssize_t count = pread(report, text.data(), size_t(text.size()), from);
    text.resize(std::max<ssize_t>(count, 0));
    return QString::fromLocal8Bit(text).trimmed();
}

// In a developer build a failure of the reading process comes with what it said.
QString withReport(const QString &message, int report)
{
#ifdef OSTRAVEL_DEVELOPER_BUILD
    if (const QString said = childReport(report); !said.isEmpty())
        return message + DataError::tr(" (the Access reader said: %1)").arg(said);
#else
    Q_UNUSED(report)
#endif
    return message;
}

// The reading process ended with a failure status of its own: a sanitizer's
// report, or an exit inside the reader. Under the sanitizers that fails the
// run here as it would have in this process; otherwise the file is reported.
[[noreturn]] void readerFailed(int report)
{
#ifdef OSTRAVEL_SANITIZED
    std::fprintf(stderr, "The Access reader's process failed:\n%s\n", qPrintable(childReport(report)));
    std::abort();
#else
    throw DataError(withReport(
        DataError::tr("the Access file is damaged: the Access reader (libmdb) stopped before the end"), report));
#endif
}

} // namespace

bool isAccessHeader(const QByteArray &head)
{
    const QByteArray magic = head.mid(4, 15);
    return magic == "Standard Jet DB" || magic == "Standard ACE DB";
}

void readAccessFile(const QString &path, sqlite3 *db, const AccessCopyOptions &options)
{
    int pipe[2];
    if (pipe2(pipe, O_CLOEXEC) != 0)
        throw DataError(DataError::tr("the file cannot be read (%1)").arg(systemError(errno)));
    fcntl(pipe[0], F_SETPIPE_SZ, bufferSize); // fewer turns between the two processes
    const int report = memfd_create("access-reader-stderr", MFD_CLOEXEC);
    const auto closeReport = qScopeGuard([report] {
        if (report >= 0)
            ::close(report);
    });
    const qint64 fileSize = QFileInfo(path).size();
    const pid_t child = fork();
    if (child < 0) {
        const int code = errno;
        ::close(pipe[0]);
        ::close(pipe[1]);
        throw DataError(DataError::tr("the file cannot be read (%1)").arg(systemError(code)));
    }
    if (child == 0) {
        ::close(pipe[0]);
        readInChild(path, fileSize, options, pipe[1], report);
    }
    ::close(pipe[1]);

    // Whatever happens here, the child is ended and waited for.
    int status = 0;
    const auto reap = [&] {
        ::close(pipe[0]); // a child still writing gets EPIPE and stops
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    };
    bool complete = false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    try {
        PipeReader reader(pipe[0]);
        // No value is longer than the file it comes from, twice over once converted.
        complete = Loader(reader, db, 2 * fileSize + 64).run();
    } catch (const DataError &) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        reap();
        throw;
    }
    reap();
    const bool failedItself = WIFEXITED(status) && WEXITSTATUS(status) != 0;
    if (WIFSIGNALED(status) || failedItself || !complete) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (failedItself)
            readerFailed(report);
        const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        if (signal == SIGXCPU)
            throw DataError(DataError::tr("the Access file is damaged: reading it does not come to an end"));
        if (signal == SIGKILL) // by the system, short of memory, or by hand
            throw DataError(DataError::tr("the file cannot be read: its reading process was stopped from outside"));
        if (signal)
            throw DataError(withReport(DataError::tr("the Access file is damaged: the Access reader (libmdb) stopped on it "
                                                     "with signal %1 (%2)")
                                           .arg(signal)
                                           .arg(QString::fromLocal8Bit(strsignal(signal))),
                                       report));
        // A reader that gives up early has met something in the file it cannot read.
        throw DataError(withReport(
            DataError::tr("the Access file is damaged: the Access reader (libmdb) stopped before the end"), report));
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw CopyRefused(DataError::tr("the file cannot be copied (%1)").arg(QString::fromUtf8(sqlite3_errmsg(db))),
                          sqlite3_extended_errcode(db));
}
