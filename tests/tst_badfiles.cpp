// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContentFixture.h"
#include "DialogRecorder.h"
#include "JetDump.h"
#include "TestDatabase.h"
#include "Typing.h"

#include "app/Startup.h"
#include "app/Tmain.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBText.h"
#include "editions/EditionProfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each ADOTable with the query named next to it, in the order their start-up reports are expected;
// unopenableFile expects one box for each of these 14 after the connection's box.
const QStringList datasets{"ADOTable1", "Qkolliyat", "ADOTable2", "Qmoghadamat", "ADOTable3", "Qvajeb", "ADOTable4",
                           "Qmostahab", "ADOTable5", "Qnamaz", "ADOTable6", "Qmotefar", "ADOTable7", "qpnamaz"};

// What the file is made into before the program starts.
enum class Kind {
    // The bytes as given, written as the file.
    Bytes,
    // A folder takes the file's place.
    Folder,
    // A named pipe takes the file's place.
    Pipe,
    // The file with every permission bit cleared; under root the program then runs as the user
    // nobody.
    Unreadable,
    // The file made read-only through TestDatabase.
    ReadOnly,
    // The folder made unwritable, the file left as it is.
    ReadOnlyFolder,
};

// An SQLite file made from SQL, with pragmas run before it (page size, encoding).
QByteArray sqliteFile(const QString &sql, const QString &before = {}, const QString &after = {})
{
    // Made in a scratch folder and read back whole, so the result is the bytes of a real SQLite
    // file; the folder is removed when the function returns.
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("made.db").toUtf8();
    sqlite3 *db = nullptr;
    sqlite3_open(path.constData(), &db);
    char *error = nullptr;
    // before runs first because page size and encoding only take effect before the first table is
    // made; after runs last, e.g. switching to WAL.
    for (const QString &part : {before, sql, after})
        if (sqlite3_exec(db, part.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
            qFatal("fixture SQL failed: %s", error);
    // Closed before reading, so SQLite has finished writing its pages and every row is in the
    // bytes read back.
    sqlite3_close(db);
    QFile file(QString::fromUtf8(path));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// kolliyat with columns of its own around the four, keyed by text.
QString extraColumnsSql(const QString &tableOption)
{
    // Three rows keyed 'a' to 'c', inserted in reverse, with a REAL, a BLOB (one of them empty)
    // and a very large number among the extra columns; the option is appended to the table
    // definition, e.g. WITHOUT ROWID.
    return "CREATE TABLE kolliyat (shomare TEXT NOT NULL, pasokh TEXT, vazn REAL, kholase TEXT, tasvir BLOB, "
           "porsesh TEXT, pavaraghi TEXT, PRIMARY KEY (shomare DESC)) "
        + tableOption + ";"
                        "INSERT INTO kolliyat VALUES ('c', 'پاسخ سوم', 0.5, 'نماز', x'00ff', 'پرسش', 'منبع');"
                        "INSERT INTO kolliyat VALUES ('b', 'پاسخ دوم', NULL, 'نان', NULL, NULL, NULL);"
                        "INSERT INTO kolliyat VALUES ('a', 'پاسخ اول', 1e300, 'آب', x'', '', '');";
}

// kolliyat with NULL in every field of every record but one title.
QString nullFieldsSql()
{
    // Inserting NULL into an INTEGER PRIMARY KEY makes SQLite assign the rowids, here 1, 2 and 3;
    // only the third row has a title.
    return "CREATE TABLE kolliyat (id INTEGER PRIMARY KEY, kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT);"
           "INSERT INTO kolliyat VALUES (NULL, NULL, NULL, NULL, NULL);"
           "INSERT INTO kolliyat VALUES (NULL, NULL, NULL, NULL, NULL);"
           "INSERT INTO kolliyat VALUES (NULL, 'نان', NULL, NULL, NULL);";
}

QByteArray sampleFile()
{
    // Built on the first call and kept for every later one.
    static const QByteArray bytes = sqliteFile(TestDatabase::sampleSql());
    return bytes;
}

QByteArray jetFile(const QString &name)
{
    // A missing fixture stops the whole run.
    QFile file(jetFixture(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return file.readAll();
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, '\0');
    // Seeded, so every run makes the same bytes and a failing row can be repeated.
    QRandomGenerator random(seed);
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// Everything about the folder a program could change: each entry's name,
// and of the database its bytes and modification time to the nanosecond.
QStringList folderState(const QString &folder, const QString &file)
{
    // Hidden and system entries count too, so a journal, WAL or shared-memory file left beside the
    // database changes the state.
    QStringList state = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    struct stat info;
    // Only a regular file gets a time and a hash; for the folder and pipe rows only the entry
    // names are compared.
    if (::stat(QFile::encodeName(file).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return state;
    // Seconds and nanoseconds, so rewriting the file with the very same bytes still changes the
    // state.
    state << QStringLiteral("mtime %1.%2").arg(info.st_mtim.tv_sec).arg(info.st_mtim.tv_nsec);
    QFile content(file);
    if (content.open(QIODevice::ReadOnly))
        state << QString::fromLatin1(QCryptographicHash::hash(content.readAll(), QCryptographicHash::Sha256).toHex());
    return state;
}

// The database file of the working folder prepared as the row says, and put
// back so that the folder can be removed.
class BadFile
{
public:
    // m_db first writes the bytes as the working folder's database; the switch then turns that
    // file into what the kind asks for.
    BadFile(Kind kind, const QByteArray &bytes) : m_db(FileContent{bytes})
    {
        switch (kind) {
        case Kind::Bytes:
            break;
        case Kind::Folder:
            // The file is removed so that its name can become a folder.
            QFile::remove(m_db.path());
            QDir().mkdir(m_db.path());
            break;
        case Kind::Pipe:
            // The file is removed so mkfifo can put a named pipe at the same path.
            QFile::remove(m_db.path());
            if (mkfifo(QFile::encodeName(m_db.path()).constData(), 0644) != 0)
                qFatal("cannot make a named pipe");
            break;
        case Kind::Unreadable:
            // Root reads whatever the mode says: the program then runs as nobody.
            QFile::setPermissions(m_db.path(), {});
            if (geteuid() == 0) {
                // The folder gets mode 0755, so nobody can still reach the folder and find the
                // file but cannot read the file itself.
                QFile::setPermissions(m_db.folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
                // Only the effective id changes, so the destructor can take root back with
                // seteuid(0).
                m_droppedRoot = seteuid(65534) == 0;
                if (!m_droppedRoot)
                    qFatal("cannot take the user id of nobody");
            }
            break;
        case Kind::ReadOnly:
            // m_readOnly records whether this worked; readableFile skips the row when it did not.
            m_readOnly = m_db.makeReadOnly();
            break;
        case Kind::ReadOnlyFolder:
            // Also sets m_folderReadOnly, so the destructor restores the folder only if this call
            // succeeded.
            m_readOnly = setFolderReadOnly(true);
            break;
        }
    }
    ~BadFile()
    {
        // The destructor body runs before the members are destroyed, so the folder is writable
        // again and root is back before m_db cleans up its folder.
        if (m_readOnly && m_folderReadOnly)
            setFolderReadOnly(false);
        if (m_droppedRoot && seteuid(0) != 0)
            qFatal("cannot take back the user id of root");
    }
    QString folder() const { return m_db.folder(); }
    QString path() const { return m_db.path(); }
    bool readOnly() const { return m_readOnly; }

private:
    // Root writes through permission bits; the immutable attribute stops root too.
    bool setFolderReadOnly(bool readOnly)
    {
        // Set before the attempt; the destructor checks m_readOnly as well, so it undoes the
        // change only when making the folder read-only succeeded.
        m_folderReadOnly = true;
        if (geteuid() == 0)
            return QProcess::execute("chattr", {readOnly ? "+i" : "-i", m_db.folder()}) == 0;
        // Without root, owner read and execute stay, and owner write is given back only when
        // undoing.
        return QFile::setPermissions(m_db.folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner | (readOnly ? QFileDevice::Permissions() : QFileDevice::WriteOwner));
    }

    TestDatabase m_db;
    bool m_droppedRoot = false;
    bool m_readOnly = false, m_folderReadOnly = false;
};

// The kalam window as the program starts it, every box recorded.
struct StartedWindow {
    // Declared before the window, so it exists before the window is made and is destroyed after
    // it.
    DialogRecorder boxes;
    std::unique_ptr<Tmain> window;

    StartedWindow()
    {
        // The kalam edition's window; any box raised while it opens its database, here or in show,
        // lands in boxes.
        window = std::make_unique<Tmain>(edition(QStringLiteral("kalam")));
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("window not exposed");
    }
    template <typename T = QWidget>
    T *find(const char *name) const
    {
        // Searches by object name anywhere under the window; a missing control stops the run, so a
        // renamed control fails loudly.
        T *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    void click(const char *name)
    {
        QWidget *button = find(name);
        // Clicks the centre of the widget as a user would, rather than calling a slot.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    void filter(const QString &text)
    {
        auto *box = find<QLineEdit>("Edit1");
        // Selecting everything first makes the typed text replace the current filter instead of
        // adding to it.
        box->selectAll();
        typeText(box, text);
    }
    // Label9's text, read through its text property so that no widget type is assumed.
    QString count() const { return find("Label9")->property("text").toString(); }
};

// A scalar read straight from a database file, by default that of the working folder.
QString fromFile(const QString &sql, const QString &path = QStringLiteral("kalam.mdb"))
{
    sqlite3 *db = nullptr;
    // Opened read-only; a missing file or a failing statement leaves the result empty.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    QString result;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    // sqlite3_finalize accepts a null statement, so this runs whether or not prepare succeeded.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

// A scalar read from a scratch copy of a database file: reading a WAL-mode
// file leaves files beside it, which must not mix with the program's.
QString fromCopy(const QByteArray &bytes, const QString &sql)
{
    // The copy and any files reading it leaves are removed with the scratch folder when the
    // function returns.
    QTemporaryDir dir;
    QFile copy(dir.filePath("copy.db"));
    copy.open(QIODevice::WriteOnly);
    copy.write(bytes);
    copy.close();
    return fromFile(sql, copy.fileName());
}

} // namespace

// Damaged and foreign database files met at start-up: each gives its reports,
// the window opens and goes on working, and the file stays exactly as it was.
class BadFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        prepareApplication();
    }

    // The file cannot be opened at all: one box for the connection and one for
    // each dataset, each naming the file and saying why; later commands on the
    // closed queries say so too, and a filter tries the file again.
    void unopenableFile_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray sample = sampleFile();
        const QByteArray jet = jetFile("kalam-jet4.mdb");
        QTest::newRow("empty") << Kind::Bytes << QByteArray() << "the file is empty";
        QTest::newRow("cut inside the header") << Kind::Bytes << sample.left(50) << "the file is damaged";
        QTest::newRow("cut after the first page") << Kind::Bytes << sample.left(4096) << "the file is damaged";
        QTest::newRow("cut inside a page") << Kind::Bytes << sample.left(10000) << "the file is damaged";
        QTest::newRow("cut in half") << Kind::Bytes << sample.left(sample.size() / 2) << "the file is damaged";
        QTest::newRow("last page missing") << Kind::Bytes << sample.left(sample.size() - 4096) << "the file is damaged";
        QTest::newRow("random bytes") << Kind::Bytes << randomBytes(65536, 1) << "the file is not a database";
        QTest::newRow("random bytes after an SQLite header")
            << Kind::Bytes << sample.left(100) + randomBytes(sample.size() - 100, 2) << "the file is damaged";
        QTest::newRow("a text file") << Kind::Bytes << QByteArray("kalam\r\n") << "the file is not a database";
        QTest::newRow("folder") << Kind::Folder << QByteArray() << "it is a folder, not a database file";
        QTest::newRow("named pipe") << Kind::Pipe << QByteArray()
                                    << "it is not an ordinary file but a named pipe, a device or the like";
        QTest::newRow("unreadable") << Kind::Unreadable << sample << "the file cannot be read (Permission denied)";
        QTest::newRow("Access file, first page only")
            << Kind::Bytes << jet.left(4096) << "the Access file is damaged: it is cut short";
        QTest::newRow("Access file cut after 60 pages")
            << Kind::Bytes << jet.left(60 * 4096) << "the Access file is damaged: it is cut short";
        QTest::newRow("Access file, random bytes after the first page")
            << Kind::Bytes << jet.left(4096) + randomBytes(jet.size() - 4096, 3) << "the Access file is damaged";
    }
    void unopenableFile()
    {
        QFETCH(Kind, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        BadFile file(kind, bytes);
        const QStringList before = folderState(file.folder(), file.path());
        {
            StartedWindow w;
            const QString opening = "Cannot open the database \"kalam.mdb\": " + reason;
            // One box for the connection plus one for each of the 14 datasets.
            QCOMPARE(w.boxes.boxes.size(), 15);
            QVERIFY2(w.boxes.texts()[0].startsWith(opening), qPrintable(w.boxes.texts()[0]));
            // Dataset boxes follow in the order of datasets, each starting with the dataset's name
            // and ": ".
            for (int i = 0; i < datasets.size(); ++i)
                QVERIFY2(w.boxes.texts()[i + 1].startsWith(datasets[i] + ": " + opening),
                         qPrintable(w.boxes.texts()[i + 1]));

            // Start-up boxes are cleared, so each later check sees only what its own action
            // raises.
            w.boxes.clear();
            QVERIFY(w.window->isVisible());
            QCOMPARE(w.find<DBText>("DBTextkolliyat")->text(), QString());
            QCOMPARE(w.find<DBGrid>("DBkolliyat")->model()->rowCount(), 0);
            // Clicking SpeedButton2 while the queries are closed raises exactly one box, from
            // Qkolliyat.
            w.click("SpeedButton2");
            QCOMPARE(w.boxes.texts(), QStringList{"Qkolliyat: Cannot perform this operation on a closed dataset."});
            w.boxes.clear();
            // The filter makes Qkolliyat try the file again, which fails for the same reason in
            // one box.
            w.filter("ن");
            QCOMPARE(w.boxes.boxes.size(), 1);
            QVERIFY2(w.boxes.texts()[0].startsWith("Qkolliyat: " + opening), qPrintable(w.boxes.texts()[0]));
        }
        // Compared after the block has destroyed the window, so whatever it held open is closed
        // before the comparison.
        QCOMPARE(folderState(file.folder(), file.path()), before);
    }

    // The file opens although it differs from the sample in its make: no box,
    // the first record shown, the filter finds what the file holds, and
    // reading leaves the file and its folder exactly as they were.
    void readableFile_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QByteArray>("bytes");
        const QString sample = TestDatabase::sampleSql();
        QTest::newRow("read-only") << Kind::ReadOnly << sampleFile();
        QTest::newRow("WAL mode") << Kind::Bytes << sqliteFile(sample, {}, "PRAGMA journal_mode = WAL;");
        QTest::newRow("pages of 512 bytes") << Kind::Bytes << sqliteFile(sample, "PRAGMA page_size = 512;");
        QTest::newRow("pages of 64 KiB") << Kind::Bytes << sqliteFile(sample, "PRAGMA page_size = 65536;");
        QTest::newRow("UTF-16le text") << Kind::Bytes << sqliteFile(sample, "PRAGMA encoding = 'UTF-16le';");
        QTest::newRow("UTF-16be text") << Kind::Bytes << sqliteFile(sample, "PRAGMA encoding = 'UTF-16be';");
        QTest::newRow("read-only, WAL mode")
            << Kind::ReadOnly << sqliteFile(sample, {}, "PRAGMA journal_mode = WAL;");
        QTest::newRow("WAL mode, in a read-only folder")
            << Kind::ReadOnlyFolder << sqliteFile(sample, {}, "PRAGMA journal_mode = WAL;");
        QTest::newRow("extra columns and a primary key")
            << Kind::Bytes << sqliteFile(contentFixtureSql({"kolliyat"}) + extraColumnsSql(""));
        QTest::newRow("extra columns and a primary key, without rowid")
            << Kind::Bytes << sqliteFile(contentFixtureSql({"kolliyat"}) + extraColumnsSql("WITHOUT ROWID"));
        QTest::newRow("NULL in every field")
            << Kind::Bytes << sqliteFile(contentFixtureSql({"kolliyat"}) + nullFieldsSql());
    }
    void readableFile()
    {
        QFETCH(Kind, kind);
        QFETCH(QByteArray, bytes);
        BadFile file(kind, bytes);
        // Where the file or folder cannot be made read-only the row is skipped rather than run
        // against a writable file.
        if ((kind == Kind::ReadOnly || kind == Kind::ReadOnlyFolder) && !file.readOnly())
            QSKIP("the file or folder cannot be made read-only here");
        const QStringList before = folderState(file.folder(), file.path());
        // Expected values come from a copy, so working them out leaves no files beside the working
        // database; the title is that of the first row SQLite returns.
        const QString firstTitle = fromCopy(bytes, "SELECT kholase FROM kolliyat");
        // The number of titles that contain the letter, as text to compare with Label9.
        const QString matches = fromCopy(bytes, "SELECT count(*) FROM kolliyat WHERE instr(kholase, 'ن') > 0");
        {
            StartedWindow w;
            QCOMPARE(w.boxes.texts(), QStringList());
            QCOMPARE(w.find<DBText>("DBTextkolliyat")->text(), firstTitle);
            w.click("SpeedButton2");
            w.filter("ن");
            QCOMPARE(w.count(), matches);
            // Label4 shows the mostahab slot; SpeedButton4 there must raise no box either.
            w.click("Label4");
            w.click("SpeedButton4");
            QCOMPARE(w.boxes.texts(), QStringList());
        }
        QCOMPARE(folderState(file.folder(), file.path()), before);
    }

    // What is typed lands in the record shown, whatever the file's make, and
    // nothing but that field changes.
    void editLandsInTheRecordShown_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("record"); // how the test finds the second record in the file
        const QString sample = TestDatabase::sampleSql();
        QTest::newRow("WAL mode") << sqliteFile(sample, {}, "PRAGMA journal_mode = WAL;") << "id = 2";
        QTest::newRow("pages of 512 bytes") << sqliteFile(sample, "PRAGMA page_size = 512;") << "id = 2";
        QTest::newRow("UTF-16le text") << sqliteFile(sample, "PRAGMA encoding = 'UTF-16le';") << "id = 2";
        QTest::newRow("UTF-16be text") << sqliteFile(sample, "PRAGMA encoding = 'UTF-16be';") << "id = 2";
        QTest::newRow("extra columns and a primary key")
            << sqliteFile(contentFixtureSql({"kolliyat"}) + extraColumnsSql("")) << "shomare = 'b'";
        QTest::newRow("extra columns and a primary key, without rowid")
            << sqliteFile(contentFixtureSql({"kolliyat"}) + extraColumnsSql("WITHOUT ROWID")) << "shomare = 'b'";
        QTest::newRow("NULL in every field")
            << sqliteFile(contentFixtureSql({"kolliyat"}) + nullFieldsSql()) << "rowid = 2";
        // No key and two identical rows, so only the rowid tells them apart.
        QTest::newRow("two records alike")
            << sqliteFile(contentFixtureSql({"kolliyat"})
                          + "CREATE TABLE kolliyat (kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT);"
                            "INSERT INTO kolliyat VALUES ('همان', 'همان', 'همان', 'همان');"
                            "INSERT INTO kolliyat VALUES ('همان', 'همان', 'همان', 'همان');")
            << "rowid = 2";
    }
    void editLandsInTheRecordShown()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, record);
        BadFile file(Kind::Bytes, bytes);
        const QString where = " FROM kolliyat WHERE " + record;
        // The target row's other text fields, quoted so that a NULL is told apart from an empty
        // string.
        const QString others = fromFile("SELECT quote(kholase) || quote(porsesh) || quote(pavaraghi)" + where);
        // A line break, other quote marks and single quotes, which must all survive the write
        // unchanged.
        const QString text = QStringLiteral("پاسخ تازه\r\nبا «نیم‌فاصله» و 'نقل'");
        {
            StartedWindow w;
            w.click("SpeedButton2");
            auto *memo = w.find<DBMemo>("Memopakolliyat");
            // The click gives the memo focus before the paste.
            QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
            memo->selectAll();
            pasteText(memo, text);
            // After SpeedButton3 the stored text is read straight from the file.
            w.click("SpeedButton3");
            QCOMPARE(w.boxes.texts(), QStringList());
            QCOMPARE(fromFile("SELECT pasokh" + where), text);
            QCOMPARE(fromFile("SELECT quote(kholase) || quote(porsesh) || quote(pavaraghi)" + where), others);
            // Single quotes are doubled for the SQL literal; a count of exactly 1 shows no other
            // row received the text.
            QCOMPARE(fromFile("SELECT count(*) FROM kolliyat WHERE pasokh = " + QStringLiteral("'%1'").arg(QString(text).replace("'", "''"))),
                     QString("1"));
        }
        // Only the database is left after the window closed: no journal, WAL or other file beside
        // it.
        QCOMPARE(QDir(file.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"kalam.mdb"});
        // SQLite's own check of the file's structure after the write.
        QCOMPARE(fromFile("PRAGMA integrity_check"), QString("ok"));
    }

    // Parts missing from a sound file: one box each, and the rest works.
    void missingParts_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("reports");
        // Each row builds a file from contentFixtureSql with the listed names passed in, and
        // expects one report for each object the file then lacks.
        QTest::newRow("companion object")
            << contentFixtureSql({"Qkolliyat"}) << QStringList{"ADOTable1: no such table: Qkolliyat."};
        QTest::newRow("content table")
            << contentFixtureSql({"kolliyat"}) << QStringList{"Qkolliyat: no such table: kolliyat."};
        QTest::newRow("a field")
            << contentFixtureSql({"kolliyat"})
                + "CREATE TABLE kolliyat (id INTEGER PRIMARY KEY, kholase TEXT, porsesh TEXT, pasokh TEXT);"
                  "INSERT INTO kolliyat (kholase) VALUES ('نان');"
            << QStringList{"Memomankolliyat: Field 'pavaraghi' not found."};
        QTest::newRow("every object of two slots")
            << contentFixtureSql({"Qelm", "elm", "Qpnabovat", "pnabovat"})
            << QStringList{"ADOTable3: no such table: Qelm.", "Qvajeb: no such table: elm.",
                           "ADOTable7: no such table: Qpnabovat.", "qpnamaz: no such table: pnabovat."};
    }
    void missingParts()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, reports);
        // The file is built from the row's SQL and written as the working database.
        BadFile file(Kind::Bytes, sqliteFile(sql));
        const QStringList before = folderState(file.folder(), file.path());
        StartedWindow w;
        QCOMPARE(w.boxes.texts(), reports);
        w.boxes.clear();
        // Another slot shows and filters its records.
        w.click("Label4");
        // The mostahab slot still shows its first title despite the missing objects.
        QCOMPARE(w.find<DBText>("DBTextmostahab")->text(), QString("عنوان 1 payambaran"));
        // Filtering mostahab on "2" is expected to leave one record.
        w.filter("2");
        QCOMPARE(w.count(), QString("1"));
        QCOMPARE(w.boxes.texts(), QStringList());
        // The window is destroyed before the folder is compared, so whatever it held open is
        // closed first.
        w.window.reset();
        QCOMPARE(folderState(file.folder(), file.path()), before);
    }

    // Ten million bytes in one paragraph of one answer: the start-up reads and
    // shows it whole.
    void tenMegabyteAnswer()
    {
        const QString sql = TestDatabase::sampleSql()
            + "UPDATE kolliyat SET pasokh = replace(hex(zeroblob(1100000)), '00', 'پاسخ ') WHERE id = 2;";
        BadFile file(Kind::Bytes, sqliteFile(sql));
        const QStringList before = folderState(file.folder(), file.path());
        StartedWindow w;
        QCOMPARE(w.boxes.texts(), QStringList());
        w.click("SpeedButton2");
        const QString answer = w.find<DBMemo>("Memopakolliyat")->storedText();
        // 1,100,000 × 9 bytes gives 9,900,000.
        QCOMPARE(answer.toUtf8().size(), 9900000);
        QVERIFY(answer.startsWith(QStringLiteral("پاسخ پاسخ ")));
        QCOMPARE(w.boxes.texts(), QStringList());
        w.window.reset();
        QCOMPARE(folderState(file.folder(), file.path()), before);
    }
};

// QTEST_MAIN makes the application object and runs this one class.
QTEST_MAIN(BadFilesTest)
#include "tst_badfiles.moc"
