// SPDX-License-Identifier: GPL-3.0-or-later
// Makes an editable SQLite database from a Microsoft Access file: every table
// with its columns and rows, values exact, rows in the file's order. Never
// replaces a file: the copy is written beside the new name and then linked
// to it, which fails if a file of that name has appeared meanwhile.
#include "content/access/AccessFile.h"
#include "content/common/DataError.h"
#include "content/common/SystemReason.h"
#include "translations/Translation.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum ExitCode {
    Done = 0,
    CannotRead = 1,
    Usage = 2,
    OutputExists = 3,
    CannotWrite = 4,
};

// The converter's messages, in the reader's language.
struct Converter {
    Q_DECLARE_TR_FUNCTIONS(Converter)
};

QString usage()
{
    return Converter::tr("Usage: ostravel-mdb2sqlite ACCESS-FILE NEW-FILE\n"
                         "Makes an editable SQLite copy of a Microsoft Access database (.mdb, Jet 3 or 4;\n"
                         "ACE .accdb as far as libmdb reads it), with every table, column and record.\n"
                         "Stored queries become views of the same names that give no rows.\n"
                         "NEW-FILE must not exist yet; ACCESS-FILE is only read.\n"
                         "Exit status: 0 done, 1 the Access file cannot be read, 2 wrong arguments,\n"
                         "3 NEW-FILE exists already, 4 NEW-FILE cannot be written.\n"
                         "\n"
                         "  -h, --help     show this text\n"
                         "  -v, --version  show the version\n");
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

int fail(ExitCode code, const QString &message)
{
    print(stderr, QStringLiteral("ostravel-mdb2sqlite: %1\n").arg(message));
    return code;
}

QString cannotRead(const QString &path, const QString &why)
{
    return Converter::tr("cannot read \"%1\": %2").arg(path, why);
}

QString cannotWrite(const QString &path, const QString &why)
{
    return Converter::tr("cannot write \"%1\": %2").arg(path, why);
}

QString existsAlready(const QString &path)
{
    return Converter::tr("\"%1\" exists already; give the name of a new file").arg(path);
}

// What a run stopped by a signal (Ctrl+C, the terminal closed, kill) removes
// before it ends: the temporary copy, and the new file while it is being
// written under its own name.
const char *volatile leftOvers[2] = {};
pid_t converterProcess = 0;
constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeLeftOvers(int signal)
{
    if (getpid() == converterProcess) // not the process that reads the Access file
        for (const char *path : leftOvers)
            if (path)
                unlink(path);
    raise(signal); // the handler was reset: the signal ends the program as usual
}

// Makes the temporary file from the template `path` (mkostemp), to be removed
// if the run is stopped; -1 and errno when it cannot be made.
int createTemporary(QByteArray &path)
{
    converterProcess = getpid();
    sigset_t stops, before;
    sigemptyset(&stops);
    for (const int signal : stopSignals) {
        sigaddset(&stops, signal);
        struct sigaction action = {};
        sigaction(signal, nullptr, &action);
        if (action.sa_handler == SIG_IGN) // started with nohup, or in the background
            continue;
        action.sa_handler = removeLeftOvers;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
    sigprocmask(SIG_BLOCK, &stops, &before); // a stop in between would miss the new file
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    const int code = errno;
    if (fd >= 0)
        leftOvers[0] = path.constData();
    sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = code;
    return fd;
}

constexpr char temporaryPrefix[] = ".ostravel-mdb2sqlite-";

// The temporary file of this run: its process id in the name tells a later
// run whether the one that made it still lives.
QByteArray temporaryTemplate(const QByteArray &folder)
{
    return folder + '/' + temporaryPrefix + QByteArray::number(qint64(getpid())) + "-XXXXXX";
}

// Removes the temporary files that runs killed outright (SIGKILL, a power
// cut) left in `folder`: only ours by name and owner, and only where no
// process of that id runs any more.
void removeDeadConversions(const QByteArray &folder)
{
    DIR *dir = opendir(folder.constData());
    if (!dir)
        return;
    const int fd = dirfd(dir);
    while (const dirent *entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(temporaryPrefix))
            continue;
        const QList<QByteArray> parts = name.mid(qsizetype(sizeof temporaryPrefix) - 1).split('-');
        bool isNumber = false;
        const qint64 pid = parts.size() == 2 ? parts[0].toLongLong(&isNumber) : 0;
        if (!isNumber || pid <= 0 || pid == getpid() || parts[1].size() != 6)
            continue;
        struct stat info;
        if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != getuid())
            continue;
        if (kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            unlinkat(fd, entry->d_name, 0);
    }
    closedir(dir);
}

// Why the new file could not be written, naming its folder when the disk is full.
QString writeFailure(int code, const QString &outputName, const QString &otherwise)
{
    if (code == ENOSPC)
        return Converter::tr("the disk of the folder %1 is full").arg(QFileInfo(outputName).absolutePath());
    return otherwise;
}

bool exists(const QByteArray &path)
{
    struct stat info;
    return lstat(path.constData(), &info) == 0;
}

bool copyFile(const QByteArray &from, int to)
{
    QFile in(QFile::decodeName(from));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    char buffer[1 << 16];
    qint64 count;
    while ((count = in.read(buffer, sizeof buffer)) > 0)
        for (qint64 done = 0; done < count;) {
            const ssize_t written = ::write(to, buffer + done, size_t(count - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            done += written;
        }
    return count == 0;
}

bool syncFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return synced;
}

// Gives the finished file at `temporary` the name `path` unless that name is
// taken; errno tells why not. `existed` tells a name taken meanwhile.
bool linkNew(const QByteArray &temporary, const QByteArray &path, bool &existed)
{
    if (link(temporary.constData(), path.constData()) == 0)
        return true;
    existed = errno == EEXIST;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    // Some file systems (FAT) have no links: create the file only if it is not there.
    const int out = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        existed = errno == EEXIST;
        return false;
    }
    leftOvers[1] = path.constData();
    bool written = copyFile(temporary, out) && fsync(out) == 0;
    const int code = errno;
    written = ::close(out) == 0 && written;
    if (!written) {
        unlink(path.constData());
        errno = code;
    }
    leftOvers[1] = nullptr;
    return written;
}

QStringList objectNames(sqlite3 *db, const char *type)
{
    sqlite3_stmt *statement = nullptr;
    QStringList names;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = ?1", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, type, -1, SQLITE_STATIC);
    while (sqlite3_step(statement) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return names;
}

} // namespace

int main(int argc, char **argv)
{
    int coreArgc = 1; // the arguments are all the converter's own
    QCoreApplication application(coreArgc, argv);
    Translation::install();
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        print(stdout, usage());
        return Done;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-v") == 0)) {
        print(stdout, QStringLiteral("ostravel-mdb2sqlite (Ostravel) %1\n").arg(QStringLiteral(OSTRAVEL_VERSION)));
        return Done;
    }
    if (argc != 3) {
        print(stderr, usage());
        return Usage;
    }
    const QString input = QFile::decodeName(argv[1]);
    const QByteArray output = argv[2];
    const QString outputName = QFile::decodeName(output);

    QFile file(input);
    if (!QFileInfo(input).isFile() || !file.open(QIODevice::ReadOnly))
        return fail(CannotRead, cannotRead(input, QFileInfo::exists(input) ? SystemReason::ofSystemText(file.errorString()) : Converter::tr("there is no such file")));
    if (!isAccessHeader(file.read(32)))
        return fail(CannotRead, Converter::tr("\"%1\" is not a Microsoft Access file").arg(input));
    file.close();
    if (exists(output))
        return fail(OutputExists, existsAlready(outputName));

    // Written beside the new name first, so that no one sees half a database under it.
    const QByteArray folder = QFile::encodeName(QFileInfo(outputName).absolutePath());
    const auto systemFailure = [&] {
        const int code = errno;
        return fail(CannotWrite,
                    cannotWrite(outputName, writeFailure(code, outputName, SystemReason::ofErrno(code))));
    };
    removeDeadConversions(folder);
    QByteArray temporary = temporaryTemplate(folder);
    const int fd = createTemporary(temporary);
    if (fd < 0)
        return systemFailure();
    const mode_t mask = umask(0); // a new file's usual permissions, not the temporary file's 0600
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    ::close(fd);
    const auto removeTemporary = qScopeGuard([&] { unlink(temporary.constData()); });

    sqlite3 *db = nullptr;
    QStringList tables, views;
    if (sqlite3_open_v2(temporary.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const QString why = SystemReason::ofSqlite(sqlite3_errcode(db), sqlite3_errmsg(db));
        sqlite3_close(db);
        return fail(CannotWrite, cannotWrite(outputName, why));
    }
    // The temporary file is thrown away whatever goes wrong, so no journal is needed.
    sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    try {
        // The program opens its companion objects by name, tables or stored queries alike.
        AccessCopyOptions options;
        options.storedQueriesAsEmptyViews = true;
        readAccessFile(input, db, options);
        tables = objectNames(db, "table");
        views = objectNames(db, "view");
    } catch (const CopyRefused &e) {
        // What the new database refused (a full disk) is a failure to write.
        sqlite3_close(db);
        const bool full = (e.sqliteCode() & 0xff) == SQLITE_FULL;
        return fail(CannotWrite, cannotWrite(outputName, writeFailure(full ? ENOSPC : 0, outputName, e.message())));
    } catch (const DataError &e) {
        sqlite3_close(db);
        return fail(CannotRead, cannotRead(input, e.message()));
    }
    if (sqlite3_close(db) != SQLITE_OK || !syncFile(temporary))
        return systemFailure();
    bool existed = false;
    if (!linkNew(temporary, output, existed)) {
        if (existed)
            return fail(OutputExists, existsAlready(outputName));
        return systemFailure();
    }
    print(stdout, tables.size() == 1 ? Converter::tr("%1: 1 table copied from %2\n").arg(outputName, input) : Converter::tr("%1: %2 tables copied from %3\n").arg(outputName, QString::number(tables.size()), input));
    if (views.size() == 1)
        print(stdout, Converter::tr("1 stored query became a view that gives no rows (its SQL is not copied): %1\n").arg(views.first()));
    else if (!views.isEmpty())
        print(stdout, Converter::tr("%1 stored queries became views that give no rows (their SQL is not copied): %2\n").arg(QString::number(views.size()), views.join(QLatin1String(", "))));
    return Done;
}
