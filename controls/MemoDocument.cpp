// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/MemoDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace MemoDocument {
namespace {

using StoredText::Block;

// What a block break stands for, when it is not the text's own line break.
constexpr int storedBreakProperty = QTextFormat::UserProperty + 0x5b;

QTextCharFormat markedBreak(const QString &form)
{
    QTextCharFormat format;
    format.setProperty(storedBreakProperty, form);
    return format;
}

QTextCharFormat breakFormat(const QString &form, const QString &newLine)
{
    return form == newLine ? QTextCharFormat() : markedBreak(form);
}

// The break before `block` (which must have one before it).
QString breakBefore(const QTextBlock &block, const QString &newLine)
{
    const QTextCharFormat format = block.charFormat();
    return format.hasProperty(storedBreakProperty) ? format.stringProperty(storedBreakProperty) : newLine;
}

// Whether `block` is an empty line after a lone CR break: a lone LF break
// after it is stored as CR LF, or the two would read back as one CR LF.
bool followsLoneCr(const QTextBlock &block, const QString &newLine)
{
    return block.length() == 1 && block.previous().isValid() && breakBefore(block, newLine) == QLatin1String("\r");
}

bool isDisplayBreakBefore(const QTextBlock &block)
{
    const QTextCharFormat format = block.charFormat();
    return format.hasProperty(storedBreakProperty)
        && StoredText::isDisplayBreak(format.stringProperty(storedBreakProperty));
}

// One change of the tidying, made from the end of the document backwards.
struct Change {
    int position;
    enum {
        BreakAtSpace,
        BreakBetween,
        BackToText,
    } kind;
    QString form; // BackToText: what the break stands for
};

} // namespace

bool marksBreak(const QTextCharFormat &format)
{
    return format.hasProperty(storedBreakProperty);
}

bool joinsLetters(const QTextBlock &block)
{
    const QTextCharFormat format = block.charFormat();
    return block.previous().isValid() && format.hasProperty(storedBreakProperty)
        && format.stringProperty(storedBreakProperty).isEmpty();
}

QString breakReadBefore(const QTextBlock &block)
{
    if (block.previous().isValid() && isDisplayBreakBefore(block))
        return block.charFormat().stringProperty(storedBreakProperty);
    return QStringLiteral("\n");
}

void fill(QTextDocument *document, const QString &stored, const QList<Block> &blocks, const QString &newLine)
{
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    document->clear();
    for (const Block &block : blocks) {
        // In a format of its own: text inserted after a block break would
        // otherwise take the break's format, and so would new lines typed in it.
        cursor.insertText(stored.mid(block.from, block.to - block.from), QTextCharFormat());
        if (!block.breakForm.isNull())
            cursor.insertBlock(QTextBlockFormat(), breakFormat(block.breakForm, newLine));
    }
    // A paragraph's glyphs are kept once it is laid out, from the layout that
    // ends this edit on: otherwise painting and placing the caret would shape
    // it all over again.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
}

StoredText::Piece read(QTextDocument *document, int from, int to, const QString &newLine)
{
    StoredText::Piece piece;
    piece.length = to - from;
    if (to <= from)
        return piece;
    QTextCursor cursor(document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    const QString text = cursor.selectedText();
    piece.stored.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QChar::ParagraphSeparator) {
            piece.stored += text.at(i);
            continue;
        }
        QString form = breakBefore(document->findBlock(from + i + 1), newLine);
        if (form == QLatin1String("\n") && followsLoneCr(document->findBlock(from + i), newLine))
            form = QStringLiteral("\r\n");
        if (form.size() != 1)
            piece.wides.push_back({i, int(form.size())});
        piece.stored += form;
    }
    return piece;
}

bool tidy(QTextDocument *document, int from, int to)
{
    QTextBlock block = document->findBlock(from);
    if (block.previous().isValid())
        block = block.previous();
    QTextBlock last = document->findBlock(to);
    if (last.next().isValid())
        last = last.next();

    std::vector<Change> changes;
    for (;; block = block.next()) {
        const QTextBlock previous = block.previous();
        if (previous.isValid() && isDisplayBreakBefore(block) && (block.length() == 1 || previous.length() == 1))
            changes.push_back({block.position() - 1, Change::BackToText, block.charFormat().stringProperty(storedBreakProperty)});
        if (block.length() - 1 > StoredText::longestBlock) {
            const QList<Block> pieces = StoredText::displayBlocks(block.text());
            for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
                changes.push_back({block.position() + pieces[i].to,
                                   pieces[i].breakForm.isEmpty() ? Change::BreakBetween : Change::BreakAtSpace});
        }
        if (block == last || !block.next().isValid())
            break;
    }
    if (changes.empty())
        return false;

    std::sort(changes.begin(), changes.end(), [](const Change &a, const Change &b) { return a.position > b.position; });
    QTextCursor cursor(document);
    cursor.joinPreviousEditBlock();
    for (const Change &change : changes) {
        cursor.setPosition(change.position);
        switch (change.kind) {
        case Change::BreakAtSpace:
            cursor.setPosition(change.position + 1, QTextCursor::KeepAnchor);
            cursor.insertBlock(QTextBlockFormat(), markedBreak(QStringLiteral(" ")));
            break;
        case Change::BreakBetween:
            cursor.insertBlock(QTextBlockFormat(), markedBreak(QLatin1String("")));
            break;
        case Change::BackToText:
            cursor.setPosition(change.position + 1, QTextCursor::KeepAnchor);
            if (change.form.isEmpty())
                cursor.removeSelectedText();
            else
                cursor.insertText(change.form, QTextCharFormat());
            break;
        }
    }
    cursor.endEditBlock();
    return true;
}

} // namespace MemoDocument
