// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WindowFixture.h"

#include "app/Shortcuts.h"
#include "controls/Announcer.h"
#include "controls/DBText.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

QString sqlText(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// The sample with the first answer of kolliyat (the one shown at start) set
// to `answer`, an SQL expression.
QString sampleWithFirstAnswer(const QString &answer)
{
    return TestDatabase::sampleSql()
        + QStringLiteral("\nUPDATE kolliyat SET pasokh = %1 WHERE rowid = (SELECT min(rowid) FROM kolliyat);\n")
              .arg(answer);
}

// The display line the caret is drawn on, counted from the first line of the
// text, as Qt places the caret: a wrapped line's end position is drawn at the
// start of the next line.
int caretLine(const QPlainTextEdit *memo)
{
    const QTextCursor caret = memo->textCursor();
    int line = 0;
    for (QTextBlock block = memo->document()->begin(); block != caret.block(); block = block.next())
        line += std::max(1, block.layout()->lineCount());
    return line + caret.block().layout()->lineForTextPosition(caret.positionInBlock()).lineNumber();
}

int lineCount(QPlainTextEdit *memo)
{
    int lines = 0;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
        memo->document()->documentLayout()->blockBoundingRect(block); // lay it out
        lines += std::max(1, block.layout()->lineCount());
    }
    return lines;
}

int textEnd(const QPlainTextEdit *memo)
{
    return memo->document()->characterCount() - 1;
}

const QString persianSentence = QStringLiteral(
    "روزه‌دار در طول روز از خوردن و آشامیدن و برخی لذت‌های حلال چشم می‌پوشد تا اراده‌اش در برابر خواهش‌ها نیرومند شود. ");

} // namespace

// A reader on the keyboard alone, and one who listens through a screen reader.
class KeyboardTest : public QObject
{
    Q_OBJECT
private slots:
    // Up and Down go through the whole answer one display line at a time, and
    // back; at the ends the caret goes to the start and to the end of the text.
    void memoCaretMovesByDisplayLines_data()
    {
        QTest::addColumn<QString>("answer"); // SQL; empty: the sample's own first answer
        QTest::newRow("sample's first answer") << QString();
        QTest::newRow("sample's longest answer") << QStringLiteral("(SELECT pasokh FROM elm ORDER BY length(pasokh) DESC LIMIT 1)");
        QTest::newRow("one paragraph longer than a display block") << sqlText(persianSentence.repeated(60));
        QTest::newRow("many short lines and an empty one")
            << sqlText(QStringLiteral("سطر یکم\r\nسطر دوم\r\n\r\nسطر چهارم\r\nپنجم\r\nششم"));
        QTest::newRow("lines that start with Latin letters")
            << sqlText(QStringLiteral("Qt 6.4 و SQLite 3.40 ") + persianSentence.repeated(3) + QStringLiteral("\r\nAccess 2003 ")
                       + persianSentence.repeated(2) + QStringLiteral("ABC def ") + persianSentence);
    }
    void memoCaretMovesByDisplayLines()
    {
        QFETCH(QString, answer);
        WindowFixture w(answer.isEmpty() ? TestDatabase::sampleSql() : sampleWithFirstAnswer(answer));
        auto *memo = w.find<QPlainTextEdit>("Memopakolliyat");
        memo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
        const int lines = lineCount(memo);
        QVERIFY2(lines >= 4, qPrintable(QString::number(lines)));

        QList<int> offsets{memo->textCursor().position()};
        for (int line = 1; line < lines; ++line) {
            QTest::keyClick(memo, Qt::Key_Down);
            QCOMPARE(caretLine(memo), line);
            QVERIFY(memo->textCursor().position() > offsets.last());
            offsets << memo->textCursor().position();
        }
        QTest::keyClick(memo, Qt::Key_Down);
        QCOMPARE(memo->textCursor().position(), textEnd(memo));

        for (int line = lines - 2; line >= 0; --line) {
            QTest::keyClick(memo, Qt::Key_Up);
            QCOMPARE(caretLine(memo), line);
        }
        QTest::keyClick(memo, Qt::Key_Up);
        QCOMPARE(memo->textCursor().position(), 0);
    }

    // Home and End go to the ends of the line shown, PageDown and PageUp a
    // page of lines and back, Shift selects what they pass over, Ctrl+End the end.
    void memoLineAndPageKeys()
    {
        WindowFixture w(sampleWithFirstAnswer(sqlText(persianSentence.repeated(20))));
        auto *memo = w.find<QPlainTextEdit>("Memopakolliyat");
        memo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Down);
        QTest::keyClick(memo, Qt::Key_End);
        QCOMPARE(caretLine(memo), 1);
        const int end = memo->textCursor().position();
        QTextCursor onwards = memo->textCursor(); // the next character in the text's order is on the next line
        onwards.movePosition(QTextCursor::NextCharacter);
        memo->setTextCursor(onwards);
        QCOMPARE(caretLine(memo), 2);
        QTest::keyClick(memo, Qt::Key_Home);
        QCOMPARE(caretLine(memo), 2);
        QTest::keyClick(memo, Qt::Key_Up);
        QTest::keyClick(memo, Qt::Key_Home);
        QCOMPARE(caretLine(memo), 1);
        QVERIFY(memo->textCursor().position() < end);
        QCOMPARE(memo->textCursor().block().layout()->lineForTextPosition(memo->textCursor().positionInBlock()).textStart(),
                 memo->textCursor().positionInBlock());

        QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_PageDown);
        const int paged = caretLine(memo);
        QVERIFY2(paged >= 3, qPrintable(QString::number(paged)));
        QVERIFY(memo->viewport()->rect().contains(memo->cursorRect().center()));
        QTest::keyClick(memo, Qt::Key_PageUp);
        QCOMPARE(caretLine(memo), 0);

        QTest::keyClick(memo, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(memo->textCursor().anchor(), 0);
        QCOMPARE(caretLine(memo), 1);
        QVERIFY(memo->textCursor().hasSelection());

        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(memo->textCursor().position(), textEnd(memo));
        QVERIFY(!memo->textCursor().hasSelection());
    }

    // Tab moves between records in the grid; Ctrl+Tab and Ctrl+Shift+Tab
    // leave it for the next and the previous control, also from the title's editor.
    void ctrlTabLeavesTheGrid_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("reached");
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << false << "Memopokolliyat";
        QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier | Qt::ShiftModifier) << false
                                        << "Edit1";
        QTest::newRow("Ctrl+Shift+Tab as X sends it")
            << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier) << false << "Edit1";
        QTest::newRow("Ctrl+Tab from the title's editor") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << true
                                                          << "Memopokolliyat";
    }
    void ctrlTabLeavesTheGrid()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, editing);
        QFETCH(QString, reached);
        WindowFixture w;
        auto *grid = w.find<QTableView>("DBkolliyat");
        grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(w.gridCurrentRow("DBkolliyat"), 1);
        QCOMPARE(QApplication::focusWidget(), grid);
        if (editing) {
            QTest::keyClick(grid, Qt::Key_F2);
            QVERIFY(QApplication::focusWidget() != grid && grid->isAncestorOf(QApplication::focusWidget()));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QApplication::focusWidget(), w.find(reached));
        QCOMPARE(w.gridCurrentRow("DBkolliyat"), 1);
        QCOMPARE(w.db.count(QStringLiteral("SELECT count(*) FROM kolliyat")), w.gridRows("DBkolliyat"));
    }

    // Every command button, hotspot and topic link answers its keys, and a
    // screen reader is told them as the control's shortcut.
    void commandKeys_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("keys");
        QTest::newRow("next question") << "SpeedButton2"
                                       << "Alt+PgDown";
        QTest::newRow("previous question") << "SpeedButton1"
                                           << "Alt+PgUp";
        QTest::newRow("first question") << "SpeedButton3"
                                        << "Alt+Home";
        QTest::newRow("last question") << "SpeedButton4"
                                       << "Alt+End";
        QTest::newRow("find in the answer") << "SpeedButton6"
                                            << "Ctrl+F";
        QTest::newRow("advanced search") << "SpeedButton8"
                                         << "Ctrl+Shift+F";
        QTest::newRow("cancel the filter") << "SpeedButton5"
                                           << "Ctrl+Shift+Backspace";
        QTest::newRow("answer font") << "SpeedButton7"
                                     << "Ctrl+D";
        QTest::newRow("help page") << "Shape1"
                                   << "F1";
        QTest::newRow("minimise") << "Shape3"
                                  << "Ctrl+M";
        QTest::newRow("close") << "Shape2"
                               << "Ctrl+Q";
        QTest::newRow("first topic") << "Label1"
                                     << "Alt+1";
        QTest::newRow("second topic") << "Label3"
                                      << "Alt+2";
        QTest::newRow("sixth topic") << "Label7"
                                     << "Alt+6";
    }
    void commandKeys()
    {
        QFETCH(QString, control);
        QFETCH(QString, keys);
        WindowFixture w;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w.find(control));
        QVERIFY(iface && iface->actionInterface());
        QCOMPARE(iface->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                 QStringList{keys});
    }

    // The keys do what a click does, wherever the focus is (here in the answer).
    void commandKeysAct()
    {
        WindowFixture w;
        auto *title = w.find<DBText>("DBTextkolliyat");
        w.find("Memopakolliyat")->setFocus(Qt::TabFocusReason);
        const auto press = [](const char *keys) {
            const QKeySequence sequence(QString::fromLatin1(keys));
            QTest::keySequence(QApplication::focusWidget(), sequence);
        };
        press("Alt+PgDown");
        QTRY_COMPARE(title->text(), w.db.scalar("SELECT kholase FROM kolliyat ORDER BY rowid LIMIT 1 OFFSET 1"));
        press("Alt+End");
        QTRY_COMPARE(title->text(), w.db.scalar("SELECT kholase FROM kolliyat ORDER BY rowid DESC LIMIT 1"));
        press("Alt+Home");
        QTRY_COMPARE(title->text(), w.db.scalar("SELECT kholase FROM kolliyat ORDER BY rowid LIMIT 1"));
        press("Alt+2");
        QTRY_VERIFY(w.shown("Memopamoghadamat"));
        press("Ctrl+Shift+F");
        QTRY_VERIFY(w.shown("Panel1"));
        press("Ctrl+W");
        QTRY_VERIFY(!w.shown("Panel1"));
        QVERIFY(w.shown("Memopakolliyat"));
    }

    // The announcement a screen reader speaks after a filter or a search is
    // the count found; a search with nothing to search for says nothing new.
    void countAnnouncedAfterFilterAndSearch()
    {
        WindowFixture w;
        auto *announcer = w.window->findChild<Announcer *>();
        QVERIFY(announcer);
        auto *filter = w.find<QLineEdit>("Edit1");
        filter->setFocus(Qt::TabFocusReason);
        typeText(filter, QStringLiteral("ر"));
        const auto said = [announcer] { return announcer->accessibleName(); };
        QCOMPARE(said(), QStringLiteral("تعداد رکورد هاي يافت شده: %1").arg(w.db.count(QStringLiteral("SELECT count(*) FROM kolliyat WHERE kholase LIKE '%ر%'"))));
        // A move in the titles found says the title reached; in an empty result there is none to say.
        w.click(QStringLiteral("SpeedButton2"));
        QCOMPARE(said(), w.titleShown(QStringLiteral("kolliyat")));
        typeText(filter, QStringLiteral("ۀۀۀ"));
        QCOMPARE(said(), QStringLiteral("تعداد رکورد هاي يافت شده: 0"));
        w.click(QStringLiteral("SpeedButton2"));
        QCOMPARE(said(), QStringLiteral("تعداد رکورد هاي يافت شده: 0"));

        w.click(QStringLiteral("SpeedButton8"));
        auto *term = w.find<QLineEdit>("ebarat");
        term->setText(QStringLiteral("روزه"));
        w.click(QStringLiteral("SpeedButton9"));
        const QString found = QStringLiteral("تعداد رکورد هاي يافت شده: %1")
                                  .arg(w.db.count(QStringLiteral("SELECT count(*) FROM pnabovat WHERE porsesh LIKE '%روزه%'")));
        QCOMPARE(said(), found);
        QVERIFY(announcer->isVisible());

        term->clear();
        w.click(QStringLiteral("SpeedButton9"));
        QCOMPARE(said(), found);
    }

    // Names are read without the blanks some captions carry for their looks.
    void namesWithoutStrayBlanks_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("cancel button") << "SpeedButton5"
                                       << "لغو";
        QTest::newRow("group box") << "GroupBox1"
                                   << "تنظيمات";
        QTest::newRow("topic link") << "Label1"
                                    << ".: روزه :.";
    }
    void namesWithoutStrayBlanks()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        WindowFixture w;
        QCOMPARE(QAccessible::queryAccessibleInterface(w.find(control))->text(QAccessible::Name), name);
        if (auto *button = qobject_cast<QAbstractButton *>(w.find(control)))
            QVERIFY(button->text() != name); // what the window shows keeps its blank
    }

    // The help page lists every command's keys.
    // Every key of the window's table is listed where a reader looks for it:
    // the help page the build makes and the manual page's KEYS section.
    void keysListedForReaders_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("form"); // how a key appears there
        QTest::newRow("help page") << QStringLiteral(BUILD_DIR "/share/ostravel/help/index.html") << ">%1<";
        QTest::newRow("manual page") << QStringLiteral(SOURCE_DIR "/packaging/man/keys.txt") << "\n%1";
    }

    void keysListedForReaders()
    {
        QFETCH(QString, path);
        QFETCH(QString, form);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QString text = QStringLiteral("\n") + QString::fromUtf8(file.readAll());
        QStringList keys{"Alt+1", "Ctrl+Tab"};
        for (const Shortcuts::Command &command : Shortcuts::commands())
            keys << QString::fromLatin1(command.keys);
        for (const QString &key : keys)
            QVERIFY2(text.contains(form.arg(key)), qPrintable(key));
    }
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
