// Times the title filter's path on a 20,000-record topic: the statement
// replacement and count that every keystroke in the filter box runs, with
// our Persian-aware like beside SQLite's own.
#include "BigDatabase.h"

#include "content/ContentData.h"
#include "content/DataError.h"
#include "content/LikePattern.h"
#include "content/Statements.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Returns the best of the repeats in milliseconds rather than their mean. The start value of 1e18
// means the first run always replaces it. nsecsElapsed() / 1e6 turns nanoseconds into
// milliseconds, so 2,500,000 ns reads as 2.5 ms.
double millisecondsOf(const std::function<void()> &work, int repeats = 5)
{
    QElapsedTimer timer;
    double best = 1e18;
    for (int i = 0; i < repeats; ++i) {
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// Our like on the connection, or SQLite's own: this pragma registers SQLite's
// like again, in place of ours.
void useOurLike(sqlite3 *db, bool ours)
{
    const int rc = ours ? registerLike(db) : sqlite3_exec(db, "PRAGMA case_sensitive_like = OFF", nullptr, nullptr, nullptr);
    sqlite3_stmt *check = nullptr;
    // The two letters in this query match only under our like, so the query yields 1 with ours and
    // 0 with SQLite's. Comparing that result with `ours` proves the switch took effect before
    // anything is timed.
    sqlite3_prepare_v2(db, "SELECT '\u064A' LIKE '\u06CC'", -1, &check, nullptr);
    if (rc != SQLITE_OK || sqlite3_step(check) != SQLITE_ROW || sqlite3_column_int(check, 0) != ours)
        qFatal("could not switch the like comparison");
    sqlite3_finalize(check);
}

// One side's figures. ms starts at 1e18 so that std::min takes the first run. Once a run sets ms
// to -1, later minimums keep it negative.
struct Timing {
    double ms = 1e18;  // best of the runs; negative when the statement is refused
    int count = 0;
};

// A run that counts records, timed with our like and with SQLite's own in turns.
std::pair<Timing, Timing> bothLikes(sqlite3 *db, const std::function<int()> &work, int repeats = 7)
{
    // Indexed by the bool: index 0 holds SQLite's figures and index 1 holds ours.
    Timing timing[2];  // SQLite's, ours
    // The two likes take turns within each repeat instead of running in blocks, so both are timed
    // under the same conditions. Each turn is a single run, and the best of `repeats` turns is
    // kept.
    for (int i = 0; i < repeats; ++i)
        for (bool ours : {true, false}) {
            useOurLike(db, ours);
            Timing &t = timing[ours];
            try {
                // count holds the last run's answer; ms holds the fastest run so far.
                t.ms = std::min(t.ms, millisecondsOf([&] { t.count = work(); }, 1));
            } catch (const DataError &) {
                // A DataError means that like refused the pattern; printBoth reports this as a
                // refusal.
                t.ms = -1;
            }
        }
    // Leaves our like on the connection, so later work such as the timed cancel in main runs with
    // ours.
    useOurLike(db, true);
    // Swaps the array order so that the pair reads (ours, SQLite's), which is what printBoth
    // unpacks.
    return {timing[1], timing[0]};
}

void printBoth(const QString &what, const std::pair<Timing, Timing> &timings)
{
    const auto &[ours, builtIn] = timings;
    std::printf("%-48s %6d records %7.1f ms", qPrintable(what), ours.count, ours.ms);
    // A negative time means SQLite's like refused the pattern. When the record counts differ, the
    // two likes matched different records, so no percentage is printed. Otherwise the difference
    // is relative to SQLite's time: 12 ms against 10 ms prints +20 %.
    if (builtIn.ms < 0)
        std::printf("   SQLite's: refuses the pattern\n");
    else if (builtIn.count != ours.count)
        std::printf("   SQLite's: %6d records %7.1f ms  (other records)\n", builtIn.count, builtIn.ms);
    else
        std::printf("   SQLite's: %6d records %7.1f ms  ours %+4.0f %%\n", builtIn.count, builtIn.ms,
                    100 * (ours.ms - builtIn.ms) / builtIn.ms);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The record count is an optional first argument and defaults to 20,000.
    const int records = argc > 1 ? atoi(argv[1]) : 20000;
    QTemporaryDir dir;
    // Making the temporary folder current places the relative "kalam.mdb" inside it, and the
    // folder is removed when `dir` is destroyed.
    QDir::setCurrent(dir.path());
    std::printf("making a database with %d kolliyat records...\n", records);
    writeBigDatabase(QStringLiteral("kalam.mdb"), records, 4000);
    std::printf("file size: %.1f MB\n", QFileInfo(QStringLiteral("kalam.mdb")).size() / 1e6);

    // Resident memory is sampled before the database is opened, so the later difference, divided
    // by 1024, is the MiB that openAll added.
    const long before = residentKiB();
    ContentData content(QStringLiteral("Data Source=kalam.mdb"));
    QElapsedTimer timer;
    timer.start();
    // Open errors are printed and the run goes on.
    content.openAll([](const QString &message) { std::printf("error: %s\n", qPrintable(message)); });
    std::printf("open all fourteen datasets: %.0f ms, memory +%ld MiB\n", timer.nsecsElapsed() / 1e6,
                (residentKiB() - before) / 1024);

    Query *query = content.query(Slot::Kolliyat);
    // The raw handle is what useOurLike needs to swap the comparison on the same connection that
    // the query uses.
    sqlite3 *db = content.connection()->handle();
    const struct { const char *what; QString text; } keystrokes[] = {
        {"one letter (most titles match)", QStringLiteral("ر")},
        {"a word", QStringLiteral("روزه")},
        {"two words", QStringLiteral("روزه نماز")},
        {"nothing matches", QStringLiteral("ژژژ")},
        {"a word typed with Arabic yeh", QStringLiteral("ايمان")},
        {"60,000 letters pasted", QStringLiteral("روزه نماز").repeated(6000)},
    };
    std::printf("our like, then SQLite's own on the same runs\n");
    // Each keystroke times the whole path: the filter statement replaces the query's statement,
    // and then the records are counted.
    for (const auto &k : keystrokes)
        printBoth(QStringLiteral("filter keystroke, ") + QLatin1String(k.what), bothLikes(db, [&] {
            query->replaceStatement(filterStatement(Slot::Kolliyat, k.text));
            return query->recordCount();
        }));
    // The comparison itself on much text: every answer of the topic, about 80 MB.
    const struct { const char *what; QString pattern; } scans[] = {
        {"answers holding a word", QStringLiteral("%صبر%")},
        {"answers holding a rare phrase", QStringLiteral("%صبر صبر صبر%")},
    };
    for (const auto &scan : scans)
        printBoth(QLatin1String(scan.what), bothLikes(db, [&] {
            // Runs the comparison alone, with no query object involved: a LIKE over the pasokh
            // column of every record, with the count as the answer. Each side gets 3 turns.
            const QByteArray sql = "SELECT count(*) FROM kolliyat WHERE pasokh LIKE '" + scan.pattern.toUtf8() + "'";
            sqlite3_stmt *statement = nullptr;
            sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
            sqlite3_step(statement);
            const int count = sqlite3_column_int(statement, 0);
            sqlite3_finalize(statement);
            return count;
        }, 3));
    const double cancel = millisecondsOf([&] { query->replaceStatement(cancelStatement(Slot::Kolliyat)); });
    std::printf("filter cancel (all %d records)                       %7.1f ms\n", query->recordCount(), cancel);
    std::printf("memory after the runs: %ld MiB\n", residentKiB() / 1024);
    return 0;
}
