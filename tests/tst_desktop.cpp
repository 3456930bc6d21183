// SPDX-License-Identifier: GPL-3.0-or-later
// The programs as a Linux desktop gets them: the install tree, the command
// line, and an installed edition started from its menu entry in a per-user
// folder. Drives `cmake --install` and the installed programs themselves.
#include "app/UserFolder.h"
#include "editions/EditionProfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sqlite3.h>

namespace {

// Edition names, used both as program names and inside the file names of their desktop entries and
// metainfo.
const QStringList editions{"moshaver", "kalam", "ahkam", "quran", "revayat"};

struct Run {
    // -1 marks a run that timed out or did not exit normally, so it can never match an expected
    // exit code.
    int exitCode = -1;
    QString out, err;
};

// Waits up to 60 seconds; on timeout it kills the process, waits for it, and returns a default Run
// with exit code -1 and no output. Both streams are read as UTF-8.
Run runProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// SHA-256 of the whole file, or an empty array when the file cannot be opened.
QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Opens an existing database for reading and writing without creating one, runs one statement, and
// returns the first column of its first row as text. It returns empty when opening, preparing or
// stepping fails or the value is NULL, so INSERT or UPDATE with RETURNING gives non-empty text
// only when a row was written.
QString sqlScalar(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    QString result;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
            result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    // SQLite can hand back a handle even when the open fails, so it is closed on both paths.
    sqlite3_close(db);
    return result;
}

// Whether the process holds `file` open.
bool holdsOpen(qint64 pid, const QString &file)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == file)
            return true;
    return false;
}

bool sampleWritten(const QString &edition, const QString &file)
{
    // chopped(4) drops ".mdb", so "ramezan.mdb" for ahkam looks for editions/ahkam/ramezan.sql in
    // the source tree.
    return QFile::exists(QStringLiteral(SOURCE_DIR "/editions/%1/%2.sql").arg(edition, file.chopped(4)));
}

} // namespace

class DesktopTest : public QObject
{
    Q_OBJECT
private:
    // Holds the whole install for the run; it is removed when the test object goes away.
    QTemporaryDir m_destdir;
    QString m_prefix; // the installed /usr inside the temporary DESTDIR

    QString installed(const QString &relative) const { return m_prefix + '/' + relative; }

    QProcessEnvironment plainEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets the programs open their windows without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    // Starts an installed edition as its menu entry does, with the data home
    // at `dataHome`, waits until it has its database open and ends it.
    // Returns the working directory it had.
    QString startFromMenu(const QString &edition, const QString &dataHome, const QString &expectedDatabase)
    {
        // The data home decides where the per-user folder lies, so each call can use a fresh one.
        QProcessEnvironment env = plainEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        QProcess program;
        program.setProcessEnvironment(env);
        // Started in the install folder, so a program that stayed where it was started would
        // report that folder, not the data folder.
        program.setWorkingDirectory(m_destdir.path());
        // Same argument as the Exec line that desktopEntries expects.
        program.start(installed("bin/" + edition), {QStringLiteral("--user-folder")});
        if (!program.waitForStarted())
            return {};
        QString workingDirectory;
        bool opened = false;
        // Polls every 50 ms, up to 200 times (about 10 s), and stops early if the program exits.
        for (int i = 0; i < 200 && !opened && program.state() == QProcess::Running; ++i) {
            QTest::qWait(50);
            opened = holdsOpen(program.processId(), expectedDatabase);
        }
        // Read before the kill, because the cwd link goes away once the process has ended.
        workingDirectory = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(program.processId())).symLinkTarget();
        program.kill();
        program.waitForFinished();
        if (!opened)
            qWarning("%s never opened %s: %s", qPrintable(edition), qPrintable(expectedDatabase),
                     program.readAllStandardError().constData());
        return opened ? workingDirectory : QString();
    }

private slots:
    // Runs before every other test. It installs the build into the temporary DESTDIR with prefix
    // /usr, so the files land under <destdir>/usr, which m_prefix then names.
    void initTestCase()
    {
        QVERIFY(m_destdir.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), m_destdir.path());
        const Run install = runProgram(QStringLiteral(CMAKE_COMMAND),
                                       {"--install", BUILD_DIR, "--prefix", "/usr"}, env);
        QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));
        m_prefix = m_destdir.filePath(QStringLiteral("usr"));
    }

    // Three files per edition, 15 rows, plus the help page; only the programs must be executable.
    void filesInPlace_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("executable");
        for (const QString &e : editions) {
            QTest::addRow("program %s", qPrintable(e)) << "bin/" + e << true;
            QTest::addRow("desktop entry %s", qPrintable(e))
                << "share/applications/io.github.ostravel." + e + ".desktop" << false;
            QTest::addRow("metainfo %s", qPrintable(e))
                << "share/metainfo/io.github.ostravel." + e + ".metainfo.xml" << false;
        }
        QTest::newRow("help page") << "share/ostravel/help/index.html" << false;
    }
    void filesInPlace()
    {
        QFETCH(QString, path);
        QFETCH(bool, executable);
        const QFileInfo file(installed(path));
        QVERIFY2(file.isFile(), qPrintable(file.filePath()));
        QCOMPARE(file.isExecutable(), executable);
    }

    // The file name need not match the edition: ahkam ships ramezan.mdb. The rows are reused by
    // firstAndSecondStartFromTheMenu.
    void sampleDatabases_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("file");
        QTest::newRow("moshaver") << "moshaver"
                                  << "moshavere.mdb";
        QTest::newRow("kalam") << "kalam"
                               << "kalam.mdb";
        QTest::newRow("ahkam") << "ahkam"
                               << "ramezan.mdb";
        QTest::newRow("quran") << "quran"
                               << "quran.mdb";
        QTest::newRow("revayat") << "revayat"
                                 << "revayat.mdb";
    }
    void sampleDatabases()
    {
        QFETCH(QString, edition);
        QFETCH(QString, file);
        if (!sampleWritten(edition, file))
            QSKIP("this edition's sample SQL text is not written yet");
        const QString path = installed("share/ostravel/" + edition + '/' + file);
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        // A failed query gives an empty string, and its toInt() is 0, so failure fails the check.
        QVERIFY(sqlScalar(path, "SELECT count(*) FROM kolliyat").toInt() > 0);
    }

    void iconAtEverySize_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%d", size) << size;
    }
    void iconAtEverySize()
    {
        QFETCH(int, size);
        const QString path = installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/io.github.ostravel.png").arg(size));
        const QImage icon(path);
        QVERIFY2(!icon.isNull(), qPrintable(path));
        QCOMPARE(icon.size(), QSize(size, size));
        // The top-left pixel must be fully transparent as well as the image having an alpha
        // channel.
        QVERIFY(icon.hasAlphaChannel());
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    }

    // What the menu starts and how the task bar matches the window to it.
    void desktopEntries_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("persianName");
        QTest::newRow("moshaver") << "moshaver"
                                  << "پرسش و پاسخ‌های مشاوره";
        QTest::newRow("kalam") << "kalam"
                               << "پرسش و پاسخ‌های کلام";
        QTest::newRow("ahkam") << "ahkam"
                               << "پرسش و پاسخ احکام";
        QTest::newRow("quran") << "quran"
                               << "پرسش و پاسخ‌های قرآن";
        QTest::newRow("revayat") << "revayat"
                                 << "آیات و روایات ماه مبارک رمضان";
    }
    void desktopEntries()
    {
        QFETCH(QString, edition);
        QFETCH(QString, persianName);
        const QString path = installed("share/applications/io.github.ostravel." + edition + ".desktop");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        // The first line starting with key and '=' wins. "Name" does not match "Name[fa]=..."
        // because the '=' must follow the key at once.
        auto value = [&](const QString &key) {
            for (const QString &line : lines)
                if (line.startsWith(key + '='))
                    return line.mid(key.size() + 1);
            return QString();
        };
        QCOMPARE(value("Exec"), edition + " --user-folder");
        QCOMPARE(value("StartupWMClass"), edition);
        QCOMPARE(value("Icon"), QStringLiteral("io.github.ostravel"));
        QCOMPARE(value("Name[fa]"), persianName);
        QVERIFY(!value("Name").isEmpty());
        QVERIFY(!value("Comment[fa]").isEmpty());

        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
        const Run check = runProgram(validator, {path}, plainEnvironment());
        QCOMPARE(check.exitCode, 0);
        // Any warning output fails the test, even when the validator exits with 0.
        QCOMPARE(check.out + check.err, QString());
    }

    void metainfo_data()
    {
        // Takes the same edition rows; the Persian name column goes unread here.
        desktopEntries_data();
    }
    void metainfo()
    {
        QFETCH(QString, edition);
        const QString path = installed("share/metainfo/io.github.ostravel." + edition + ".metainfo.xml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString xml = QString::fromUtf8(file.readAll());
        QVERIFY(xml.contains("<launchable type=\"desktop-id\">io.github.ostravel." + edition + ".desktop<"));
        QVERIFY(xml.contains("<binary>" + edition + "</binary>"));
        QVERIFY(xml.contains("<project_license>GPL-3.0-or-later</project_license>"));
        QVERIFY(xml.contains("<metadata_license>CC0-1.0</metadata_license>"));
        QVERIFY(xml.contains("<url type=\"homepage\">https://"));
        QVERIFY(xml.contains("<screenshot type=\"default\">"));

        const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
        if (validator.isEmpty())
            QSKIP("appstreamcli is not installed (package appstream)");
        // --no-net keeps the validator from reaching out to the network, for instance to check the
        // homepage URL.
        const Run check = runProgram(validator, {"validate", "--pedantic", "--no-net", path}, plainEnvironment());
        QVERIFY2(check.exitCode == 0, qPrintable(check.out + check.err));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("printed");
        // Exit code 0 means the text is looked for on stdout; any other code means stderr.
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: quran [--user-folder | FILE]";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "Usage: quran [--user-folder | FILE]";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "quran (Ostravel) 0.1.0\n";
        QTest::newRow("help wins") << QStringList{"--user-folder", "--help"} << 0 << "Usage: quran";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "quran: Unknown option 'bogus'.";
        // Qt's own command-line options are refused like any other unknown option, with exit code
        // 2.
        QTest::newRow("Qt's own option") << QStringList{"-platform", "xcb"} << 2 << "Unknown option 'platform'";
        QTest::newRow("absent file") << QStringList{"/nonexistent/kalam.mdb"} << 2
                                     << "quran: cannot open \"/nonexistent/kalam.mdb\": there is no such file in "
                                        "the folder /nonexistent\n";
        QTest::newRow("a folder") << QStringList{SOURCE_DIR} << 2
                                  << QString("quran: cannot open \"%1\": it is a folder, not a database file\n")
                                         .arg(SOURCE_DIR);
        QTest::newRow("not a database") << QStringList{SOURCE_DIR "/README.md"} << 2
                                        << QString("quran: cannot open \"%1/README.md\": the file is not a "
                                                   "database\n")
                                               .arg(SOURCE_DIR);
        QTest::newRow("an empty name") << QStringList{""} << 2 << "quran: cannot open \"\": it is a folder";
        QTest::newRow("two files") << QStringList{"a.mdb", "b.mdb"} << 2 << "unexpected argument 'b.mdb'";
        QTest::newRow("a file and --user-folder") << QStringList{"--user-folder", "a.mdb"} << 2
                                                  << "quran: give either a file or --user-folder, not both.\n"
                                                     "Try 'quran --help'.\n";
        QTest::newRow("option with a value") << QStringList{"--user-folder=/tmp"} << 2 << "quran:";
    }
    // Answered without a display: nothing of the window is started.
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, printed);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        const Run run = runProgram(installed(QStringLiteral("bin/quran")), arguments, env);
        QCOMPARE(run.exitCode, exitCode);
        const QString shown = exitCode == 0 ? run.out : run.err;
        QVERIFY2(shown.contains(printed), qPrintable(shown));
        QCOMPARE(exitCode == 0 ? run.err : run.out, QString());
    }

    // `kalam FILE` opens that file, named relative to the folder it is started
    // in, and stays in that folder; nothing is copied anywhere.
    void startsOnTheNamedFile()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("books"));
        // Quotes, a space and a semicolon in the name check that the path reaches the program as
        // one argument.
        const QString file = folder.filePath("books/my \"own\"; kalam.mdb");
        QVERIFY(QFile::copy(installed("share/ostravel/kalam/kalam.mdb"), file));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        QTemporaryDir dataHome;
        QProcessEnvironment env = plainEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(folder.path());
        program.start(installed("bin/kalam"), {"books/my \"own\"; kalam.mdb"});
        QVERIFY(program.waitForStarted());
        bool opened = false;
        for (int i = 0; i < 200 && !opened && program.state() == QProcess::Running; ++i) {
            QTest::qWait(50);
            opened = holdsOpen(program.processId(), file);
        }
        // Taken while the program still runs, since /proc loses the link after it exits.
        const QString workingDirectory = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(program.processId())).symLinkTarget();
        program.kill();
        program.waitForFinished();
        QVERIFY2(opened, program.readAllStandardError().constData());
        QCOMPARE(workingDirectory, folder.path());
        // No file may appear next to the books folder, and the data home must stay empty, so
        // nothing is copied or made elsewhere.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(QDir(dataHome.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // The first start from the menu copies the installed sample into the
    // reader's folder and works there; later starts keep the reader's file.
    // The installed file is never written, even when it is read-only.
    void firstAndSecondStartFromTheMenu_data()
    {
        sampleDatabases_data();
    }
    void firstAndSecondStartFromTheMenu()
    {
        QFETCH(QString, edition);
        QFETCH(QString, file);
        if (!sampleWritten(edition, file))
            QSKIP("this edition's sample SQL text is not written yet");
        const QString sample = installed("share/ostravel/" + edition + '/' + file);
        // Makes the installed sample read-only for everyone, so a copy that is writable can only
        // have come from the program.
        QVERIFY(QFile::setPermissions(sample, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QByteArray sampleDigest = digest(sample);

        QTemporaryDir dataHome;
        const QString folder = dataHome.filePath("ostravel/" + edition);
        const QString copy = folder + '/' + file;
        QCOMPARE(startFromMenu(edition, dataHome.path(), copy), folder);
        QCOMPARE(digest(copy), sampleDigest);
        // The copy must be writable by its owner although the sample it came from is not.
        QVERIFY(QFileInfo(copy).permissions() & QFile::WriteOwner);
        // Only the database itself may be in the folder: no extra or hidden files.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{file});

        // The reader changes their file; the next start keeps it as it is.
        QVERIFY(!sqlScalar(copy, "INSERT INTO kolliyat (kholase) VALUES ('mine') RETURNING kholase").isEmpty());
        const QByteArray changed = digest(copy);
        QCOMPARE(startFromMenu(edition, dataHome.path(), copy), folder);
        QCOMPARE(digest(copy), changed);
        // The reader's row is still there once, so the second start did not copy the sample over
        // it.
        QCOMPARE(sqlScalar(copy, "SELECT count(*) FROM kolliyat WHERE kholase = 'mine'"), QStringLiteral("1"));
        // The installed sample is unchanged after both starts.
        QCOMPARE(digest(sample), sampleDigest);
    }

    // The reader's own collection, put in the folder before the first start,
    // is what the program opens: the sample is not copied over it.
    void ownCollectionBeforeFirstStart()
    {
        QTemporaryDir dataHome;
        const QString folder = dataHome.filePath(QStringLiteral("ostravel/kalam"));
        QVERIFY(QDir().mkpath(folder));
        const QString own = folder + QStringLiteral("/kalam.mdb");
        QVERIFY(QFile::copy(installed(QStringLiteral("share/ostravel/kalam/kalam.mdb")), own));
        // Changes every row, so the file differs from the sample and a copy over it would change
        // the digest.
        QVERIFY(!sqlScalar(own, "UPDATE kolliyat SET kholase = 'own' RETURNING kholase").isEmpty());
        const QByteArray ownDigest = digest(own);
        QCOMPARE(startFromMenu(QStringLiteral("kalam"), dataHome.path(), own), folder);
        QCOMPARE(digest(own), ownDigest);
    }

    // Without an installed sample the folder is made and entered as it is;
    // where no folder can be made the start is refused with the reason.
    void folderWithoutSampleAndFolderThatCannotBeMade()
    {
        QTemporaryDir dataHome;
        const QString previous = QDir::currentPath();
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        const EditionProfile &quran = edition(QStringLiteral("quran"));
        // Runs in this process; an empty result means the folder was entered without a problem.
        QCOMPARE(UserFolder::enter(quran, QString()), QString());
        // Compared as canonical paths, so a symbolic link in the temporary path does not matter.
        QCOMPARE(QFileInfo(QDir::currentPath()).canonicalFilePath(),
                 QFileInfo(dataHome.filePath(QStringLiteral("ostravel/quran"))).canonicalFilePath());
        QVERIFY(QDir(QDir::currentPath()).isEmpty());
        // Puts the working directory back for the part that follows.
        QDir::setCurrent(previous);

        // A file where the data home's ostravel folder should be.
        QFile blocker(dataHome.filePath(QStringLiteral("blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The data home is now a regular file, so the ostravel folder under it cannot be made and
        // the system reports ENOTDIR.
        qputenv("XDG_DATA_HOME", blocker.fileName().toUtf8());
        const QString problem = UserFolder::enter(quran, QString());
        QVERIFY2(problem.contains(blocker.fileName() + QStringLiteral("/ostravel/quran")), qPrintable(problem));
        // The system's reason, not a bare "cannot".
        QVERIFY2(problem.endsWith(": " + QString::fromLocal8Bit(strerror(ENOTDIR)) + "."), qPrintable(problem));
        // On failure the working directory stays where it was.
        QCOMPARE(QDir::currentPath(), previous);
        qunsetenv("XDG_DATA_HOME");
    }
};

QTEST_GUILESS_MAIN(DesktopTest)
#include "tst_desktop.moc"
