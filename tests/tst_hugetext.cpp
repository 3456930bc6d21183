// SPDX-License-Identifier: GPL-3.0-or-later
// Answers far longer than a screen, written as one paragraph: the answer memo
// of the real window answers every action at once and keeps the text exact.
#include "WindowFixture.h"

#include "controls/DBMemo.h"
#include "controls/FindDialog.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <functional>

namespace {

// Each test writes an answer into the record with id 1, opens the window on it and finds the
// answer memo, a DBMemo that shows a long paragraph split into display blocks but keeps the answer
// as one stored text. Keys and clicks drive the memo, and the test builds the expected stored text
// by making the same edits on the plain string. storedText() is compared after every step, and
// every block must stay at most 4000 characters. A closing click on SpeedButton2 writes the
// record, whose bytes in the database must equal the expected text, with line breaks stored as
// CRLF.
const QString crlf = QStringLiteral("\r\n");
const QString marker = QStringLiteral("ققنوس");

// Persian words of several lengths, joined by single spaces, `length` characters long.
QString paragraph(int length)
{
    // Words are picked by (i*7 + i/10) % 10: i=0 gives word 0, i=1 word 7, i=10 word 1, so the
    // order shifts every ten words instead of repeating.
    static const QStringList words{"پاسخ", "در", "این", "مسئله", "روشن", "است", "که", "نماز", "واجب", "می‌شود"};
    QString text;
    // The extra room covers the last word and space, which may run past length before the loop
    // stops, so the string is not reallocated.
    text.reserve(length + 8);
    for (int i = 0; text.size() < length; ++i) {
        text += words[(i * 7 + i / 10) % words.size()];
        text += QLatin1Char(' ');
    }
    // The cut may fall inside a word; the result is exactly length characters.
    text.truncate(length);
    return text;
}

// Two short lines, then ten million bytes (UTF-8) in one paragraph with the
// marker once near its end.
QString hugeAnswer()
{
    // Most characters are two-byte Persian letters, so 5.8 million characters pass the ten million
    // bytes checked below; the marker sits 100,000 characters before the end.
    const QString body = paragraph(5'800'000);
    return "آغاز" + crlf + "سطر دوم" + crlf + body.left(5'700'000) + " " + marker + " " + body.mid(5'700'000);
}

QString quoted(const QString &text)
{
    // Doubles each single quote for an SQL literal: it's becomes 'it''s'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

QString withFirstAnswer(const QString &answer)
{
    return TestDatabase::sampleSql() + QStringLiteral("\nUPDATE kolliyat SET pasokh = %1 WHERE id = 1;").arg(quoted(answer));
}

// Runs one user action; one that takes minutes fails the test with its name
// instead of leaving it hanging.
void act(const char *action, const std::function<void()> &work)
{
    // The time includes processEvents, so relayout and repaint queued by the action count towards
    // the limit.
    QElapsedTimer timer;
    timer.start();
    work();
    QApplication::processEvents();
    // Whole seconds: 25,300 ms is reported as "typing in the middle took 25 s".
    if (timer.elapsed() > 20'000)
        QFAIL(qPrintable(QStringLiteral("%1 took %2 s").arg(QLatin1String(action)).arg(timer.elapsed() / 1000)));
}

void undoAll(DBMemo *memo)
{
    // Undo is pressed as keys, so it goes through the memo's own key handling rather than calling
    // the document directly.
    while (memo->document()->isUndoAvailable())
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
}

void redoAll(DBMemo *memo)
{
    while (memo->document()->isRedoAvailable())
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

int longestBlock(const QTextDocument *document)
{
    int longest = 0;
    // A block's length counts its separator, hence the minus one.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        longest = std::max(longest, block.length() - 1);
    return longest;
}

// Empty when the texts are equal; else where they part and what each has there.
QString difference(const QString &actual, const QString &expected)
{
    if (actual == expected)
        return {};
    // Example: "abcdef" against "abXdef" parts at 2, reported as at 2 of 6/6 with up to five
    // characters before and seven from there, CR and LF made visible.
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual.at(at) == expected.at(at))
        ++at;
    auto around = [at](const QString &text) {
        return text.mid(std::max<qsizetype>(0, at - 5), 12).replace("\r", "<CR>").replace("\n", "<LF>");
    };
    return QStringLiteral("at %1 of %2/%3: \"%4\" instead of \"%5\"")
        .arg(at)
        .arg(actual.size())
        .arg(expected.size())
        .arg(around(actual), around(expected));
}
// A macro, not a function, so the failing QVERIFY2 returns from the test itself; do-while makes it
// one statement.
#define COMPARE_TEXT(actual, expected)                        \
    do {                                                      \
        const QString why = difference((actual), (expected)); \
        QVERIFY2(why.isEmpty(), qPrintable(why));             \
    } while (false)

void placeCaret(DBMemo *memo, int documentPosition)
{
    // Takes a document position, counting display blocks and their separators, whereas
    // selectStored takes an offset in the stored text.
    QTextCursor cursor(memo->document());
    cursor.setPosition(documentPosition);
    memo->setTextCursor(cursor);
}

} // namespace

class HugeTextTest : public QObject
{
    Q_OBJECT
private slots:
    void tenMegabytesInOneParagraph()
    {
        const QString answer = hugeAnswer();
        QVERIFY(answer.toUtf8().size() > 10'000'000);
        WindowFixture f(withFirstAnswer(answer));
        auto *memo = f.find<DBMemo>("Memopakolliyat");
        // The stored text must equal the answer although the document holds it in many short
        // blocks.
        COMPARE_TEXT(memo->storedText(), answer);
        QVERIFY2(longestBlock(memo->document()) <= 4000, "the paragraph is shown in short blocks");

        act("click", [&] { f.clickInto("Memopakolliyat"); });
        QCOMPARE(QApplication::focusWidget(), memo);

        QString expected = answer;
        act("typing at the start", [&] {
            QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
            typeText(memo, "الف ");
        });
        expected.prepend("الف ");
        act("typing in the middle", [&] {
            // The offset is in the stored text after the prefix was typed, matching the insert
            // into expected below.
            memo->selectStored(2'900'000, 0);
            typeText(memo, "ب");
        });
        expected.insert(2'900'000, "ب");
        act("a new line at the end", [&] {
            QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(memo, Qt::Key_Return);
            typeText(memo, "پ");
        });
        // Return is stored as CRLF.
        expected += crlf + "پ";
        COMPARE_TEXT(memo->storedText(), expected);

        // All three edits must be undoable back to the loaded answer, then redone exactly.
        act("undo", [&] { undoAll(memo); });
        COMPARE_TEXT(memo->storedText(), answer);
        act("redo", [&] { redoAll(memo); });
        COMPARE_TEXT(memo->storedText(), expected);

        act("select all and copy", [&] {
            QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
        });
        // The clipboard gets LF line breaks, not the stored CRLF.
        QCOMPARE(QApplication::clipboard()->text(), QString(expected).replace(crlf, "\n"));

        QScrollBar *bar = memo->verticalScrollBar();
        act("scroll to the end", [&] { bar->setValue(bar->maximum()); });
        act("page up", [&] { QTest::keyClick(memo->viewport(), Qt::Key_PageUp); });
        act("scroll to the middle", [&] { bar->setValue(bar->maximum() / 2); });
        const int shown = memo->cursorForPosition(memo->viewport()->rect().center()).position();
        // Half the bar shows about 2.9 million of the 5.8 million characters; the wide window
        // allows for lines of different heights.
        QVERIFY2(shown > 2'400'000 && shown < 3'400'000, qPrintable(QString::number(shown)));

        act("a larger answer font", [&] {
            QFont font = memo->font();
            // Eight pixels more forces a relayout of the whole document, timed like the other
            // actions.
            font.setPixelSize(QFontInfo(font).pixelSize() + 8);
            memo->setFont(font);
        });
        act("find", [&] {
            f.click("SpeedButton6");
            auto *dialog = f.find<FindDialog>("FindDialog1");
            dialog->findChild<QLineEdit *>("findText")->setText(marker);
            QTest::mouseClick(dialog->findChild<QAbstractButton *>("findNext"), Qt::LeftButton);
        });
        QCOMPARE(f.boxes.texts(), QStringList());
        // The marker occurs once, so the selection found must be exactly it, and the caret must be
        // scrolled into view.
        QCOMPARE(memo->textCursor().selectedText(), marker);
        QVERIFY(memo->viewport()->rect().contains(memo->cursorRect()));

        // A screen reader reaches the text and the line at the caret.
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(memo);
        QVERIFY(reader && reader->textInterface());
        QAccessibleTextInterface *text = reader->textInterface();
        // QTextDocument counts one character more than the text, its final paragraph separator.
        QCOMPARE(text->characterCount(), memo->document()->characterCount() - 1);
        QCOMPARE(text->text(0, 4), QString("الف "));
        QString line;
        act("the line at the caret read out", [&] {
            int start = 0, end = 0;
            line = text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end);
        });
        QVERIFY2(line.contains(marker), qPrintable(line));

        act("moving on writes the record", [&] { f.click("SpeedButton2"); });
        QCOMPARE(f.boxes.texts(), QStringList());
        // Compared as UTF-8 bytes, so every CR, LF and letter must match.
        QCOMPARE(f.db.scalar("SELECT pasokh FROM kolliyat WHERE id = 1").toUtf8(), expected.toUtf8());
    }

    // A paragraph longer than a few thousand characters is shown in several
    // blocks; editing where one ends and the next begins changes the stored
    // text exactly as at any other place, and undo brings it back.
    void editsWhereDisplayBlocksMeet_data()
    {
        QTest::addColumn<bool>("spaces");  // the paragraph has spaces to break at
        // End plus 1 is the start of the second block, since the block separator takes one
        // document position.
        QTest::addColumn<int>("caret");    // 0: end of the first block, 1: start of the second, 4: three on
        QTest::addColumn<QString>("keys"); // "\n" Return, "\b" Backspace, "\x7f" Delete, "|" paste of a long text
        QTest::addColumn<int>("at");       // where the stored text changes, from the first block's end
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("added");

        // With spaces, the space between two display blocks is stored at storedEnd but shown as
        // the break: Backspace at caret 1 removes it (at 0), a letter at caret 1 lands after it
        // (at 1). Without spaces nothing lies between, so Backspace at caret 1 removes the letter
        // before (at -1).
        QTest::newRow("new line before the space") << true << 0 << "\n"
                                                   << 0 << 0 << crlf;
        QTest::newRow("backspace deletes the space") << true << 1 << "\b" << 0 << 1 << "";
        QTest::newRow("delete deletes the space") << true << 0 << "\x7f" << 0 << 1 << "";
        QTest::newRow("letter after the space") << true << 1 << "x" << 1 << 0 << "x";
        QTest::newRow("new line after the space") << true << 1 << "\n"
                                                  << 1 << 0 << crlf;
        QTest::newRow("new line further on") << true << 4 << "\nx" << 4 << 0 << crlf + "x";
        QTest::newRow("letter at the end of a block") << true << 0 << "x" << 0 << 0 << "x";
        QTest::newRow("no spaces: letter between") << false << 1 << "x" << 0 << 0 << "x";
        QTest::newRow("no spaces: backspace deletes the letter before") << false << 1 << "\b" << -1 << 1 << "";
        QTest::newRow("no spaces: delete deletes the letter after") << false << 0 << "\x7f" << 0 << 1 << "";
        QTest::newRow("no spaces: new line between") << false << 0 << "\n"
                                                     << 0 << 0 << crlf;
        // Caret 4 is three characters into the second block; with no space between the blocks that
        // is storedEnd plus 3, with a space plus 4.
        QTest::newRow("no spaces: new line further on") << false << 4 << "\n"
                                                        << 3 << 0 << crlf;
        QTest::newRow("long paste") << true << 1 << "|" << 1 << 0 << paragraph(9000);
    }
    void editsWhereDisplayBlocksMeet()
    {
        QFETCH(bool, spaces);
        QFETCH(int, caret);
        QFETCH(QString, keys);
        QFETCH(int, at);
        QFETCH(int, removed);
        QFETCH(QString, added);
        // Document blocks are "اول", then the long paragraph in display blocks, then "آخر"; the
        // stored text joins them with CRLF.
        const QString answer = "اول" + crlf + (spaces ? paragraph(12'000) : QString(12'000, QChar(0x0628))) + crlf + "آخر";
        WindowFixture f(withFirstAnswer(answer));
        auto *memo = f.find<DBMemo>("Memopakolliyat");
        COMPARE_TEXT(memo->storedText(), answer);
        f.clickInto("Memopakolliyat");

        // The first display block of the long paragraph is the document's second block.
        const QTextBlock first = memo->document()->firstBlock().next();
        QVERIFY(first.length() - 1 < 12'000);
        const int end = first.position() + first.length() - 1;
        // The paragraph starts at stored index 5 (three letters and CRLF) but at document position
        // 4, so storedEnd is where the first display block's text stops in the answer.
        const int storedEnd = int(crlf.size()) + 3 + first.length() - 1;
        // Checks the mapping: the last three letters of the block and of the stored text before
        // storedEnd agree.
        QCOMPARE(answer.mid(storedEnd - 3, 3), first.text().right(3));
        placeCaret(memo, caret == 0 ? end : end + caret);
        for (QChar key : keys) {
            if (key == '\n')
                QTest::keyClick(memo, Qt::Key_Return);
            else if (key == '\b')
                QTest::keyClick(memo, Qt::Key_Backspace);
            else if (key == QChar(0x7f))
                QTest::keyClick(memo, Qt::Key_Delete);
            else if (key == '|')
                pasteText(memo, added);
            else
                typeText(memo, key);
        }
        // Applies the row's change at storedEnd + at: removed characters dropped, added inserted.
        const QString expected = answer.left(storedEnd + at) + added + answer.mid(storedEnd + at + removed);
        COMPARE_TEXT(memo->storedText(), expected);
        QVERIFY(longestBlock(memo->document()) <= 4000);
        // Every empty line shown is one the text has.
        QCOMPARE(memo->toPlainText().count("\n\n"), expected.count(crlf + crlf));

        undoAll(memo);
        COMPARE_TEXT(memo->storedText(), answer);
        redoAll(memo);
        COMPARE_TEXT(memo->storedText(), expected);
        f.click("SpeedButton2");
        QCOMPARE(f.boxes.texts(), QStringList());
        QCOMPARE(f.db.scalar("SELECT pasokh FROM kolliyat WHERE id = 1").toUtf8(), expected.toUtf8());
    }

    // A letter that makes a display block too long breaks it anew; undo still
    // takes the letter back, and redo brings it again.
    void undoTakesBackALetterThatBrokeABlock()
    {
        // The 4000 letters fill one block to the limit, so one more letter must break it.
        const QString answer = "اول" + crlf + QString(4000, QChar(0x0628));
        WindowFixture f(withFirstAnswer(answer));
        auto *memo = f.find<DBMemo>("Memopakolliyat");
        f.clickInto("Memopakolliyat");
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        typeText(memo, "پ");
        const QString typed = answer + "پ";
        COMPARE_TEXT(memo->storedText(), typed);
        QVERIFY(longestBlock(memo->document()) <= 4000);

        // Breaking the block may take more than one undo step; the loop stops when the text is
        // back and never exceeds five presses.
        for (int press = 0; press < 5 && memo->storedText() != answer; ++press)
            QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        COMPARE_TEXT(memo->storedText(), answer);
        for (int press = 0; press < 5 && memo->document()->isRedoAvailable(); ++press)
            QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        COMPARE_TEXT(memo->storedText(), typed);
        QVERIFY(longestBlock(memo->document()) <= 4000);
        f.click("SpeedButton2");
        QCOMPARE(f.boxes.texts(), QStringList());
        QCOMPARE(f.db.scalar("SELECT pasokh FROM kolliyat WHERE id = 1"), typed);
    }

    // Typing over a selection that spans display blocks and line breaks
    // replaces exactly the stored characters selected.
    void typingOverASelection_data()
    {
        QTest::addColumn<int>("start"); // -1: all, through Ctrl+A
        QTest::addColumn<int>("length");
        // 1500 to 6500 lies inside the 9000-character paragraph but spans its display breaks; 8000
        // to 11000 crosses the CRLF at 9000 into the run of letters.
        QTest::newRow("across display breaks") << 1500 << 5000;
        QTest::newRow("from a paragraph into the next") << 8000 << 3000;
        QTest::newRow("all") << -1 << 0;
    }
    void typingOverASelection()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        const QString answer = paragraph(9000) + crlf + QString(9000, QChar(0x0628));
        WindowFixture f(withFirstAnswer(answer));
        auto *memo = f.find<DBMemo>("Memopakolliyat");
        f.clickInto("Memopakolliyat");
        if (start < 0)
            QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        else
            memo->selectStored(start, length);
        typeText(memo, "ث");
        // Ctrl+A selects all, so one letter replaces the whole answer.
        const QString expected = start < 0 ? QString("ث") : answer.left(start) + "ث" + answer.mid(start + length);
        COMPARE_TEXT(memo->storedText(), expected);
        undoAll(memo);
        COMPARE_TEXT(memo->storedText(), answer);
        QVERIFY(longestBlock(memo->document()) <= 4000);
    }

    // What is copied of a selection across display blocks is the stored text.
    void copyAcrossDisplayBlocks()
    {
        const QString answer = paragraph(9000) + crlf + QString(9000, QChar(0x0628));
        WindowFixture f(withFirstAnswer(answer));
        auto *memo = f.find<DBMemo>("Memopakolliyat");
        // From 100 to 17,100: through the paragraph, the CRLF and into the run of letters.
        memo->selectStored(100, 17'000);
        QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
        // The clipboard holds the stored characters with CRLF turned into LF, and no display
        // breaks.
        QCOMPARE(QApplication::clipboard()->text(), answer.mid(100, 17'000).replace(crlf, "\n"));
    }
};

QTEST_MAIN(HugeTextTest)
#include "tst_hugetext.moc"
