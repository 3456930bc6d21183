// SPDX-License-Identifier: GPL-3.0-or-later
// benchmark [--sizes 5000,100000] [--runs 5] [--external] [--data DIR]
// Writes a kalam database of each size and measures what a reader waits for
// in the real window: keystrokes in the filter box, start-up, memory, the
// search in answers and moves, each beside the floor it is compared with.
// Prints the median of the runs of each figure as "RESULT <name> <value> <unit>"
// and, at the end, every figure beside its target.
#include "Runs.h"
#include "Targets.h"

#include "bigdatabase/BigDatabase.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Figures in the order they are printed; a child process gives the samples.
const char *const figureOrder[] = {"startup", "startup_floor", "memory",
                                   "memory_floor", "filter_letter", "filter_floor_letter",
                                   "filter_word", "filter_floor_word", "filter_none",
                                   "filter_floor_none", "filter_cancel", "filter_floor_cancel",
                                   "filter_redraw", "filter_frame", "search_answers", "search_floor"};

// Samples gathered from the child processes. Each name maps to every value it was reported with
// and to its last unit.
struct Samples {
    QMap<QString, QList<double>> values;
    QMap<QString, QString> units;
    QStringList names; // in the order they first came
};

// Takes the list by value, so sorting it leaves the caller's list untouched. An odd count returns
// the middle value; an even count averages the two middle values, so {3,1,2,4} gives 2.5. Callers
// pass only non-empty lists.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Writes one database per size, gathers samples from child processes, and keeps the reported
// figures for printTargets. m_failed stays set once any step fails, but only a database that
// cannot be written stops the sizes that follow.
class Benchmark
{
public:
    Benchmark(const QString &dataFolder, int runs, bool external)
        : m_dataFolder(dataFolder),
          m_runs(runs),
          m_external(external)
    {
    }

    // False when the database could not be written.
    bool measure(int records)
    {
        // Each size gets a folder named by its record count, so a kept data folder holds, for
        // example, 5000/kalam.mdb and 100000/kalam.mdb.
        const QString folder = QDir(m_dataFolder).filePath(QString::number(records));
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath(QStringLiteral("kalam.mdb"));
        std::printf("\n== %d records per content table\n", records);
        // Notes are remembered only within one size, so the notes of each size are shown again.
        m_notes.clear();
        QElapsedTimer timer;
        timer.start();
        try {
            writeBigDatabase(file.toStdString(), records);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(file), e.what());
            m_failed = true;
            return false;
        }
        std::printf("kalam.mdb: %.1f MB, written in %.1f s\n", double(QFileInfo(file).size()) / 1e6,
                    double(timer.elapsed()) / 1000);
        // Flushed so the size and write time appear before the long child runs begin.
        std::fflush(stdout);

        // The first floor run only warms the file cache; its samples go to `discarded` and are
        // never reported.
        Samples samples, discarded;
        runChild(folder, {QStringLiteral("floor")}, discarded); // brings the file into the cache
        // Start-up and its floor run alternately, each in a fresh process, so both figures see the
        // same conditions run by run.
        for (int run = 0; run < m_runs; ++run) {
            runChild(folder, {QStringLiteral("start")}, samples);
            runChild(folder, {QStringLiteral("floor")}, samples);
        }
        // Only one process runs the commands; it receives the run count and repeats the work
        // itself.
        runChild(folder, {QStringLiteral("commands"), QString::number(m_runs)}, samples);

        // Names each figure after the size, so records 5000 turn "startup" into "startup_5000".
        const QString suffix = QStringLiteral("_%1").arg(records);
        for (const char *name : figureOrder)
            report(samples, QLatin1String(name), suffix);
        // Next and last, each with the fields of the new current record shown: the slower of the two.
        reportSlower(samples, QStringLiteral("move"), suffix);
        // Reported with the same rule as "move", from move_floor_next and move_floor_last.
        reportSlower(samples, QStringLiteral("move_floor"), suffix);
        if (m_external)
            runExternal(folder, records);
        return true;
    }

    const std::vector<Figure> &figures() const { return m_figures; }
    bool failed() const { return m_failed; }

private:
    // Lines "VALUE name value unit" are samples; every other line is shown.
    void read(QProcess &process, Samples &into, const char *prefix)
    {
        // canReadLine reads complete lines only. A partial line stays buffered until a later call,
        // after more output or the child's exit.
        while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            const QStringList parts = line.split(QLatin1Char(' '));
            // Exactly four words starting with the prefix make a sample: "VALUE filter_word 3.25
            // ms" appends 3.25 to filter_word, with unit ms. Any other line that is not empty is
            // printed once as a note.
            if (parts.size() == 4 && parts[0] == QLatin1String(prefix)) {
                // The first sight of a name fixes its place in `names`; a later unit replaces the
                // earlier one.
                if (!into.values.contains(parts[1]))
                    into.names.append(parts[1]);
                into.values[parts[1]].append(parts[2].toDouble());
                into.units[parts[1]] = parts[3];
            } else if (!line.isEmpty() && !m_notes.contains(line)) {
                // Each start-up process says the same: once is enough.
                m_notes.insert(line);
                std::printf("  %s\n", qPrintable(line));
                std::fflush(stdout);
            }
        }
    }

    bool run(QProcess &process, Samples &into, const char *prefix)
    {
        // The child's standard error goes straight to ours; only its standard output is read here.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start();
        if (!process.waitForStarted()) {
            std::fprintf(stderr, "cannot start %s\n", qPrintable(process.program()));
            m_failed = true;
            return false;
        }
        // Waits in 100 ms steps and reads after each one, so lines are handled while the child
        // still runs rather than only at its end.
        while (!process.waitForFinished(100))
            read(process, into, prefix);
        // Picks up the lines that arrived between the last poll and the exit.
        read(process, into, prefix);
        // A crash or a non-zero exit marks the whole benchmark failed, but the samples already
        // read are kept.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            std::fprintf(stderr, "%s %s failed\n", qPrintable(process.program()),
                         qPrintable(process.arguments().join(QLatin1Char(' '))));
            m_failed = true;
            return false;
        }
        return true;
    }

    void runChild(const QString &folder, const QStringList &arguments, Samples &into)
    {
        QProcess child;
        // Starts this same program again; main sends "--child" straight to runChildMeasurement.
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments(QStringList{QStringLiteral("--child")} + arguments);
        child.setWorkingDirectory(folder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the child create and paint its windows without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        // The result is ignored here because run records a failure in m_failed.
        run(child, into, "VALUE");
    }

    // The same keystrokes from outside, on the real program with the accessibility bus active.
    void runExternal(const QString &folder, int records)
    {
        QProcess script;
        // EXTERNAL_SCRIPT and TIMED_PROGRAM come from the build; the script reports its own
        // "RESULT" lines.
        script.setProgram(QStringLiteral("/usr/bin/python3"));
        script.setArguments({QStringLiteral(EXTERNAL_SCRIPT), QStringLiteral("--program"), QStringLiteral(TIMED_PROGRAM),
                             QStringLiteral("--folder"), folder, QStringLiteral("--size"), QString::number(records),
                             QStringLiteral("--runs"), QString::number(m_runs)});
        Samples results;
        if (!run(script, results, "RESULT"))
            return;
        // The script's figures are passed on unchanged; if a name occurs more than once, its last
        // value is the one kept.
        for (const QString &name : results.names)
            result(name, results.values[name].constLast(), results.units.value(name));
    }

    // The figure for a move is the slower median of moving to the next record and moving to the
    // last record. For example, next 2.1 ms and last 3.4 ms give move_5000 = 3.4.
    void reportSlower(const Samples &samples, const QString &name, const QString &suffix)
    {
        const QList<double> next = samples.values.value(name + QStringLiteral("_next"));
        const QList<double> last = samples.values.value(name + QStringLiteral("_last"));
        // If either direction has no samples, the figure counts as missing, which fails the
        // benchmark.
        if (next.isEmpty() || last.isEmpty()) {
            missing(name + suffix);
            return;
        }
        std::printf("%s: next %.3f ms, last %.3f ms\n", qPrintable(name), median(next), median(last));
        result(name + suffix, std::max(median(next), median(last)), QStringLiteral("ms"));
    }

    void report(const Samples &samples, const QString &name, const QString &suffix)
    {
        const QList<double> values = samples.values.value(name);
        if (values.isEmpty())
            missing(name + suffix);
        else
            result(name + suffix, median(values), samples.units.value(name));
    }

    // Each figure is printed and flushed at once, and it is also kept for the table of targets at
    // the end.
    void result(const QString &name, double value, const QString &unit)
    {
        std::printf("RESULT %s %.2f %s\n", qPrintable(name), value, qPrintable(unit));
        std::fflush(stdout);
        m_figures.push_back({name, value, unit});
    }

    void missing(const QString &name)
    {
        std::fprintf(stderr, "no samples of %s\n", qPrintable(name));
        m_failed = true;
    }

    QString m_dataFolder;
    int m_runs;
    bool m_external;
    std::vector<Figure> m_figures;
    QSet<QString> m_notes;
    bool m_failed = false;
};

// A measurement in a process of its own: "--child start|floor|commands RUNS|profile-letter|-word|-none|-move|-search RUNS".
int runChildMeasurement(int argc, char **argv)
{
    // Start-up and its floor both count from here, the application object's
    // creation included, to the first frame painted.
    QElapsedTimer sinceStart;
    // The timer starts before QApplication is built, so the application object's creation counts
    // toward start-up.
    sinceStart.start();
    QApplication app(argc, argv);
    // main only comes here with at least three arguments, so argv[2] exists. Without a known mode,
    // or without the count that a mode needs, the exit code stays 2.
    const QByteArray what = argv[2];
    int code = 2;
    // The "profile-move" and "profile-search" checks come before the general "profile-" check,
    // which would otherwise catch them. For the rest, mid(8) drops "profile-", so "profile-word"
    // becomes the figure "filter_word". std::max keeps a zero or unreadable count at 1.
    if (what == "start")
        code = measureProgramStart(sinceStart);
    else if (what == "floor")
        code = measureFloorStart(sinceStart);
    else if (what == "commands" && argc > 3)
        code = measureCommands(std::max(1, std::atoi(argv[3])));
    else if (what == "profile-move" && argc > 3)
        code = profileMove(std::max(1, std::atoi(argv[3])));
    else if (what == "profile-search" && argc > 3)
        code = profileSearch(std::max(1, std::atoi(argv[3])));
    else if (what.startsWith("profile-") && argc > 3)
        code = profileKeystroke(std::max(1, std::atoi(argv[3])), QStringLiteral("filter_") + QString::fromLatin1(what.mid(8)));
    // _Exit does not flush stdio, so the output is flushed here first.
    std::fflush(stdout);
    // Freeing a large result takes long and measures nothing.
    std::_Exit(code);
}

} // namespace

int main(int argc, char **argv)
{
    // This is checked before any parser exists, so a child never meets the parent's options. A
    // child gets a QApplication, while the parent makes do with a QCoreApplication.
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return runChildMeasurement(argc, argv);

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures the kalam window on large databases."));
    parser.addHelpOption();
    const QCommandLineOption sizes(QStringLiteral("sizes"), QStringLiteral("Records per content table, comma-separated."),
                                   QStringLiteral("list"), QStringLiteral("5000,100000"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Runs of each figure; the median is shown."),
                                  QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption external(QStringLiteral("external"),
                                      QStringLiteral("Also time keystrokes from outside, accessibility bus active."));
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("Folder for the databases (kept); a temporary one otherwise."),
                                  QStringLiteral("folder"));
    parser.addOptions({sizes, runs, external, data});
    parser.process(app);

    QList<int> records;
    // Any size that is not a whole number, or is below 1, shows the help and exits with code 2;
    // for example, "5000,abc" stops at "abc".
    for (const QString &size : parser.value(sizes).split(QLatin1Char(','))) {
        bool ok = false;
        records.append(size.toInt(&ok));
        if (!ok || records.last() < 1)
            parser.showHelp(2);
    }
    // An unreadable or zero run count becomes 1.
    const int runCount = std::max(1, parser.value(runs).toInt());

    // A temporary folder is made in every case but is used only without --data; it is removed on
    // exit, while a --data folder is kept.
    QTemporaryDir temporary;
    const QString folder = parser.isSet(data) ? parser.value(data) : temporary.path();
    std::printf("kalam window, median of %d runs of each figure; databases in %s\n", runCount, qPrintable(folder));
    Benchmark benchmark(folder, runCount, parser.isSet(external));
    // Stops at the first size whose database cannot be written; later sizes are then not measured.
    for (int size : records)
        if (!benchmark.measure(size))
            break;
    printTargets(benchmark.figures());
    // Exit code 1 means that some database, child process or figure failed.
    return benchmark.failed() ? 1 : 0;
}
