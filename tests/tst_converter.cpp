// SPDX-License-Identifier: GPL-3.0-or-later
#include "JetDump.h"
#include "JetWriter.h"

#include "content/Connection.h"
#include "content/Query.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <sqlite3.h>

namespace {

// Result of one converter run: its exit code and all it wrote to standard output and standard
// error, each decoded from the local 8-bit encoding.
struct Run {
    int exitCode;
    QString out, err;
};

// Runs the program named by the MDB2SQLITE macro with the given arguments and waits up to 60
// seconds; a run that times out or ends by a signal stops the whole test binary through qFatal, so
// callers never see a half-filled Run.
Run convert(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(MDB2SQLITE), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        qFatal("the converter did not finish");
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// Some 30 MB, read for long enough to be stopped halfway.
void writeBigAccessFile(const QString &path)
{
    // Starts from the kalam-jet4 fixture's table kolliyat and adds rows 1 to 8000, each with a
    // 60-line answer and a NULL last value, so a conversion runs long enough for a signal to land
    // mid-way.
    JetWriter writer(jetFixture("kalam-jet4.mdb"), "kolliyat");
    const QString answer = QString("سطری از پاسخ بلند\r\n").repeated(60);
    for (int id = 1; id <= 8000; ++id)
        writer.addRow({id, QString("عنوان %1").arg(id), "پرسش", answer, QVariant()});
    writer.save(path);
}

// Starts a conversion into `folder` and waits until its temporary file is there.
bool startAndWaitForTemporary(QProcess &process, const QString &input, const QString &folder)
{
    // Lists hidden files as well as plain ones, so the converter's dot-prefixed temporary file is
    // counted.
    const auto files = [&] { return QDir(folder).entryList(QDir::Files | QDir::Hidden); };
    process.start(QStringLiteral(MDB2SQLITE), {input, folder + "/kalam.mdb"});
    if (!process.waitForStarted())
        return false;
    QElapsedTimer waited;
    waited.start();
    // Polls every 200 microseconds for at most 10 seconds; the loop also stops when the converter
    // exits, so a run that finishes too fast makes this return false instead of hanging.
    while (files().isEmpty() && process.state() == QProcess::Running && waited.elapsed() < 10000)
        QThread::usleep(200);
    // True only while the process still runs and a file has appeared, the moment at which callers
    // must signal it.
    return process.state() == QProcess::Running && !files().isEmpty();
}

} // namespace

// The converter as a reader runs it: ostravel-mdb2sqlite ACCESS-FILE NEW-FILE.
class ConverterTest : public QObject
{
    Q_OBJECT
private slots:
    // Each fixture name also names the dump that JetDump::load reads for comparison.
    void copyEqualsTheDump_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("complete") << "kalam-jet4";
        QTest::newRow("two objects missing") << "kalam-jet4-missing";
        QTest::newRow("an empty table") << "kalam-jet4-empty";
    }
    void copyEqualsTheDump()
    {
        QFETCH(QString, fixture);
        QTemporaryDir dir;
        const QString input = jetFixture(fixture + ".mdb");
        // The input's bytes before the run, compared afterwards to show the conversion leaves the
        // input untouched.
        const QByteArray before = contentOf(input);
        const QString output = dir.filePath("kalam.mdb");
        const Run run = convert({input, output});
        // Standard error is compared before the exit code, so a failing run puts its message in
        // the test log.
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains("tables copied"), qPrintable(run.out));

        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open_v2(output.toUtf8(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        const QStringList differences = differencesFromDump(db, JetDump::load(fixture));
        sqlite3_close(db);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
        QCOMPARE(contentOf(input), before);
        // After a successful run no file containing ostravel-mdb2sqlite, the prefix of the
        // converter's temporary files, may remain beside the output.
        QVERIFY(!QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).join(' ').contains("ostravel-mdb2sqlite"));
    }

    // The copy is what a reader edits in the Access file's place.
    void copyTakesEdits()
    {
        QTemporaryDir dir;
        QCOMPARE(convert({jetFixture("kalam-jet4.mdb"), dir.filePath("kalam.mdb")}).exitCode, 0);
        // The connection string names kalam.mdb relatively, so the working directory becomes the
        // scratch folder, and it is restored only after the inner block has destroyed the query
        // and connection.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        {
            Connection connection;
            connection.setConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=kalam.mdb");
            Query query(&connection);
            query.setObjectName("Qvajeb");
            query.setSql({"SELECT *", "FROM elm;"});
            // Setting a field while browsing starts an edit, next() writes it, and
            // replaceStatement reopens on the first record, so the text compared is read back from
            // the copy rather than held in memory.
            query.open();
            query.setFieldText("pasokh", "پاسخ تازه");
            query.next();
            query.replaceStatement("SELECT * FROM elm ");
            QCOMPARE(query.fieldText("pasokh"), QString("پاسخ تازه"));
            // Still four records: the edit wrote over an existing record instead of adding one.
            QCOMPARE(query.recordCount(), 4);
        }
        QDir::setCurrent(previous);
    }

    // A reader who stops a conversion (Ctrl+C, the terminal closed, kill)
    // finds neither the new file nor the half-written copy in the folder.
    void stoppedRunLeavesNothingBehind_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("interrupted") << SIGINT;
        QTest::newRow("terminated") << SIGTERM;
        QTest::newRow("hung up") << SIGHUP;
    }
    void stoppedRunLeavesNothingBehind()
    {
        QFETCH(int, signal);
        QTemporaryDir dir;
        const QString input = dir.filePath("big.mdb");
        writeBigAccessFile(input);
        // A separate output folder, so the big input lying in the scratch folder is not taken for
        // a leftover.
        QVERIFY(QDir(dir.path()).mkdir("out"));
        const QString folder = dir.filePath("out");
        const auto files = [&] { return QDir(folder).entryList(QDir::Files | QDir::Hidden); };

        QProcess process;
        // The signal is sent only once the temporary file exists, so the case covers a
        // half-written copy, not a run stopped before it began.
        QVERIFY2(startAndWaitForTemporary(process, input, folder), "the conversion ended before it could be stopped");
        ::kill(pid_t(process.processId()), signal);
        QVERIFY(process.waitForFinished(20000));
        // The process must end by the signal itself (CrashExit), and the output folder must then
        // hold no file, hidden or not.
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(files(), QStringList());
    }

    // Asked for help or the version, it prints on standard output and ends well.
    void printsAndEnds_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("pattern");
        // Exactly one line: the program name, "(Ostravel)", a three-part numeric version and a
        // final newline, with nothing after it.
        const QString version = QStringLiteral("^ostravel-mdb2sqlite \\(Ostravel\\) \\d+\\.\\d+\\.\\d+\n$");
        QTest::newRow("--version") << "--version" << version;
        QTest::newRow("-v") << "-v" << version;
        // The help must begin with the usage line and end with the -v line; (.|\n)* is needed
        // because . alone does not match a newline in QRegularExpression.
        QTest::newRow("--help") << "--help"
                                << "^Usage: ostravel-mdb2sqlite ACCESS-FILE NEW-FILE\n(.|\n)*  -v, --version  show the version\n$";
    }
    void printsAndEnds()
    {
        QFETCH(QString, option);
        QFETCH(QString, pattern);
        // A lone option with no file names: the converter prints, exits 0 and writes nothing to
        // standard error.
        const Run run = convert({option});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(QRegularExpression(pattern).match(run.out).hasMatch(), qPrintable(run.out));
        QCOMPARE(run.err, QString());
    }

    // A conversion killed outright cannot clean up; the next one into the
    // same folder removes what it left, and only that.
    void killedRunsLeftoverIsRemovedNextTime()
    {
        QTemporaryDir dir;
        const QString input = dir.filePath("big.mdb");
        writeBigAccessFile(input);
        QVERIFY(QDir(dir.path()).mkdir("out"));
        const QString folder = dir.filePath("out");
        // Only names carrying the converter's hidden prefix, the form a killed run leaves behind.
        const auto hidden = [&] { return QDir(folder).entryList({".ostravel-mdb2sqlite-*"}, QDir::Files | QDir::Hidden); };
        QProcess killed;
        QVERIFY2(startAndWaitForTemporary(killed, input, folder), "the conversion ended before it could be killed");
        const QStringList leftOver = hidden();
        // Exactly one temporary file exists while the first run works.
        QCOMPARE(leftOver.size(), 1);
        ::kill(pid_t(killed.processId()), SIGKILL);
        QVERIFY(killed.waitForFinished(20000));
        // SIGKILL cannot be caught, so the temporary file stays behind under the same name.
        QCOMPARE(hidden(), leftOver);

        // Not a conversion's, or one of a process that still runs: kept.
        const QStringList kept{".ostravel-mdb2sqlite-" + QString::number(QCoreApplication::applicationPid()) + "-Ab12Cd",
                               ".ostravel-mdb2sqlite-notmine", "notes.txt"};
        // Three decoys, each holding "mine": a name in the converter's pattern but with this
        // test's own live process id, a prefixed name without any process id, and an unrelated
        // file.
        for (const QString &name : kept) {
            QFile file(QDir(folder).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("mine");
        }
        // A second, short conversion into the same folder must remove the killed run's leftover
        // and nothing else.
        const Run run = convert({jetFixture("kalam-jet4.mdb"), folder + "/small.mdb"});
        QCOMPARE(run.exitCode, 0);
        // Both lists are sorted so the comparison ignores listing order.
        QStringList expected = kept + QStringList{"small.mdb"};
        QStringList now = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        now.sort();
        expected.sort();
        QCOMPARE(now, expected);
        // The content is checked too, so a decoy rewritten in place also fails.
        for (const QString &name : kept)
            QCOMPARE(contentOf(QDir(folder).filePath(name)), QByteArray("mine"));
    }

    // Exit codes expected per row: 3 when the new file exists, 1 when the input cannot be read, 4
    // when the output cannot be written, 2 for a wrong number of arguments.
    void refusals_data()
    {
        QTest::addColumn<QString>("input");       // a fixture, or a file name in the scratch folder
        QTest::addColumn<QString>("output");      // "" for no second argument
        QTest::addColumn<QByteArray>("existing"); // bytes of a file already at the output, or empty
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString access = jetFixture("kalam-jet4.mdb");
        // The explicit length keeps the embedded NUL byte; the row shows that even a file
        // beginning like a SQLite database is not overwritten.
        QTest::newRow("new file exists") << access << "kalam.mdb" << QByteArray("SQLite format 3\0 mine", 22) << 3
                                         << "ostravel-mdb2sqlite: \"%1/kalam.mdb\" exists already; give the name of a new file\n";
        QTest::newRow("no such Access file") << "nothing.mdb"
                                             << "kalam.mdb" << QByteArray() << 1
                                             << "ostravel-mdb2sqlite: cannot read \"%1/nothing.mdb\": there is no such file\n";
        QTest::newRow("not an Access file") << "notes.mdb"
                                            << "kalam.mdb" << QByteArray() << 1
                                            << "ostravel-mdb2sqlite: \"%1/notes.mdb\" is not a Microsoft Access file\n";
        // The cut copy keeps 60 pages of 4096 bytes, 245760 bytes, the end the message reports;
        // 249856 is 61 × 4096, a page past that end.
        QTest::newRow("damaged Access file") << "cut.mdb"
                                             << "kalam.mdb" << QByteArray() << 1
                                             << "ostravel-mdb2sqlite: cannot read \"%1/cut.mdb\": the Access file is "
                                                "damaged: it is cut short (it refers to a page at byte 249856, but "
                                                "ends at byte 245760)\n";
        // libmdb reads these without a word, leaving records or tables out.
        QTest::newRow("data page lost") << "hole.mdb"
                                        << "kalam.mdb" << QByteArray() << 1
                                        << "ostravel-mdb2sqlite: cannot read \"%1/hole.mdb\": the Access file is damaged: "
                                           "the table \"payambaran\" holds 4 records, but only 0 of them can be read\n";
        // Only the start of this message is given; refusals checks with startsWith, so any further
        // text passes.
        QTest::newRow("page of the list of tables lost")
            << "nolist.mdb"
            << "kalam.mdb" << QByteArray() << 1
            << "ostravel-mdb2sqlite: cannot read \"%1/nolist.mdb\": the Access file is damaged: the table \"MSysObjects\"";
        QTest::newRow("column named twice") << "twice.mdb"
                                            << "kalam.mdb" << QByteArray() << 1
                                            << "ostravel-mdb2sqlite: cannot read \"%1/twice.mdb\": the table \"elm\" "
                                               "cannot be copied (duplicate column name: kholase)\n";
        // A missing output folder gives exit 4 with the system's error text after the path.
        QTest::newRow("folder missing") << access << "no/such/folder/kalam.mdb" << QByteArray() << 4
                                        << "ostravel-mdb2sqlite: cannot write \"%1/no/such/folder/kalam.mdb\": No such file or directory\n";
        // With one argument the usage line goes to standard error, while --help prints on standard
        // output.
        QTest::newRow("one argument") << access << "" << QByteArray() << 2 << "Usage: ostravel-mdb2sqlite ACCESS-FILE NEW-FILE\n";
    }
    void refusals()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QByteArray, existing);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir dir;
        {
            // Every row writes all four damaged inputs into its scratch folder, whichever one the
            // row uses.
            QFile notes(dir.filePath("notes.mdb"));
            QVERIFY(notes.open(QIODevice::WriteOnly));
            notes.write("just some notes, long enough to have a header\n");
            QFile cut(dir.filePath("cut.mdb"));
            QVERIFY(cut.open(QIODevice::WriteOnly));
            // Only the first 60 pages of the fixture.
            cut.write(contentOf(jetFixture("kalam-jet4.mdb")).left(60 * 4096));
            // A damaged definition of elm: its column porsesh named kholase as well.
            QFile twice(dir.filePath("twice.mdb"));
            QVERIFY(twice.open(QIODevice::WriteOnly));
            const QString kholase("kholase");
            // The UTF-16 of the seven letters of kholase is 14 bytes, written over 14 bytes at 40
            // × 4096 + 224, so the file keeps its length.
            twice.write(contentOf(jetFixture("kalam-jet4.mdb"))
                            .replace(40 * 4096 + 224, 14, QByteArray(reinterpret_cast<const char *>(kholase.utf16()), 14)));
            QFile hole(dir.filePath("hole.mdb"));
            QVERIFY(hole.open(QIODevice::WriteOnly));
            // Zeroes one whole 4096-byte page at 57 × 4096; the length stays the same.
            hole.write(contentOf(jetFixture("kalam-jet4.mdb")).replace(57 * 4096, 4096, QByteArray(4096, '\0')));
            QFile noList(dir.filePath("nolist.mdb"));
            QVERIFY(noList.open(QIODevice::WriteOnly));
            // Zeroes the 4096-byte page at 6 × 4096 in the same way.
            noList.write(contentOf(jetFixture("kalam-jet4.mdb")).replace(6 * 4096, 4096, QByteArray(4096, '\0')));
        }
        // For the "exists already" row the given bytes are placed at the output name before the
        // run.
        if (!existing.isEmpty()) {
            QFile file(dir.filePath(output));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(existing);
        }
        // Bare names refer to the scratch folder; a path already starting with / is kept as it is.
        if (!input.startsWith('/'))
            input = dir.filePath(input);
        // An empty output column makes a one-argument run.
        const Run run = convert(output.isEmpty() ? QStringList{input} : QStringList{input, dir.filePath(output)});
        QCOMPARE(run.exitCode, exitCode);
        // %1 stands for the scratch folder, known only at run time.
        if (message.contains("%1"))
            message = message.arg(dir.path());
        QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        if (!output.isEmpty())
            QCOMPARE(contentOf(dir.filePath(output)), existing.isEmpty() ? QByteArray("<none>") : existing);
        // No dot file, such as a temporary copy, may remain after any refusal; the Files filter
        // leaves out . and ..
        QCOMPARE(QDir(dir.path()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList());
    }
};

// GUILESS main: no widget is used, since the converter runs as a separate process.
QTEST_GUILESS_MAIN(ConverterTest)
#include "tst_converter.moc"
