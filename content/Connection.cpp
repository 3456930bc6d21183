// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/Connection.h"
#include "content/SideFiles.h"
#include "content/TitlePrefetch.h"
#include "content/access/AccessFile.h"
#include "content/common/DataError.h"
#include "content/common/SystemReason.h"
#include "content/matching/HeldTitles.h"
#include "content/matching/LikePattern.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Splits "a=1;b=\"x;y\";c=" into items, honouring double quotes; inside
// them a doubled quote stands for one, so that any file path can be given.
QList<QPair<QString, QString>> items(const QString &text)
{
    QList<QPair<QString, QString>> result;
    QString key, value, *into = &key;
    bool inQuotes = false;
    // Blanks are trimmed outside the quotes only: a file name may end in one.
    qsizetype quotedFrom = -1, quotedTo = -1;
    auto flush = [&] {
        if (quotedFrom >= 0) {
            qsizetype from = 0, to = value.size();
            while (from < quotedFrom && value[from].isSpace())
                ++from;
            while (to > quotedTo && value[to - 1].isSpace())
                --to;
            value = value.mid(from, to - from);
        } else {
            value = value.trimmed();
        }
        if (!key.trimmed().isEmpty())
            result.append({key.trimmed(), value});
        key.clear();
        value.clear();
        into = &key;
        quotedFrom = quotedTo = -1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"') && inQuotes && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
            into->append(text[++i]);
        } else if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            if (into == &value) {
                if (quotedFrom < 0)
                    quotedFrom = value.size();
                quotedTo = value.size();
            }
        } else if (!inQuotes && c == QLatin1Char(';')) {
            flush();
        } else if (!inQuotes && c == QLatin1Char('=') && into == &key) {
            into = &value;
        } else {
            into->append(c);
        }
    }
    flush();
    return result;
}

enum class FileKind {
    Sqlite,
    Access,
};

// A readable reason why the file can't be a database we can open, or empty.
QString checkFile(const QString &name, FileKind &kind)
{
    const QFileInfo info(QDir::current(), name);
    struct stat status;
    if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &status) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            return DataError::tr("the file cannot be read (%1)").arg(SystemReason::ofErrno(errno));
        return DataError::tr("there is no such file in the folder %1")
            .arg(QDir::toNativeSeparators(info.absolutePath()));
    }
    if (S_ISDIR(status.st_mode))
        return DataError::tr("it is a folder, not a database file");
    // A named pipe or a device would keep the program waiting to read it.
    if (!S_ISREG(status.st_mode))
        return DataError::tr("it is not an ordinary file but a named pipe, a device or the like");
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return DataError::tr("the file cannot be read (%1)").arg(SystemReason::ofSystemText(file.errorString()));
    if (info.size() == 0)
        return DataError::tr("the file is empty");
    const QByteArray head = file.read(32);
    kind = isAccessHeader(head) ? FileKind::Access : FileKind::Sqlite;
    if (kind == FileKind::Sqlite && !head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return DataError::tr("the file is not a database");
    return {};
}

const char *const converterName = "ostravel-mdb2sqlite";

// Everything runs on one thread: SQLite need not lock the connection for
// every call (a column read among them).
constexpr int openFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;

std::shared_ptr<sqlite3> shared(sqlite3 *db)
{
    return std::shared_ptr<sqlite3>(db, [](sqlite3 *handle) { sqlite3_close_v2(handle); });
}

// A WAL-mode file that cannot change: it may not be written, or its folder
// does not let the -wal file be made, and there is none. A read-only handle
// makes a -wal and a -shm file to read it and cannot remove them again, and
// in a read-only folder it cannot read it at all; opened as unchanging, it is
// read without them.
bool isUnchangingWalFile(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if ((::access(QFile::encodeName(path).constData(), W_OK) == 0
         && ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0)
        || QFileInfo::exists(path + QLatin1String("-wal")))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(20); // bytes 18 and 19: the write and read versions, 2 for WAL
    return head.size() == 20 && head[18] == 2 && head[19] == 2;
}

} // namespace

Connection::Connection(QObject *parent) : QObject(parent) {}

Connection::~Connection() { close(); }

void Connection::setConnectionString(const QString &text)
{
    close();
    m_connectionString = text;
}

QString Connection::item(const QString &connectionString, const QString &key)
{
    for (const auto &[k, v] : items(connectionString))
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

QString Connection::fileName() const
{
    return item(m_connectionString, QStringLiteral("Data Source"));
}

QString Connection::whyNotADatabase(const QString &path)
{
    FileKind kind = FileKind::Sqlite;
    return checkFile(path, kind);
}

void Connection::open()
{
    if (m_db)
        return;
    const QString name = fileName();
    if (name.isEmpty())
        throw DataError(DataError::tr("Cannot open the database: the connection names no file"));
    FileKind kind = FileKind::Sqlite;
    QString why = checkFile(name, kind);
    const QString path = QFileInfo(QDir::current(), name).absoluteFilePath();
    if (why.isEmpty()) {
        try {
            m_db = shared(kind == FileKind::Access ? openAccessCopy(path) : openSqliteFile(path));
        } catch (const DataError &e) {
            why = e.message();
        }
    }
    if (!why.isEmpty())
        throw DataError(DataError::tr("Cannot open the database \"%1\": %2").arg(name, why));
}

// Every handle the connection opens, on the file or on the copy of an Access
// file, is set up here: both compare text with our own like.
int Connection::setUpHandle(sqlite3 *db)
{
    sqlite3_busy_handler(db, onBusy, this);
    sqlite3_progress_handler(db, progressSteps, onProgress, this);
    sqlite3_commit_hook(db, onCommit, this);
    sqlite3_extended_result_codes(db, 1);
    return registerLike(db);
}

// Another program holds a lock: wait in short steps until it lets go or the
// busy timeout has passed. (sqlite3_busy_timeout's own wait is the same, but
// cannot be shared by the openings of one start-up.)
int Connection::onBusy(void *connection, int attempt)
{
    auto *self = static_cast<Connection *>(connection);
    if (attempt == 0)
        self->m_lockWait.start();
    const qint64 left = self->m_waitedInVain ? 0 : self->m_busyTimeoutMs - self->m_lockWait.elapsed();
    if (left <= 0) {
        self->m_waitedInVain = self->m_oneWait;
        return 0;
    }
    sqlite3_sleep(int(std::min<qint64>(left, 10)));
    return 1;
}

// An open handle writes on into a file that was deleted, replaced or made
// read-only meanwhile; the commit is refused instead (rolled back, with
// SQLITE_CONSTRAINT_COMMITHOOK) and explainWriteFailure says why.
int Connection::onCommit(void *connection)
{
    auto *self = static_cast<Connection *>(connection);
    // Titles read ahead before this write know nothing of it, and the data version never will.
    self->m_prefetchedFrom = nullptr;
    return self->fileFate() == FileFate::Same ? 0 : 1;
}

Connection::OneWait::OneWait(Connection *connection) : m_connection(connection)
{
    m_connection->m_oneWait = true;
}

Connection::OneWait::~OneWait()
{
    m_connection->m_oneWait = false;
    m_connection->m_waitedInVain = false;
    m_connection->m_stoppedInOneWait = false;
}

sqlite3 *Connection::openSqliteFile(const QString &path)
{
    sqlite3 *db = nullptr;
    const bool unchanging = isUnchangingWalFile(path);
    const QByteArray name = unchanging ? QUrl::fromLocalFile(path).toEncoded() + "?immutable=1" : path.toUtf8();
    // No SQLITE_OPEN_CREATE: a file that vanished in between is an error, never a new file.
    int rc = sqlite3_open_v2(name.constData(), &db,
                             unchanging ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX : openFlags, nullptr);
    if (rc == SQLITE_OK)
        rc = setUpHandle(db);
    if (rc == SQLITE_OK) {
        // Reading the schema proves the file is a database and not damaged at its start.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const int primary = rc & 0xff;
        // The file starts like a database (checked before), so it is damaged further in.
        const QString inTheWay = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ? sideFileInTheWay(path) : QString();
        const QString why = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? DataError::tr("the file is damaged")
            : primary == SQLITE_BUSY                                              ? DataError::tr("the file is locked by another program")
            : !inTheWay.isEmpty()                                                 ? inTheWay
                                                                                  : SystemReason::ofSqlite(rc, sqlite3_errmsg(db));
        sqlite3_close(db);
        throw DataError(why);
    }
    m_path = path;
    m_opened = stampOf(path);
    m_unchanging = unchanging;
    return db;
}

sqlite3 *Connection::openAccessCopy(const QString &path)
{
    const FileStamp stamp = stampOf(path);
    if (path == m_failedPath && stamp == m_failedStamp)
        throw DataError(m_failure);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, openFlags, nullptr) != SQLITE_OK
        || setUpHandle(db) != SQLITE_OK) {
        const QString why = SystemReason::ofSqlite(sqlite3_errcode(db), sqlite3_errmsg(db));
        sqlite3_close(db);
        throw DataError(why);
    }
    try {
        AccessCopyOptions options;
        options.storedQueriesAsEmptyViews = true;
        readAccessFile(path, db, options);
    } catch (const DataError &e) {
        sqlite3_close(db);
        m_failedPath = path;
        m_failedStamp = stamp;
        m_failure = e.message();
        throw;
    }
    // Every write is refused from now on, with SQLITE_READONLY.
    sqlite3_exec(db, "PRAGMA query_only = ON", nullptr, nullptr, nullptr);
    m_access = true;
    m_accessPath = path;
    m_accessRead = stamp;
    return db;
}

Connection::FileStamp Connection::stampOf(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            qint64(info.st_ino), qint64(info.st_dev)};
}

void Connection::refresh()
{
    if (!m_db)
        return;
    if (m_access) {
        if (stampOf(m_accessPath) != m_accessRead)
            reopen();
        return;
    }
    switch (fileFate()) {
    case FileFate::Deleted:
        throw DataError(fateText(FileFate::Deleted));
    case FileFate::Replaced:
        reopen();
        break;
    default:
        // An unchanging file that changed after all is read anew.
        if (m_unchanging && (stampOf(m_path) != m_opened || QFileInfo::exists(m_path + QLatin1String("-wal"))))
            reopen();
        break;
    }
}

// Opens the file anew; when that fails, the handle (or copy) read before stays.
void Connection::reopen()
{
    endPrefetch(); // read from the file as it was
    std::shared_ptr<sqlite3> previous = std::exchange(m_db, nullptr);
    const bool access = std::exchange(m_access, false);
    try {
        open();
    } catch (const DataError &) {
        m_db = previous;
        m_access = access;
        throw;
    }
}

qint64 Connection::dataVersion() const
{
    sqlite3_stmt *statement = nullptr;
    qint64 version = -1;
    if (sqlite3_prepare_v2(m_db.get(), "PRAGMA data_version", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

void Connection::noteWrite(const QString &table, bool otherRowsUntouched)
{
    ++m_tableWrites[table.toLower()];
    if (!otherRowsUntouched)
        ++m_allWrites;
}

quint64 Connection::writeStamp(const QString &table) const
{
    return m_allWrites + m_tableWrites.value(table.toLower());
}

Connection::FileFate Connection::fileFate() const
{
    if (!m_db || m_access || m_path.isEmpty())
        return FileFate::Same;
    const QByteArray path = QFile::encodeName(m_path);
    // SQLite's own test: the file at the path is no longer the one it has open.
    int moved = 0;
    sqlite3_file_control(m_db.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved);
    if (moved) {
        struct stat info;
        if (::stat(path.constData(), &info) == 0)
            return FileFate::Replaced;
        return errno == ENOENT || errno == ENOTDIR ? FileFate::Deleted : FileFate::Same;
    }
    // access() also refuses root a write to an immutable file or a read-only file system.
    if (::access(path.constData(), W_OK) != 0)
        return FileFate::ReadOnly;
    return FileFate::Same;
}

QString Connection::fateText(FileFate fate) const
{
    const QString name = fileName();
    const QString folder = QDir::toNativeSeparators(QFileInfo(m_path).absolutePath());
    switch (fate) {
    case FileFate::Deleted:
        return DataError::tr("the database file \"%1\" was deleted from the folder %2 while the program was running")
            .arg(name, folder);
    case FileFate::Replaced:
        return DataError::tr("the database file \"%1\" was replaced by another file while the program was running")
            .arg(name);
    case FileFate::ReadOnly:
        return DataError::tr("the database file \"%1\" is read-only").arg(name);
    case FileFate::Same:
        break;
    }
    return {};
}

QString Connection::readOnlyReason() const
{
    if (!m_access)
        return explainWriteFailure(SQLITE_READONLY);
    const QString name = fileName();
    const QString base = QFileInfo(name).completeBaseName();
    return DataError::tr("the database \"%1\" is read-only: it is a Microsoft Access file, which this program "
                         "only reads. To edit it, make an editable copy with %2 %1 %3, then put the copy in its "
                         "place under the name %1")
        .arg(name, QLatin1String(converterName), base + QStringLiteral("-editable.mdb"));
}

QString Connection::lastError(sqlite3 *db) const
{
    return explain(db, db ? sqlite3_extended_errcode(db) : SQLITE_CANTOPEN);
}

QString Connection::explainWriteFailure(int sqliteCode, sqlite3 *db) const
{
    return explain(db ? db : m_db.get(), sqliteCode);
}

QString Connection::explain(sqlite3 *db, int sqliteCode) const
{
    const int primary = sqliteCode & 0xff;
    if (primary == SQLITE_INTERRUPT && m_limits.stopped != Current::NotStopped)
        return stopText();
    const QString name = fileName();
    const QString message = SystemReason::ofSqlite(sqliteCode, db ? sqlite3_errmsg(db) : nullptr);
    if (m_access && primary == SQLITE_READONLY)
        return readOnlyReason();
    const bool aboutTheFile = primary == SQLITE_READONLY || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN
        || sqliteCode == SQLITE_CONSTRAINT_COMMITHOOK;
    if (aboutTheFile && !m_path.isEmpty()) {
        if (const FileFate fate = fileFate(); fate != FileFate::Same)
            return fateText(fate);
        // The journal (or, in WAL mode, the -wal and -shm files) is made beside the file.
        const QString folder = QFileInfo(m_path).absolutePath();
        if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
            return DataError::tr("the folder %1 does not allow the journal of the database \"%2\" to be written "
                                 "beside it, so nothing can be saved")
                .arg(QDir::toNativeSeparators(folder), name);
        if (const QString inTheWay = sideFileInTheWay(m_path); !inTheWay.isEmpty())
            return inTheWay;
    }
    if (primary == SQLITE_READONLY)
        return m_path.isEmpty() || ::access(QFile::encodeName(m_path).constData(), W_OK) != 0
            ? fateText(FileFate::ReadOnly)
            : DataError::tr("the database file \"%1\" was read-only when the program opened it; close the "
                            "program and start it again to save changes")
                  .arg(name);
    if (primary == SQLITE_FULL && !m_path.isEmpty())
        return DataError::tr("the disk of the folder %1 is full, so the database \"%2\" cannot grow; make room on it")
            .arg(QDir::toNativeSeparators(QFileInfo(m_path).absolutePath()), name);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return DataError::tr("the database \"%1\" is locked by another program that is writing to it; try again")
            .arg(name);
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        return DataError::tr("the database \"%1\" is damaged (%2)").arg(name, message);
    if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN)
        return DataError::tr("the database \"%1\" can no longer be read (%2)").arg(name, message);
    return message;
}

void Connection::setBusyTimeout(int milliseconds)
{
    m_busyTimeoutMs = milliseconds;
}

void Connection::prefetchTitles(std::vector<QByteArray> statements)
{
    endPrefetch();
    // An Access copy lives in this connection's memory alone, and an unchanging
    // file is opened in a way of its own: both are read as before.
    if (!m_db || m_access || m_unchanging)
        return;
    m_prefetchVersion = dataVersion();
    if (m_prefetchVersion < 0)
        return;
    try {
        m_prefetch = std::make_unique<TitlePrefetch>(m_path, std::move(statements), m_sizeLimit, m_timeLimitMs);
        m_prefetchedFrom = m_db.get();
    } catch (const std::system_error &) { // no thread to be had: every opening reads for itself
    }
}

std::unique_ptr<HeldTitles> Connection::takePrefetchedTitles(sqlite3 *db, const QByteArray &statement)
{
    if (!m_prefetch || db != m_prefetchedFrom)
        return nullptr;
    std::unique_ptr<HeldTitles> titles = m_prefetch->take(statement);
    // Read before the version was asked for again: a commit in between lies
    // in neither, and makes the titles be read anew.
    if (titles && dataVersion() != m_prefetchVersion)
        titles.reset();
    return titles;
}

void Connection::endPrefetch()
{
    m_prefetch.reset();
    m_prefetchedFrom = nullptr;
}

void Connection::close()
{
    endPrefetch();
    m_db.reset();
    m_access = false;
    m_path.clear();
}
