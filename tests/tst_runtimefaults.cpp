// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include "content/Connection.h"
#include "content/Query.h"
#include "controls/DBMemo.h"
#include "editions/EditionProfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <sqlite3.h>
#include <unistd.h>

namespace {

enum class Fault {
    FileReadOnly,
    FolderReadOnly,
    Deleted,
    Replaced,
    WriteLock,
    ExclusiveLock,
    JournalFolder,
    JournalLink,
};

// Another program's connection to the file.
class OtherProgram
{
public:
    explicit OtherProgram(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(path));
    }
    ~OtherProgram() { sqlite3_close(m_db); }
    void exec(const char *sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql, sqlite3_errmsg(m_db));
    }

private:
    sqlite3 *m_db = nullptr;
};

// Makes a file or folder read-only, for root as well (the immutable attribute
// stops root; the permission bits stop everyone else), and writable again.
bool setReadOnly(const QString &path, bool readOnly)
{
    if (geteuid() == 0)
        return QProcess::execute("chattr", {readOnly ? "+i" : "-i", path}) == 0;
    const bool folder = QFileInfo(path).isDir();
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (folder)
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (!readOnly)
        permissions |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    return QFile::setPermissions(path, permissions);
}

// A fault done to the window's database file, and undone where it can be.
class FaultDone
{
public:
    FaultDone(Fault fault, const TestDatabase &db)
    {
        switch (fault) {
        case Fault::FileReadOnly:
            m_undo = db.path();
            break;
        case Fault::FolderReadOnly:
            m_undo = db.folder();
            break;
        case Fault::Deleted:
            QFile::remove(db.path());
            return;
        case Fault::Replaced:
            replace(db);
            return;
        case Fault::WriteLock:
            m_other = std::make_unique<OtherProgram>(db.path());
            m_other->exec("BEGIN IMMEDIATE; UPDATE ejaz SET kholase = kholase;");
            return;
        case Fault::ExclusiveLock:
            m_other = std::make_unique<OtherProgram>(db.path());
            m_other->exec("BEGIN EXCLUSIVE");
            return;
        // The journal's name taken by something SQLite cannot use as its journal.
        case Fault::JournalFolder:
            m_inTheWay = db.path() + "-journal";
            QDir().mkdir(m_inTheWay);
            return;
        case Fault::JournalLink:
            m_inTheWay = db.path() + "-journal";
            QFile::link(db.folder() + "/elsewhere", m_inTheWay);
            return;
        }
        if (!setReadOnly(m_undo, true))
            qFatal("cannot make %s read-only", qPrintable(m_undo));
    }
    ~FaultDone() { undo(); }

    bool canBeUndone() const { return !m_undo.isEmpty() || m_other || !m_inTheWay.isEmpty(); }
    void undo()
    {
        if (!m_inTheWay.isEmpty()) {
            const QString path = std::exchange(m_inTheWay, QString());
            QDir().rmdir(path);
            QFile::remove(path);
        }
        if (!m_undo.isEmpty())
            setReadOnly(std::exchange(m_undo, QString()), false);
        if (m_other) {
            m_other->exec("COMMIT");
            m_other.reset();
        }
    }

    // Another copy of the sample, with one more record in kolliyat, renamed over the file.
    static void replace(const TestDatabase &db)
    {
        const QString fresh = QDir(db.folder()).filePath("fresh.mdb");
        sqlite3 *made = nullptr;
        sqlite3_open(fresh.toUtf8().constData(), &made);
        const QByteArray sql = (TestDatabase::sampleSql()
                                + "INSERT INTO kolliyat (kholase) VALUES ('نوشته در پرونده تازه');")
                                   .toUtf8();
        sqlite3_exec(made, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(made);
        if (!QFile::remove(db.path()) || !QFile::rename(fresh, db.path()))
            qFatal("cannot replace the file");
    }

private:
    QString m_undo;
    QString m_inTheWay;
    std::unique_ptr<OtherProgram> m_other;
};

void typeIntoAnswer(WindowFixture &f, const char *suffix, const QString &text)
{
    const QString name = QStringLiteral("Memopa") + QLatin1String(suffix);
    f.clickInto(name);
    auto *memo = f.find<DBMemo>(name);
    memo->selectAll();
    pasteText(memo, text);
}

void filter(WindowFixture &f, const QString &text)
{
    auto *box = f.find<QLineEdit>("Edit1");
    box->selectAll();
    typeText(box, text);
}

Connection *connectionOf(WindowFixture &f)
{
    return f.window->findChild<Connection *>("ADOConnection1");
}

} // namespace

// Faults met while the program runs: the file made read-only, deleted,
// replaced, or locked by another program between two commands. Each command
// that meets one says what happened, and nothing typed is lost.
class RuntimeFaultsTest : public QObject
{
    Q_OBJECT
private slots:
    void refusedWriteSaysWhatHappened_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("message"); // after "Qkolliyat: Cannot save the record: "
        QTest::newRow("file made read-only") << Fault::FileReadOnly << "the database file \"kalam.mdb\" is read-only.";
        QTest::newRow("folder made read-only")
            << Fault::FolderReadOnly
            << "the folder <folder> does not allow the journal of the database \"kalam.mdb\" to be written beside "
               "it, so nothing can be saved.";
        QTest::newRow("file deleted")
            << Fault::Deleted
            << "the database file \"kalam.mdb\" was deleted from the folder <folder> while the program was running.";
        QTest::newRow("file replaced")
            << Fault::Replaced
            << "the database file \"kalam.mdb\" was replaced by another file while the program was running.";
        QTest::newRow("another program writing")
            << Fault::WriteLock << "the database \"kalam.mdb\" is locked by another program that is writing to it; try again.";
        QTest::newRow("another program's exclusive lock")
            << Fault::ExclusiveLock << "the database \"kalam.mdb\" is locked by another program that is writing to it; try again.";
        QTest::newRow("a folder in the journal's place")
            << Fault::JournalFolder
            << "the name \"kalam.mdb-journal\", which the database \"kalam.mdb\" needs beside it for its journal, is "
               "taken by a folder in the folder <folder>; nothing can be read or saved until it is removed or renamed.";
        QTest::newRow("a link in the journal's place")
            << Fault::JournalLink
            << "the name \"kalam.mdb-journal\", which the database \"kalam.mdb\" needs beside it for its journal, is "
               "taken by a link in the folder <folder>; nothing can be read or saved until it is removed or renamed.";
    }
    void refusedWriteSaysWhatHappened()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, message);
        WindowFixture f;
        connectionOf(f)->setBusyTimeout(200);
        const QString folder = QDir::toNativeSeparators(f.db.folder());
        const QString before = f.db.scalar("SELECT pasokh FROM kolliyat WHERE id = 1");
        const QString typed = QStringLiteral("متنی که نباید گم شود\r\nدر دو سطر");
        typeIntoAnswer(f, "kolliyat", typed);
        auto *query = f.find<Query>("Qkolliyat");
        const QString title = f.titleShown("kolliyat");

        FaultDone done(fault, f.db);
        f.click("SpeedButton2");
        QCOMPARE(f.boxes.texts(),
                 QStringList{"Qkolliyat: Cannot save the record: " + QString(message).replace("<folder>", folder)});
        // The record stays in editing with the text; a second command meets the same refusal.
        QCOMPARE(query->state(), Dataset::State::Edit);
        QCOMPARE(f.find<DBMemo>("Memopakolliyat")->storedText(), typed);
        QCOMPARE(f.titleShown("kolliyat"), title);
        f.boxes.clear();
        filter(f, "ن");
        QCOMPARE(f.boxes.boxes.size(), 1);
        QCOMPARE(f.find<DBMemo>("Memopakolliyat")->storedText(), typed);
        QCOMPARE(query->state(), Dataset::State::Edit);
        // With the journal's name taken, no program can read the file; after the others it is as it was.
        const bool unreadable = fault == Fault::JournalFolder || fault == Fault::JournalLink;
        if (fault != Fault::Deleted && fault != Fault::Replaced && fault != Fault::ExclusiveLock && !unreadable)
            QCOMPARE(f.db.scalar("SELECT pasokh FROM kolliyat WHERE id = 1"), before);

        // Once the fault is gone the same text is written.
        f.boxes.clear();
        if (fault == Fault::Replaced) {
            // Reading another slot opens the new file; the record is there as it was read.
            f.click("Label4");
            filter(f, "ن");
            f.click("Label1");
            QCOMPARE(f.boxes.texts(), QStringList());
        } else if (done.canBeUndone()) {
            done.undo();
        } else {
            return;
        }
        f.click("SpeedButton2");
        QCOMPARE(f.boxes.texts(), QStringList());
        QCOMPARE(query->state(), Dataset::State::Browse);
        QCOMPARE(f.db.scalar("SELECT pasokh FROM kolliyat WHERE id = 1"), typed);
        QCOMPARE(f.db.scalar("PRAGMA integrity_check"), QString("ok"));
        QCOMPARE(QDir(f.db.folder()).entryList(QDir::Files), QStringList{"kalam.mdb"});
    }

    // A full disk: the box names the folder, and the text stays to be saved later.
    void fullDiskNamesTheFolder()
    {
        WindowFixture f;
        // SQLite refuses to grow the file past this many pages as it does on a full disk.
        sqlite3_exec(connectionOf(f)->handle(), "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);
        const QString typed = QStringLiteral("پاسخی بلند که جا نمی‌شود ").repeated(4000);
        typeIntoAnswer(f, "kolliyat", typed);
        f.click("SpeedButton2");
        QCOMPARE(f.boxes.texts(),
                 QStringList{"Qkolliyat: Cannot save the record: the disk of the folder "
                             + QDir::toNativeSeparators(f.db.folder())
                             + " is full, so the database \"kalam.mdb\" cannot grow; make room on it."});
        QCOMPARE(f.find<Query>("Qkolliyat")->state(), Dataset::State::Edit);
        QCOMPARE(f.find<DBMemo>("Memopakolliyat")->storedText(), typed);
    }

    // A command that only reads, after the fault: it reads on where it can, and
    // says what happened where it cannot.
    void readAfterTheFault_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("message"); // the box, or empty for none
        QTest::addColumn<int>("count");       // the filter's count when it ran
        QTest::newRow("file made read-only") << Fault::FileReadOnly << QString() << 7;
        QTest::newRow("folder made read-only") << Fault::FolderReadOnly << QString() << 7;
        QTest::newRow("file deleted")
            << Fault::Deleted
            << "Qkolliyat: the database file \"kalam.mdb\" was deleted from the folder <folder> while the program "
               "was running."
            << -1;
        QTest::newRow("file replaced") << Fault::Replaced << QString() << 8;
        QTest::newRow("another program writing") << Fault::WriteLock << QString() << 7;
        QTest::newRow("another program's exclusive lock")
            << Fault::ExclusiveLock
            << "Qkolliyat: the database \"kalam.mdb\" is locked by another program that is writing to it; try again."
            << -1;
    }
    void readAfterTheFault()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, message);
        QFETCH(int, count);
        WindowFixture f;
        connectionOf(f)->setBusyTimeout(200);
        QCOMPARE(f.db.count("SELECT count(*) FROM kolliyat WHERE kholase LIKE '%ن%'"), 7);
        FaultDone done(fault, f.db);
        filter(f, "ن");
        const QStringList boxes = message.isEmpty() ? QStringList()
                                                    : QStringList{QString(message).replace(
                                                        "<folder>", QDir::toNativeSeparators(f.db.folder()))};
        QCOMPARE(f.boxes.texts(), boxes);
        if (count >= 0) {
            QCOMPARE(f.gridRows("DBkolliyat"), count);
            QCOMPARE(f.find<QWidget>("Label9")->property("text").toString(), QString::number(count));
        } else {
            QCOMPARE(f.gridRows("DBkolliyat"), 0); // the query stays closed
        }
    }

    // Another program holds the file locked while the program starts: the
    // start-up waits for it once, not once for each of its fifteen openings,
    // and still reports each opening. Once the lock is gone a filter reads.
    void lockedAtStartUpWaitsOnce()
    {
        TestDatabase db;
        OtherProgram other(db.path());
        other.exec("BEGIN EXCLUSIVE");
        DialogRecorder boxes;
        QElapsedTimer started;
        started.start();
        auto window = std::make_unique<Tmain>(edition(QStringLiteral("kalam")));
        const qint64 waited = started.elapsed();
        // One wait is five seconds; fifteen would be seventy-five.
        QVERIFY2(waited < 2 * Connection::defaultBusyTimeoutMs, qPrintable(QString::number(waited)));
        QCOMPARE(boxes.boxes.size(), 15);
        QCOMPARE(boxes.texts()[0], QString("Cannot open the database \"kalam.mdb\": the file is locked by another program."));
        QCOMPARE(boxes.texts()[14],
                 QString("qpnamaz: Cannot open the database \"kalam.mdb\": the file is locked by another program."));

        other.exec("COMMIT");
        boxes.clear();
        window->show();
        auto *box = window->findChild<QLineEdit *>("Edit1");
        box->selectAll();
        typeText(box, "ن");
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(window->findChild<Query *>("Qkolliyat")->recordCount(), 7);
    }

    // Closing with edits in two slots while another program writes: both
    // refusals are shown, after one wait for the lock, not one per slot.
    void closingWhileLockedWaitsOnce()
    {
        WindowFixture f;
        const int wait = 1500;
        connectionOf(f)->setBusyTimeout(wait);
        typeIntoAnswer(f, "kolliyat", QStringLiteral("متن یکم"));
        f.click("SpeedButton8");
        typeIntoAnswer(f, "pnamaz", QStringLiteral("متن دوم"));
        FaultDone locked(Fault::WriteLock, f.db);
        QElapsedTimer started;
        started.start();
        QVERIFY(!f.window->close());
        QVERIFY2(started.elapsed() < 2 * wait, qPrintable(QString::number(started.elapsed())));
        const QString refused = "Cannot save the record: the database \"kalam.mdb\" is locked by another program "
                                "that is writing to it; try again.";
        QCOMPARE(f.boxes.texts(), QStringList({"Qkolliyat: " + refused, "qpnamaz: " + refused}));
        locked.undo();
        f.boxes.clear();
        QVERIFY(f.window->close());
        QCOMPARE(f.boxes.texts(), QStringList());
        QCOMPARE(f.db.scalar("SELECT pasokh FROM kolliyat WHERE id = 1"), QString("متن یکم"));
    }
};

QTEST_MAIN(RuntimeFaultsTest)
#include "tst_runtimefaults.moc"
