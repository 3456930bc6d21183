// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

class DBMemo;
class QTextBlock;
class QTextDocument;

// What a screen reader reads of a memo: the text the user reads, every line
// break one "\n" and every break made only for display what it stands for (a
// space, or nothing), so that a long paragraph is read without line ends the
// text does not have. Offsets are in that text; edits go into the document as
// typing does, so the stored text and undo follow them.
class MemoAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface
{
public:
    explicit MemoAccessible(DBMemo *memo);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString &text) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    DBMemo *memo() const;
    QTextDocument *document() const;
    // Between offsets of the text read and positions of the document.
    int offsetOf(int position) const;
    int positionOf(int offset) const;
    // The document position of the character at `offset`: after a break between letters.
    int letterAt(int offset) const;
    // What the document characters [from, to) read as.
    QString read(int from, int to) const;
    // The boundaries [start, end) of the item at `offset`, in offsets.
    std::pair<int, int> itemAt(int offset, QAccessible::TextBoundaryType boundaryType) const;
    std::pair<int, int> lineAt(int offset) const;
    std::pair<int, int> paragraphAt(int offset) const;
    std::pair<int, int> foundAt(int offset, QAccessible::TextBoundaryType boundaryType) const;
    void edit(int startOffset, int endOffset, const QString &text);
};
