// SPDX-License-Identifier: GPL-3.0-or-later
#include "Checks.h"
#include "ContentFixture.h"
#include "DialogRecorder.h"
#include "TestDatabase.h"

#include "content/ContentData.h"
#include "content/Statements.h"
#include "content/common/DataError.h"
#include "controls/Dialogs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <sqlite3.h>

namespace {

// Data Source is the bare name kalam.mdb, resolved against the current directory;
// badFileGivesFifteenReports changes directory for that reason.
const QString kalamConnection = QStringLiteral(
    "Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=kalam.mdb;Mode=Share Deny None;"
    "Jet OLEDB:Database Password=\"\";Jet OLEDB:Engine Type=5");

// The expected order of the fifteen reports: the connection, then each slot's companion table
// followed by its query.
const QStringList openingOrder{"ADOConnection1", "ADOTable1", "Qkolliyat", "ADOTable2", "Qmoghadamat",
                               "ADOTable3", "Qvajeb", "ADOTable4", "Qmostahab", "ADOTable5", "Qnamaz",
                               "ADOTable6", "Qmotefar", "ADOTable7", "qpnamaz"};

// Gathers every report openAll passes to its callback, in the order given.
QStringList openAll(ContentData &content)
{
    QStringList reports;
    content.openAll([&](const QString &message) { reports << message; });
    return reports;
}

// A query of its own on the fixture, as the window's slots have.
struct OneQuery {
    // Declared before query, so it is constructed first and query can take its address; members
    // are destroyed in reverse, so the query goes before its connection.
    Connection connection;
    Query query{&connection};
    // By default the kolliyat table, as two SQL lines; each instance has its own connection to the
    // file.
    explicit OneQuery(const QStringList &sql = {"SELECT *", "FROM kolliyat;"})
    {
        connection.setConnectionString(kalamConnection);
        query.setObjectName("Qkolliyat");
        query.setTitleField(titleField());
        query.setSql(sql);
        query.open();
    }
};

// The titles of the query's records, in its order.
QStringList titles(const Query &query)
{
    QStringList result;
    // Reads every row's kholase by field index, including rows not yet current.
    for (int row = 0; row < query.rowCount(); ++row)
        result << query.text(row, query.fieldIndex("kholase"));
    return result;
}

} // namespace

class ContentTest : public QObject
{
    Q_OBJECT
private slots:
    // --- opening -----------------------------------------------------------
    void opensEverythingInLayoutOrder()
    {
        // The fixture gives each slot three records.
        TestDatabase db(contentFixtureSql());
        ContentData content(kalamConnection);
        QCOMPARE(openAll(content), QStringList());
        for (const SlotInfo &info : slotTable()) {
            QVERIFY(content.slot(info.slot).companion->isOpen());
            QCOMPARE(content.query(info.slot)->recordCount(), 3);
            QCOMPARE(content.query(info.slot)->sql(), initialStatement(info.slot));
            QCOMPARE(content.query(info.slot)->currentRow(), 0);
        }
        // The current record of the Vajeb slot is its table's first.
        QCOMPARE(content.query(Slot::Vajeb)->fieldText("kholase"), QString("عنوان 1 elm"));
    }

    // The titles are read ahead while the window is built: what is
    // committed in between, by another program or through the connection
    // itself, is in the lists all the same.
    void commitWhileTitlesAreReadAheadIsShown_data()
    {
        QTest::addColumn<bool>("throughTheConnection");
        QTest::newRow("another program") << false;
        QTest::newRow("the connection itself") << true;
    }
    void commitWhileTitlesAreReadAheadIsShown()
    {
        QFETCH(bool, throughTheConnection);
        TestDatabase db(contentFixtureSql());
        ContentData content(kalamConnection);
        QStringList reports;
        const auto report = [&](const QString &message) { reports << message; };
        // openConnection and openDatasets are the two halves of openAll; the titles are read ahead
        // after the first.
        content.openConnection(report);
        QTest::qWait(300); // the titles have long been read ahead
        // Adds a pnabovat record and renames the first ejaz record, between the read-ahead and the
        // opening of the datasets.
        const QString change = "INSERT INTO pnabovat (kholase) VALUES ('افزوده');"
                               "UPDATE ejaz SET kholase = 'نو' WHERE rowid = (SELECT min(rowid) FROM ejaz)";
        if (throughTheConnection)
            QCOMPARE(sqlite3_exec(content.connection()->handle(), change.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        else
            db.exec(change);
        content.openDatasets(report);
        QCOMPARE(reports, QStringList());
        // Pnamaz reads pnabovat and Moghadamat reads ejaz; both must show the change although
        // titles were read earlier.
        QCOMPARE(titles(*content.query(Slot::Pnamaz)).last(), QString("افزوده"));
        QCOMPARE(titles(*content.query(Slot::Moghadamat)).first(), QString("نو"));
        // A table not touched by the change keeps its three records.
        QCOMPARE(content.query(Slot::Kolliyat)->recordCount(), 3);
    }

    void badFileGivesFifteenReports_data()
    {
        QTest::addColumn<QByteArray>("content"); // file bytes; "<none>" for no file, "<dir>" for a folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray("<none>") << "there is no such file";
        QTest::newRow("folder") << QByteArray("<dir>") << "it is a folder";
        QTest::newRow("empty") << QByteArray() << "the file is empty";
        QTest::newRow("text file") << QByteArray("just some notes\n") << "the file is not a database";
        // A 24-byte file with the given bytes, expected to be reported as a damaged Access file.
        QTest::newRow("access file cut short") << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00\x01\x00\x00\x00", 24)
                                               << "the Access file is damaged";
        // The 16-byte header string followed by 4080 filler bytes, 4096 bytes in all.
        QTest::newRow("damaged")
            << QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x5a') << "damaged";
    }
    void badFileGivesFifteenReports()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        if (content == "<dir>")
            QDir().mkdir("kalam.mdb");
        else if (content != "<none>") {
            QFile file("kalam.mdb");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // A hash is taken only when a regular file was written, so a change to it can be detected.
        const QByteArray before = content == "<none>" || content == "<dir>" ? QByteArray() : fileHash("kalam.mdb");
        QStringList reports;
        {
            // The scope destroys ContentData before the file is hashed again.
            ContentData data(kalamConnection);
            reports = openAll(data);
            // Every query, left closed by the failed opening, must reject next() with the
            // closed-dataset message under its own name.
            for (const SlotInfo &info : slotTable())
                QCOMPARE(errorOf([&] { data.query(info.slot)->next(); }),
                         QString("%1: Cannot perform this operation on a closed dataset").arg(info.query));
        }
        const bool exists = QFileInfo::exists("kalam.mdb");
        const QByteArray after = exists && !QFileInfo("kalam.mdb").isDir() ? fileHash("kalam.mdb") : QByteArray();
        // Restored before the checks, since a failing check returns at once.
        QDir::setCurrent(previous);

        QCOMPARE(reports.size(), 15);
        for (int i = 0; i < 15; ++i) {
            // The first report, from the connection, is not checked for a prefix; the other
            // fourteen must start with their object name from openingOrder.
            if (i > 0)
                QVERIFY2(reports[i].startsWith(openingOrder[i] + ": "), qPrintable(reports[i]));
            QVERIFY2(reports[i].contains("\"kalam.mdb\""), qPrintable(reports[i]));
            QVERIFY2(reports[i].contains(reason), qPrintable(reports[i]));
        }
        QCOMPARE(exists, content != "<none>"); // never created
        QCOMPARE(after, before);               // never changed
    }

    // The start of the file is sound, so the connection opens; the damage
    // shows only when a table is read, and the message still names the file.
    void damageFurtherInNamesTheFile()
    {
        TestDatabase db;
        // The page size and the root page of kolliyat are read before the file is damaged.
        const int page = db.count("PRAGMA page_size");
        const int root = db.count("SELECT rootpage FROM sqlite_master WHERE name = 'kolliyat'");
        // Page 1 holds the file header and schema; damaging a later page lets the connection open.
        QVERIFY(root > 1);
        {
            QFile file(db.path());
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Pages are numbered from 1, so page p starts at (p - 1) * page size: root 2 with
            // 4096-byte pages is at byte 4096.
            QVERIFY(file.seek(qint64(root - 1) * page));
            // The whole page is overwritten with one repeated byte.
            file.write(QByteArray(page, '\xff'));
        }
        Connection connection;
        connection.setConnectionString(kalamConnection);
        Query query(&connection);
        query.setObjectName("Qkolliyat");
        query.setSql({"SELECT * FROM kolliyat"});
        const QString error = errorOf([&] { query.open(); });
        QVERIFY2(error.startsWith("Qkolliyat: the database \"kalam.mdb\" is damaged"), qPrintable(error));
        QVERIFY(!query.isOpen());
    }

    void missingObjectsReportOnceEach_data()
    {
        QTest::addColumn<QStringList>("without");
        QTest::addColumn<QStringList>("reports");
        // Each missing object is reported once, by the object that opens it.
        QTest::newRow("companion object") << QStringList{"Qpayambaran"} << QStringList{"ADOTable4: no such table: Qpayambaran"};
        QTest::newRow("content table") << QStringList{"mohamad"} << QStringList{"Qmotefar: no such table: mohamad"};
        QTest::newRow("both") << QStringList{"Qpayambaran", "mohamad"}
                              << QStringList{"ADOTable4: no such table: Qpayambaran", "Qmotefar: no such table: mohamad"};
    }
    void missingObjectsReportOnceEach()
    {
        QFETCH(QStringList, without);
        QFETCH(QStringList, reports);
        TestDatabase db(contentFixtureSql(without));
        ContentData content(kalamConnection);
        QCOMPARE(openAll(content), reports);
        // A slot whose companion object is missing works normally.
        QCOMPARE(content.query(Slot::Mostahab)->recordCount(), 3);
        // The filter "2" leaves one of the three records.
        content.query(Slot::Mostahab)->replaceStatement(filterStatement(Slot::Mostahab, "2"));
        QCOMPARE(content.query(Slot::Mostahab)->recordCount(), 1);
    }

    void missingFieldNamesControlAndField()
    {
        // The fixture without kolliyat, then kolliyat recreated without the pavaraghi column.
        TestDatabase db(contentFixtureSql({"kolliyat"}) + "CREATE TABLE kolliyat (id INTEGER PRIMARY KEY, kholase TEXT, porsesh TEXT, pasokh TEXT);");
        ContentData content(kalamConnection);
        content.source(Slot::Kolliyat)->bind("DBTextkolliyat", "kholase");
        content.source(Slot::Kolliyat)->bind("Memomankolliyat", "pavaraghi");
        // The binding to an existing field reports nothing; the other names both control and
        // field.
        QCOMPARE(openAll(content), QStringList{"Memomankolliyat: Field 'pavaraghi' not found"});
    }

    // --- moving --------------------------------------------------------------
    void moves_data()
    {
        QTest::addColumn<QString>("moves"); // f=first p=prior n=next l=last
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("current");
        QTest::newRow("next from the start") << "n" << 3 << 1;
        QTest::newRow("next past the end stays") << "nnnnn" << 3 << 2;
        QTest::newRow("prior at the start stays") << "p" << 3 << 0;
        QTest::newRow("prior after first stays") << "fp" << 3 << 0;
        QTest::newRow("last then next stays") << "ln" << 3 << 2;
        QTest::newRow("last then prior") << "lp" << 3 << 1;
        QTest::newRow("end then back") << "nnnpp" << 3 << 0;
        QTest::newRow("single record") << "nlpf" << 1 << 0;
        // On an empty result every move leaves the current row at -1, with an empty field text.
        QTest::newRow("empty result") << "nlpf" << 0 << -1;
    }
    void moves()
    {
        QFETCH(QString, moves);
        QFETCH(int, rows);
        QFETCH(int, current);
        TestDatabase db(contentFixtureSql({}, rows));
        OneQuery q;
        for (QChar m : moves) {
            if (m == 'f')
                q.query.first();
            if (m == 'p')
                q.query.prior();
            if (m == 'n')
                q.query.next();
            if (m == 'l')
                q.query.last();
        }
        QCOMPARE(q.query.currentRow(), current);
        // Titles follow "عنوان N kolliyat" with N = row + 1.
        QCOMPARE(q.query.fieldText("kholase"), current < 0 ? QString() : QString("عنوان %1 kolliyat").arg(current + 1));
    }

    void replacingTheStatementStartsAtTheFirstMatch()
    {
        TestDatabase db(contentFixtureSql({}, 12));
        OneQuery q;
        // Counts currentChanged emissions from here on.
        QSignalSpy moved(&q.query, &Dataset::currentChanged);
        q.query.last();
        q.query.replaceStatement(filterStatement(Slot::Kolliyat, "1")); // 1, 10, 11, 12
        QCOMPARE(q.query.sql(), QStringList{filterStatement(Slot::Kolliyat, "1")});
        QCOMPARE(q.query.recordCount(), 4);
        QCOMPARE(q.query.currentRow(), 0);
        QCOMPARE(q.query.fieldText("kholase"), QString("عنوان 1 kolliyat"));
        // At least one emission from last() and one from the replacement.
        QVERIFY(moved.count() >= 2);
        // A filter that matches no title leaves zero records and an empty field text.
        q.query.replaceStatement(filterStatement(Slot::Kolliyat, "هیچ"));
        QCOMPARE(q.query.recordCount(), 0);
        QCOMPARE(q.query.fieldText("kholase"), QString());
    }

    void failedStatementLeavesTheQueryClosed()
    {
        TestDatabase db(contentFixtureSql());
        OneQuery q;
        db.exec("DROP TABLE kolliyat;");
        const QString error = errorOf([&] { q.query.replaceStatement(filterStatement(Slot::Kolliyat, "x")); });
        QCOMPARE(error, QString("Qkolliyat: no such table: kolliyat"));
        // After the failed replacement the query stays closed, and even recordCount() throws.
        QVERIFY(!q.query.isOpen());
        QCOMPARE(errorOf([&] { q.query.recordCount(); }), QString("Qkolliyat: Cannot perform this operation on a closed dataset"));
        // Every table and companion object except kolliyat is excluded, so only kolliyat is
        // created again.
        db.exec(contentFixtureSql({"ejaz", "elm", "payambaran", "vahy", "mohamad", "pnabovat", "Qkolliyat", "Qejaz",
                                   "Qelm", "Qpayambaran", "Qvahy", "Qmohamad", "Qpnabovat"}));
        q.query.replaceStatement(cancelStatement(Slot::Kolliyat)); // the next run opens it again
        QCOMPARE(q.query.recordCount(), 3);
    }

    // --- only reading statements -----------------------------------------------
    void statementsThatWriteAreRefused_data()
    {
        // Each statement would write or make a file; the refusal must leave both the file's bytes
        // and the folder unchanged.
        QTest::addColumn<QString>("statement");
        QTest::newRow("delete") << "DELETE FROM kolliyat";
        QTest::newRow("two statements") << "SELECT * FROM kolliyat; DELETE FROM kolliyat";
        QTest::newRow("update") << "UPDATE kolliyat SET kholase = 'x'";
        QTest::newRow("drop") << "DROP TABLE kolliyat";
        QTest::newRow("attach creates a file") << "ATTACH 'other.db' AS other";
        QTest::newRow("pragma") << "PRAGMA journal_mode = WAL";
        QTest::newRow("transaction") << "BEGIN EXCLUSIVE";
        QTest::newRow("with ... delete") << "WITH x AS (SELECT 1) DELETE FROM kolliyat";
        QTest::newRow("create") << "CREATE TABLE t (a)";
        QTest::newRow("vacuum into") << "VACUUM INTO 'copy.db'";
    }
    void statementsThatWriteAreRefused()
    {
        QFETCH(QString, statement);
        TestDatabase db(contentFixtureSql());
        const QByteArray before = fileHash(db.path());
        {
            OneQuery q;
            const QString error = errorOf([&] { q.query.replaceStatement(statement); });
            QVERIFY2(error.startsWith("Qkolliyat: "), qPrintable(error));
            QVERIFY(!q.query.isOpen());
        }
        QCOMPARE(fileHash(db.path()), before);
        // No journal, attached database or copy is left beside kalam.mdb.
        QCOMPARE(QDir(db.folder()).entryList(QDir::Files), QStringList{"kalam.mdb"});
    }

    void hostileTextStaysInsideThePattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("matches");
        // Injection attempts find nothing and change nothing.
        QTest::newRow("closing quote and drop") << "x'; DROP TABLE kolliyat; --" << 0;
        QTest::newRow("or true") << "' OR '1'='1" << 0;
        // A lone quote matches only the added title containing one.
        QTest::newRow("quote only") << "'" << 1;
        // Four is every record: percent and underscore act as wildcards in the pattern, not as
        // literal text.
        QTest::newRow("percent") << "%" << 4;
        QTest::newRow("underscore") << "_" << 4;
        QTest::newRow("backslash and double quote") << "\\\"" << 0;
    }
    void hostileTextStaysInsideThePattern()
    {
        QFETCH(QString, text);
        QFETCH(int, matches);
        TestDatabase db(contentFixtureSql());
        // A fourth record with a quote in its title.
        db.exec("INSERT INTO kolliyat (kholase) VALUES ('it''s');");
        const QByteArray before = fileHash(db.path());
        {
            OneQuery q;
            q.query.replaceStatement(filterStatement(Slot::Kolliyat, text));
            QCOMPARE(q.query.recordCount(), matches);
        }
        QCOMPARE(fileHash(db.path()), before);
        QCOMPARE(db.count("SELECT count(*) FROM kolliyat"), 4);
    }

    // --- editing ---------------------------------------------------------------
    void editIsWrittenByTheNextMove_data()
    {
        QTest::addColumn<QString>("move");
        QTest::newRow("next") << "next";
        // At row 0, prior and first do not move, yet they must still write the edit.
        QTest::newRow("prior that does not move") << "prior";
        QTest::newRow("first that does not move") << "first";
        QTest::newRow("last") << "last";
    }
    void editIsWrittenByTheNextMove()
    {
        QFETCH(QString, move);
        TestDatabase db(contentFixtureSql());
        OneQuery q;
        const QString answer = "پاسخ تازه\r\nبا دو سطر";
        q.query.setFieldText("pasokh", answer);
        QCOMPARE(q.query.state(), Dataset::State::Edit);
        // Setting a field alone writes nothing yet.
        QCOMPARE(db.scalar("SELECT pasokh FROM kolliyat WHERE id = 1"), QString("پاسخ 1\r\nسطر دوم"));
        if (move == "next")
            q.query.next();
        if (move == "prior")
            q.query.prior();
        if (move == "first")
            q.query.first();
        if (move == "last")
            q.query.last();
        QCOMPARE(q.query.state(), Dataset::State::Browse);
        QCOMPARE(db.scalar("SELECT pasokh FROM kolliyat WHERE id = 1"), answer);
        // Only the changed field is written; the title stays as read.
        QCOMPARE(db.scalar("SELECT kholase FROM kolliyat WHERE id = 1"), QString("عنوان 1 kolliyat"));
        // A separate connection reads the written answer from the file.
        OneQuery fresh;
        QCOMPARE(fresh.query.fieldText("pasokh"), answer);
    }

    void replacingTheStatementDropsAnUnwrittenEdit()
    {
        TestDatabase db(contentFixtureSql());
        OneQuery q;
        q.query.setFieldText("pasokh", "از دست می‌رود");
        // The unwritten edit is dropped, neither in the file nor in the new result.
        q.query.replaceStatement(filterStatement(Slot::Kolliyat, "عنوان"));
        QCOMPARE(db.scalar("SELECT pasokh FROM kolliyat WHERE id = 1"), QString("پاسخ 1\r\nسطر دوم"));
        QCOMPARE(q.query.fieldText("pasokh"), QString("پاسخ 1\r\nسطر دوم"));
    }

    void revertedFieldIsWrittenAsRead()
    {
        TestDatabase db(contentFixtureSql());
        // A NULL title: the revert must write back NULL, not an empty string.
        db.exec("UPDATE kolliyat SET kholase = NULL WHERE id = 1");
        OneQuery q;
        q.query.setFieldText("pasokh", "پاسخ تازه");
        q.query.setFieldText("kholase", "عنوان موقت");
        q.query.revertField("kholase");
        QVERIFY(!q.query.isFieldChanged("kholase"));
        q.query.next();
        // The reverted title is still NULL after the write.
        QCOMPARE(db.count("SELECT count(*) FROM kolliyat WHERE id = 1 AND kholase IS NULL"), 1);
        QCOMPARE(db.scalar("SELECT pasokh FROM kolliyat WHERE id = 1"), QString("پاسخ تازه"));
    }

    void conflictingChangeIsNotOverwritten_data()
    {
        QTest::addColumn<QString>("otherChange");
        QTest::addColumn<QString>("expected");
        QTest::newRow("changed by another program") << "UPDATE kolliyat SET porsesh = 'دیگری' WHERE id = 1"
                                                    << "دیگری";
        // After the deletion no row has id 1, expected here as an empty value.
        QTest::newRow("deleted by another program") << "DELETE FROM kolliyat WHERE id = 1"
                                                    << "";
    }
    void conflictingChangeIsNotOverwritten()
    {
        QFETCH(QString, otherChange);
        QFETCH(QString, expected);
        TestDatabase db(contentFixtureSql());
        OneQuery q;
        q.query.setFieldText("porsesh", "متن من");
        db.exec(otherChange);
        const QString error = errorOf([&] { q.query.next(); });
        QVERIFY2(error.startsWith("Qkolliyat: Cannot save the record: it was changed or deleted by someone else"),
                 qPrintable(error));
        // The refused write leaves the record current, in edit state, with the typed text.
        QCOMPARE(q.query.currentRow(), 0);
        QCOMPARE(q.query.state(), Dataset::State::Edit);
        QCOMPARE(q.query.fieldText("porsesh"), QString("متن من"));
        QCOMPARE(db.scalar("SELECT porsesh FROM kolliyat WHERE id = 1"), expected);
    }

    // What the file made of the written record (a trigger, a generated
    // column) is what the next write of it is checked against: a record
    // written by a "next" on the last record and edited again is no conflict.
    void recordWrittenAndEditedAgain_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::newRow("a trigger stamps the row") << "ALTER TABLE kolliyat ADD COLUMN taghir INTEGER DEFAULT 0;"
                                                     "CREATE TRIGGER stamp AFTER UPDATE OF pasokh ON kolliyat BEGIN "
                                                     "UPDATE kolliyat SET taghir = taghir + 1 WHERE id = new.id; END;";
        QTest::newRow("a generated column") << "ALTER TABLE kolliyat ADD COLUMN tool INTEGER AS (length(pasokh));";
    }
    void recordWrittenAndEditedAgain()
    {
        QFETCH(QString, schema);
        TestDatabase db(contentFixtureSql());
        db.exec(schema);
        OneQuery q;
        // Next on the last record writes without moving; the record is then edited again while the
        // file's copy was changed by the trigger or generated column.
        q.query.last();
        q.query.setFieldText("pasokh", "یک");
        q.query.next();
        q.query.setFieldText("pasokh", "دو");
        const QString error = errorOf([&] { q.query.next(); });
        // An empty error means the second write was not seen as a conflict.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(q.query.state(), Dataset::State::Browse);
        QCOMPARE(db.scalar("SELECT pasokh FROM kolliyat WHERE id = 3"), QString("دو"));
    }

    void lockedFileRefusesTheWriteAndKeepsTheText()
    {
        TestDatabase db(contentFixtureSql());
        OneQuery q;
        // A short busy timeout so the refused write does not wait long for the lock.
        q.connection.setBusyTimeout(100);
        q.query.setFieldText("pasokh", "متن من");

        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open_v2(db.path().toUtf8(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // Another connection holds an exclusive transaction, so the write cannot get the file.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        const QString error = errorOf([&] { q.query.next(); });
        QVERIFY2(error.contains("locked by another program"), qPrintable(error));
        QCOMPARE(q.query.state(), Dataset::State::Edit);
        QCOMPARE(q.query.fieldText("pasokh"), QString("متن من"));

        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        // After the commit the lock is gone and the next move writes and moves.
        q.query.next(); // the next move tries again
        QCOMPARE(q.query.currentRow(), 1);
        QCOMPARE(db.scalar("SELECT pasokh FROM kolliyat WHERE id = 1"), QString("متن من"));
    }

    void readOnlyFileRefusesTheWrite()
    {
        TestDatabase db(contentFixtureSql());
        // Root writes through permission bits; the immutable attribute stops root too.
        const bool root = geteuid() == 0;
        if (root && QProcess::execute("chattr", {"+i", db.path()}) != 0)
            QSKIP("no way to make a file read-only for root here");
        // For anyone else, owner-read permission alone makes the file read-only.
        if (!root)
            QFile::setPermissions(db.path(), QFileDevice::ReadOwner);
        // Runs on every exit of the function, including a failed check, so the immutable attribute
        // never stays on the file.
        const auto writable = qScopeGuard([&] {
            if (root)
                QProcess::execute("chattr", {"-i", db.path()});
        });
        OneQuery q;
        q.query.setFieldText("pasokh", "متن من");
        const QString error = errorOf([&] { q.query.next(); });
        QVERIFY2(error.contains("read-only"), qPrintable(error));
        QCOMPARE(q.query.state(), Dataset::State::Edit);
        QCOMPARE(q.query.currentRow(), 0);
        QCOMPARE(q.query.fieldText("pasokh"), QString("متن من"));
        // The file still holds the original answer.
        QCOMPARE(db.scalar("SELECT pasokh FROM kolliyat WHERE id = 1"), QString("پاسخ 1\r\nسطر دوم"));
    }

    void rowsWithoutKeyAndWithExtraColumns()
    {
        // No key column, two identical rows, and REAL, BLOB and INTEGER columns that must survive
        // a write.
        TestDatabase db("CREATE TABLE kolliyat (kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT, "
                        "vazn REAL, tasvir BLOB, shomare INTEGER);"
                        "INSERT INTO kolliyat VALUES ('یک', 'پ', 'پاسخ', NULL, 1.5, x'00ff', 7);"
                        "INSERT INTO kolliyat VALUES ('یک', 'پ', 'پاسخ', NULL, 1.5, x'00ff', 7);"
                        "INSERT INTO kolliyat VALUES ('دو', 'پ', 'پاسخ', NULL, 2.5, NULL, 8);");
        OneQuery q;
        // The second of the two equal rows is edited; last() writes it.
        q.query.next();
        q.query.setFieldText("pasokh", "تغییر");
        q.query.last();
        // Exactly one of the two equal rows changed, and its BLOB is kept.
        QCOMPARE(db.count("SELECT count(*) FROM kolliyat WHERE pasokh = 'تغییر'"), 1);
        QCOMPARE(db.count("SELECT count(*) FROM kolliyat WHERE pasokh = 'پاسخ' AND kholase = 'یک'"), 1);
        QCOMPARE(db.scalar("SELECT hex(tasvir) FROM kolliyat WHERE pasokh = 'تغییر'"), QString("00FF"));
        // The last record, identified by shomare 8, is edited and written by first().
        q.query.setFieldText("kholase", "سه");
        q.query.first();
        QCOMPARE(db.scalar("SELECT kholase FROM kolliyat WHERE shomare = 8"), QString("سه"));
    }

    // A column that compares without regard to case still tells Ab from ab:
    // the write goes to the row that was read, and a change of case made by
    // someone else is a change.
    void rowsThatDifferOnlyInCase()
    {
        TestDatabase db("CREATE TABLE kolliyat (kholase TEXT COLLATE NOCASE, porsesh TEXT, pasokh TEXT, "
                        "pavaraghi TEXT);"
                        "INSERT INTO kolliyat VALUES ('Ab', 'p', 'x', NULL);"
                        "INSERT INTO kolliyat VALUES ('ab', 'p', 'x', NULL);");
        OneQuery q;
        // The second row, 'ab', is edited; first() writes it to that row and not to 'Ab', although
        // NOCASE calls them equal.
        q.query.next();
        q.query.setFieldText("pasokh", "edited");
        q.query.first();
        QCOMPARE(db.scalar("SELECT pasokh FROM kolliyat WHERE kholase = 'ab' COLLATE BINARY"), QString("edited"));
        QCOMPARE(db.scalar("SELECT pasokh FROM kolliyat WHERE kholase = 'Ab' COLLATE BINARY"), QString("x"));

        // Another program changes only the case of the current record's title; that counts as a
        // conflict.
        db.exec("UPDATE kolliyat SET kholase = 'AB' WHERE kholase = 'Ab' COLLATE BINARY");
        q.query.setFieldText("pasokh", "mine");
        QVERIFY(!errorOf([&] { q.query.next(); }).isEmpty());
        QCOMPARE(q.query.state(), Dataset::State::Edit);
        QCOMPARE(db.count("SELECT count(*) FROM kolliyat WHERE pasokh = 'mine'"), 0);
    }

    void resultNotFromOneTableCannotBeWritten()
    {
        TestDatabase db(contentFixtureSql());
        // Columns from two tables: the result has no single table to write to.
        OneQuery q({"SELECT k.kholase, e.porsesh, k.pasokh, k.pavaraghi FROM kolliyat k JOIN ejaz e ON e.id = k.id"});
        q.query.setFieldText("pasokh", "x");
        QVERIFY(errorOf([&] { q.query.next(); }).contains("does not come from a single table"));
        QCOMPARE(q.query.state(), Dataset::State::Edit);
    }

    void newRecords()
    {
        TestDatabase db(contentFixtureSql());
        OneQuery q;
        // append adds a fourth, empty row.
        q.query.append();
        QCOMPARE(q.query.rowCount(), 4);
        q.query.first(); // left unchanged: dropped
        QCOMPARE(q.query.rowCount(), 3);
        QCOMPARE(db.count("SELECT count(*) FROM kolliyat"), 3);

        q.query.last();
        // A new record with a title, written by prior().
        q.query.append();
        q.query.setFieldText("kholase", "عنوان نو");
        q.query.prior();
        QCOMPARE(db.count("SELECT count(*) FROM kolliyat"), 4);
        // The table assigned key 4, and the list's row shows it.
        QCOMPARE(db.scalar("SELECT id FROM kolliyat WHERE kholase = 'عنوان نو'"), QString("4"));
        QCOMPARE(q.query.text(3, q.query.fieldIndex("id")), QString("4"));

        q.query.last(); // the new record can be edited again, found by its assigned key
        q.query.setFieldText("pasokh", "پاسخ نو");
        q.query.first();
        QCOMPARE(db.scalar("SELECT pasokh FROM kolliyat WHERE id = 4"), QString("پاسخ نو"));
    }

    // A table may leave a new record out without an error (a rule that
    // ignores a second record of the same title). That is no record added:
    // it is refused with the text kept, never shown as the record added before.
    void newRecordTheTableLeavesOut_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::newRow("a trigger ignores it")
            << "CREATE TRIGGER oneTitle BEFORE INSERT ON kolliyat WHEN EXISTS (SELECT 1 FROM kolliyat WHERE "
               "kholase = new.kholase) BEGIN SELECT RAISE(IGNORE); END;";
        QTest::newRow("a unique title that ignores conflicts")
            << "CREATE TABLE k (id INTEGER PRIMARY KEY, kholase TEXT UNIQUE ON CONFLICT IGNORE, porsesh TEXT, "
               "pasokh TEXT, pavaraghi TEXT); INSERT INTO k SELECT * FROM kolliyat; DROP TABLE kolliyat; "
               "ALTER TABLE k RENAME TO kolliyat;";
    }
    void newRecordTheTableLeavesOut()
    {
        QFETCH(QString, schema);
        TestDatabase db(contentFixtureSql());
        db.exec(schema);
        OneQuery q;
        q.query.append();
        // The first new title is unique and is written by first() as record 4.
        q.query.setFieldText("kholase", "سرخط نو");
        q.query.first();
        q.query.append();
        // The second new record repeats an existing title, so the table leaves it out without an
        // error.
        q.query.setFieldText("kholase", "عنوان 1 kolliyat");
        q.query.setFieldText("pasokh", "پاسخ من");
        const QString error = errorOf([&] { q.query.first(); });
        QVERIFY2(error.startsWith("Qkolliyat: Cannot add the record: "), qPrintable(error));
        QCOMPARE(q.query.state(), Dataset::State::Insert);
        QCOMPARE(q.query.fieldText("pasokh"), QString("پاسخ من"));
        // Cancelling drops the refused record; the file holds four records, and record 4 has no
        // answer.
        q.query.cancel();
        QCOMPARE(db.count("SELECT count(*) FROM kolliyat"), 4);
        QCOMPARE(db.count("SELECT count(*) FROM kolliyat WHERE pasokh IS NOT NULL AND id = 4"), 0);
        // Record 4's title does not match this filter, so only the original three titles are
        // listed.
        q.query.replaceStatement(filterStatement(Slot::Kolliyat, "عنوان"));
        QCOMPARE(titles(q.query), QStringList({"عنوان 1 kolliyat", "عنوان 2 kolliyat", "عنوان 3 kolliyat"}));
    }

    // A change the table ignores is no change by someone else.
    void changeTheTableLeavesOutIsNoConflict_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("error");
        QTest::newRow("a unique title that ignores conflicts")
            << "CREATE TABLE k (id INTEGER PRIMARY KEY, kholase TEXT UNIQUE ON CONFLICT IGNORE, porsesh TEXT, "
               "pasokh TEXT, pavaraghi TEXT); INSERT INTO k SELECT * FROM kolliyat; DROP TABLE kolliyat; "
               "ALTER TABLE k RENAME TO kolliyat;"
            << "edit"
            << "Qkolliyat: Cannot save the record: the database ignored it";
        QTest::newRow("a trigger that keeps records")
            << "CREATE TRIGGER keep BEFORE DELETE ON kolliyat BEGIN SELECT RAISE(IGNORE); END;"
            << "delete"
            << "Qkolliyat: Cannot delete the record: the database ignored it";
    }
    void changeTheTableLeavesOutIsNoConflict()
    {
        QFETCH(QString, schema);
        QFETCH(QString, action);
        QFETCH(QString, error);
        TestDatabase db(contentFixtureSql());
        db.exec(schema);
        OneQuery q;
        // Record 2 becomes current.
        q.query.next();
        QString shown;
        if (action == "edit") {
            // Record 2 is given record 1's title, which the unique rule ignores.
            q.query.setFieldText("kholase", "عنوان 1 kolliyat");
            shown = errorOf([&] { q.query.next(); });
            QCOMPARE(q.query.state(), Dataset::State::Edit);
        } else {
            shown = errorOf([&] { q.query.deleteRecord(); });
        }
        QVERIFY2(shown.startsWith(error), qPrintable(shown));
        // The table kept record 2 unchanged in both cases.
        QCOMPARE(db.count("SELECT count(*) FROM kolliyat WHERE kholase = 'عنوان 2 kolliyat'"), 1);
    }

    void movingOffAnEmptyNewRecordSkipsNothing_data()
    {
        QTest::addColumn<QString>("where"); // a = appended at the end, i = inserted before row 1
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("row");
        QTest::newRow("appended, previous") << "a"
                                            << "prior" << 2;
        QTest::newRow("appended, next") << "a"
                                        << "next" << 2;
        // Inserted before row 1, the empty record is dropped on leaving: prior lands on row 0,
        // next on the record that followed it, and a move by two on row 2.
        QTest::newRow("inserted, previous") << "i"
                                            << "prior" << 0;
        QTest::newRow("inserted, next") << "i"
                                        << "next" << 1;
        QTest::newRow("inserted, page down") << "i"
                                             << "page" << 2;
    }
    void movingOffAnEmptyNewRecordSkipsNothing()
    {
        QFETCH(QString, where);
        QFETCH(QString, move);
        QFETCH(int, row);
        TestDatabase db(contentFixtureSql());
        OneQuery q;
        if (where == "a") {
            q.query.last();
            q.query.append();
        } else {
            q.query.next();
            q.query.insert();
        }
        if (move == "prior")
            q.query.prior();
        if (move == "next")
            q.query.next();
        if (move == "page")
            q.query.moveBy(2);
        QCOMPARE(q.query.rowCount(), 3);
        QCOMPARE(q.query.currentRow(), row);
        // The dropped record leaves three rows, each with its usual title.
        QCOMPARE(q.query.fieldText("kholase"), QString("عنوان %1 kolliyat").arg(row + 1));
    }

    void deleteRemovesTheRowFromTheFile()
    {
        TestDatabase db(contentFixtureSql());
        OneQuery q;
        q.query.next();
        // Deleting record 2 makes the following record, title 3, current.
        q.query.deleteRecord();
        QCOMPARE(q.query.rowCount(), 2);
        QCOMPARE(q.query.fieldText("kholase"), QString("عنوان 3 kolliyat"));
        QCOMPARE(db.count("SELECT count(*) FROM kolliyat WHERE id = 2"), 0);
        // A change to the current record by someone else makes the next deletion refused.
        db.exec("UPDATE kolliyat SET kholase = 'دیگری' WHERE id = 3");
        QVERIFY(errorOf([&] { q.query.deleteRecord(); }).contains("changed or deleted by someone else"));
        QCOMPARE(db.count("SELECT count(*) FROM kolliyat"), 2);
    }

    // In a table without a key, a record is the row that was read: an edit or
    // a deletion of the second of two equal rows changes that row, and the
    // record keeps its place.
    void equalRowsAreTold_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("file"); // rowid:pasokh of every row afterwards
        QTest::addColumn<QStringList>("list");
        QTest::newRow("edit") << "edit"
                              << "1:پاسخ,2:تغییر,3:پاسخ"
                              << QStringList{"یک", "یک", "دو"};
        QTest::newRow("delete") << "delete"
                                << "1:پاسخ,3:پاسخ" << QStringList{"یک", "دو"};
    }
    void equalRowsAreTold()
    {
        QFETCH(QString, action);
        QFETCH(QString, file);
        QFETCH(QStringList, list);
        TestDatabase db("CREATE TABLE kolliyat (kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT);"
                        "INSERT INTO kolliyat VALUES ('یک', 'پ', 'پاسخ', NULL), ('یک', 'پ', 'پاسخ', NULL),"
                        " ('دو', 'پ', 'پاسخ', NULL);");
        OneQuery q;
        // The second of two equal rows becomes current.
        q.query.next();
        if (action == "edit") {
            q.query.setFieldText("pasokh", "تغییر");
            q.query.next();
        } else {
            q.query.deleteRecord();
        }
        // Lists each row as rowid:pasokh in rowid order.
        QCOMPARE(db.scalar("SELECT group_concat(r || ':' || pasokh) FROM (SELECT rowid AS r, pasokh FROM kolliyat ORDER BY rowid)"),
                 file);
        // Re-running the statement shows the list as the file now holds it.
        q.query.replaceStatement(cancelStatement(Slot::Kolliyat));
        QCOMPARE(titles(q.query), list);
        if (action == "edit") {
            // The edited record keeps its place as the second row.
            q.query.moveTo(1);
            QCOMPARE(q.query.fieldText("pasokh"), QString("تغییر"));
        }
    }

    // What the program writes is in the titles the next filter searches.
    void ownWritesShowInTheNextFilter_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("title changed") << "title"
                                       << "تازه" << QStringList{"عنوان تازه"};
        QTest::newRow("title changed twice") << "title twice"
                                             << "عنوان" << QStringList{"عنوان دوباره", "عنوان 2 kolliyat", "عنوان 3 kolliyat"};
        QTest::newRow("record added") << "append"
                                      << "سرخط" << QStringList{"سرخط نو"};
        QTest::newRow("record deleted") << "delete"
                                        << "عنوان" << QStringList{"عنوان 2 kolliyat", "عنوان 3 kolliyat"};
        QTest::newRow("a trigger renamed another record") << "trigger"
                                                          << "ماشه" << QStringList{"نام از ماشه"};
        QTest::newRow("by another query of the connection") << "other query"
                                                            << "دیگر" << QStringList{"عنوان دیگر"};
        // A unique title that resolves conflicts by replacing: the record
        // holding the title before is deleted by the write.
        QTest::newRow("a title that replaced another record") << "replace title"
                                                              << "عنوان"
                                                              << QStringList{"عنوان 1 kolliyat", "عنوان 3 kolliyat"};
        QTest::newRow("a record added that replaced another") << "replace append"
                                                              << "عنوان"
                                                              << QStringList{"عنوان 1 kolliyat", "عنوان 3 kolliyat",
                                                                             "عنوان 2 kolliyat"};
        QTest::newRow("a title the table makes of the question") << "generated"
                                                                 << "تازه"
                                                                 << QStringList{"عنوان تازه"};
    }
    void ownWritesShowInTheNextFilter()
    {
        QFETCH(QString, write);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        TestDatabase db(contentFixtureSql());
        // Renames record 3 whenever an answer is set to the trigger word.
        db.exec("CREATE TRIGGER renames AFTER UPDATE OF pasokh ON kolliyat WHEN new.pasokh = 'ماشه' "
                "BEGIN UPDATE kolliyat SET kholase = 'نام از ماشه' WHERE id = 3; END;");
        if (write.startsWith("replace"))
            db.exec("CREATE TABLE k (id INTEGER PRIMARY KEY, kholase TEXT UNIQUE ON CONFLICT REPLACE, porsesh TEXT, "
                    "pasokh TEXT, pavaraghi TEXT); INSERT INTO k SELECT * FROM kolliyat; DROP TABLE kolliyat; "
                    "ALTER TABLE k RENAME TO kolliyat;");
        if (write == "generated")
            db.exec("CREATE TABLE k (id INTEGER PRIMARY KEY, kholase TEXT AS ('عنوان ' || porsesh), porsesh TEXT, "
                    "pasokh TEXT, pavaraghi TEXT); INSERT INTO k (id, porsesh, pasokh, pavaraghi) SELECT id, "
                    "porsesh, pasokh, pavaraghi FROM kolliyat; DROP TABLE kolliyat; ALTER TABLE k RENAME TO kolliyat;");
        OneQuery q;
        q.query.replaceStatement(filterStatement(Slot::Kolliyat, "عنوان")); // the titles are held
        if (write == "generated") {
            q.query.setFieldText("porsesh", "تازه");
            q.query.next();
        } else if (write == "replace title") {
            // Record 2 takes record 1's title, deleting the record that held it before.
            q.query.next();
            q.query.setFieldText("kholase", "عنوان 1 kolliyat");
            q.query.next();
        } else if (write == "replace append") {
            // A new record with record 2's title replaces it and is listed last.
            q.query.append();
            q.query.setFieldText("kholase", "عنوان 2 kolliyat");
            q.query.first();
        } else if (write == "title" || write == "title twice") {
            q.query.setFieldText("kholase", "عنوان تازه");
            q.query.next();
            if (write == "title twice") {
                q.query.prior();
                q.query.setFieldText("kholase", "عنوان دوباره");
                q.query.next();
            }
        } else if (write == "append") {
            q.query.append();
            q.query.setFieldText("kholase", "سرخط نو");
            q.query.first();
        } else if (write == "delete") {
            q.query.deleteRecord();
        } else if (write == "trigger") {
            q.query.setFieldText("pasokh", "ماشه");
            q.query.next();
        } else {
            // A second query on the same connection changes the record whose title contains 2;
            // first() writes it.
            Query other(&q.connection);
            other.setObjectName("other");
            other.setSql({"SELECT * FROM kolliyat where kholase like '%2%'"});
            other.open();
            other.setFieldText("kholase", "عنوان دیگر");
            other.first();
        }
        // The new filter's list must include every write made above.
        q.query.replaceStatement(filterStatement(Slot::Kolliyat, typed));
        QCOMPARE(titles(q.query), found);
    }

    // A record changed or deleted by someone else after the list was read
    // shows as the file holds it when it becomes current, and an edit of a
    // deleted one is refused.
    void recordsBecomeCurrentAsTheFileHoldsThem()
    {
        TestDatabase db(contentFixtureSql());
        OneQuery q;
        // After the list was read, record 2 is changed and record 3 deleted.
        db.exec("UPDATE kolliyat SET kholase = 'عنوان دیگری', pasokh = 'پاسخ دیگری' WHERE id = 2;"
                "DELETE FROM kolliyat WHERE id = 3;");
        q.query.next();
        QCOMPARE(q.query.fieldText("kholase"), QString("عنوان دیگری"));
        QCOMPARE(q.query.fieldText("pasokh"), QString("پاسخ دیگری"));
        // The list's own row shows the changed title too.
        QCOMPARE(q.query.text(1, q.query.fieldIndex("kholase")), QString("عنوان دیگری"));
        q.query.setFieldText("porsesh", "پرسش من");
        q.query.next(); // written: it was read as it is now
        QCOMPARE(db.scalar("SELECT porsesh FROM kolliyat WHERE id = 2"), QString("پرسش من"));

        // The deleted record is still listed under its old title, with no answer, and an edit of
        // it is refused.
        QCOMPARE(q.query.currentRow(), 2);
        QCOMPARE(q.query.fieldText("kholase"), QString("عنوان 3 kolliyat"));
        QCOMPARE(q.query.fieldText("pasokh"), QString());
        q.query.setFieldText("pasokh", "متن من");
        const QString error = errorOf([&] { q.query.first(); });
        QVERIFY2(error.startsWith("Qkolliyat: Cannot save the record: it was changed or deleted by someone else"),
                 qPrintable(error));
        QCOMPARE(db.count("SELECT count(*) FROM kolliyat"), 2);
    }

    // Another program rebuilds the table with its columns in another order
    // (as table editors do): a record that becomes current shows each field
    // from its own column, and the list its title.
    void recordsReadByNameAfterTheTableIsRebuilt()
    {
        TestDatabase db(contentFixtureSql());
        OneQuery q;
        // The same rows, with columns in another order and the table renamed back.
        db.exec("CREATE TABLE k (pasokh TEXT, id INTEGER PRIMARY KEY, porsesh TEXT, pavaraghi TEXT, kholase TEXT);"
                "INSERT INTO k (id, kholase, porsesh, pasokh, pavaraghi) SELECT id, kholase, porsesh, pasokh, pavaraghi "
                "FROM kolliyat; DROP TABLE kolliyat; ALTER TABLE k RENAME TO kolliyat;");
        q.query.next();
        QCOMPARE(q.query.fieldText("kholase"), QString("عنوان 2 kolliyat"));
        QCOMPARE(q.query.fieldText("pasokh"), QString("پاسخ 2\r\nسطر دوم"));
        // The titles are still read from kholase, whatever its position.
        QCOMPARE(titles(q.query), QStringList({"عنوان 1 kolliyat", "عنوان 2 kolliyat", "عنوان 3 kolliyat"}));
        q.query.setFieldText("porsesh", "پرسش من");
        q.query.next();
        QCOMPARE(db.scalar("SELECT porsesh FROM kolliyat WHERE id = 2"), QString("پرسش من"));
    }

    // The bound controls hear of a new result once, also when it fails to open.
    void oneNoticePerResult()
    {
        TestDatabase db(contentFixtureSql());
        OneQuery q;
        // Counts reset and currentChanged notices.
        QSignalSpy resets(&q.query, &Dataset::reset);
        QSignalSpy moves(&q.query, &Dataset::currentChanged);
        q.query.replaceStatement(filterStatement(Slot::Kolliyat, "2"));
        // A successful replacement gives exactly one of each.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(moves.count(), 1);
        QCOMPARE(q.query.recordCount(), 1);
        db.exec("DROP TABLE kolliyat;");
        QVERIFY(!errorOf([&] { q.query.replaceStatement(cancelStatement(Slot::Kolliyat)); }).isEmpty());
        // A failed replacement still gives one reset, leaving no rows.
        QCOMPARE(resets.count(), 2);
        QCOMPARE(q.query.rowCount(), 0);
    }

    void twoConnectionsShareTheFile()
    {
        TestDatabase db(contentFixtureSql());
        // Two separate connections to one file.
        OneQuery first, second;
        first.query.setFieldText("kholase", "از اولی");
        first.query.next();
        QCOMPARE(second.query.fieldText("kholase"), QString("عنوان 1 kolliyat")); // a snapshot until reopened
        // Re-running the statement reads the first connection's write.
        second.query.replaceStatement(cancelStatement(Slot::Kolliyat));
        QCOMPARE(second.query.fieldText("kholase"), QString("از اولی"));
    }

    // --- the error box -----------------------------------------------------------
    void errorBoxText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // A period is added after a final letter or slash, but not after a period, exclamation
        // mark or closing parenthesis, and not to empty text.
        QTest::newRow("letter") << "no such table: kolliyat"
                                << "no such table: kolliyat.";
        QTest::newRow("period") << "Done."
                                << "Done.";
        QTest::newRow("exclamation sorts before the period") << "Stop!"
                                                             << "Stop!";
        QTest::newRow("closing parenthesis") << "(x)"
                                             << "(x)";
        QTest::newRow("slash sorts after") << "a/"
                                           << "a/.";
        QTest::newRow("persian letter") << "پرونده پیدا نشد"
                                        << "پرونده پیدا نشد.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void errorBoxText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        DialogRecorder recorder;
        // With no parent window; the recorder captures the box.
        Dialogs::showError(nullptr, message);
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].text, shown);
        // Every error box has the same title, critical icon and single OK button.
        QCOMPARE(recorder.boxes[0].title, QString("Ostravel"));
        QCOMPARE(recorder.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(recorder.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
};

QTEST_MAIN(ContentTest)
#include "tst_content.moc"
