// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/DataAwareText.h"

class QTextBlock;
class QTextCharFormat;
class QTextDocument;

// A memo's document as StoredText describes it. A block break that stands
// for other than the text's own line break carries what it stands for in its
// character format, so that undo and redo bring it back as it was.
namespace MemoDocument {

// Whether text in `format` would be taken for a block break made for display:
// what the user types must not be.
bool marksBreak(const QTextCharFormat &format);

// Whether the break before `block` was made for display between two letters
// and stands for nothing.
bool joinsLetters(const QTextBlock &block);

// How the break before `block` reads: "\n" for a line break, else the space
// (or nothing) a display break stands for.
QString breakReadBefore(const QTextBlock &block);

// Replaces the document's content by `stored` shown in `blocks`; nothing to undo.
void fill(QTextDocument *document, const QString &stored, const QList<StoredText::Block> &blocks,
          const QString &newLine);

// What the document characters [from, to) stand for in the stored text. A
// lone LF break that follows a lone CR break with nothing between stands for
// CR LF: that pair would read back as one break.
StoredText::Piece read(QTextDocument *document, int from, int to, const QString &newLine);

// After the user changed the document around [from, to): breaks the blocks
// there that grew too long, and turns a display break next to an empty block
// back into the space it stands for, so that a new line typed beside it shows
// no empty line the stored text does not have. The stored text stays the
// same; the change joins the user's own in one undo step. False when there
// was nothing to do.
bool tidy(QTextDocument *document, int from, int to);

} // namespace MemoDocument
