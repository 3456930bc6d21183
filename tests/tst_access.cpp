// SPDX-License-Identifier: GPL-3.0-or-later
#include "Checks.h"
#include "JetDump.h"
#include "JetWriter.h"
#include "TestDatabase.h"

#include "content/ContentData.h"
#include "content/Statements.h"
#include "content/common/DataError.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <sqlite3.h>

namespace {

const QString kalamConnection = QStringLiteral(
    "Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=kalam.mdb;Mode=Share Deny None");

QByteArray fixtureBytes(const QString &name)
{
    QFile file(jetFixture(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return file.readAll();
}

// A query of its own on the working folder's kalam.mdb.
struct OneQuery {
    Connection connection;
    Query query{&connection};
    explicit OneQuery(const QString &table = QStringLiteral("kolliyat"))
    {
        connection.setConnectionString(kalamConnection);
        query.setObjectName("Qkolliyat");
        query.setSql({"SELECT *", QStringLiteral("FROM %1;").arg(table)});
        query.open();
    }
};

// The kalam-jet4 file with bytes changed at the given offsets.
QByteArray patched(const QList<QPair<int, quint8>> &changes)
{
    QByteArray bytes = fixtureBytes("kalam-jet4.mdb");
    for (const auto &[offset, value] : changes)
        bytes[offset] = char(value);
    return bytes;
}

} // namespace

// Access files read through libmdb into the same statements as an SQLite file.
class AccessTest : public QObject
{
    Q_OBJECT
private slots:
    void everyValueEqualsTheDump_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("complete") << "kalam-jet4";
        QTest::newRow("two objects missing") << "kalam-jet4-missing";
        QTest::newRow("an empty table") << "kalam-jet4-empty";
    }
    void everyValueEqualsTheDump()
    {
        QFETCH(QString, fixture);
        TestDatabase db(FileContent{fixtureBytes(fixture + ".mdb")});
        Connection connection;
        connection.setConnectionString(kalamConnection);
        connection.open();
        QVERIFY(connection.isAccessCopy());
        const QStringList differences = differencesFromDump(connection.handle(), JetDump::load(fixture));
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
    }

    // Cases the fixtures lack, written with JetWriter: libmdb 1.0 alone would
    // return the deleted record, leave out the moved one, give NULL for the
    // empty text and "??" for a character outside the Basic Multilingual Plane.
    void recordsAsStoredInTheFile()
    {
        JetWriter writer(jetFixture("kalam-jet4.mdb"), "kolliyat");
        const QString longAnswer = QString("سطری از پاسخ بلند\r\n").repeated(600); // 21,000 bytes: a chain of pages
        const QString pageLong = QString("پاسخ ").repeated(300);                   // 3,000 bytes: one page
        const QVariant null;
        const QList<QVariantList> rows{
            {1, "عنوان یک", "", null, "پانوشت"},
            {2, "حذف شده", "پ", "پاسخ", null},
            {3, "جابه‌جا شده", "پرسش", longAnswer, "x"},
            {4, "Ref: Kashf al-Murad, p. 290", "ascii only", "é and ü", ""},
            {5, "نماد 😀 و 𝕏", null, pageLong, null},
        };
        writer.addRow(rows[0]);
        writer.addRow(rows[1], JetWriter::Row::Deleted);
        writer.addRow(rows[2], JetWriter::Row::Moved);
        writer.setCompressText(true);
        writer.addRow(rows[3]);
        writer.setCompressText(false);
        writer.addRow(rows[4]);
        TestDatabase db(FileContent{writer.file()});

        OneQuery q;
        const QList<QVariantList> expected{rows[0], rows[2], rows[3], rows[4]};
        QCOMPARE(q.query.recordCount(), expected.size());
        for (int r = 0; r < expected.size(); ++r) {
            for (int c = 0; c < 5; ++c) {
                const QVariant read = q.query.value(r, c), want = expected[r][c];
                QVERIFY2(read.isNull() == want.isNull() && read.toString().toUtf8() == want.toString().toUtf8(),
                         qPrintable(QString("record %1 field %2: %3 (%4 bytes), expected %5 (%6 bytes)")
                                        .arg(r)
                                        .arg(c)
                                        .arg(read.isNull() ? "NULL" : read.toString().left(30))
                                        .arg(read.toString().toUtf8().size())
                                        .arg(want.isNull() ? "NULL" : want.toString().left(30))
                                        .arg(want.toString().toUtf8().size())));
            }
        }
    }

    // The reports an SQLite file with the same objects gives.
    void openingReportsAsWithSqlite_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<int>("mostahabRecords");
        QTest::newRow("complete") << "kalam-jet4" << QStringList() << 4;
        QTest::newRow("two objects missing")
            << "kalam-jet4-missing"
            << QStringList{"ADOTable4: no such table: Qpayambaran", "Qmotefar: no such table: mohamad"} << 4;
        QTest::newRow("an empty table") << "kalam-jet4-empty" << QStringList() << 0;
    }
    void openingReportsAsWithSqlite()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, reports);
        QFETCH(int, mostahabRecords);
        TestDatabase db(FileContent{fixtureBytes(fixture + ".mdb")});
        ContentData content(kalamConnection);
        QStringList seen;
        content.openAll([&](const QString &message) { seen << message; });
        QCOMPARE(seen, reports);
        QCOMPARE(content.query(Slot::Mostahab)->recordCount(), mostahabRecords);
        QCOMPARE(content.query(Slot::Pnamaz)->recordCount(), 8);
        // Records come in the file's order.
        Query *kolliyat = content.query(Slot::Kolliyat);
        for (int id = 1; id <= 6; ++id, kolliyat->next())
            QCOMPARE(kolliyat->fieldText("id"), QString::number(id));
    }

    // A table deleted in Access stays in the file's list of objects, flagged
    // as deleted, until the file is compacted; one imported again under the
    // same name sits beside it there. libmdb 1.0 lists both.
    void deletedTableIsLeftOut()
    {
        QByteArray bytes = fixtureBytes("kalam-jet4.mdb");
        const int qelmOffset = 14 * 4096 + 14 + 2 * 27; // Qelm's row in the page of the list of objects
        bytes[qelmOffset + 1] = char(quint8(bytes[qelmOffset + 1]) | 0x80);
        // Access counts the list's records one fewer then, in its definition on page 2.
        const int listCount = 2 * 4096 + 16;
        QCOMPARE(quint8(bytes[listCount]), quint8(32)); // no borrow from the next byte
        bytes[listCount] = char(quint8(bytes[listCount]) - 1);
        bytes.replace(59114, 8, QByteArray("v\0a\0h\0y\0", 8)); // and named as a table that is there
        TestDatabase db(FileContent{bytes});
        ContentData content(kalamConnection);
        QStringList seen;
        content.openAll([&](const QString &message) { seen << message; });
        QCOMPARE(seen, QStringList{"ADOTable3: no such table: Qelm"});
        QCOMPARE(content.query(Slot::Namaz)->recordCount(), 4);
        QCOMPARE(content.query(Slot::Namaz)->fieldText("id"), QString("1"));
    }

    // libmdb would crash, loop or quietly leave records out on some of these:
    // each one gives a clear reason naming the file, and the file stays as it was.
    void damagedFileGivesAClearError_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray whole = fixtureBytes("kalam-jet4.mdb");
        QTest::newRow("first page only") << whole.left(4096) << "the Access file is damaged: it is cut short (it holds only 1 page";
        QTest::newRow("cut inside a page") << whole.left(10000) << "the Access file is damaged: it is cut short (10000 bytes";
        // libmdb reads these without a word and leaves out what is missing.
        QTest::newRow("cut after 60 pages") << whole.left(60 * 4096)
                                            << "the Access file is damaged: it is cut short (it refers to a page at byte";
        QTest::newRow("last page missing") << whole.left(whole.size() - 4096)
                                           << "the Access file is damaged: it is cut short (it refers to a page at byte";
        QByteArray noise = whole.left(4096);
        QRandomGenerator random(7);
        while (noise.size() < whole.size())
            noise += char(random.bounded(256));
        QTest::newRow("random bytes after the header") << noise << "the Access file is damaged";
        // Found by fuzzing: libmdb 1.0 dies of a segmentation fault on this one.
        QTest::newRow("catalog that crashes libmdb")
            << patched({{8227, 127}, {8247, 127}, {8276, 73}, {8288, 141}, {8290, 128}, {8313, 75}, {8321, 143}, {8343, 1}, {8357, 1}, {8378, 127}, {8391, 1}, {8932, 127}, {10034, 51}, {10080, 255}, {10432, 1}, {10436, 134}, {10801, 255}, {11384, 255}, {11618, 127}})
            << "the Access file is damaged";
        QByteArray ace = whole.left(60 * 4096);
        ace.replace(4, 15, "Standard ACE DB");
        ace[0x14] = 0x02;
        QTest::newRow("ACE file cut short")
            << ace << "the Access file is damaged: it is cut short (it refers to a page at byte 249856, but ends at "
                      "byte 245760); it is an Access 2007 or later (ACE) file, which libmdb reads only in part: "
                      "save it from Access as an Access 2000 database (.mdb)";
        // A hole of zeros where a data page was (a download never finished,
        // a bad sector): libmdb skips the page and the topic shows no records.
        QByteArray hole = whole;
        hole.replace(29 * 4096, 4096, QByteArray(4096, '\0')); // the only data page of kolliyat
        QTest::newRow("data page of zeros") << hole << "the Access file is damaged: the table \"kolliyat\" holds 6 "
                                                       "records, but only 0 of them can be read";
        // The same on a page of long values: libmdb hands on the zeros as text.
        QByteArray footnoteHole = whole, answerHole = whole;
        footnoteHole.replace(39 * 4096, 4096, QByteArray(4096, '\0')); // the footnote of ejaz 5
        answerHole.replace(55 * 4096, 4096, QByteArray(4096, '\0'));   // the last piece of elm 4's long answer
        QTest::newRow("long-value page of zeros")
            << footnoteHole << "the Access file is damaged: a long value of column \"pavaraghi\" in record 4 on page 36 "
                               "of the table \"ejaz\" is incomplete";
        QTest::newRow("piece of a long answer of zeros")
            << answerHole << "the Access file is damaged: a long value of column \"pasokh\" in record 3 on page 44 of "
                             "the table \"elm\" is incomplete";
        // A long answer whose chain of pages turns back on itself: libmdb
        // repeats the same piece until the length is reached.
        QByteArray loop = whole;
        loop.replace(50 * 4096 + 0x14, 4, QByteArray("\0\x32\0\0", 4)); // the piece on page 50 goes on to page 50
        QTest::newRow("long answer going round in circles")
            << loop << "the Access file is damaged: a long value of column \"pasokh\" in record 3 on page 44 of "
                       "the table \"elm\" is incomplete";
        // A damaged reference, not a file cut short: no Access file reaches that far.
        QByteArray farAway = whole;
        farAway.replace(50 * 4096 + 0x14, 4, QByteArray("\0\0\0\x7f", 4)); // the piece on page 50 goes on to page 0x7f0000
        QTest::newRow("long answer going on to a page past any file's end")
            << farAway << "the Access file is damaged: a reference to a page in it is damaged (it refers to a page at "
                          "byte 34091302912, beyond the size any Access file can have)";
        // A table of many pages lists them on pages of bitmaps (as JetWriter
        // writes it); one of those lost hides every record it listed.
        JetWriter writer(jetFixture("kalam-jet4.mdb"), "kolliyat");
        for (int id = 1; id <= 3; ++id)
            writer.addRow({id, "عنوان", "پرسش", "پاسخ", QVariant()});
        QByteArray mapHole = writer.file();
        mapHole.replace(mapHole.size() - 4096, 4096, QByteArray(4096, '\0')); // the last page: the bitmap
        QTest::newRow("page of the usage map of zeros")
            << mapHole << "the Access file is damaged: the table \"kolliyat\" holds 3 records, but only 0 of them can be read";
        QTest::newRow("unknown format version") << patched({{0x14, 0x42}})
                                                << "the Access file cannot be read: its first page is not";
    }
    void damagedFileGivesAClearError()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        TestDatabase db(FileContent{bytes});
        const QByteArray before = fileHash(db.path());
        Connection connection;
        connection.setConnectionString(kalamConnection);
        const QString error = errorOf([&] { connection.open(); });
        QVERIFY2(error.startsWith("Cannot open the database \"kalam.mdb\": " + reason), qPrintable(error));
        QVERIFY(!connection.isOpen());
        QCOMPARE(fileHash(db.path()), before);
    }

    void damagedFileIsReportedByEveryOpening()
    {
        TestDatabase db(FileContent{fixtureBytes("kalam-jet4.mdb").left(60 * 4096)});
        ContentData content(kalamConnection);
        QStringList seen;
        content.openAll([&](const QString &message) { seen << message; });
        QCOMPARE(seen.size(), 15);
        for (const QString &report : std::as_const(seen))
            QVERIFY2(report.contains("\"kalam.mdb\": the Access file is damaged: it is cut short"), qPrintable(report));
    }

    // ACE files (Access 2007 and later) share the Jet 4 page layout; libmdb reads them alike.
    void aceHeaderIsReadAsAccess()
    {
        QByteArray bytes = fixtureBytes("kalam-jet4.mdb");
        bytes.replace(4, 15, "Standard ACE DB");
        bytes[0x14] = 0x02;
        TestDatabase db(FileContent{bytes});
        OneQuery q("elm");
        QCOMPARE(q.query.recordCount(), 4);
        q.query.last();
        QCOMPARE(q.query.fieldText("pasokh").toUtf8().size(), 27550);
    }

    void changedFileIsReadAgain()
    {
        TestDatabase db(FileContent{fixtureBytes("kalam-jet4.mdb")});
        OneQuery q("payambaran");
        QCOMPARE(q.query.recordCount(), 4);
        sqlite3 *copy = q.connection.handle();
        q.query.replaceStatement(cancelStatement(Slot::Mostahab));
        QCOMPARE(q.connection.handle(), copy); // unchanged: not read again

        QFile::remove(db.path());
        QVERIFY(QFile::copy(jetFixture("kalam-jet4-empty.mdb"), db.path()));
        q.query.replaceStatement(cancelStatement(Slot::Mostahab));
        QCOMPARE(q.query.recordCount(), 0);

        // A file damaged meanwhile: the opening fails, naming the file; the
        // statement runs again once the file is sound.
        {
            QFile file(db.path());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(10 * 4096));
        }
        const QString error = errorOf([&] { q.query.replaceStatement(cancelStatement(Slot::Mostahab)); });
        QVERIFY2(error.startsWith("Qkolliyat: Cannot open the database \"kalam.mdb\": the Access file is damaged"),
                 qPrintable(error));
        QVERIFY(!q.query.isOpen());
        QFile::remove(db.path());
        QVERIFY(QFile::copy(jetFixture("kalam-jet4.mdb"), db.path()));
        q.query.replaceStatement(cancelStatement(Slot::Mostahab));
        QCOMPARE(q.query.recordCount(), 4);
    }

    // The file read again gives a new copy: the next filter searches its
    // titles, while a list read from the copy before goes on showing that
    // copy's records, title and answer alike, until it is read again.
    void titlesFollowTheCopyReadAgain()
    {
        auto file = [](const QList<QVariantList> &rows) {
            JetWriter writer(jetFixture("kalam-jet4.mdb"), "kolliyat");
            for (const QVariantList &row : rows)
                writer.addRow(row);
            return writer.file();
        };
        const QVariant null;
        const QByteArray before = file({{1, "الف یکم", "پ", "پاسخ الف", null}, {2, "ب دوم", "پ", "پاسخ ب", null}, {3, "ج سوم", "پ", "پاسخ ج", null}});
        const QByteArray after = file({{7, "ت تازه", "پ", "پاسخ ت", null}, {8, "ث دیگر", "پ", "پاسخ ث", null}});
        TestDatabase db(FileContent{before});
        Connection connection;
        connection.setConnectionString(kalamConnection);
        Query kolliyat(&connection), other(&connection);
        for (Query *query : {&kolliyat, &other}) {
            query->setObjectName("Qkolliyat");
            query->setTitleField(titleField());
            query->setSql(initialStatement(Slot::Kolliyat));
            query->open();
        }
        {
            QFile changed(db.path());
            QVERIFY(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
            changed.write(after);
        }
        other.replaceStatement(filterStatement(Slot::Kolliyat, "ت"));
        QCOMPARE(other.recordCount(), 1);
        QCOMPARE(other.fieldText("kholase"), QString("ت تازه"));

        kolliyat.next();
        QCOMPARE(kolliyat.fieldText("kholase"), QString("ب دوم"));
        QCOMPARE(kolliyat.fieldText("pasokh"), QString("پاسخ ب"));
        kolliyat.replaceStatement(filterStatement(Slot::Kolliyat, "د"));
        QCOMPARE(kolliyat.recordCount(), 1);
        QCOMPARE(kolliyat.fieldText("pasokh"), QString("پاسخ ث"));
    }

    void writesAreRefusedAndTheFileStaysAsItWas()
    {
        TestDatabase db(FileContent{fixtureBytes("kalam-jet4.mdb")});
        const QByteArray before = fileHash(db.path());
        OneQuery q;
        q.query.setFieldText("pasokh", "متن من");
        const QString error = errorOf([&] { q.query.next(); });
        QCOMPARE(error, QString("Qkolliyat: Cannot save the record: the database \"kalam.mdb\" is read-only: it is a "
                                "Microsoft Access file, which this program only reads. To edit it, make an editable "
                                "copy with ostravel-mdb2sqlite kalam.mdb kalam-editable.mdb, then put the copy in "
                                "its place under the name kalam.mdb"));
        QCOMPARE(q.query.state(), Dataset::State::Edit);
        QCOMPARE(q.query.currentRow(), 0);
        QCOMPARE(q.query.fieldText("pasokh"), QString("متن من"));

        q.query.cancel();
        QVERIFY(errorOf([&] { q.query.deleteRecord(); }).startsWith("Qkolliyat: Cannot delete the record: the database "
                                                                    "\"kalam.mdb\" is read-only"));
        q.query.append();
        q.query.setFieldText("kholase", "تازه");
        QVERIFY(errorOf([&] { q.query.post(); }).contains("is read-only: it is a Microsoft Access file"));
        QCOMPARE(fileHash(db.path()), before);
    }
};

QTEST_GUILESS_MAIN(AccessTest)
#include "tst_access.moc"
