// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include "content/Query.h"
#include "controls/DBMemo.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QWindow>

namespace {

const QString added = QStringLiteral(" افزوده");

// The commands that replace or end a result, each with the slot it works on.
struct Command {
    QString name;
    QString suffix; // of the slot whose record is typed into
    QString table;
};

QString label9(WindowFixture &f) { return f.find<QWidget>("Label9")->property("text").toString(); }

// Brings the slot's view up as the command needs it: the search view for a
// search, a filter in force for its cancel.
void prepare(WindowFixture &f, const Command &command)
{
    if (command.name == "search")
        f.click("SpeedButton8");
    if (command.name == "cancel") {
        auto *box = f.find<QLineEdit>("Edit1");
        box->setFocus(Qt::TabFocusReason);
        typeText(box, QStringLiteral("ه"));
    }
}

// Types at the end of the current record's answer; returns the text as stored.
QString typeIntoAnswer(WindowFixture &f, const QString &suffix)
{
    auto *answer = f.find<DBMemo>("Memopa" + suffix);
    answer->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(answer, Qt::Key_End, Qt::ControlModifier);
    typeText(answer, added);
    return answer->storedText();
}

// A close asked by the desktop arrives at the platform window, not at the widget.
bool closeFromDesktop(WindowFixture &f)
{
    QCloseEvent event;
    QApplication::sendEvent(f.window->windowHandle(), &event);
    return event.isAccepted();
}

void run(WindowFixture &f, const Command &command)
{
    if (command.name == "filter") {
        // The record typed into stays in the filtered list: its title has this letter.
        auto *box = f.find<QLineEdit>("Edit1");
        box->setFocus(Qt::TabFocusReason);
        typeText(box, f.titleShown(command.suffix).left(1));
    } else if (command.name == "cancel") {
        f.click("SpeedButton5");
    } else if (command.name == "search") {
        // A word of the record's own question, so the record is found again.
        auto *term = f.find<QLineEdit>("ebarat");
        term->selectAll();
        typeText(term, f.find<DBMemo>("Memopopnamaz")->storedText().section(' ', 0, 0));
        f.click("SpeedButton9");
    } else if (command.name == "close hotspot") {
        f.click("Shape2");
    } else {
        closeFromDesktop(f);
    }
}

bool ends(const Command &command) { return command.name.startsWith("close"); }

} // namespace

Q_DECLARE_METATYPE(Command)

// Text typed into a record is written before a filter, a cancel, a search or
// the close replaces or ends its result, and a refused write keeps both the
// text and the view.
class TypedTextTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void commands_data()
    {
        QTest::addColumn<Command>("command");
        const QList<Command> commands{{"filter", "kolliyat", "kolliyat"},
                                      {"cancel", "kolliyat", "kolliyat"},
                                      {"search", "pnamaz", "pnabovat"},
                                      {"close hotspot", "kolliyat", "kolliyat"},
                                      {"close from the desktop", "kolliyat", "kolliyat"}};
        for (const Command &command : commands)
            QTest::newRow(qPrintable(command.name)) << command;
    }

    void writtenFirst_data() { commands_data(); }
    void writtenFirst()
    {
        QFETCH(Command, command);
        WindowFixture f;
        prepare(f, command);
        Query *query = f.find<Query>(command.suffix == "pnamaz" ? "qpnamaz" : "Q" + command.suffix);
        const QString id = query->fieldText("id");
        const QString typed = typeIntoAnswer(f, command.suffix);
        const QString stored = QStringLiteral("SELECT pasokh FROM %1 WHERE id = %2").arg(command.table, id);
        QVERIFY(f.db.scalar(stored) != typed);

        run(f, command);
        QCOMPARE(f.boxes.texts(), QStringList());
        QCOMPARE(f.db.scalar(stored), typed);
        if (ends(command)) {
            QVERIFY(!f.window->isVisible());
        } else {
            QCOMPARE(query->state(), Dataset::State::Browse);
            QCOMPARE(query->fieldText("id"), id); // the first record of the new result
            QCOMPARE(f.find<DBMemo>("Memopa" + command.suffix)->storedText(), typed);
        }
    }

    // The box a move shows, the record still in editing with its text, and
    // the command not run: same statement, list, record and count.
    void refusedWriteKeepsTextAndView_data() { commands_data(); }
    void refusedWriteKeepsTextAndView()
    {
        QFETCH(Command, command);
        WindowFixture f;
        if (!f.db.makeReadOnly())
            QSKIP("no way to make a file read-only here");
        f.reopen();
        prepare(f, command);
        Query *query = f.find<Query>(command.suffix == "pnamaz" ? "qpnamaz" : "Q" + command.suffix);
        const QStringList statement = query->sql();
        const int rows = f.gridRows("DB" + command.suffix);
        const QString title = f.titleShown(command.suffix);
        const QString count = label9(f);
        const QString typed = typeIntoAnswer(f, command.suffix);

        run(f, command);
        QCOMPARE(f.boxes.boxes.size(), 1);
        QCOMPARE(f.boxes.boxes[0].title, QStringLiteral("Ostravel"));
        QCOMPARE(f.boxes.boxes[0].text, QStringLiteral("%1: Cannot save the record: the database file \"kalam.mdb\" is read-only.").arg(query->objectName()));
        QCOMPARE(query->state(), Dataset::State::Edit);
        QCOMPARE(f.find<DBMemo>("Memopa" + command.suffix)->storedText(), typed);
        QCOMPARE(query->sql(), statement);
        QCOMPARE(f.gridRows("DB" + command.suffix), rows);
        QCOMPARE(f.titleShown(command.suffix), title);
        QCOMPARE(label9(f), count);
        QVERIFY(f.window->isVisible());
        if (command.name == "filter")
            QVERIFY(f.shown("Label8")); // shown first, whatever follows
        if (ends(command)) {
            run(f, command); // the second close ends the program without a word
            QVERIFY(!f.window->isVisible());
            QCOMPARE(f.boxes.boxes.size(), 1);
        }
    }

    // The close writes every slot holding an edit, a new grid record included.
    void closeWritesEverySlot()
    {
        WindowFixture f;
        const QString kolliyat = typeIntoAnswer(f, "kolliyat");
        f.click("Label6");
        auto *question = f.find<DBMemo>("Memopovajeb");
        question->setFocus(Qt::MouseFocusReason);
        typeText(question, QStringLiteral("پرسش من "));
        const QString vajeb = question->storedText();
        f.click("Label4");
        auto *grid = f.find<QWidget>("DBmostahab");
        grid->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(grid, Qt::Key_End);
        QTest::keyClick(grid, Qt::Key_Down); // a new record after the last
        typeText(grid, QStringLiteral("ع")); // opens the editor, which takes the rest
        typeText(QApplication::focusWidget(), QStringLiteral("نوان نو"));
        const int mostahab = f.db.count("SELECT count(*) FROM payambaran");

        QVERIFY(closeFromDesktop(f));
        QCOMPARE(f.boxes.texts(), QStringList());
        QCOMPARE(f.db.scalar("SELECT pasokh FROM kolliyat ORDER BY id LIMIT 1"), kolliyat);
        QCOMPARE(f.db.scalar("SELECT porsesh FROM elm ORDER BY id LIMIT 1"), vajeb);
        QCOMPARE(f.db.count("SELECT count(*) FROM payambaran"), mostahab + 1);
        QCOMPARE(f.db.scalar("SELECT kholase FROM payambaran ORDER BY id DESC LIMIT 1"), QStringLiteral("عنوان نو"));
    }

    // Each refused slot shows its box once; the window stays open; the next
    // close ends it quietly.
    void refusedCloseShowsEachSlotOnce()
    {
        WindowFixture f;
        if (!f.db.makeReadOnly())
            QSKIP("no way to make a file read-only here");
        f.reopen();
        typeIntoAnswer(f, "kolliyat");
        f.click("SpeedButton8");
        typeIntoAnswer(f, "pnamaz");

        QVERIFY(!closeFromDesktop(f));
        QCOMPARE(f.boxes.texts(),
                 QStringList({"Qkolliyat: Cannot save the record: the database file \"kalam.mdb\" is read-only.",
                              "qpnamaz: Cannot save the record: the database file \"kalam.mdb\" is read-only."}));
        QVERIFY(f.window->isVisible());
        f.click("Shape2");
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.boxes.boxes.size(), 2);
    }
};

QTEST_MAIN(TypedTextTest)
#include "tst_typedtext.moc"
