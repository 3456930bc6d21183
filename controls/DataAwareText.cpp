// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/DataAwareText.h"

#include <algorithm>

namespace StoredText {
namespace {

// Callers pass an index inside the text; a CR at its very end counts as a lone CR, a one-character
// break.
bool isCrLf(QStringView text, qsizetype index)
{
    return text.at(index) == QLatin1Char('\r') && index + 1 < text.size() && text.at(index + 1) == QLatin1Char('\n');
}

// The characters a document takes for the end of a paragraph.
bool isParagraphEnd(QChar c)
{
    switch (c.unicode()) {
    case '\n':
    case '\r':
    case QChar::ParagraphSeparator:
    case 0xFDD0: // the document's frame marks
    case 0xFDD1:
        return true;
    default:
        return false;
    }
}

// A place where a paragraph may be cut without splitting a letter's code
// units or parting a mark from its letter.
bool canCutBefore(QStringView text, qsizetype index)
{
    return !text.at(index).isLowSurrogate() && !text.at(index).isMark();
}

// Breaks [from, to) of a paragraph into blocks while it is longer than
// `longest`: at the last space before `piece` characters (not earlier than
// half of it), else at the first space after, else anywhere.
void breakParagraph(QStringView stored, int from, int to, const QString &end, int piece, int longest,
                    QList<Block> &blocks)
{
    // The paragraph is longer than `longest`, so every index these scans read lies inside it.
    // Example with piece 2000 and longest 4000: a 5000-character paragraph whose last space at or
    // before from+2000 is at from+1900 gives a block up to it whose break stands for that space;
    // the remaining 3099 characters fit, and the loop ends.
    const QChar space = QLatin1Char(' ');
    while (to - from > longest) {
        int cut = -1;
        for (int i = from + piece; i >= from + piece / 2 && cut < 0; --i)
            if (stored.at(i) == space)
                cut = i;
        for (int i = from + piece + 1; i < from + longest && cut < 0; ++i)
            if (stored.at(i) == space)
                cut = i;
        if (cut >= 0) {
            blocks.append({from, cut, QStringLiteral(" ")});
            from = cut + 1;
            continue;
        }
        // No space within reach: cut at `piece`, stepping back over marks and low surrogates but
        // never down to `from`, so each block keeps at least one character and the loop always
        // advances.
        cut = from + piece;
        while (cut > from + 1 && !canCutBefore(stored, cut))
            --cut;
        // An empty form, unlike the last block's null one, makes reset record a break that stands
        // for no stored character.
        blocks.append({from, cut, QLatin1String("")});
        from = cut;
    }
    // The paragraph's own end: its stored break, or a null form after the text's last paragraph.
    blocks.append({from, to, end});
}

} // namespace

QString lineBreak(QStringView stored)
{
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (isCrLf(stored, i))
            return QStringLiteral("\r\n");
        if (stored.at(i) == QLatin1Char('\n') || stored.at(i) == QLatin1Char('\r'))
            return QString(stored.at(i));
    }
    return QStringLiteral("\r\n");
}

QList<Block> displayBlocks(QStringView stored, int piece, int longest)
{
    QList<Block> blocks;
    int from = 0;
    for (int i = 0; i < stored.size(); ++i) {
        if (!isParagraphEnd(stored.at(i)))
            continue;
        // A CR LF is one paragraph end taking two stored characters; the loop then skips its LF.
        const int length = isCrLf(stored, i) ? 2 : 1;
        breakParagraph(stored, from, i, stored.mid(i, length).toString(), piece, longest, blocks);
        i += length - 1;
        from = i + 1;
    }
    // The text after the last paragraph end, possibly empty, makes the final block, and its null
    // form marks the end.
    breakParagraph(stored, from, int(stored.size()), QString(), piece, longest, blocks);
    return blocks;
}

QString plainText(QStringView stored)
{
    QString text;
    text.reserve(stored.size());
    // A CR LF gives one LF, not two; every other paragraph end and a line separator each give one
    // LF.
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (isCrLf(stored, i)) {
            text += QLatin1Char('\n');
            ++i;
        } else if (isParagraphEnd(stored.at(i)) || stored.at(i) == QChar::LineSeparator) {
            text += QLatin1Char('\n');
        } else {
            text += stored.at(i);
        }
    }
    return text;
}

void Map::reset(const QString &stored, const QList<Block> &blocks)
{
    m_stored = stored;
    m_newLine = lineBreak(stored);
    m_wides.clear();
    // Counting document characters: each block adds its length plus one for its break, the last
    // block no break. Example: "ab\r\ncd" gives blocks [0,2) with CR LF and [4,6) with a null
    // form, so one wide {2, 2} and a document length of 5.
    int position = 0;
    for (const Block &block : blocks) {
        position += block.to - block.from;
        if (block.breakForm.isNull())
            break;
        if (block.breakForm.size() != 1)
            m_wides.push_back({position, int(block.breakForm.size())});
        ++position;
    }
    m_documentLength = position;
}

int Map::storedIndex(int position) const
{
    // Each wide before the position adds its stored length minus one. In the example above,
    // position 3 (the c) passes the wide at 2 and gives index 4; position 2, the break itself,
    // gives index 2.
    int index = position;
    for (const Wide &wide : m_wides) {
        if (wide.position >= position)
            break;
        index += wide.storedLength - 1;
    }
    return std::clamp(index, 0, int(m_stored.size()));
}

int Map::documentPosition(int index) const
{
    // An index up to a wide's stored start lies before it; an index inside its stored span maps
    // just after it. In the example, index 3 (the LF) gives position 3, and so does index 4
    // through `extra`.
    int extra = 0; // stored characters more than document characters so far
    for (const Wide &wide : m_wides) {
        const int start = wide.position + extra;
        if (index <= start)
            break;
        if (index < start + wide.storedLength)
            return wide.position + 1;
        extra += wide.storedLength - 1;
    }
    return std::clamp(index - extra, 0, m_documentLength);
}

bool Map::replace(int position, int removed, const Piece &added)
{
    const int from = storedIndex(position);
    const int to = storedIndex(position + removed);
    // The stored text is rewritten only when it differs, and the result reports that; the wides
    // and the length are updated either way, since the document itself changed.
    const bool changed = QStringView(m_stored).mid(from, to - from) != added.stored;
    if (changed)
        m_stored.replace(from, to - from, added.stored);

    // The wides are sorted by position: [first, last) are those inside the replaced characters,
    // which give way to the piece's own wides moved to document positions, and all after them
    // shift by the change in length. With `removed` 0 nothing is erased.
    const auto first = std::lower_bound(m_wides.begin(), m_wides.end(), position,
                                        [](const Wide &wide, int p) { return wide.position < p; });
    auto last = first;
    while (last != m_wides.end() && last->position < position + removed)
        ++last;
    const int shift = added.length - removed;
    for (auto wide = last; wide != m_wides.end(); ++wide)
        wide->position += shift;
    std::vector<Wide> inserted = added.wides;
    for (Wide &wide : inserted)
        wide.position += position;
    const auto at = m_wides.erase(first, last);
    m_wides.insert(at, inserted.begin(), inserted.end());
    m_documentLength += shift;
    return changed;
}

} // namespace StoredText
