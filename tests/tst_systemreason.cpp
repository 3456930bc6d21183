// SPDX-License-Identifier: GPL-3.0-or-later
// The reasons the system and SQLite give, in our words: the system's own in
// English, Persian under Persian, and whatever has no words of ours passed on.
#include "content/common/SystemReason.h"
#include "translations/Translation.h"

#include <QFile>
#include <QLocale>
#include <QTest>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace {

void useLanguage(QLocale::Language language)
{
    QLocale::setDefault(QLocale(language));
    Translation::install();
}

} // namespace

class SystemReasonTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function, and also after each data row, so the next row starts in
    // English again; systemReasons switches to Persian partway through.
    void cleanup() { useLanguage(QLocale::English); }

    // Each row pairs an errno with its Persian words. The EXDEV row expects strerror's own text,
    // so a code with no words of ours comes back unchanged in both languages.
    void systemReasons_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("persian");
        QTest::newRow("file missing") << ENOENT << "چنین پرونده یا پوشه‌ای نیست";
        QTest::newRow("no permission") << EACCES << "اجازهٔ دسترسی نیست";
        QTest::newRow("read-only") << EROFS << "دیسک تنها خواندنی است";
        QTest::newRow("disk full") << ENOSPC << "جایی روی دیسک نمانده است";
        QTest::newRow("quota") << EDQUOT << "سهمیهٔ دیسک پر شده است";
        QTest::newRow("busy") << EBUSY << "در دست برنامهٔ دیگری است";
        QTest::newRow("no words of ours") << EXDEV << QString::fromLocal8Bit(std::strerror(EXDEV));
    }
    // In English, both ofErrno and ofSystemText must return strerror's text unchanged. Under
    // Persian, both must give the same Persian phrase, so ofSystemText has to recognise the
    // system's text and not only the code.
    void systemReasons()
    {
        QFETCH(int, code);
        QFETCH(QString, persian);
        // Read once before the switch to Persian, so the same system text is fed to ofSystemText
        // under both languages.
        const QString system = QString::fromLocal8Bit(std::strerror(code));
        QCOMPARE(SystemReason::ofErrno(code), system);
        QCOMPARE(SystemReason::ofSystemText(system), system);
        useLanguage(QLocale::Persian);
        QCOMPARE(SystemReason::ofErrno(code), persian);
        QCOMPARE(SystemReason::ofSystemText(system), persian);
    }

    // Qt's text of a failed opening is the system's, so it gets our words too.
    void qtFileErrorInPersian()
    {
        useLanguage(QLocale::Persian);
        // The folder does not exist, so the open always fails, and errorString carries the
        // missing-file reason that ofSystemText must map.
        QFile missing(QStringLiteral("/nonexistent/kalam.mdb"));
        QVERIFY(!missing.open(QIODevice::ReadOnly));
        QCOMPARE(SystemReason::ofSystemText(missing.errorString()), QString("چنین پرونده یا پوشه‌ای نیست"));
    }

    // The rows cover several cases. If the message only repeats the code's text, as "database is
    // locked" does, nothing is added. If it says more, it is kept in brackets after the code's
    // words. The extended code SQLITE_READONLY_DBMOVED gets the same words as plain read-only.
    // SQLITE_ERROR has no words of ours, so its message passes through as is.
    void sqliteReasons_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("message"); // sqlite3_errmsg, or empty for none
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("persian");
        QTest::newRow("disk full") << SQLITE_FULL << QByteArray() << "database or disk is full"
                                   << "پایگاه داده یا دیسک پر است";
        QTest::newRow("locked, message says no more") << SQLITE_BUSY << QByteArray("database is locked")
                                                      << "database is locked"
                                                      << "پایگاه داده در دست برنامهٔ دیگری قفل است";
        QTest::newRow("not a database") << SQLITE_NOTADB << QByteArray() << "file is not a database"
                                        << "پرونده پایگاه داده نیست";
        QTest::newRow("read-only, extended code") << SQLITE_READONLY_DBMOVED << QByteArray()
                                                  << "attempt to write a readonly database"
                                                  << "پایگاه داده تنها خواندنی است و نمی‌توان در آن نوشت";
        QTest::newRow("no permission") << SQLITE_PERM << QByteArray() << "access permission denied"
                                       << "اجازهٔ دسترسی نیست";
        QTest::newRow("message with detail kept in brackets")
            << SQLITE_IOERR_WRITE << QByteArray("disk I/O error writing page 7")
            << "disk I/O error (disk I/O error writing page 7)"
            << "خواندن یا نوشتن روی دیسک انجام نشد (disk I/O error writing page 7)";
        QTest::newRow("no words of ours") << SQLITE_ERROR << QByteArray("no such table: elm")
                                          << "no such table: elm"
                                          << "no such table: elm";
    }
    void sqliteReasons()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, message);
        QFETCH(QString, english);
        QFETCH(QString, persian);
        // An empty message becomes a null pointer, so those rows check ofSqlite with no message at
        // all.
        const char *text = message.isEmpty() ? nullptr : message.constData();
        QCOMPARE(SystemReason::ofSqlite(code, text), english);
        useLanguage(QLocale::Persian);
        QCOMPARE(SystemReason::ofSqlite(code, text), persian);
    }

    // In English our words are SQLite's own, so an English reader reads what
    // SQLite says and the words cannot drift from it unnoticed.
    void englishIsSqlitesOwn()
    {
        // Each listed primary code is called without a message and must equal sqlite3_errstr for
        // that code.
        for (const int code : {SQLITE_FULL, SQLITE_BUSY, SQLITE_LOCKED, SQLITE_NOTADB, SQLITE_READONLY,
                               SQLITE_CANTOPEN, SQLITE_PERM, SQLITE_CORRUPT, SQLITE_IOERR, SQLITE_NOMEM})
            QCOMPARE(SystemReason::ofSqlite(code), QString::fromUtf8(sqlite3_errstr(code)));
    }
};

// Uses a core application without widgets, since these checks need only QFile, QLocale and SQLite.
QTEST_GUILESS_MAIN(SystemReasonTest)
#include "tst_systemreason.moc"
