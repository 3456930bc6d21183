// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <sqlite3.h>
#include <unistd.h>

namespace {

sqlite3 *openFile(const QString &path, int flags)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK)
        qFatal("cannot open %s: %s", qPrintable(path), sqlite3_errmsg(db));
    // The five-second busy timeout lets this connection wait for a lock held by another connection
    // instead of failing at once.
    sqlite3_busy_timeout(db, 5000);
    return db;
}

} // namespace

QString TestDatabase::sampleSql()
{
    QString sql;
    // The schema file comes first and the sample file after it, joined into one script.
    for (const char *path : {SCHEMA_SQL, SAMPLE_SQL}) {
        QFile file(QString::fromUtf8(path));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", path);
        sql += QString::fromUtf8(file.readAll());
    }
    return sql;
}

TestDatabase::TestDatabase(const QString &sql, const QString &fileName)
    : m_fileName(fileName),
      m_previousFolder(QDir::currentPath())
{
    // path() lies inside the temporary folder whatever the current folder is, so the file is built
    // before the working folder changes.
    sqlite3 *db = openFile(path(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("fixture SQL failed: %s", error);
    sqlite3_close(db);
    // Switching the working folder last lets a relative name such as kalam.mdb in a connection
    // string reach this file.
    QDir::setCurrent(m_dir.path());
}

TestDatabase::TestDatabase(const FileContent &file, const QString &fileName)
    : m_fileName(fileName),
      m_previousFolder(QDir::currentPath())
{
    QFile out(path());
    // A short write counts as a failure too, so the file holds every byte given or the run stops.
    if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size())
        qFatal("cannot write %s", qPrintable(path()));
    out.close();
    QDir::setCurrent(m_dir.path());
}

TestDatabase::~TestDatabase()
{
    // This body runs before m_dir's destructor, so chattr -i comes before the folder and its file
    // are removed.
    QDir::setCurrent(m_previousFolder);
    if (m_immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path()});
}

bool TestDatabase::makeReadOnly()
{
    // Root writes through permission bits; the immutable attribute stops root too.
    if (geteuid() != 0)
        return QFile::setPermissions(path(), QFileDevice::ReadOwner);
    // m_immutable is set only when chattr exits with 0, so the destructor runs chattr -i only
    // after a success.
    m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path()}) == 0;
    return m_immutable;
}

QString TestDatabase::path() const
{
    return m_dir.filePath(m_fileName);
}

void TestDatabase::exec(const QString &sql) const
{
    // Without SQLITE_OPEN_CREATE a missing file fails to open and stops the run instead of
    // creating an empty one.
    sqlite3 *db = openFile(path(), SQLITE_OPEN_READWRITE);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // The connection is closed before the result is checked, so it is released whether the SQL
    // failed or not.
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        QTest::qFail(error, __FILE__, __LINE__);
}

QString TestDatabase::scalar(const QString &sql) const
{
    sqlite3 *db = openFile(path(), SQLITE_OPEN_READONLY);
    sqlite3_stmt *statement = nullptr;
    QString result;
    // A failed prepare, no row or a NULL first column all give an empty string, which count()
    // turns into 0.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW) {
        const auto *text = sqlite3_column_text(statement, 0);
        result = text ? QString::fromUtf8(reinterpret_cast<const char *>(text), sqlite3_column_bytes(statement, 0))
                      : QString();
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}
