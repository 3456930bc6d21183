#include "content/Connection.h"
#include "content/AccessFile.h"
#include "content/DataError.h"
#include "content/LikePattern.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Splits "a=1;b=\"x;y\";c=" into items, honouring double quotes.
QList<QPair<QString, QString>> items(const QString &text)
{
    QList<QPair<QString, QString>> result;
    QString key, value, *into = &key;
    bool inQuotes = false;
    auto flush = [&] {
        if (!key.trimmed().isEmpty())
            result.append({key.trimmed(), value.trimmed()});
        key.clear();
        value.clear();
        into = &key;
    };
    for (QChar c : text) {
        if (c == QLatin1Char('"'))
            inQuotes = !inQuotes;
        else if (!inQuotes && c == QLatin1Char(';'))
            flush();
        else if (!inQuotes && c == QLatin1Char('=') && into == &key)
            into = &value;
        else
            into->append(c);
    }
    flush();
    return result;
}

enum class FileKind { Sqlite, Access };

// A readable reason why the file can't be a database we can open, or empty.
QString checkFile(const QString &name, FileKind &kind)
{
    const QFileInfo info(QDir::current(), name);
    if (!info.exists())
        return DataError::tr("there is no such file in the folder %1")
            .arg(QDir::toNativeSeparators(QDir::currentPath()));
    if (info.isDir())
        return DataError::tr("it is a folder, not a database file");
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return DataError::tr("the file cannot be read (%1)").arg(file.errorString());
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
int Connection::setUpHandle(sqlite3 *db) const
{
    sqlite3_busy_timeout(db, m_busyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    return registerLike(db);
}

sqlite3 *Connection::openSqliteFile(const QString &path) const
{
    sqlite3 *db = nullptr;
    // No SQLITE_OPEN_CREATE: a file that vanished in between is an error, never a new file.
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, openFlags, nullptr);
    if (rc == SQLITE_OK)
        rc = setUpHandle(db);
    if (rc == SQLITE_OK) {
        // Reading the schema proves the file is a database and not damaged at its start.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const int primary = rc & 0xff;
        // The file starts like a database (checked before), so it is damaged further in.
        const QString why = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? DataError::tr("the file is damaged")
            : primary == SQLITE_BUSY ? DataError::tr("the file is locked by another program")
                                     : QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw DataError(why);
    }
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
        const QString why = QString::fromUtf8(sqlite3_errmsg(db));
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
    if (!m_db || !m_access || stampOf(m_accessPath) == m_accessRead)
        return;
    std::shared_ptr<sqlite3> copy = std::exchange(m_db, nullptr);
    m_access = false;
    try {
        open();
    } catch (const DataError &) {
        m_db = copy;
        m_access = true;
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

QString Connection::readOnlyReason() const
{
    if (!m_access)
        return DataError::tr("the database file is read-only");
    const QString name = fileName();
    const QString base = QFileInfo(name).completeBaseName();
    return DataError::tr("the database \"%1\" is read-only: it is a Microsoft Access file, which this program "
                         "only reads. To edit it, make an editable copy with %2 %1 %3, then put the copy in its "
                         "place under the name %1")
        .arg(name, QLatin1String(converterName), base + QStringLiteral("-editable.mdb"));
}

QString Connection::lastError(sqlite3 *db) const
{
    const int primary = sqlite3_extended_errcode(db) & 0xff;
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        return DataError::tr("the database \"%1\" is damaged (%2)").arg(fileName(), message);
    if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN)
        return DataError::tr("the database \"%1\" can no longer be read (%2)").arg(fileName(), message);
    return message;
}

void Connection::setBusyTimeout(int milliseconds)
{
    m_busyTimeoutMs = milliseconds;
    if (m_db)
        sqlite3_busy_timeout(m_db.get(), milliseconds);
}

void Connection::close()
{
    m_db.reset();
    m_access = false;
}
