// Makes an editable SQLite database from a Microsoft Access file: every table
// with its columns and rows, values exact, rows in the file's order. Never
// replaces a file: the copy is written beside the new name and then linked
// to it, which fails if a file of that name has appeared meanwhile.
#include "content/AccessFile.h"
#include "content/DataError.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Exit statuses of the converter, the same numbers the usage text lists; main returns them as they
// are.
enum ExitCode { Done = 0, CannotRead = 1, Usage = 2, OutputExists = 3, CannotWrite = 4 };

const char usage[] =
    "Usage: ostravel-mdb2sqlite ACCESS-FILE NEW-FILE\n"
    "Makes an editable SQLite copy of a Microsoft Access database (.mdb, Jet 3 or 4;\n"
    "ACE .accdb as far as libmdb reads it), with every table, column and record.\n"
    "NEW-FILE must not exist yet; ACCESS-FILE is only read.\n"
    "Exit status: 0 done, 1 the Access file cannot be read, 2 wrong arguments,\n"
    "3 NEW-FILE exists already, 4 NEW-FILE cannot be written.\n";

// Prints the message on standard error after the program's name and gives back code, so a caller
// can end with return fail(...).
int fail(ExitCode code, const QString &message)
{
    std::fprintf(stderr, "ostravel-mdb2sqlite: %s\n", message.toLocal8Bit().constData());
    return code;
}

QString quoted(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

// lstat rather than stat, so a symbolic link whose target is missing still counts as a taken name.
bool exists(const QByteArray &path)
{
    struct stat info;
    return lstat(path.constData(), &info) == 0;
}

// Writes in slices of at most 1 << 20 bytes and moves on after a short write; a write interrupted
// by a signal is retried, and any other error or a write of zero bytes gives false.
bool writeAll(int fd, const unsigned char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(std::min<qint64>(size, 1 << 20)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Writes the bytes to a new file at `path`; errno tells why not.
bool writeNewFile(const QByteArray &path, const DatabaseImage &image, bool &existed)
{
    existed = false;
    // The temporary file goes in the target's own folder because link() cannot join names on
    // different file systems.
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    QByteArray temporary = folder + "/.ostravel-mdb2sqlite-XXXXXX";
    // mkostemp turns the six X's into a unique suffix and creates the file with mode 0600;
    // O_CLOEXEC keeps the descriptor from child processes.
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // The umask can only be read by setting it, so it is set to 0 and put back at once; with a
    // umask of 022 the file gets 0644.
    const mode_t mask = umask(0);  // a new file's usual permissions, not the temporary file's 0600
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    // fsync makes the data reach the disk before the new name can point at it.
    bool written = writeAll(fd, image.data(), image.size()) && fsync(fd) == 0;
    // The file is closed even after a failed write, and a failed close counts as a failure too.
    written = ::close(fd) == 0 && written;
    int code = errno;
    // link() fails with EEXIST if the name has appeared since main checked it, so a file that
    // exists is not replaced.
    if (written && link(temporary.constData(), path.constData()) != 0) {
        code = errno;
        existed = code == EEXIST;
        // Some file systems (FAT) have no links: create the file only if it is not there.
        if (code == EPERM || code == EOPNOTSUPP || code == ENOSYS) {
            // O_CREAT | O_EXCL gives the same refusal to replace a file that link() gives.
            const int out = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            existed = out < 0 && errno == EEXIST;
            code = errno;
            written = out >= 0 && writeAll(out, image.data(), image.size()) && fsync(out) == 0;
            if (out >= 0) {
                written = ::close(out) == 0 && written;
                code = errno;
                // A partly written file under the new name is removed, so no half database stays
                // there.
                if (!written)
                    unlink(path.constData());
            }
        } else {
            // Every other link error, EEXIST among them, is a failure; code keeps the errno of
            // link().
            written = false;
        }
    }
    // The temporary name is removed in every case; after a link the data stays reachable under
    // path.
    unlink(temporary.constData());
    // Set last because unlink may change errno, so the caller's strerror(errno) names the step
    // that failed.
    errno = code;
    return written;
}

int tableCount(const DatabaseImage &image)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
    // The image is opened read-only in a ":memory:" connection, so SQLite uses its bytes without
    // writing them, which is why the const_cast is there; the count is 0 when the query cannot
    // run.
    sqlite3_deserialize(db, "main", const_cast<unsigned char *>(image.data()), image.size(), image.size(),
                        SQLITE_DESERIALIZE_READONLY);
    sqlite3_stmt *statement = nullptr;
    int count = 0;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", -1, &statement,
                           nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    // Asking for help prints the usage on standard output and succeeds; a wrong number of
    // arguments prints it on standard error with status 2.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return Done;
    }
    if (argc != 3) {
        std::fputs(usage, stderr);
        return Usage;
    }
    const QString input = QFile::decodeName(argv[1]);
    const QByteArray output = argv[2];
    const QString outputName = QFile::decodeName(output);

    QFile file(input);
    if (!QFileInfo(input).isFile() || !file.open(QIODevice::ReadOnly))
        return fail(CannotRead, QStringLiteral("cannot read %1: %2")
                                    .arg(quoted(input), QFileInfo::exists(input) ? file.errorString()
                                                                                 : QStringLiteral("there is no such file")));
    // Only the first 32 bytes are checked here, before the whole file is read.
    if (!isAccessHeader(file.read(32)))
        return fail(CannotRead, QStringLiteral("%1 is not a Microsoft Access file").arg(quoted(input)));
    file.close();
    // Checked before converting, so a taken name is reported without waiting; writeNewFile checks
    // again when it links.
    if (exists(output))
        return fail(OutputExists, QStringLiteral("%1 exists already; give the name of a new file").arg(quoted(outputName)));

    DatabaseImage image;
    try {
        // The whole SQLite database is built in memory; a DataError means the contents of the
        // Access file could not be read.
        image = readAccessFile(input);
    } catch (const DataError &e) {
        return fail(CannotRead, QStringLiteral("cannot read %1: %2").arg(quoted(input), e.message()));
    }
    bool existed = false;
    // existed separates a name taken meanwhile (status 3) from other failures to write (status 4,
    // with the reason from errno).
    if (!writeNewFile(output, image, existed)) {
        if (existed)
            return fail(OutputExists, QStringLiteral("%1 exists already; give the name of a new file").arg(quoted(outputName)));
        return fail(CannotWrite, QStringLiteral("cannot write %1: %2")
                                     .arg(quoted(outputName), QString::fromLocal8Bit(strerror(errno))));
    }
    std::printf("%s: %d tables copied from %s\n", output.constData(), tableCount(image), argv[1]);
    return Done;
}
