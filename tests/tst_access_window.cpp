// SPDX-License-Identifier: GPL-3.0-or-later
#include "Checks.h"
#include "JetDump.h"
#include "WindowFixture.h"

#include "content/Query.h"
#include "controls/DBMemo.h"

#include <QAbstractItemView>
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>

namespace {

// Reads the fixture whole into a FileContent; a read failure ends the run through qFatal, so no
// test proceeds on empty bytes.
FileContent fixture(const QString &name)
{
    QFile file(jetFixture(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    // The bytes stay editable in FileContent, which lets a test damage them before handing them to
    // WindowFixture.
    return {file.readAll()};
}

QStringList gridTitles(WindowFixture &f, const QString &grid)
{
    QStringList titles;
    // Takes column 0 of every row in model order, so tests compare both which records the grid
    // shows and their order.
    const QAbstractItemModel *model = f.find<QAbstractItemView>(grid)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        titles << model->index(row, 0).data().toString();
    return titles;
}

// titleFilter expects this text to hold the record count as a decimal string, for example "0" when
// nothing matches.
QString label9(WindowFixture &f) { return f.find<QWidget>("Label9")->property("text").toString(); }

// A value of the kalam-jet4 dump.
QString dumped(const QString &table, int row, const QString &column)
{
    // The function-local static is loaded on the first call and reused for every later lookup in
    // the run.
    static const JetDump dump = JetDump::load("kalam-jet4");
    const JetDump::Table *t = dump.table(table);
    // Rows are 1-based, so dumped("kolliyat", 3, "kholase") reads rows[2], in the column whose
    // index indexOf finds for the name.
    return t->rows[row - 1][t->columns.indexOf(column)].toString();
}

} // namespace

// The kalam window on real Access files, as a reader who drops them into the folder sees it.
class AccessWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // Two boxes, exactly as an SQLite file without these objects gives; the
    // slot whose companion object is missing works normally.
    void missingObjectsAtStartUp()
    {
        WindowFixture f(fixture("kalam-jet4-missing.mdb"));
        // Startup with the -missing fixture raises both boxes before any click, in this order.
        QCOMPARE(f.boxes.texts(), (QStringList{"ADOTable4: no such table: Qpayambaran.", "Qmotefar: no such table: mohamad."}));
        for (const Dialogs::Box &box : std::as_const(f.boxes.boxes))
            QCOMPARE(box.title, QString("Ostravel"));
        // Cleared so that the following checks see only the boxes that the clicks raise.
        f.boxes.clear();
        f.click("Label4");
        QCOMPARE(gridTitles(f, "DBmostahab").size(), 4);
        // The first title shown equals payambaran's first dump row, so this slot works despite the
        // missing objects.
        QCOMPARE(f.titleShown("mostahab"), dumped("payambaran", 1, "kholase"));
        f.click("Label7");
        QCOMPARE(f.gridRows("DBmotefar"), 0);
        f.click("SpeedButton2");
        // Saving on the grid whose query failed gives exactly one box, with the closed-dataset
        // message.
        QCOMPARE(f.boxes.texts(), QStringList{"Qmotefar: Cannot perform this operation on a closed dataset."});
    }

    // A lost data page that libmdb passes over in silence: the window says
    // which table is damaged instead of showing it with records missing.
    void lostDataPageIsReportedNamingTheTable()
    {
        FileContent damaged = fixture("kalam-jet4.mdb");
        // Zeroes bytes 233,472 to 237,567, which is page 57 of 4096 bytes each.
        damaged.bytes.replace(57 * 4096, 4096, QByteArray(4096, '\0')); // the data page of payambaran
        WindowFixture f(damaged);
        // The loop checks that each of the 15 boxes gives the same reason, naming payambaran with
        // 4 records and 0 readable.
        QCOMPARE(f.boxes.boxes.size(), 15);
        for (const QString &text : f.boxes.texts())
            QVERIFY2(text.contains("\"kalam.mdb\": the Access file is damaged: the table \"payambaran\" holds 4 "
                                   "records, but only 0 of them can be read"),
                     qPrintable(text));
        f.boxes.clear();
        f.click("Label4");
        // The damaged table shows no rows at all instead of a partial list.
        QCOMPARE(f.gridRows("DBmostahab"), 0);
        QCOMPARE(f.titleShown("mostahab"), QString());
    }

    void titleFilter_data()
    {
        QTest::addColumn<QString>("text");
        // Ids are 1-based dump rows, and their order matters because gridTitles is compared as a
        // list.
        QTest::addColumn<QList<int>>("records"); // kolliyat ids, in order
        QTest::newRow("single quote") << "'" << QList<int>{3};
        QTest::newRow("quoted word") << "'توحيد'" << QList<int>{3};
        QTest::newRow("percent sign in the text") << "۱۰۰%" << QList<int>{4};
        // A lone "%" is expected to list all six records, while "۱۰۰%" lists only record 4.
        QTest::newRow("percent alone matches all") << "%" << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("nothing") << "ژژ" << QList<int>{};
    }
    void titleFilter()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, records);
        WindowFixture f(fixture("kalam-jet4.mdb"));
        auto *box = f.find<QLineEdit>("Edit1");
        // Selecting first makes the typed text replace the box's current content instead of adding
        // to it.
        box->selectAll();
        typeText(box, text);
        QStringList titles;
        for (int id : records)
            titles << dumped("kolliyat", id, "kholase");
        QCOMPARE(label9(f), QString::number(records.size()));
        QCOMPARE(gridTitles(f, "DBkolliyat"), titles);
        // titles.value(0) gives an empty QString when nothing matches, so the "nothing" row
        // expects no title shown.
        QCOMPARE(f.titleShown("kolliyat"), titles.value(0));
        // Filtering must not raise any message box, even for the single quote.
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // 15,394 characters over several pages, more than libmdb gives by default.
    void longAnswerShownWhole()
    {
        WindowFixture f(fixture("kalam-jet4.mdb"));
        f.click("Label6");
        f.click("SpeedButton4");
        QCOMPARE(f.titleShown("vajeb"), QString("مراتب علم (متن بلند)"));
        auto *answer = f.find<DBMemo>("Memopavajeb");
        const QString expected = dumped("elm", 4, "pasokh");
        // Pins the dump's size, so the comparisons below are made against the full multi-page
        // text.
        QCOMPARE(expected.toUtf8().size(), 27550);
        QCOMPARE(answer->storedText(), expected);
        // storedText keeps the CRLF line ends, while the document holds plain newlines, hence the
        // replace.
        QCOMPARE(answer->toPlainText(), QString(expected).replace("\r\n", "\n"));
        QCOMPARE(answer->document()->blockCount(), 120);
    }

    void searchInAnswers_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<bool>("inAnswers");
        QTest::addColumn<QList<int>>("records"); // pnabovat ids
        // Each term appears in two rows with opposite modes, so a search in questions and a search
        // in answers must give different records.
        QTest::newRow("only in answers, in answers") << "عصمت" << true << QList<int>{1, 3, 6};
        QTest::newRow("only in answers, in questions") << "عصمت" << false << QList<int>{};
        QTest::newRow("another word of answers") << "بشارت" << true << QList<int>{2, 5};
        QTest::newRow("word with ZWNJ") << "می‌گوید" << true << QList<int>{5};
        QTest::newRow("only in a question") << "راستين" << false << QList<int>{2};
        QTest::newRow("only in a question, in answers") << "راستين" << true << QList<int>{};
    }
    void searchInAnswers()
    {
        QFETCH(QString, term);
        QFETCH(bool, inAnswers);
        QFETCH(QList<int>, records);
        WindowFixture f(fixture("kalam-jet4.mdb"));
        f.click("SpeedButton8");
        // Unless RadioButton2 is clicked, the search keeps its default mode, which these rows
        // treat as searching questions.
        if (inAnswers)
            f.click("RadioButton2");
        auto *box = f.find<QLineEdit>("ebarat");
        box->selectAll();
        typeText(box, term);
        // The search runs on this click, not while typing, unlike the filter in titleFilter.
        f.click("SpeedButton9");
        QStringList titles;
        for (int id : records)
            titles << dumped("pnabovat", id, "kholase");
        QCOMPARE(gridTitles(f, "DBpnamaz"), titles);
        QCOMPARE(f.titleShown("pnamaz"), titles.value(0));
        // The memo is checked only when there is a match, against the pasokh of the first record
        // found.
        if (!records.isEmpty())
            QCOMPARE(f.find<DBMemo>("Memopapnamaz")->storedText(), dumped("pnabovat", records[0], "pasokh"));
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // The typed text stays, the record stays in editing, and the file is never written.
    void editIsRefusedWithoutLoss()
    {
        WindowFixture f(fixture("kalam-jet4.mdb"));
        // Hashed before any edit and compared after the window is gone, to prove that nothing was
        // written.
        const QByteArray before = fileHash(f.db.path());
        auto *answer = f.find<DBMemo>("Memopakolliyat");
        answer->setFocus();
        // Ctrl+End moves the cursor to the end, so the typed words follow the existing answer.
        QTest::keyClick(answer, Qt::Key_End, Qt::ControlModifier);
        typeText(answer, " افزوده");
        const QString typed = answer->storedText();
        QCOMPARE(typed, dumped("kolliyat", 1, "pasokh") + " افزوده");

        f.click("SpeedButton2");
        QCOMPARE(f.boxes.texts(),
                 QStringList{"Qkolliyat: Cannot save the record: the database \"kalam.mdb\" is read-only: it is a "
                             "Microsoft Access file, which this program only reads. To edit it, make an editable "
                             "copy with ostravel-mdb2sqlite kalam.mdb kalam-editable.mdb, then put the copy in its "
                             "place under the name kalam.mdb."});
        // After the refusal, the grid stays on row 0, the memo keeps the typed text, and the query
        // stays in Edit.
        QCOMPARE(f.gridCurrentRow("DBkolliyat"), 0);
        QCOMPARE(answer->storedText(), typed);
        QCOMPARE(f.find<Query>("Qkolliyat")->state(), Dataset::State::Edit);

        f.boxes.clear();
        f.click("SpeedButton2"); // tried again, refused again
        // A retry raises exactly one more box and still keeps the text.
        QCOMPARE(f.boxes.texts().size(), 1);
        QCOMPARE(answer->storedText(), typed);
        // Destroying the window first means that anything written on close would be in the file
        // before the hash is compared.
        f.window.reset();
        QCOMPARE(fileHash(f.db.path()), before);
    }
};

// QTEST_MAIN builds a full application object, which these tests need because they create widgets
// and send them key events.
QTEST_MAIN(AccessWindowTest)
#include "tst_access_window.moc"
