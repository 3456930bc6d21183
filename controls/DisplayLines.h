// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class QTextCursor;

// Where the caret goes when it moves by the lines a memo shows, as in any
// text editor. The position where a wrapped line ends is also the one where
// the next line starts, and Qt reads it as the next line's: a move that lands
// there stands one position before, so that the next move starts from the
// line the caret is seen on, and a caret never sticks on a line or skips one.
namespace DisplayLines {

// The caret's place across its display line, in the coordinates of its block's layout.
qreal column(const QTextCursor &caret);

// The position `lines` display lines below the caret's line (above it when
// negative), nearest `column`; past the first line the start of the text,
// past the last line its end.
int moved(const QTextCursor &caret, int lines, qreal column);

// Where the caret's display line starts and ends.
int lineStart(const QTextCursor &caret);
int lineEnd(const QTextCursor &caret);

} // namespace DisplayLines
