// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class HeldTitles;
class TitlePrefetch;
struct sqlite3;

// The connection to the edition's database, a file named by the bare file name
// in the connection string's Data Source, looked up in the working directory.
//
// An SQLite file is opened shared: other programs may read and write the file
// meanwhile, and a locked file is waited for a while before giving up. Nothing
// is written to a file that was deleted, replaced by another file or made
// read-only since it was opened.
//
// A Microsoft Access file is read whole into an in-memory SQLite copy, so that
// every statement runs exactly as on an SQLite file. The copy is read-only (the
// file is never written) and is read again when the file changes on disk.
class Connection : public QObject
{
    Q_OBJECT
public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    void setConnectionString(const QString &text);
    QString connectionString() const { return m_connectionString; }
    QString fileName() const; // the Data Source item

    // Never creates a file. Throws DataError naming the file.
    void open();
    // Why open() would refuse the file at `path` before reading a table (it is
    // missing, cannot be read, is empty, is no database), or empty.
    static QString whyNotADatabase(const QString &path);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    sqlite3 *handle() const { return m_db.get(); }
    // The handle, kept open as long as someone holds it: a result read from
    // an Access copy goes on looking its rows up in that copy after the file
    // has been read again into a new one.
    std::shared_ptr<sqlite3> sharedHandle() const { return m_db; }

    // Changes committed to the file by other connections since the last call
    // make this differ (PRAGMA data_version); -1 when it cannot be read.
    qint64 dataVersion() const;
    // The program's own writes through this connection, which the data version
    // does not count. writeStamp(table) changes with every write to `table`,
    // and with every write that may have changed other rows or tables too.
    void noteWrite(const QString &table, bool otherRowsUntouched);
    quint64 writeStamp(const QString &table) const;

    // Starts reading ahead, on a thread of its own, the titles these
    // statements read (KeyedTable::titlesStatement): for the start-up, which
    // opens every table while it builds the window. A plain SQLite file only.
    void prefetchTitles(std::vector<QByteArray> statements);
    // The titles `statement` read ahead, when they were read through the file
    // that `db` reads and nothing was committed to it since; otherwise nothing.
    std::unique_ptr<HeldTitles> takePrefetchedTitles(sqlite3 *db, const QByteArray &statement);
    // Stops reading ahead; titles read and not taken are let go.
    void endPrefetch();

    bool isAccessCopy() const { return m_access; }
    // Before a dataset opens: reads an Access file again when it changed on
    // disk since it was read, and an SQLite file that was replaced by another
    // file since it was opened. Throws DataError naming the file when it was
    // deleted or cannot be read; the copy or handle read before stays.
    void refresh();
    // Why the database refuses a write (the file, or the copy, is read-only).
    QString readOnlyReason() const;

    // The last error of this connection in words; damage, locks and a file
    // that can no longer be read name the file.
    QString lastError() const { return lastError(m_db.get()); }
    // The same for a handle of this connection read earlier (sharedHandle()).
    QString lastError(sqlite3 *db) const;

    // Why a write that ended with this SQLite result code failed, in words that
    // name the file and say what happened to it: deleted or replaced by
    // another file while the program ran, read-only, its folder refusing the
    // journal, locked by another program; otherwise SQLite's own words.
    // `db`: a handle of this connection read earlier (sharedHandle()), if not the current one.
    QString explainWriteFailure(int sqliteCode, sqlite3 *db = nullptr) const;

    // How long a statement waits for another program's lock before it fails.
    static constexpr int defaultBusyTimeoutMs = 5000;
    void setBusyTimeout(int milliseconds);

    // A file can be built so that reading a table or view never ends (a
    // recursion without a limit, a join of huge generated series) or brings
    // more into memory than there is (a generated column of a billion
    // letters), while the window waits for the statement. Reading one result
    // or record, or writing one record, is stopped when it has run for the
    // time limit or has read more than the size limit. Both are far beyond
    // what a collection needs: its 100,000 titles are read in about a second
    // and held in some 20 MB.
    static constexpr int defaultStatementTimeLimitMs = 30000;
    static constexpr qint64 defaultReadSizeLimit = qint64(1) << 30; // bytes
    void setStatementTimeLimit(int milliseconds) { m_timeLimitMs = milliseconds; }
    void setReadSizeLimit(qint64 bytes) { m_sizeLimit = bytes; }
    // The limits of every connection made from now on (the defaults until
    // changed), so that a test can shorten them for a whole start-up.
    static void setInitialLimits(int milliseconds, qint64 bytes);

    // While one lives, the statements of this connection stop with
    // SQLITE_INTERRUPT once they have run for the time limit since it was
    // made, and lastError() then says so naming the object (a table or view)
    // that `object` gives; it is asked only then, not for every statement.
    // What they read into memory is counted with hold(). One made while
    // another lives shares its time, bytes and object. Throws DataError when
    // a statement of the same OneWait had to be stopped before.
    class Limits
    {
    public:
        enum Work {
            Reading,
            Writing,
        };
        Limits(Connection *connection, Work work, std::function<QString()> object);
        ~Limits();
        Q_DISABLE_COPY_MOVE(Limits)

    private:
        Connection *m_connection;
        bool m_outermost;
    };
    // Counts `bytes` more read into memory under the Limits in force; throws
    // DataError naming the object once they pass the size limit.
    void hold(qint64 bytes);

    // While one lives (the openings of the start-up, the writes at the end),
    // the connection waits once: after a statement has waited the whole busy
    // timeout for another program's lock in vain, the following ones try once
    // without waiting; after one was stopped by its limits, the following ones
    // are not begun.
    class OneWait
    {
    public:
        explicit OneWait(Connection *connection);
        ~OneWait();
        Q_DISABLE_COPY_MOVE(OneWait)

    private:
        Connection *m_connection;
    };

    // One item of a connection string ("Data Source" and the like), unquoted.
    static QString item(const QString &connectionString, const QString &key);

private:
    // Size, change time and identity of a file, to tell when it changed.
    struct FileStamp {
        qint64 size = -1, modifiedNs = 0, inode = 0, device = 0;
        bool operator==(const FileStamp &) const = default;
    };
    static FileStamp stampOf(const QString &path);

    // What became of the SQLite file since it was opened.
    enum class FileFate {
        Same,
        Deleted,
        Replaced,
        ReadOnly,
    };
    FileFate fileFate() const;
    QString fateText(FileFate fate) const;
    QString explain(sqlite3 *db, int sqliteCode) const;

    int setUpHandle(sqlite3 *db); // an SQLite result code
    sqlite3 *openSqliteFile(const QString &path);
    sqlite3 *openAccessCopy(const QString &path);
    void reopen();
    static int onBusy(void *connection, int attempt);
    // How many virtual machine steps a statement takes between two looks at
    // the clock: some microseconds of work, so the look costs nothing measurable.
    static constexpr int progressSteps = 4000;
    static int onProgress(void *connection);
    QString stopText() const;
    static int onCommit(void *connection);

    QString m_connectionString;
    std::shared_ptr<sqlite3> m_db;
    quint64 m_allWrites = 0;
    QHash<QString, quint64> m_tableWrites; // by table name in lower case
    int m_busyTimeoutMs = defaultBusyTimeoutMs;
    QElapsedTimer m_lockWait; // since the current wait for a lock began
    bool m_oneWait = false, m_waitedInVain = false;
    static int s_initialTimeLimitMs;
    static qint64 s_initialSizeLimit;
    int m_timeLimitMs = s_initialTimeLimitMs;
    qint64 m_sizeLimit = s_initialSizeLimit;
    // The limits in force (or last in force: lastError() explains a stop
    // until the next begin): the end, the bytes read, what for, and whether
    // a statement was stopped.
    struct Current {
        QDeadlineTimer deadline;
        qint64 held = 0;
        Limits::Work work = Limits::Reading;
        std::function<QString()> nameObject; // while in force
        QString object;                      // named when a statement is stopped
        bool active = false;
        enum {
            NotStopped,
            TooLong,
            TooLarge,
        } stopped
            = NotStopped;
    } m_limits;
    bool m_stoppedInOneWait = false;
    bool m_access = false;
    QString m_path; // the SQLite file opened, and the file as it was then
    FileStamp m_opened;
    bool m_unchanging = false; // opened as immutable: a WAL-mode file that cannot change
    QString m_accessPath;
    FileStamp m_accessRead; // the file as it was when the copy was read
    // A file that could not be read is not read again until it changes.
    FileStamp m_failedStamp;
    QString m_failedPath, m_failure;
    std::unique_ptr<TitlePrefetch> m_prefetch;
    sqlite3 *m_prefetchedFrom = nullptr; // the handle of the time
    qint64 m_prefetchVersion = -1;       // dataVersion() when it began
};
