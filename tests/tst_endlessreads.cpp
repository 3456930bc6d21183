// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContentFixture.h"
#include "WindowFixture.h"

#include "content/Connection.h"
#include "content/Query.h"
#include "controls/DBMemo.h"

#include <QElapsedTimer>
#include <QLineEdit>

namespace {

// Short for a test, and still four times what each slow but finite read below takes.
constexpr int limitMs = 2000;

// Every connection made while one lives has the test's short limits.
struct ShortLimits {
    explicit ShortLimits(qint64 bytes = Connection::defaultReadSizeLimit)
    {
        Connection::setInitialLimits(limitMs, bytes);
    }
    ~ShortLimits()
    {
        Connection::setInitialLimits(Connection::defaultStatementTimeLimitMs, Connection::defaultReadSizeLimit);
    }
};

// Counting without end, a row now and then.
const QString endlessCount = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) ");

// A view of the four fields that never ends.
QString endlessContent(const QString &name)
{
    return QStringLiteral("CREATE VIEW %1 AS %2SELECT 'عنوان ' || i AS kholase, 'پرسش' AS porsesh, "
                          "'پاسخ' AS pasokh, '' AS pavaraghi FROM n WHERE i %% 1000 = 0;\n")
        .arg(name, endlessCount)
        .replace("%%", "%");
}

// A companion view that ends, but only after the square of a billion rows.
QString hugeJoin(const QString &name)
{
    return QStringLiteral("CREATE VIEW %1 AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                          "LIMIT 1000000000) SELECT a.i || '-' || b.i AS onvan FROM n AS a, n AS b "
                          "WHERE a.i = b.i + 1000000;\n")
        .arg(name);
}

QString ranOut(const QString &dataset, const QString &object)
{
    return QStringLiteral("%1: reading \"%2\" in the database \"kalam.mdb\" did not finish within 2 seconds; the "
                          "table or view may be built never to end.")
        .arg(dataset, object);
}

QString tooLarge(const QString &dataset, const QString &object)
{
    return QStringLiteral("%1: reading \"%2\" in the database \"kalam.mdb\" was stopped when it had read 64 MB; "
                          "the table or view may be built never to end.")
        .arg(dataset, object);
}

// The datasets in the order the start-up opens them, with the object each reads.
const QList<QPair<QString, QString>> openings{
    {"ADOTable1", "Qkolliyat"}, {"Qkolliyat", "kolliyat"}, {"ADOTable2", "Qejaz"}, {"Qmoghadamat", "ejaz"}, {"ADOTable3", "Qelm"}, {"Qvajeb", "elm"}, {"ADOTable4", "Qpayambaran"}, {"Qmostahab", "payambaran"}, {"ADOTable5", "Qvahy"}, {"Qnamaz", "vahy"}, {"ADOTable6", "Qmohamad"}, {"Qmotefar", "mohamad"}, {"ADOTable7", "Qpnabovat"}, {"qpnamaz", "pnabovat"}};

// The boxes of a start-up whose opening number `stopped` had to be stopped
// (its box given): every later one gives up at once.
QStringList startUpBoxes(int stopped, const QString &box)
{
    QStringList boxes{box};
    for (int i = stopped + 1; i < openings.size(); ++i)
        boxes << QStringLiteral("%1: reading \"%2\" in the database \"kalam.mdb\" was not begun, because a "
                                "statement just before it had to be stopped; the database may be built never to "
                                "end.")
                     .arg(openings[i].first, openings[i].second);
    return boxes;
}

void filter(WindowFixture &f, const QString &text)
{
    auto *box = f.find<QLineEdit>("Edit1");
    box->selectAll();
    typeText(box, text);
}

QString countShown(WindowFixture &f)
{
    return f.find<QWidget>("Label9")->property("text").toString();
}

} // namespace

// A database built so that reading a table or view never ends, or brings more
// into memory than there is: each reading is stopped at its limit with a box
// naming the object and the file, the start-up waits for one such reading
// only, and the window opens and goes on working.
class EndlessReadsTest : public QObject
{
    Q_OBJECT
private slots:
    void startUpWaitsOnce_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("kolliyatEndless");
        QTest::newRow("content table an endless view")
            << contentFixtureSql({"kolliyat"}) + endlessContent("kolliyat")
            << startUpBoxes(1, ranOut("Qkolliyat", "kolliyat")) << true;
        QTest::newRow("companion object an endless view")
            << contentFixtureSql({"Qkolliyat"}) + endlessContent("Qkolliyat")
            << startUpBoxes(0, ranOut("ADOTable1", "Qkolliyat")) << false;
        QTest::newRow("both")
            << contentFixtureSql({"kolliyat", "Qkolliyat"}) + endlessContent("kolliyat") + endlessContent("Qkolliyat")
            << startUpBoxes(0, ranOut("ADOTable1", "Qkolliyat")) << true;
        QTest::newRow("a companion joining a huge series, later in the start-up")
            << contentFixtureSql({"Qvahy"}) + hugeJoin("Qvahy") << startUpBoxes(8, ranOut("ADOTable5", "Qvahy"))
            << false;
    }
    void startUpWaitsOnce()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, boxes);
        QFETCH(bool, kolliyatEndless);
        ShortLimits limits;
        QElapsedTimer clock;
        clock.start();
        WindowFixture f(sql);
        // One wait, not one per opening.
        QVERIFY2(clock.elapsed() < 2 * limitMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(f.boxes.texts(), boxes);
        QVERIFY(f.window->isVisible());

        // A filter tries again: an endless table runs out again, leaving its
        // query closed; any other slot reads.
        f.boxes.clear();
        clock.restart();
        filter(f, "ع");
        QVERIFY2(clock.elapsed() < 2 * limitMs, qPrintable(QString::number(clock.elapsed())));
        if (kolliyatEndless) {
            QCOMPARE(f.boxes.texts(), QStringList{ranOut("Qkolliyat", "kolliyat")});
            QVERIFY(!f.find<Query>("Qkolliyat")->isOpen());
            QCOMPARE(f.gridRows("DBkolliyat"), 0);
            QCOMPARE(f.titleShown("kolliyat"), QString());
        } else {
            QCOMPARE(f.boxes.texts(), QStringList());
            QCOMPARE(countShown(f), QString("3"));
            QCOMPARE(f.titleShown("kolliyat"), QString("عنوان 1 kolliyat"));
        }
        f.boxes.clear();
        f.click("Label4");
        filter(f, "2");
        QCOMPARE(f.boxes.texts(), QStringList());
        QCOMPARE(countShown(f), QString("1"));
        QCOMPARE(f.titleShown("mostahab"), QString("عنوان 2 payambaran"));
    }

    // Reads that take long but end: each has the whole limit, though together
    // they take longer than it.
    void slowReadsThatEndAreRead()
    {
        QString sql = contentFixtureSql({"Qkolliyat", "Qejaz", "Qelm", "Qpayambaran", "Qvahy", "Qmohamad", "Qpnabovat"});
        for (const char *companion : {"Qkolliyat", "Qejaz", "Qelm", "Qpayambaran", "Qvahy", "Qmohamad", "Qpnabovat"})
            sql += QStringLiteral("CREATE VIEW %1 AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                  "LIMIT 2000000) SELECT count(*) AS onvan FROM n;\n")
                       .arg(companion);
        ShortLimits limits;
        WindowFixture f(sql);
        QCOMPARE(f.boxes.texts(), QStringList());
        for (const char *companion : {"ADOTable1", "ADOTable7"})
            QCOMPARE(f.find<Dataset>(companion)->fieldText("onvan"), QString("2000000"));
        QCOMPARE(f.titleShown("kolliyat"), QString("عنوان 1 kolliyat"));
    }

    // A result that would fill the memory before the time is up: stopped at
    // the size limit, whether it is read whole or only its titles are held.
    void tooLargeToHold_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("an endless view of rows of a million letters")
            << contentFixtureSql({"Qkolliyat"})
                + QStringLiteral("CREATE VIEW Qkolliyat AS %1SELECT printf('%.*c', 1000000, 'x') AS onvan FROM n;")
                      .arg(endlessCount)
            << startUpBoxes(0, tooLarge("ADOTable1", "Qkolliyat"));
        QTest::newRow("a table whose titles are made a million letters long")
            << contentFixtureSql({"kolliyat"})
                + "CREATE TABLE kolliyat (id INTEGER PRIMARY KEY, n INTEGER, kholase TEXT GENERATED ALWAYS AS "
                  "(printf('%.*c', n, 'x')), porsesh TEXT, pasokh TEXT, pavaraghi TEXT);"
                  "INSERT INTO kolliyat (n) SELECT 1000000 FROM ("
                + endlessCount + "SELECT i FROM n LIMIT 1000);"
            << startUpBoxes(1, tooLarge("Qkolliyat", "kolliyat"));
    }
    void tooLargeToHold()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, boxes);
        ShortLimits limits(64 << 20);
        WindowFixture f(sql);
        QCOMPARE(f.boxes.texts(), boxes);
        QVERIFY(f.window->isVisible());
    }

    // A write that never ends (a trigger of the table counting without end)
    // is stopped and refused like any refused write: the record stays in
    // editing with the text typed, and the file keeps what it held.
    void endlessWriteIsRefused()
    {
        ShortLimits limits;
        WindowFixture f(TestDatabase::sampleSql() + "CREATE TRIGGER endless BEFORE UPDATE ON kolliyat BEGIN "
                                                    "SELECT count(*) FROM ("
                        + endlessCount + "SELECT i FROM n); END;");
        const QString before = f.db.scalar("SELECT pasokh FROM kolliyat WHERE id = 1");
        f.clickInto("Memopakolliyat");
        auto *memo = f.find<DBMemo>("Memopakolliyat");
        memo->selectAll();
        pasteText(memo, QStringLiteral("پاسخ تازه"));
        QElapsedTimer clock;
        clock.start();
        f.click("SpeedButton2");
        QVERIFY2(clock.elapsed() < 2 * limitMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(f.boxes.texts(),
                 QStringList{"Qkolliyat: Cannot save the record: writing to \"kolliyat\" in the database "
                             "\"kalam.mdb\" did not finish within 2 seconds; a trigger of the table may be built "
                             "never to end."});
        QCOMPARE(f.find<Query>("Qkolliyat")->state(), Dataset::State::Edit);
        QCOMPARE(memo->storedText(), QStringLiteral("پاسخ تازه"));
        QCOMPARE(f.db.scalar("SELECT pasokh FROM kolliyat WHERE id = 1"), before);
    }
};

QTEST_MAIN(EndlessReadsTest)
#include "tst_endlessreads.moc"
