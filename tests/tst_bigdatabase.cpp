// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark's large databases: they must open in the program like an
// edition's file and hold text shaped like a grown collection, the same every time.
#include "Checks.h"
#include "bigdatabase/BigDatabase.h"

#include "content/ContentData.h"
#include "content/SlotTable.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// One number from the file, through a connection of its own.
qint64 number(const QString &path, const QString &sql)
{
    // A read-only connection separate from anything the test holds, so the count reflects what the
    // writer left on disk.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    // The result stays -1 when the statement cannot be prepared or yields no row, so a comparison
    // against a count or 0 fails visibly; the SQL and SQLite's message go to the test log.
    qint64 result = -1;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        result = sqlite3_column_int64(statement, 0);
    else
        qWarning("%s: %s", qPrintable(sql), sqlite3_errmsg(db));
    // Finalizing a null statement is a no-op in SQLite, so this runs whether or not prepare
    // succeeded, and it must come before the connection is closed.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

} // namespace

// Each slot writes files into m_dir, which lives as long as the test object, so a file written by
// one data row is still there for the next.
class TestBigDatabase : public QObject
{
    Q_OBJECT

private slots:
    void opensAsAnEditionDatabase();
    void textIsShapedLikeACollection_data();
    void textIsShapedLikeACollection();
    void sameSeedSameFile();
    void failureLeavesNoFile();

private:
    // One temporary folder for every slot; it is removed only when the test object is destroyed.
    QTemporaryDir m_dir;
};

// The connection string names kalam.mdb without a folder, so the file is written and opened with
// the temporary folder as the working directory. The old directory is restored before any check,
// because a failing QCOMPARE returns at once and would leave it changed.
void TestBigDatabase::opensAsAnEditionDatabase()
{
    const QString previous = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    writeBigDatabase("kalam.mdb", 150);
    ContentData content(QStringLiteral("Data Source=kalam.mdb"));
    QStringList errors;
    content.openAll([&](const QString &message) { errors << message; });
    QDir::setCurrent(previous);

    QCOMPARE(errors, QStringList());
    // Every slot's query must see all 150 generated records, and its companion exactly one.
    for (const SlotInfo &info : slotTable()) {
        QCOMPARE(content.query(info.slot)->recordCount(), 150);
        QCOMPARE(content.slot(info.slot).companion->recordCount(), 1);
    }
}

void TestBigDatabase::textIsShapedLikeACollection_data()
{
    QTest::addColumn<QString>("condition"); // no row of any content table may meet it

    QTest::newRow("title of about 40 characters") << "length(kholase) NOT BETWEEN 30 AND 55";
    QTest::newRow("title on one line") << "instr(kholase, char(13)) OR instr(kholase, char(10))";
    QTest::newRow("question of a few sentences") << "length(porsesh) < 100";
    // Casting to BLOB makes length count bytes, not characters, so the bounds are a byte size of
    // the stored UTF-8 text.
    QTest::newRow("answer between 1.5 and 4 KB") << "length(CAST(pasokh AS BLOB)) NOT BETWEEN 1536 AND 4096";
    // char(13, 10) is the two-character CR LF string; a record with none of them fails.
    QTest::newRow("answer in paragraphs") << "instr(pasokh, char(13, 10)) = 0";
    QTest::newRow("footnotes") << "length(pavaraghi) < 10";
    // Every CR LF pair is removed first, so any LF or CR still present is a line break of another
    // kind.
    QTest::newRow("no break but CR LF")
        << "instr(replace(porsesh || pasokh || pavaraghi, char(13, 10), ''), char(10))"
           " OR instr(replace(porsesh || pasokh || pavaraghi, char(13, 10), ''), char(13))";
    // One record in eight typed on an Arabic keyboard, the others on a Persian one.
    QTest::newRow("Arabic yeh and kaf in every eighth record only")
        << "(instr(kholase || porsesh || pasokh || pavaraghi, 'ي') > 0"
           " AND instr(kholase || porsesh || pasokh || pavaraghi, 'ك') > 0) != (rowid % 8 = 6)";
    // On those same rows (rowid % 8 = 6), neither of the two letters the row name calls Persian
    // yeh and kaf may appear anywhere in the four columns.
    QTest::newRow("no Persian yeh or kaf in those")
        << "rowid % 8 = 6 AND (instr(kholase || porsesh || pasokh || pavaraghi, 'ی')"
           " OR instr(kholase || porsesh || pasokh || pavaraghi, 'ک'))";
}

void TestBigDatabase::textIsShapedLikeACollection()
{
    QFETCH(QString, condition);
    const QString path = m_dir.filePath(QStringLiteral("shape.mdb"));
    // Only the first data row writes the file; the rest reuse it from m_dir, so all rows test one
    // generated file.
    if (!QFile::exists(path))
        writeBigDatabase(path.toStdString(), 200);
    for (const SlotInfo &info : slotTable()) {
        const QString table = QString::fromLatin1(info.contentTable);
        // Each content table named in slotTable must have no row that meets the condition.
        QCOMPARE(number(path, QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, condition)), 0);
    }
}

void TestBigDatabase::sameSeedSameFile()
{
    const QString first = m_dir.filePath(QStringLiteral("first.mdb"));
    const QString second = m_dir.filePath(QStringLiteral("second.mdb"));
    writeBigDatabase(first.toStdString(), 100, 7);
    // Writing 300 records first and then 100 over it checks that a write replaces an existing
    // file; the count of 100 below confirms nothing of the first write stayed.
    writeBigDatabase(second.toStdString(), 300); // replaced below
    writeBigDatabase(second.toStdString(), 100, 7);
    QCOMPARE(number(second, QStringLiteral("SELECT count(*) FROM pnabovat")), 100);
    // The same seed and record count must give byte-identical files.
    QCOMPARE(fileHash(first), fileHash(second));

    // Only the seed changes here, and that alone must change the bytes.
    writeBigDatabase(second.toStdString(), 100, 8);
    QVERIFY(fileHash(first) != fileHash(second));
}

void TestBigDatabase::failureLeavesNoFile()
{
    // The parent folder does not exist, so the write cannot create its file.
    const QString path = m_dir.filePath(QStringLiteral("no such folder/kalam.mdb"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, writeBigDatabase(path.toStdString(), 10));
    // Nothing ending in .tmp may be left in the temporary folder after the failure.
    QVERIFY(QDir(m_dir.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestBigDatabase)
#include "tst_bigdatabase.moc"
