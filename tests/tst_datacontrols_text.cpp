// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/DataAwareText.h"

#include <QTest>

using StoredText::Block;

Q_DECLARE_METATYPE(QList<Block>)

namespace {

const QChar p = QChar::ParagraphSeparator;

// Blocks written as text: the stored characters of each block, then what the
// break after it stands for in brackets ("[CRLF]", "[LF]", "[ ]" for a space,
// "[]" for nothing).
QString describe(const QString &stored, const QList<Block> &blocks)
{
    // Each block is the half-open stored range [from, to), so the characters a break stands for (a
    // CR LF, or a space at a display break) belong to no block and show only in brackets.
    QString text;
    for (const Block &block : blocks) {
        text += stored.mid(block.from, block.to - block.from);
        // A null breakForm means no break follows, as for the last block; an empty but non-null
        // one is a display break between letters and prints "[]". Example: "abcdefghij" at limits
        // 4 and 8 gives blocks 0..4 with "" and 4..10 with null, so "abcd[]efghij".
        if (block.breakForm.isNull())
            continue;
        QString form = block.breakForm;
        // CR goes first, so "\r\n" becomes "CRLF" and the compared strings stay printable.
        form.replace("\r", "CR").replace("\n", "LF");
        text += "[" + form + "]";
    }
    return text;
}

// Uses the same small limits as displayBlocks_data, so the position and replace rows can rely on
// the splits those rows show.
StoredText::Map mapOf(const QString &stored, int piece = 4, int longest = 8)
{
    StoredText::Map map;
    map.reset(stored, StoredText::displayBlocks(stored, piece, longest));
    return map;
}

} // namespace

// How a memo's document stands for its stored text: the line break it types,
// the blocks a text is shown in, positions, and changes carried back.
class StoredTextTest : public QObject
{
    Q_OBJECT
private slots:
    // The expected break is the first one found in the text, and CR LF when there is none. In
    // "a\nb\r\nc" the LF comes first, so "\n" wins.
    void lineBreak_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("lineBreak");
        QTest::newRow("CR LF") << "a\r\nb"
                               << "\r\n";
        QTest::newRow("lone LF") << "a\nb\nc"
                                 << "\n";
        QTest::newRow("lone CR") << "a\rb"
                                 << "\r";
        QTest::newRow("no breaks") << "ab"
                                   << "\r\n";
        QTest::newRow("empty") << ""
                               << "\r\n";
        QTest::newRow("first break decides") << "a\nb\r\nc"
                                             << "\n";
    }
    void lineBreak()
    {
        QFETCH(QString, stored);
        QFETCH(QString, lineBreak);
        QCOMPARE(StoredText::lineBreak(stored), lineBreak);
    }

    // Small limits stand for the real ones: blocks of about 4, none longer than 8.
    void displayBlocks_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("blocks");
        // Every line here is under the piece length, so only the stored breaks split, one block
        // per line, each break shown as its own kind.
        QTest::newRow("short lines, every kind of break")
            << QString("ab\r\ncd\nef\rg%1h").arg(p) << QString("ab[CRLF]cd[LF]ef[CR]g[%1]h").arg(p);
        QTest::newRow("empty text") << ""
                                    << "";
        QTest::newRow("ends with a break") << "ab\r\n"
                                           << "ab[CRLF]";
        QTest::newRow("just long enough") << "abcd efg"
                                          << "abcd efg";
        // The piece length 4 is reached inside "defghij"; the split goes back to the space at
        // index 3, and the space becomes the break instead of block text.
        QTest::newRow("at the last space before the piece") << "abc defghij"
                                                            << "abc[ ]defghij";
        // The only space before the piece length sits at index 1; that block would be too short,
        // so the split moves forward to the space at index 7.
        QTest::newRow("space too early: the first after") << "a bcdef gh"
                                                          << "a bcdef[ ]gh";
        // With no space the split falls at the piece length, 4, between letters; the rest, 6
        // characters, is within the longest 8 and stays whole.
        QTest::newRow("no space: between letters") << "abcdefghij"
                                                   << "abcd[]efghij";
        QTest::newRow("long paragraph among short ones")
            << "x\r\nabcd efgh ij\r\ny"
            << "x[CRLF]abcd[ ]efgh ij[CRLF]y";
        QTest::newRow("several pieces") << "abcd efgh ijkl mnop"
                                        << "abcd[ ]efgh[ ]ijkl[ ]mnop";
        // The letter takes indices 3 and 4 as a surrogate pair; the split moves to 3 so the pair
        // is not cut.
        QTest::newRow("letter of two code units stays whole")
            << QString("abc") + QString::fromUcs4(U"\U0001D400") + "defgh"
            << QString("abc[]") + QString::fromUcs4(U"\U0001D400") + "defgh";
        // A split between the letter and its combining mark would part them, so the block ends
        // before the letter.
        QTest::newRow("mark stays with its letter") << QString("abc") + "ب" + QChar(0x064E) + "defgh"
                                                    << QString("abc[]ب") + QChar(0x064E) + "defgh";
    }
    void displayBlocks()
    {
        QFETCH(QString, stored);
        QFETCH(QString, blocks);
        QCOMPARE(describe(stored, StoredText::displayBlocks(stored, 4, 8)), blocks);
    }

    void realLimitsLeaveParagraphsOfAnAnswerWhole()
    {
        // The word is 5 code units, so the paragraph is at most longestBlock long. Two of them
        // joined by CR LF must give just 2 blocks, and 100 in a row must never give a block over
        // longestBlock.
        const QString paragraph = QString("کلمه ").repeated(StoredText::longestBlock / 5);
        QCOMPARE(StoredText::displayBlocks(paragraph + "\r\n" + paragraph).size(), 2);
        for (const Block &block : StoredText::displayBlocks(paragraph.repeated(100)))
            QVERIFY(block.to - block.from <= StoredText::longestBlock);
    }

    // A document position counts a CR LF as one, while a stored index counts it as two. Example:
    // in "a\r\n\r\nb", position 3 (before b) is index 5. A display break between letters adds one
    // position with no stored character: in "abcdefghij", position 6 (after e) is index 5.
    void positions_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("index");
        QTest::newRow("before a CR LF") << "ab\r\ncd" << 2 << 2;
        QTest::newRow("after a CR LF") << "ab\r\ncd" << 3 << 4;
        QTest::newRow("after two CR LFs") << "a\r\n\r\nb" << 3 << 5;
        QTest::newRow("lone LF counts one") << "a\nb" << 2 << 2;
        QTest::newRow("end") << "a\r\nb" << 3 << 4;
        QTest::newRow("a display break at a space counts one") << "ab cd ef gh\r\nx" << 8 << 8;
        QTest::newRow("after a display break and a CR LF") << "ab cd ef gh\r\nx" << 12 << 13;
        QTest::newRow("before a display break between letters") << "abcdefghij" << 4 << 4;
        QTest::newRow("after a display break between letters") << "abcdefghij" << 6 << 5;
        QTest::newRow("end after a display break between letters") << "abcdefghij" << 11 << 10;
    }
    void positions()
    {
        QFETCH(QString, stored);
        QFETCH(int, position);
        QFETCH(int, index);
        const StoredText::Map map = mapOf(stored);
        // Each row is checked both ways, so the two mappings must be exact inverses at these
        // points.
        QCOMPARE(map.storedIndex(position), index);
        QCOMPARE(map.documentPosition(index), position);
    }

    void insideCrLfCountsAsAfterIt()
    {
        // Index 2 lies between the CR and the LF; it maps to the same position as index 3, the one
        // after the pair.
        QCOMPARE(mapOf("a\r\nb").documentPosition(2), 2);
    }

    // A change of the document replaces what its old characters stood for;
    // what lies beyond it keeps its positions, shifted.
    void replace_data()
    {
        // position and removed are document positions, while added is stored text. The map must
        // turn them into stored edits, re-split, and report the new end. Example: removing
        // position 1 of "a\r\nb" removes the whole CR LF, giving "ab".
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("added"); // every break in it a CR LF
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("lastPosition"); // of the text's end
        QTest::newRow("letter after CR LF text") << "a\r\nb" << 3 << 0 << "c"
                                                 << "a\r\nbc" << 4;
        QTest::newRow("new line") << "a\r\nb" << 3 << 0 << "\r\n"
                                  << "a\r\nb\r\n"
                                  << 4;
        QTest::newRow("joining lines removes CR and LF") << "a\r\nb" << 1 << 1 << ""
                                                         << "ab" << 2;
        QTest::newRow("other breaks stay as stored") << "a\r\nb\nc" << 3 << 0 << "X"
                                                     << "a\r\nbX\nc" << 6;
        QTest::newRow("everything replaced") << "x\r\ny" << 0 << 3 << "پاسخ"
                                             << "پاسخ" << 4;
        QTest::newRow("deleting a display break deletes its space")
            << "ab cd ef gh\r\nx" << 2 << 1 << ""
            << "abcd ef gh\r\nx" << 12;
        // A break between letters stands for no stored character, so deleting it leaves the text
        // as it was, replace reports false, and the length drops back to 10.
        QTest::newRow("deleting a display break between letters keeps the text")
            << "abcdefghij" << 4 << 1 << ""
            << "abcdefghij" << 10;
        // Positions 1 to 3 cover "b", the break for the space, and "c"; all three stored
        // characters go, replaced by Z.
        QTest::newRow("typed across a display break") << "ab cd ef gh\r\nx" << 1 << 3 << "Z"
                                                      << "aZd ef gh\r\nx" << 11;
    }
    void replace()
    {
        QFETCH(QString, stored);
        QFETCH(int, position);
        QFETCH(int, removed);
        QFETCH(QString, added);
        QFETCH(QString, result);
        QFETCH(int, lastPosition);
        StoredText::Map map = mapOf(stored);
        StoredText::Piece piece;
        piece.stored = added;
        // Builds the piece the way a document edit supplies it: length counts positions, and each
        // CR LF counts once and is noted in wides as its position with a stored width of 2.
        // Example: "\r\n" gives length 1 and wides {{0, 2}}.
        for (int i = 0; i < added.size(); ++i) {
            if (added.mid(i, 2) == "\r\n")
                piece.wides.push_back({piece.length, 2}), ++i;
            ++piece.length;
        }
        // replace reports whether the stored text changed, so a change that stands for nothing
        // stored must return false.
        QCOMPARE(map.replace(position, removed, piece), result != stored);
        QCOMPARE(map.stored(), result);
        QCOMPARE(map.documentLength(), lastPosition);
        // The end of the text must map to the end of the stored string both ways after the
        // re-split.
        QCOMPARE(map.storedIndex(lastPosition), int(result.size()));
        QCOMPARE(map.documentPosition(int(result.size())), lastPosition);
    }

    void plainTextTakesEveryLineBreakAsLf()
    {
        // CR LF, LF, CR, the paragraph separator and the line separator must each come out as a
        // single LF.
        QCOMPARE(StoredText::plainText(QString("a\r\nb\nc\rd%1e%2f").arg(p).arg(QChar(QChar::LineSeparator))),
                 QString("a\nb\nc\nd\ne\nf"));
    }
};

// No application object is created; the test uses only strings and the map.
QTEST_APPLESS_MAIN(StoredTextTest)
#include "tst_datacontrols_text.moc"
