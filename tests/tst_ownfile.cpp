// SPDX-License-Identifier: GPL-3.0-or-later
// A collection opened by its path, as `kalam FILE` does: read and written
// where it lies, not in the working folder, and named in the errors.
#include "Checks.h"
#include "JetDump.h"
#include "Typing.h"
#include "WindowFixture.h"

#include "content/Connection.h"
#include "controls/DBMemo.h"
#include "editions/EditionProfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

// A name holding what a connection string would otherwise split, unquote or trim.
const QString oddName = QStringLiteral("my \"own\"; Mode=x .mdb");

QString sqlValue(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    QString result;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
            result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

// The kalam window of the fixture, now on the file at `path`.
void openOn(WindowFixture &f, const QString &path)
{
    f.window.reset();
    f.boxes.clear();
    f.window = std::make_unique<Tmain>(edition(QStringLiteral("kalam")).withDatabaseAt(path));
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.window->activateWindow();
    QApplication::processEvents();
}

void appendToAnswer(WindowFixture &f, const QString &text)
{
    auto *answer = f.find<DBMemo>(QStringLiteral("Memopakolliyat"));
    answer->setFocus();
    QTest::keyClick(answer, Qt::Key_End, Qt::ControlModifier);
    typeText(answer, text);
    f.click(QStringLiteral("SpeedButton2")); // the next question: the edit is written
}

} // namespace

class OwnFileTest : public QObject
{
    Q_OBJECT
private slots:
    // The path is one item of the connection string whatever it holds; the
    // other items stay as the edition has them.
    void pathIsTheDataSource_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "kalam.mdb";
        QTest::newRow("quotes, semicolon, equals sign") << oddName;
        QTest::newRow("blanks around") << " kalam.mdb ";
        QTest::newRow("Persian") << "پرسش و پاسخ.mdb";
    }
    void pathIsTheDataSource()
    {
        QFETCH(QString, name);
        for (const char *editionName : {"kalam", "ahkam"}) {
            const EditionProfile &installed = edition(editionName);
            const EditionProfile own = installed.withDatabaseAt("/srv/books/" + name);
            QCOMPARE(Connection::item(own.connectionString, "Data Source"), "/srv/books/" + name);
            QCOMPARE(own.databaseFile, "/srv/books/" + name);
            for (const char *key : {"Provider", "Mode", "Jet OLEDB:System database", "Extended Properties",
                                    "Jet OLEDB:SFP"})
                QCOMPARE(Connection::item(own.connectionString, key),
                         Connection::item(installed.connectionString, key));
        }
        // A relative path is taken from the working folder at the start.
        QCOMPARE(Connection::item(edition("kalam").withDatabaseAt(name).connectionString, "Data Source"),
                 QDir::current().absoluteFilePath(name));
    }

    // The window shows the named file, an edit lands in it, and the file of
    // the same name in the working folder is left alone.
    void sqliteFileIsReadAndWrittenWhereItLies()
    {
        WindowFixture f; // the working folder holds a kalam.mdb of its own
        const QByteArray workingFolderFile = fileHash(f.db.path());
        QTemporaryDir elsewhere;
        const QString path = elsewhere.filePath(oddName);
        QVERIFY(QFile::copy(f.db.path(), path));
        sqlValue(path, "UPDATE kolliyat SET kholase = 'عنوان خواننده' WHERE rowid = (SELECT min(rowid) FROM kolliyat)");

        openOn(f, path);
        QCOMPARE(f.titleShown("kolliyat"), QString("عنوان خواننده"));
        appendToAnswer(f, " افزوده");
        QCOMPARE(f.boxes.texts(), QStringList());
        QVERIFY(sqlValue(path, "SELECT pasokh FROM kolliyat ORDER BY rowid LIMIT 1").endsWith(" افزوده"));
        QCOMPARE(fileHash(f.db.path()), workingFolderFile);
    }

    // An Access file is read where it lies; the refused write names it by its path.
    void accessFileIsReadAndNamedInErrors()
    {
        WindowFixture f;
        QTemporaryDir elsewhere;
        const QString path = elsewhere.filePath(oddName);
        QVERIFY(QFile::copy(jetFixture("kalam-jet4.mdb"), path));
        const QByteArray before = fileHash(path);
        const JetDump dump = JetDump::load("kalam-jet4");
        const JetDump::Table *kolliyat = dump.table("kolliyat");

        openOn(f, path);
        QCOMPARE(f.boxes.texts(), QStringList());
        QCOMPARE(f.titleShown("kolliyat"), kolliyat->rows[0][kolliyat->columns.indexOf("kholase")].toString());
        appendToAnswer(f, " افزوده");
        QCOMPARE(f.boxes.texts().size(), 1);
        QVERIFY2(f.boxes.texts()[0].startsWith("Qkolliyat: Cannot save the record: the database \"" + path
                                               + "\" is read-only"),
                 qPrintable(f.boxes.texts()[0]));
        QCOMPARE(fileHash(path), before);
    }
};

QTEST_MAIN(OwnFileTest)
#include "tst_ownfile.moc"
