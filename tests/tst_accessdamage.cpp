// SPDX-License-Identifier: GPL-3.0-or-later
// Damage swept over every page of the Access fixtures: whatever is lost, a
// copy either is refused with a reason or holds every table, row and value
// exactly as the undamaged file does. Nothing comes out silently incomplete.
#include "JetDump.h"

#include "content/access/AccessFile.h"
#include "content/common/DataError.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

#include <functional>

namespace {

constexpr int pageSize = 4096; // Jet 4

QByteArray fixtureBytes(const QString &name)
{
    QFile file(jetFixture(name + ".mdb"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return file.readAll();
}

int tableCount(sqlite3 *db)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &statement, nullptr);
    sqlite3_step(statement);
    const int count = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return count;
}

// Copies `bytes` as an Access file; "" when the copy equals the dump, the
// reason when it was refused (and left nothing behind), else what differs.
struct Outcome {
    bool refused = false;
    QString text;
};

Outcome copyOf(const QByteArray &bytes, const JetDump &dump)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath("damaged.mdb");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    Outcome outcome;
    try {
        readAccessFile(path, db);
        outcome.text = differencesFromDump(db, dump).join("; ");
    } catch (const DataError &e) {
        outcome.refused = true;
        outcome.text = e.message();
        if (const int left = tableCount(db))
            outcome.text += QStringLiteral(" [yet %1 tables were left]").arg(left);
    }
    sqlite3_close(db);
    return outcome;
}

bool soundRefusal(const QString &reason)
{
    return (reason.startsWith("the Access file is damaged: ") || reason.startsWith("the Access file cannot be read: "))
        && !reason.contains("were left]");
}

// The usage maps' places: the row each table definition page points to.
QList<QPair<int, int>> usageMaps(const QByteArray &file)
{
    const auto get16 = [&](qsizetype at) { return int(quint8(file[at])) | int(quint8(file[at + 1])) << 8; };
    QList<QPair<int, int>> maps;
    for (qsizetype page = 0; page + pageSize <= file.size(); page += pageSize) {
        if (file[page] != 0x02)
            continue;
        const quint32 address = quint32(get16(page + 55)) | quint32(get16(page + 57)) << 16;
        const qsizetype holder = qsizetype(address >> 8) * pageSize;
        const int row = int(address & 0xff);
        if (holder <= 0 || holder + pageSize > file.size() || file[holder] != 0x01 || row >= get16(holder + 12))
            continue;
        const int start = get16(holder + 14 + 2 * row) & 0x1fff;
        const int end = row == 0 ? pageSize : get16(holder + 14 + 2 * (row - 1)) & 0x1fff;
        if (start < end && end <= pageSize)
            maps.append({int(holder + start), end - start});
    }
    return maps;
}

} // namespace

class AccessDamageTest : public QObject
{
    Q_OBJECT
private slots:
    void undamagedFixturesCopyWhole_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("complete") << "kalam-jet4";
        QTest::newRow("two objects missing") << "kalam-jet4-missing";
        QTest::newRow("an empty table") << "kalam-jet4-empty";
    }
    // The sweep below counts on this: an undamaged file is never refused.
    void undamagedFixturesCopyWhole()
    {
        QFETCH(QString, fixture);
        const Outcome outcome = copyOf(fixtureBytes(fixture), JetDump::load(fixture));
        QVERIFY2(!outcome.refused && outcome.text.isEmpty(), qPrintable(outcome.text));
    }

    void everyDamageIsRefusedOrChangesNothing_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("from"); // where in each page the damage starts
        QTest::addColumn<int>("size");
        QTest::newRow("complete: each page zeroed") << "kalam-jet4" << 0 << pageSize;
        QTest::newRow("two objects missing: each page zeroed") << "kalam-jet4-missing" << 0 << pageSize;
        QTest::newRow("an empty table: each page zeroed") << "kalam-jet4-empty" << 0 << pageSize;
        // Half a page written and the rest lost (a torn write).
        QTest::newRow("complete: second half of each page zeroed") << "kalam-jet4" << pageSize / 2 << pageSize / 2;
    }
    void everyDamageIsRefusedOrChangesNothing()
    {
        QFETCH(QString, fixture);
        QFETCH(int, from);
        QFETCH(int, size);
        const QByteArray whole = fixtureBytes(fixture);
        const JetDump dump = JetDump::load(fixture);
        QStringList silentLosses;
        int refused = 0;
        for (int page = 0; page < whole.size() / pageSize; ++page) {
            QByteArray damaged = whole;
            damaged.replace(page * pageSize + from, size, QByteArray(size, '\0'));
            if (damaged == whole)
                continue;
            const Outcome outcome = copyOf(damaged, dump);
            if (outcome.refused && soundRefusal(outcome.text))
                ++refused;
            else if (outcome.refused || !outcome.text.isEmpty())
                silentLosses << QStringLiteral("page %1: %2").arg(page).arg(outcome.text);
        }
        QVERIFY2(silentLosses.isEmpty(), qPrintable(silentLosses.join('\n')));
        QVERIFY(refused > 0); // the damage was seen at all
    }

    // Random bytes over each table's usage map, several times over.
    void randomUsageMapsAreRefusedOrChangeNothing()
    {
        const QByteArray whole = fixtureBytes("kalam-jet4");
        const JetDump dump = JetDump::load("kalam-jet4");
        const QList<QPair<int, int>> maps = usageMaps(whole);
        QVERIFY(maps.size() >= 14);
        QRandomGenerator random(20);
        QStringList silentLosses;
        for (const auto &[offset, size] : maps)
            for (int attempt = 0; attempt < 4; ++attempt) {
                QByteArray damaged = whole;
                // The map's type byte stays in the first attempts, so that
                // the pages it lists are read and not refused at once.
                for (int i = attempt < 2 ? 1 : 0; i < size; ++i)
                    damaged[offset + i] = char(random.bounded(256));
                const Outcome outcome = copyOf(damaged, dump);
                if (outcome.refused ? !soundRefusal(outcome.text) : !outcome.text.isEmpty())
                    silentLosses << QStringLiteral("map at byte %1, attempt %2: %3").arg(offset).arg(attempt).arg(outcome.text);
            }
        QVERIFY2(silentLosses.isEmpty(), qPrintable(silentLosses.join('\n')));
    }

    // The cases that slipped through before, with the table they name.
    void lostPagesNameTheirTable_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the data page of payambaran")
            << 57 << "the Access file is damaged: the table \"payambaran\" holds 4 records, but only 0 of them can be read";
        QTest::newRow("the data page of pnabovat")
            << 80 << "the Access file is damaged: the table \"pnabovat\" holds 8 records, but only 0 of them can be read";
        QTest::newRow("a caption of a companion table")
            << 92 << "the Access file is damaged: the table \"Qejaz\" holds 1 records, but only 0 of them can be read";
        QTest::newRow("the list of tables")
            << 6 << "the Access file is damaged: the table \"MSysObjects\" holds";
    }
    void lostPagesNameTheirTable()
    {
        QFETCH(int, page);
        QFETCH(QString, reason);
        QByteArray damaged = fixtureBytes("kalam-jet4");
        damaged.replace(page * pageSize, pageSize, QByteArray(pageSize, '\0'));
        const Outcome outcome = copyOf(damaged, JetDump::load("kalam-jet4"));
        QVERIFY(outcome.refused);
        QVERIFY2(outcome.text.startsWith(reason), qPrintable(outcome.text));
    }
};

QTEST_GUILESS_MAIN(AccessDamageTest)
#include "tst_accessdamage.moc"
