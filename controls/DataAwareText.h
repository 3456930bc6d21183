// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <vector>

// A memo shows its stored text in a document of blocks. Every character of
// the document stands for itself in the stored text except block breaks: a
// break stands for the stored line break it shows (CR LF counting two), or,
// where a long paragraph is broken for display only, for the space it takes
// the place of (or, in a paragraph without spaces, for nothing). Short blocks
// keep clicks and keys fast: Qt lays out and shapes a block whole.
namespace StoredText {

// Paragraphs longer than this are shown in blocks of about `displayPiece` characters.
inline constexpr int longestBlock = 4000;
inline constexpr int displayPiece = 2000;

// How a stored text writes a new line: as its first break does (CR LF, a lone
// LF or a lone CR); CR LF when it has none.
QString lineBreak(QStringView stored);

// Whether a break that stands for `form` was made for display only.
inline bool isDisplayBreak(const QString &form)
{
    return form.isEmpty() || form == QLatin1String(" ");
}

// One block of the document: the stored characters [from, to) it shows, and
// what the break after it stands for; null after the last block.
struct Block {
    int from = 0;
    int to = 0;
    QString breakForm;
};

// The blocks that show `stored`: one for each paragraph, a paragraph longer
// than `longest` broken at spaces into pieces of about `piece` characters.
QList<Block> displayBlocks(QStringView stored, int piece = displayPiece, int longest = longestBlock);

// The stored text as the clipboard and screen readers take it: every line break as LF.
QString plainText(QStringView stored);

// A character of the document that stands for other than one stored character.
struct Wide {
    int position;     // in the document
    int storedLength; // 2 for CR LF, 0 for a display break that stands for nothing
};

// Part of a document read after a change: what its characters stand for.
struct Piece {
    QString stored;
    int length = 0;          // characters in the document
    std::vector<Wide> wides; // positions in the piece
};

// The stored text of a memo and where its document positions lie in it. Each
// change costs in proportion to its size and to the number of line breaks.
class Map
{
public:
    // A document made of `blocks` (as displayBlocks gives them) shows `stored`.
    void reset(const QString &stored, const QList<Block> &blocks);

    const QString &stored() const { return m_stored; }
    // How a new line typed into the text is stored.
    const QString &newLine() const { return m_newLine; }
    int documentLength() const { return m_documentLength; }

    // Index in the stored text of a document position.
    int storedIndex(int position) const;
    // Document position of a stored index; inside a CR LF counts as after it.
    int documentPosition(int index) const;

    // The document characters [position, position + removed) were replaced by
    // `added`. False when the stored text is the same as before.
    bool replace(int position, int removed, const Piece &added);

private:
    QString m_stored;
    QString m_newLine = QStringLiteral("\r\n");
    int m_documentLength = 0;
    std::vector<Wide> m_wides; // by position
};

} // namespace StoredText
