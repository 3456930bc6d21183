// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/DBMemo.h"

#include "content/DataSource.h"
#include "controls/Dialogs.h"
#include "controls/DisplayLines.h"
#include "controls/MemoDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextLayout>
#include <cstdlib>

DBMemo::DBMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab leaves the memo, as the window's tab order expects; Return makes a new line.
    setTabChangesFocus(true);
    readRightToLeft();
    connect(document(), &QTextDocument::contentsChange, this, &DBMemo::documentChanged);
    connect(document(), &QTextDocument::contentsChanged, this, &DBMemo::tidyDocument);
    for (QObject *child : children())
        if (child->inherits("QWidgetTextControl"))
            m_textControl = child;
}

// QPlainTextEdit lays every line out left-aligned and guesses each line's
// direction from its first strong letter, even under a right-to-left layout;
// Persian text needs both fixed, whatever the text starts with.
void DBMemo::readRightToLeft()
{
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    option.setTextDirection(Qt::RightToLeft);
    document()->setDefaultTextOption(option);
}

void DBMemo::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        readRightToLeft();
}

void DBMemo::bind(DataSource *source, const QString &field)
{
    m_source = source;
    m_field = field;
    if (!source)
        return;
    source->bind(objectName(), field);
    connect(source, &DataSource::currentChanged, this, &DBMemo::reload);
    connect(source, &DataSource::rowChanged, this, &DBMemo::reloadIfChanged);
    reload();
}

void DBMemo::reload()
{
    // While our own typing is being stored, the dataset may announce a new
    // record (typing into an empty result adds one): the document is already right.
    if (m_writing)
        return;
    const Dataset *dataset = m_source ? m_source->dataset() : nullptr;
    // Typing needs a record with the field; without one the memo only shows.
    setReadOnly(!m_source || !m_source->isActive() || dataset->fieldIndex(m_field) < 0);
    const QString stored = m_source ? m_source->text(m_field) : QString();
    // A new result often keeps the same record first (each letter typed into
    // the filter): its text is laid out already and only goes back to its start.
    if (m_documentFilled && stored == m_text.stored())
        showFromStart();
    else
        showStored(stored);
}

// The current record's values changed (an edit elsewhere, a cancel): show
// them, unless they are what the memo already holds.
void DBMemo::reloadIfChanged(int row)
{
    if (m_writing || row != m_source->dataset()->currentRow())
        return;
    const QString text = m_source->text(m_field);
    if (text != m_text.stored())
        showStored(text);
}

// A hidden memo (another topic's) keeps only the text until it is shown: six
// topics' memos are not laid out at every start.
void DBMemo::showStored(const QString &stored)
{
    const QList<StoredText::Block> blocks = StoredText::displayBlocks(stored);
    m_text.reset(stored, blocks);
    m_documentFilled = false;
    if (!isHidden())
        fillDocument(blocks);
}

// The text a hidden memo kept goes into its document.
void DBMemo::fillWaitingDocument()
{
    if (!m_documentFilled)
        fillDocument(StoredText::displayBlocks(m_text.stored()));
}

void DBMemo::showEvent(QShowEvent *event)
{
    fillWaitingDocument();
    QPlainTextEdit::showEvent(event);
}

void DBMemo::fillDocument(const QList<StoredText::Block> &blocks)
{
    const QScopedValueRollback loading(m_loading, true);
    m_documentFilled = true;
    // Without a caret while the text is replaced: the caret would end up
    // after the new text, and putting it back at the start would lay out all
    // the text between. Nobody hears of the caret's short absence.
    {
        const QSignalBlocker quiet(m_textControl);
        setTextCursor(QTextCursor());
    }
    // Straight into the document: the widget's setPlainText would lay out the
    // last paragraph and then throw that away by formatting the whole text.
    MemoDocument::fill(document(), m_text.stored(), blocks, m_text.newLine());
    m_changedFrom = m_changedTo = -1;
    showFromStart();
    layOutFirstPage();
}

// The lines the memo shows first are laid out now rather than while painting:
// the scroll bar then gets its final range before the memo is drawn, and is
// drawn once. Painting needs these lines anyway, and their glyphs are kept.
void DBMemo::layOutFirstPage()
{
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    const qreal height = viewport()->height();
    qreal y = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && y < height; block = block.next())
        y += layout->blockBoundingRect(block).height();
}

// As a record is shown: from its first line, nothing to undo.
void DBMemo::showFromStart()
{
    document()->clearUndoRedoStacks();
    document()->setModified(false);
    // A caret put where it already is would still be drawn again.
    if (const QTextCursor caret = textCursor(); caret.position() != 0 || caret.hasSelection())
        setTextCursor(QTextCursor(document()));
    verticalScrollBar()->setValue(0);
}

// Carries every change of the document into the stored text, in proportion
// to the change: only the changed span is read and replaced.
void DBMemo::documentChanged(int position, int removed, int added)
{
    if (m_loading || !m_documentFilled)
        return;
    // The document counts its final block end in a change that reaches it;
    // the stored text has nothing for it.
    const int length = document()->characterCount() - 1;
    removed = std::min(removed, m_text.documentLength() - position);
    added = std::min(added, length - position);
    if (m_text.documentLength() - removed + added != length) {
        position = 0; // never expected: read the whole document again
        removed = m_text.documentLength();
        added = length;
    }
    // The character after the change is read again too: a line break there
    // may now follow another with nothing between, or no longer do so.
    if (position + added < length) {
        ++removed;
        ++added;
    }
    const bool changed = m_text.replace(position, removed, MemoDocument::read(document(), position, position + added, m_text.newLine()));
    m_changedFrom = m_changedFrom < 0 ? position : std::min(m_changedFrom, position);
    m_changedTo = std::max(m_changedTo, position + added);
    if (!changed || !m_source)
        return;
    const bool stored = Dialogs::guarded(this, [this] {
        const QScopedValueRollback writing(m_writing, true);
        m_source->setText(m_field, m_text.stored());
    });
    // The record refused the text: show what it holds. Not from inside the
    // document's own change notification, which is still running.
    if (!stored)
        QMetaObject::invokeMethod(this, &DBMemo::reload, Qt::QueuedConnection);
}

void DBMemo::tidyDocument()
{
    if (m_loading || m_tidying || m_changedFrom < 0)
        return;
    // Undo and redo bring back a document that was tidy; a tidying joined to
    // the step before would also throw away what is left to redo. (The count
    // of redo steps says 0 while one is left.)
    if (document()->isRedoAvailable()) {
        m_changedFrom = m_changedTo = -1;
        return;
    }
    const QScopedValueRollback tidying(m_tidying, true);
    MemoDocument::tidy(document(), m_changedFrom, m_changedTo);
    m_changedFrom = m_changedTo = -1;
}

// What the user types or pastes goes in as plain text, never in the format
// that marks a display break (the caret takes the format of the text before it).
void DBMemo::typePlainText()
{
    if (!textCursor().hasSelection() && MemoDocument::marksBreak(textCursor().charFormat()))
        setCurrentCharFormat(QTextCharFormat());
}

// Backspace and Delete beside a break made between two letters remove the
// letter beyond it, as if the break were not there.
void DBMemo::stepOverJoin(QKeyEvent *event)
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return;
    const QTextBlock block = cursor.block();
    if (event->matches(QKeySequence::Backspace) || event->key() == Qt::Key_Backspace) {
        if (cursor.atBlockStart() && MemoDocument::joinsLetters(block))
            cursor.movePosition(QTextCursor::PreviousCharacter);
    } else if (event->matches(QKeySequence::Delete)) {
        if (cursor.atBlockEnd() && block.next().isValid() && MemoDocument::joinsLetters(block.next()))
            cursor.movePosition(QTextCursor::NextCharacter);
    } else {
        return;
    }
    setTextCursor(cursor);
}

// Up, Down, the page keys, Home and End go by the lines shown, with or without
// Shift: Qt's own moves stick on or skip a line of right-to-left text where a
// line wraps.
bool DBMemo::moveCaret(QKeyEvent *event)
{
    const QTextCursor caret = textCursor();
    const bool select = event->modifiers() & Qt::ShiftModifier;
    const int page = std::max(1, viewport()->height() / fontMetrics().lineSpacing());
    int lines = 0;
    if (event->matches(QKeySequence::MoveToNextLine) || event->matches(QKeySequence::SelectNextLine))
        lines = 1;
    else if (event->matches(QKeySequence::MoveToPreviousLine) || event->matches(QKeySequence::SelectPreviousLine))
        lines = -1;
    else if (event->matches(QKeySequence::MoveToNextPage) || event->matches(QKeySequence::SelectNextPage))
        lines = page;
    else if (event->matches(QKeySequence::MoveToPreviousPage) || event->matches(QKeySequence::SelectPreviousPage))
        lines = -page;
    if (lines != 0) {
        if (caret.position() != m_goalPosition)
            m_goalColumn = DisplayLines::column(caret);
        const int target = DisplayLines::moved(caret, lines, m_goalColumn);
        if (std::abs(lines) > 1)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + lines);
        moveCaretTo(target, select);
        m_goalPosition = target;
        return true;
    }
    if (event->matches(QKeySequence::MoveToStartOfLine) || event->matches(QKeySequence::SelectStartOfLine)) {
        moveCaretTo(DisplayLines::lineStart(caret), select);
        return true;
    }
    if (event->matches(QKeySequence::MoveToEndOfLine) || event->matches(QKeySequence::SelectEndOfLine)) {
        moveCaretTo(DisplayLines::lineEnd(caret), select);
        return true;
    }
    return false;
}

void DBMemo::moveCaretTo(int position, bool select)
{
    QTextCursor caret = textCursor();
    caret.setPosition(position, select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(caret);
    ensureCursorVisible();
}

void DBMemo::keyPressEvent(QKeyEvent *event)
{
    if (moveCaret(event))
        return;
    if (!isReadOnly()) {
        stepOverJoin(event);
        typePlainText();
    }
    // Shift+Return makes a new line as Return does: the stored text has one kind of line break.
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent newLine(event->type(), Qt::Key_Return, event->modifiers() & ~Qt::ShiftModifier, event->text(),
                          event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&newLine);
        event->setAccepted(newLine.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::insertFromMimeData(const QMimeData *source)
{
    typePlainText();
    QPlainTextEdit::insertFromMimeData(source);
}

void DBMemo::inputMethodEvent(QInputMethodEvent *event)
{
    typePlainText();
    QPlainTextEdit::inputMethodEvent(event);
}

// What is copied or dragged is the stored text of the selection, line breaks as LF.
QMimeData *DBMemo::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    const int from = m_text.storedIndex(cursor.selectionStart());
    const int to = m_text.storedIndex(cursor.selectionEnd());
    auto *data = new QMimeData;
    data->setText(StoredText::plainText(QStringView(m_text.stored()).mid(from, to - from)));
    return data;
}

void DBMemo::selectStored(int start, int length)
{
    // A hidden memo's selection is kept for when it is shown.
    fillWaitingDocument();
    QTextCursor cursor(document());
    cursor.setPosition(m_text.documentPosition(start));
    cursor.setPosition(m_text.documentPosition(start + length), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}
