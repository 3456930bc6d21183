// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/DisplayLines.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace DisplayLines {

namespace {

// A memo lays out only the blocks it has shown; moving through the others
// needs their lines.
QTextLayout *laidOut(const QTextBlock &block)
{
    // Asking the document layout for the block's bounding rectangle lays the block out as a side
    // effect, so the returned layout then has its lines.
    QTextLayout *layout = block.layout();
    if (layout->lineCount() == 0)
        block.document()->documentLayout()->blockBoundingRect(block);
    return layout;
}

// A block that still has no lines counts as one, so each step through it in moved() uses up at
// least one line and the loops there always advance.
int lineCount(const QTextBlock &block)
{
    return std::max(1, laidOut(block)->lineCount());
}

QTextLine lineOf(const QTextCursor &caret)
{
    // At the position where a wrapped line ends, this returns the next line, since Qt reads that
    // position as the next line's.
    return laidOut(caret.block())->lineForTextPosition(caret.positionInBlock());
}

// The last position that reads as `line`: a line that wraps ends where the next one begins.
int lastOf(const QTextBlock &block, const QTextLine &line)
{
    // Example: block at 100, line with textStart 0 and length 20 that wraps: end is 20, and the
    // result is 100 + 19 = 119. On the block's last line it is 100 + 20; the max keeps a
    // zero-length line at its own start.
    const int end = line.textStart() + line.textLength();
    const bool wraps = line.lineNumber() < laidOut(block)->lineCount() - 1;
    return block.position() + (wraps ? std::max(line.textStart(), end - 1) : end);
}

// The clamp keeps a column past a wrapped line's end from landing on the position that reads as
// the next line.
int nearest(const QTextBlock &block, int lineNumber, qreal column)
{
    QTextLayout *layout = laidOut(block);
    if (layout->lineCount() == 0)
        return block.position();
    const QTextLine line = layout->lineAt(lineNumber);
    const int position = block.position() + line.xToCursor(column);
    return std::clamp(position, block.position() + line.textStart(), lastOf(block, line));
}

} // namespace

qreal column(const QTextCursor &caret)
{
    const QTextLine line = lineOf(caret);
    return line.isValid() ? line.cursorToX(caret.positionInBlock()) : 0;
}

int moved(const QTextCursor &caret, int lines, qreal column)
{
    const QTextLine current = lineOf(caret);
    QTextBlock block = caret.block();
    int line = (current.isValid() ? current.lineNumber() : 0) + lines;
    while (line < 0) {
        block = block.previous();
        if (!block.isValid())
            return 0;
        line += lineCount(block);
    }
    while (line >= lineCount(block)) {
        line -= lineCount(block);
        block = block.next();
        if (!block.isValid())
            return caret.document()->characterCount() - 1;
    }
    return nearest(block, line, column);
}

int lineStart(const QTextCursor &caret)
{
    const QTextLine line = lineOf(caret);
    return caret.block().position() + (line.isValid() ? line.textStart() : 0);
}

int lineEnd(const QTextCursor &caret)
{
    const QTextLine line = lineOf(caret);
    // length() counts the block separator, hence the -1: the last position before it.
    if (!line.isValid())
        return caret.block().position() + caret.block().length() - 1;
    return lastOf(caret.block(), line);
}

} // namespace DisplayLines
