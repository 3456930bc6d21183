/*
 * Turns an Access file into an in-memory SQLite database image by running copyAccessTables in a
 * forked child process and sending the result back over a pipe. The child limits its CPU time,
 * silences stderr, builds the database in one growable sqlite3_malloc block, and writes a Reply
 * header followed by either the serialized image or a UTF-8 error message. The parent reads the
 * header and body, then reaps the child. A signal-killed child, a short read or an Error reply
 * each become a DataError. DatabaseImage owns the received bytes and frees them with sqlite3_free.
 */
#include "content/AccessFile.h"
#include "content/DataError.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the reading process sends back: this header, then `length` bytes of
// the database image or of the error message (UTF-8).
struct Reply {
    enum Kind : char { Image = 'D', Error = 'E' };
    char kind;
    // The padding puts length at offset 8. Parent and child are the same program after fork, so
    // both ends agree on the layout.
    char unused[7];
    qint64 length;
};

QString systemError(int code)
{
    return QString::fromLocal8Bit(strerror(code));
}

bool writeAll(int fd, const void *data, qint64 size)
{
    const char *from = static_cast<const char *>(data);
    while (size > 0) {
        // Writes at most 1 MiB per call and retries on EINTR. Any other failure, or a zero-byte
        // write, returns false.
        const ssize_t written = ::write(fd, from, size_t(std::min<qint64>(size, 1 << 20)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        from += written;
        size -= written;
    }
    return true;
}

bool readAll(int fd, void *data, qint64 size)
{
    char *into = static_cast<char *>(data);
    while (size > 0) {
        const ssize_t count = ::read(fd, into, size_t(std::min<qint64>(size, 1 << 20)));
        if (count < 0 && errno == EINTR)
            continue;
        // A zero read means the child closed its end early, for example because it died. This
        // returns false, so the caller treats the reply as incomplete.
        if (count <= 0)
            return false;
        into += count;
        size -= count;
    }
    return true;
}

void reply(int fd, Reply::Kind kind, const void *data, qint64 size)
{
    Reply header{};
    header.kind = kind;
    header.length = size;
    // Write failures are not reported here: the parent notices them as a short read.
    if (writeAll(fd, &header, sizeof header))
        writeAll(fd, data, size);
}

// The reading process: copies the tables into an in-memory database and sends
// its image. Never returns; leaves without running the program's exit handlers.
[[noreturn]] void readInChild(const QString &path, qint64 fileSize, const AccessCopyOptions &options, int out)
{
    // libmdb's complaints about a damaged file become our own message instead.
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0)
        dup2(devNull, STDERR_FILENO);
    // A file that makes libmdb go round in circles: it is ended after far more
    // time than reading a whole file of this size takes (about 6 ms per MB).
    const rlim_t seconds = rlim_t(20 + fileSize / (1 << 20));
    const rlimit cpu{seconds, seconds + 5};
    setrlimit(RLIMIT_CPU, &cpu);
    // The text is wanted as UTF-8, whatever this variable asks of libmdb.
    unsetenv("MDBICONV");

    sqlite3 *db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // An in-memory file that grows in one block, so its image is sent without a copy.
    qint64 room = fileSize + (1 << 20);
    auto *block = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(room)));
    // If the block cannot be allocated, the database starts at size 0 and still grows on demand.
    if (!block)
        room = 0;
    sqlite3_deserialize(db, "main", block, 0, room,
                        SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    // The cap is the larger of four times the block and 1 GiB. For a 10 MiB file, room is 11 MiB
    // and 44 MiB is less than 1 GiB, so the cap is 1 GiB.
    sqlite3_int64 limit = std::max<sqlite3_int64>(4 * room, sqlite3_int64(1) << 30);
    sqlite3_file_control(db, "main", SQLITE_FCNTL_SIZE_LIMIT, &limit);
    sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    try {
        copyAccessTables(path, db, options);
    } catch (const DataError &e) {
        const QByteArray message = e.message().toUtf8();
        reply(out, Reply::Error, message.constData(), message.size());
        // _exit skips the atexit handlers and static destructors inherited from the parent.
        _exit(0);
    }
    sqlite3_int64 size = 0;
    // NOCOPY returns the database's own memory only if it is one contiguous block. Otherwise it
    // yields null, and the copying form is tried next.
    unsigned char *image = sqlite3_serialize(db, "main", &size, SQLITE_SERIALIZE_NOCOPY);
    if (!image)
        image = sqlite3_serialize(db, "main", &size, 0);
    if (!image) {
        const QByteArray message = "there is not enough memory to read the file";
        reply(out, Reply::Error, message.constData(), message.size());
        _exit(0);
    }
    reply(out, Reply::Image, image, size);
    _exit(0);
}

} // namespace

DatabaseImage::~DatabaseImage()
{
    sqlite3_free(m_data);
}

DatabaseImage::DatabaseImage(DatabaseImage &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

DatabaseImage &DatabaseImage::operator=(DatabaseImage &&other) noexcept
{
    // Swapping hands the old buffer to other, whose destructor frees it.
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    return *this;
}

unsigned char *DatabaseImage::release()
{
    m_size = 0;
    return std::exchange(m_data, nullptr);
}

bool isAccessHeader(const QByteArray &head)
{
    // A head shorter than 19 bytes yields a shorter array, so it never matches.
    const QByteArray magic = head.mid(4, 15);
    return magic == "Standard Jet DB" || magic == "Standard ACE DB";
}

DatabaseImage readAccessFile(const QString &path, const AccessCopyOptions &options)
{
    int pipe[2];
    if (pipe2(pipe, O_CLOEXEC) != 0)
        throw DataError(QStringLiteral("the file cannot be read (%1)").arg(systemError(errno)));
    // The result is ignored; if resizing fails, the default pipe size stays.
    fcntl(pipe[0], F_SETPIPE_SZ, 1 << 20);  // fewer turns between the two processes
    const qint64 fileSize = QFileInfo(path).size();
    const pid_t child = fork();
    if (child < 0) {
        const int code = errno;
        ::close(pipe[0]);
        ::close(pipe[1]);
        throw DataError(QStringLiteral("the file cannot be read (%1)").arg(systemError(code)));
    }
    if (child == 0) {
        ::close(pipe[0]);
        readInChild(path, fileSize, options, pipe[1]);
    }
    ::close(pipe[1]);

    Reply header{};
    bool complete = readAll(pipe[0], &header, sizeof header) && header.length >= 0;
    DatabaseImage image;
    QByteArray message;
    if (complete && header.kind == Reply::Image) {
        auto *data = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(header.length)));
        // The image takes ownership even when allocation failed; a null data then marks the reply
        // incomplete.
        image = DatabaseImage(data, header.length);
        complete = data && readAll(pipe[0], data, header.length);
    } else if (complete && header.kind == Reply::Error && header.length < (1 << 20)) {
        message.resize(header.length);
        complete = readAll(pipe[0], message.data(), header.length);
    } else {
        complete = false;
    }
    ::close(pipe[0]);

    int status = 0;
    // The child is reaped before any throw, so no zombie is left behind.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A signal is checked before completeness, so a killed child reports its cause rather than a
    // short read.
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        throw DataError(signal == SIGXCPU || signal == SIGKILL
                            ? QStringLiteral("the Access file is damaged: reading it does not come to an end")
                            : QStringLiteral("the Access file is damaged: the Access reader (libmdb) stopped on it "
                                             "with signal %1 (%2)")
                                  .arg(signal)
                                  .arg(QString::fromLocal8Bit(strsignal(signal))));
    }
    if (!complete)
        throw DataError(QStringLiteral("the Access file cannot be read: its reader stopped before the end"));
    if (header.kind == Reply::Error)
        throw DataError(QString::fromUtf8(message));
    return image;
}
