// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/MemoAccessible.h"

#include "controls/DBMemo.h"
#include "controls/MemoDocument.h"

#include <QFontInfo>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <tuple>

namespace {

// How breakReadBefore reads a real line break; a display break reads as a space or as nothing.
const QString lineEnd = QStringLiteral("\n");

// A block after a display break continues the paragraph before it; only the first block or one
// after a line break starts one.
bool startsParagraph(const QTextBlock &block)
{
    return !block.previous().isValid() || MemoDocument::breakReadBefore(block) == lineEnd;
}

// The position of the block's own break: length() counts it, so "abc" at 10 has length 4 and ends
// at 13.
int endOf(const QTextBlock &block)
{
    return block.position() + block.length() - 1;
}

} // namespace

MemoAccessible::MemoAccessible(DBMemo *memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

DBMemo *MemoAccessible::memo() const
{
    return static_cast<DBMemo *>(widget());
}

QTextDocument *MemoAccessible::document() const
{
    return memo()->document();
}

void *MemoAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State MemoAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.selectableText = true;
    state.multiLine = true;
    if (memo()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    return state;
}

QString MemoAccessible::text(QAccessible::Text type) const
{
    // Only the Value text is the memo's content; every other text comes from the widget.
    if (type != QAccessible::Value)
        return QAccessibleWidget::text(type);
    // As a plain text edit gives its whole text.
    QString text = read(0, document()->characterCount() - 1);
    // Unlike text(int, int), the Value gives non-breaking spaces and in-block line separators as a
    // plain space and "\n".
    text.replace(QChar::Nbsp, QLatin1Char(' ')).replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void MemoAccessible::setText(QAccessible::Text type, const QString &text)
{
    // This goes through edit, so a read-only or hidden memo ignores it too.
    if (type == QAccessible::Value)
        edit(0, characterCount(), text);
    else
        QAccessibleWidget::setText(type, text);
}

// A display break that stands for nothing is the only document character
// without a character of the text read.
int MemoAccessible::offsetOf(int position) const
{
    // Each later block whose break lies before `position` and joins letters takes one away; its
    // break sits at its position minus one. With "abc" joined to "de", position 5 gives offset 4,
    // and position 3, the break itself, gives 3.
    position = std::clamp(position, 0, document()->characterCount() - 1);
    int joins = 0;
    for (QTextBlock block = document()->begin().next(); block.isValid() && block.position() - 1 < position;
         block = block.next())
        joins += MemoDocument::joinsLetters(block);
    return position - joins;
}

// An offset where letters are joined is taken before the break.
int MemoAccessible::positionOf(int offset) const
{
    int joins = 0;
    // The inverse walk passes a break while its offset, which is its position less the joins
    // before it, is below `offset`. With "abc" joined to "de", offset 3 gives position 3, before
    // the break, and offset 4 gives 5.
    for (QTextBlock block = document()->begin().next(); block.isValid() && block.position() - 1 - joins < offset;
         block = block.next())
        joins += MemoDocument::joinsLetters(block);
    return std::clamp(offset + joins, 0, document()->characterCount() - 1);
}

// Where letters are joined, the letter at the offset is the one after the break.
int MemoAccessible::letterAt(int offset) const
{
    const int position = positionOf(offset);
    const QTextBlock block = document()->findBlock(position);
    // With "abc" joined to "de", offset 3 maps to the break at 3, so the letter is 'd' at 4.
    return position == endOf(block) && MemoDocument::joinsLetters(block.next()) ? position + 1 : position;
}

QString MemoAccessible::read(int from, int to) const
{
    QString text;
    text.reserve(std::max(0, to - from));
    for (QTextBlock block = document()->findBlock(from); block.isValid() && from < to; block = block.next()) {
        const int end = std::min(endOf(block), to);
        // Only the first block may start mid-block; later ones begin at their own position, so
        // their slice starts at 0.
        text += QStringView(block.text()).mid(from - block.position(), end - from);
        // A break is read only when the range goes past it.
        if (end < to && block.next().isValid())
            text += MemoDocument::breakReadBefore(block.next());
        from = endOf(block) + 1;
    }
    return text;
}

int MemoAccessible::characterCount() const
{
    // The last document position maps to the length of the text read: "abc" joined to "de" ends at
    // position 6 and reads as 5 characters.
    return offsetOf(document()->characterCount() - 1);
}

QString MemoAccessible::text(int startOffset, int endOffset) const
{
    return read(positionOf(startOffset), positionOf(endOffset));
}

int MemoAccessible::cursorPosition() const
{
    return offsetOf(memo()->textCursor().position());
}

void MemoAccessible::setCursorPosition(int position)
{
    QTextCursor cursor(document());
    // An offset at a join puts the caret before the break.
    cursor.setPosition(positionOf(position));
    memo()->setTextCursor(cursor);
}

int MemoAccessible::selectionCount() const
{
    return memo()->textCursor().hasSelection() ? 1 : 0;
}

void MemoAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = memo()->textCursor();
    // With any index but 0, or with no selection, both outputs stay 0.
    if (selectionIndex != 0 || !cursor.hasSelection())
        return;
    *startOffset = offsetOf(cursor.selectionStart());
    *endOffset = offsetOf(cursor.selectionEnd());
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    QTextCursor cursor(document());
    cursor.setPosition(positionOf(startOffset));
    // The anchor stays at the start offset, so an end before it selects backwards.
    cursor.setPosition(positionOf(endOffset), QTextCursor::KeepAnchor);
    memo()->setTextCursor(cursor);
}

void MemoAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void MemoAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = memo()->textCursor();
    cursor.clearSelection();
    memo()->setTextCursor(cursor);
}

std::pair<int, int> MemoAccessible::itemAt(int offset, QAccessible::TextBoundaryType boundaryType) const
{
    switch (boundaryType) {
    case QAccessible::LineBoundary:
        return lineAt(offset);
    case QAccessible::ParagraphBoundary:
        return paragraphAt(offset);
    case QAccessible::NoBoundary:
        return {0, characterCount()};
    default:
        return foundAt(offset, boundaryType);
    }
}

// A line as laid out on the screen; the end of a display block ends one.
std::pair<int, int> MemoAccessible::lineAt(int offset) const
{
    QTextCursor cursor(document());
    // letterAt takes an offset at a join to the next display block's first letter, and so to that
    // block's first line.
    cursor.setPosition(letterAt(offset));
    cursor.movePosition(QTextCursor::StartOfLine);
    const int start = cursor.position();
    cursor.movePosition(QTextCursor::EndOfLine);
    return {offsetOf(start), offsetOf(cursor.position())};
}

// From one line break to the next, however many display blocks between.
std::pair<int, int> MemoAccessible::paragraphAt(int offset) const
{
    QTextBlock first = document()->findBlock(positionOf(offset));
    // The loop stops at the document's first block or at one after a line break.
    while (!startsParagraph(first))
        first = first.previous();
    QTextBlock last = first;
    while (last.next().isValid() && !startsParagraph(last.next()))
        last = last.next();
    // Ending at the last block's break leaves the paragraph's own "\n" out.
    return {offsetOf(first.position()), offsetOf(endOf(last))};
}

// Characters, words and sentences, found in the display block at the offset
// and its neighbours in the same paragraph: no word is longer than a block.
std::pair<int, int> MemoAccessible::foundAt(int offset, QAccessible::TextBoundaryType boundaryType) const
{
    const QTextBlock block = document()->findBlock(positionOf(offset));
    // The window holds at most three blocks: the one at the offset and each neighbour that shares
    // its paragraph.
    const QTextBlock first = startsParagraph(block) ? block : block.previous();
    const QTextBlock last = block.next().isValid() && !startsParagraph(block.next()) ? block.next() : block;
    const int start = offsetOf(first.position());
    // The window is read text, so its indices are offsets counted from `start`.
    const QString window = read(first.position(), endOf(last));
    // Any other type that reaches here is searched as sentences.
    const auto type = boundaryType == QAccessible::CharBoundary ? QTextBoundaryFinder::Grapheme
        : boundaryType == QAccessible::WordBoundary             ? QTextBoundaryFinder::Word
                                                                : QTextBoundaryFinder::Sentence;
    QTextBoundaryFinder finder(type, window);
    const int at = std::clamp(offset - start, 0, int(window.size()));
    finder.setPosition(at);
    // Off a boundary, the item starts at the previous boundary, or at the window's start when
    // there is none.
    const int from = finder.isAtBoundary() ? at : std::max(0, int(finder.toPreviousBoundary()));
    finder.setPosition(at);
    const qsizetype to = finder.toNextBoundary();
    // In "hello world", offset 2 gives [0, 5) and offset 6 gives [6, 11); with no next boundary
    // the item runs to the window's end.
    return {start + from, start + (to < 0 ? int(window.size()) : int(to))};
}

QString MemoAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                     int *endOffset) const
{
    std::tie(*startOffset, *endOffset) = itemAt(offset, boundaryType);
    return text(*startOffset, *endOffset);
}

QString MemoAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                         int *endOffset) const
{
    // The previous item holds the character just before this item's start; an item at 0 has none.
    const int start = itemAt(offset, boundaryType).first;
    if (start <= 0) {
        *startOffset = *endOffset = 0;
        return {};
    }
    return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString MemoAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                        int *endOffset) const
{
    const auto [start, end] = itemAt(offset, boundaryType);
    const int count = characterCount();
    // A line ends before the space or line break that parts it from the next.
    auto next = itemAt(end, boundaryType);
    // When the item at `end` is still the current one, the item after the character at `end` is
    // taken instead, unless `end` is the text's end.
    if (next.first == start && end < count)
        next = itemAt(end + 1, boundaryType);
    // An item that starts before `end` or does not reach past it means there is none after,
    // reported as empty at the character count.
    if (next.first < end || next.second <= end) {
        *startOffset = *endOffset = count;
        return {};
    }
    std::tie(*startOffset, *endOffset) = next;
    return text(next.first, next.second);
}

QRect MemoAccessible::characterRect(int offset) const
{
    const int position = letterAt(offset);
    QTextCursor cursor(document());
    cursor.setPosition(position);
    QRect rect = memo()->cursorRect(cursor);
    // At a block's end there is no next caret, and the rect keeps the caret's own width.
    if (!cursor.atBlockEnd()) {
        cursor.setPosition(position + 1);
        const QRect next = memo()->cursorRect(cursor);
        // The next caret on the same line bounds the character; in right-to-left text it lies to
        // the left, hence abs and min.
        if (next.top() == rect.top()) {
            const int width = std::max(1, std::abs(next.left() - rect.left()));
            rect.moveLeft(std::min(rect.left(), next.left()));
            rect.setWidth(width);
        }
    }
    rect.moveTopLeft(memo()->viewport()->mapToGlobal(rect.topLeft()));
    return rect;
}

int MemoAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint at = memo()->viewport()->mapFromGlobal(point);
    // A point outside the viewport gives -1.
    if (!memo()->viewport()->rect().contains(at))
        return -1;
    return offsetOf(memo()->cursorForPosition(at).position());
}

// Shows the substring as a line edit does, by taking the caret to its end
// and then to its start.
void MemoAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    setCursorPosition(endIndex);
    // The start comes last, so the caret ends there with nothing selected.
    setCursorPosition(startIndex);
}

QString MemoAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    const int count = characterCount();
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = count;
    // One run covers all the text in the memo's font, at the point size of the font actually
    // matched, and always right to left.
    const QFont font = memo()->font();
    return QStringLiteral("font-family:\"%1\";font-size:%2pt;writing-mode:rl;")
        .arg(font.family())
        .arg(QFontInfo(font).pointSize());
}

// Into the document as typing goes, in one undo step; the memo stores it.
// A hidden memo's document waits to be filled, and one without a record to
// store into is read only: neither takes edits.
void MemoAccessible::edit(int startOffset, int endOffset, const QString &text)
{
    if (memo()->isReadOnly() || memo()->isHidden())
        return;
    QTextCursor cursor(document());
    cursor.setPosition(positionOf(startOffset));
    cursor.setPosition(positionOf(endOffset), QTextCursor::KeepAnchor);
    // The empty format keeps inserted text from taking the mark of a display break beside it.
    cursor.insertText(text, QTextCharFormat());
}

void MemoAccessible::deleteText(int startOffset, int endOffset)
{
    edit(startOffset, endOffset, QString());
}

void MemoAccessible::insertText(int offset, const QString &text)
{
    edit(offset, offset, text);
}

void MemoAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    edit(startOffset, endOffset, text);
}
