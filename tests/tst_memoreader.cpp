// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader reads of the answer memo in the real window: the text
// as the user reads it, with no line ends where a long paragraph is only
// shown in several blocks, and offsets that agree with the stored text.
#include "WindowFixture.h"

#include "controls/DBMemo.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QTextBlock>

namespace {

const QString crlf = QStringLiteral("\r\n");

// Persian words joined by single spaces, `length` characters long.
QString paragraph(int length)
{
    static const QStringList words{"پاسخ", "در", "این", "مسئله", "روشن", "است", "که", "نماز", "واجب"};
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += words[(i * 7 + i / 10) % words.size()] + QLatin1Char(' ');
    text.truncate(length);
    return text;
}

// A first line, then a paragraph of 12,000 characters (words, or one letter
// repeated), then a last line.
QString longAnswer(bool spaces)
{
    return "اول" + crlf + (spaces ? paragraph(12'000) : QString(12'000, QChar(0x0628))) + crlf + "آخر";
}

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

QString withFirstAnswer(const QString &answer)
{
    return TestDatabase::sampleSql() + QStringLiteral("\nUPDATE kolliyat SET pasokh = %1 WHERE id = 1;").arg(quoted(answer));
}

QString asRead(QString stored)
{
    return stored.replace(crlf, "\n");
}

struct Item {
    QString text;
    int start = -1;
    int end = -1;
};

Item itemAt(QAccessibleTextInterface *text, int offset, QAccessible::TextBoundaryType type)
{
    Item item;
    item.text = text->textAtOffset(offset, type, &item.start, &item.end);
    return item;
}

// Where the document shows the paragraph's first display break, as an
// offset of the text read (the first line and its break read as in the document).
int firstDisplayBreak(DBMemo *memo)
{
    const int at = int(memo->toPlainText().indexOf(QLatin1Char('\n'), 4));
    Q_ASSERT(at > 1000 && at < 4000);
    return at;
}

} // namespace

class MemoReaderTest : public QObject
{
    Q_OBJECT
private slots:
    void longParagraphReadsAsStored_data()
    {
        QTest::addColumn<bool>("spaces");
        QTest::newRow("display breaks at spaces") << true;
        QTest::newRow("display breaks between letters") << false;
    }
    void longParagraphReadsAsStored()
    {
        QFETCH(bool, spaces);
        const QString answer = longAnswer(spaces);
        const QString read = asRead(answer);
        WindowFixture f(withFirstAnswer(answer));
        auto *memo = f.find<DBMemo>("Memopakolliyat");
        QVERIFY2(memo->document()->blockCount() > 4, "the paragraph is shown in display blocks");
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(memo);
        QAccessibleTextInterface *text = reader->textInterface();
        QVERIFY(text);

        QCOMPARE(text->characterCount(), int(read.size()));
        QCOMPARE(text->text(0, text->characterCount()), read);
        QCOMPARE(reader->text(QAccessible::Value), read);
        const int at = firstDisplayBreak(memo);
        QCOMPARE(text->text(at - 2, at + 2), read.mid(at - 2, 4));

        // Offsets of the caret and selection are stored positions less the
        // one the first line's CR LF counts more.
        memo->selectStored(at - 100, 5000);
        int start = 0, end = 0;
        text->selection(0, &start, &end);
        QCOMPARE(start, at - 101);
        QCOMPARE(end, at + 4899);
        QCOMPARE(text->cursorPosition(), at + 4899);
        // ... and a selection made by the reader is the one copied.
        text->setSelection(0, at - 10, at + 7000);
        QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), read.mid(at - 10, 7010));
        text->setCursorPosition(12'005);
        QCOMPARE(text->cursorPosition(), 12'005);
        QCOMPARE(memo->textCursor().block().text(), QString("آخر"));

        // Around the display break: lines as shown, words as read.
        const Item before = itemAt(text, at - 1, QAccessible::LineBoundary);
        QCOMPARE(before.end, at);
        QCOMPARE(before.text, read.mid(before.start, at - before.start));
        const Item after = itemAt(text, at + 1, QAccessible::LineBoundary);
        QCOMPARE(after.start, spaces ? at + 1 : at);
        QCOMPARE(after.text, read.mid(after.start, after.end - after.start));
        QVERIFY(!after.text.contains('\n') && !before.text.contains('\n'));
        // The caret at the start of the next line (Home there) reads that line.
        const Item atStart = itemAt(text, after.start, QAccessible::LineBoundary);
        QCOMPARE(atStart.text, after.text);
        QCOMPARE(atStart.start, after.start);
        int nextStart = 0, nextEnd = 0;
        QCOMPARE(text->textAfterOffset(at - 1, QAccessible::LineBoundary, &nextStart, &nextEnd), after.text);
        QCOMPARE(nextStart, after.start);

        QCOMPARE(itemAt(text, at, QAccessible::CharBoundary).text, read.mid(at, 1));
        const Item word = itemAt(text, at - 1, QAccessible::WordBoundary);
        if (spaces) {
            QCOMPARE(word.end, at);
            QVERIFY2(!word.text.contains(' ') && word.text.size() > 1, qPrintable(word.text));
            QCOMPARE(itemAt(text, at, QAccessible::WordBoundary).text, QString(" "));
        } else {
            QVERIFY2(word.start < at - 1000 && word.end > at + 1000, "letters joined at a display break are one word");
            QCOMPARE(word.text, read.mid(word.start, word.end - word.start));
        }
        const Item paragraph = itemAt(text, at, QAccessible::ParagraphBoundary);
        QCOMPARE(paragraph.start, 4);
        QCOMPARE(paragraph.end, 12'004);
        QCOMPARE(paragraph.text, read.mid(4, 12'000));

        // The letter after a display break is found where it is shown: at
        // the start of the next line, not at the end of the line before.
        const int first = spaces ? at + 1 : at;
        memo->selectStored(first + 1, 0);
        const QRect letter = text->characterRect(first), next = text->characterRect(first + 1);
        QCOMPARE(letter.top(), next.top());
        QVERIFY2(letter.width() > 1, qPrintable(QString::number(letter.width())));
        const int hit = text->offsetAtPoint(letter.center());
        QVERIFY2(hit == first || hit == first + 1, qPrintable(QString::number(hit)));
    }

    // An edit through the reader changes the stored text as typing there
    // would, is undone as one step and reaches the file.
    void editThroughTheReader_data()
    {
        QTest::addColumn<bool>("spaces");
        QTest::addColumn<QString>("edit"); // insert, delete or replace
        QTest::addColumn<int>("from");     // offsets of the text read, from the first display break
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("added");
        QTest::newRow("insert before a break for a space") << true << "insert" << 0 << 0 << "ج";
        QTest::newRow("insert after a break for a space") << true << "insert" << 1 << 1 << "ج";
        QTest::newRow("new line at a break for a space") << true << "insert" << 0 << 0 << "\n";
        QTest::newRow("delete across a break for a space") << true << "delete" << -2 << 2 << "";
        QTest::newRow("replace across a break between letters") << false << "replace" << -1 << 1 << "ج";
        QTest::newRow("insert where letters are joined") << false << "insert" << 0 << 0 << "ج";
        QTest::newRow("delete the letter after a join") << false << "delete" << 0 << 1 << "";
    }
    void editThroughTheReader()
    {
        QFETCH(bool, spaces);
        QFETCH(QString, edit);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, added);
        const QString answer = longAnswer(spaces);
        WindowFixture f(withFirstAnswer(answer));
        auto *memo = f.find<DBMemo>("Memopakolliyat");
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(memo);
        QAccessibleEditableTextInterface *editable = reader->editableTextInterface();
        QVERIFY(editable);
        QVERIFY(reader->state().editable && !reader->state().readOnly);
        const int at = firstDisplayBreak(memo);
        if (edit == "insert")
            editable->insertText(at + from, added);
        else if (edit == "delete")
            editable->deleteText(at + from, at + to);
        else
            editable->replaceText(at + from, at + to, added);

        // Stored positions are one more than offsets after the first line's CR LF.
        const QString expected = answer.left(at + 1 + from) + QString(added).replace("\n", crlf) + answer.mid(at + 1 + to);
        QCOMPARE(memo->storedText(), expected);
        QCOMPARE(reader->textInterface()->text(0, reader->textInterface()->characterCount()), asRead(expected));
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(memo->storedText(), answer);
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(memo->storedText(), expected);
        f.click("SpeedButton2");
        QCOMPARE(f.boxes.texts(), QStringList());
        QCOMPARE(f.db.scalar("SELECT pasokh FROM kolliyat WHERE id = 1"), expected);
    }

    // An answer of short lines with CR LF reads as a plain text edit reads it.
    void ordinaryAnswerReadsAsBefore()
    {
        const QString answer = "خط یک" + crlf + "خط دو" + crlf + crlf + "سوم";
        WindowFixture f(withFirstAnswer(answer));
        auto *memo = f.find<DBMemo>("Memopakolliyat");
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(memo);
        QCOMPARE(reader->role(), QAccessible::EditableText);
        QCOMPARE(reader->text(QAccessible::Name), QString("پاسخ"));
        const QAccessible::State state = reader->state();
        QVERIFY(state.multiLine && state.selectableText && state.editable && !state.readOnly && !state.invisible);
        QCOMPARE(reader->text(QAccessible::Value), QString("خط یک\nخط دو\n\nسوم"));
        QAccessibleTextInterface *text = reader->textInterface();
        QCOMPARE(text->characterCount(), 16);
        QCOMPARE(text->text(3, 9), QString("یک\nخط "));
        memo->selectStored(10, 4); // "دو" and the CR LF after it
        int start = 0, end = 0;
        text->selection(0, &start, &end);
        QCOMPARE(start, 9);
        QCOMPARE(end, 12);
        const Item line = itemAt(text, 8, QAccessible::LineBoundary);
        QCOMPARE(line.text, QString("خط دو"));
        QCOMPARE(line.start, 6);
        QCOMPARE(line.end, 11);
        QCOMPARE(itemAt(text, 8, QAccessible::ParagraphBoundary).text, QString("خط دو"));
        QCOMPARE(itemAt(text, 12, QAccessible::LineBoundary).text, QString());
        int nextStart = 0, nextEnd = 0;
        QCOMPARE(text->textAfterOffset(12, QAccessible::LineBoundary, &nextStart, &nextEnd), QString("سوم"));
        QCOMPARE(nextStart, 13);

        // The reader finds a letter where it is shown.
        const QRect shown = text->characterRect(9);
        QVERIFY(shown.width() > 1 && shown.height() > 1);
        const int hit = text->offsetAtPoint(shown.center());
        QVERIFY2(hit == 9 || hit == 10, qPrintable(QString::number(hit)));
    }
};

QTEST_MAIN(MemoReaderTest)
#include "tst_memoreader.moc"
