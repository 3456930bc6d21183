// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/DataAwareText.h"

#include <QPlainTextEdit>

class DataSource;

// An editable, word-wrapping, right-to-left memo bound to a field of the
// current record. It shows the field's text exactly (CR LF breaks included)
// and stores what the user types back into the record, keeping the stored
// form of line breaks. A very long paragraph is shown in several blocks (see
// StoredText); the stored text, positions and copies know nothing of those
// breaks, and so does what a screen reader reads (MemoAccessible).
class DBMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit DBMemo(QWidget *parent = nullptr);

    void bind(DataSource *source, const QString &field);
    DataSource *dataSource() const { return m_source; }

    // The field's text as stored, line breaks in their stored form.
    QString storedText() const { return m_text.stored(); }
    // Selection in positions of storedText() (0-based; a CR LF counts as two).
    void selectStored(int start, int length);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    void reload();
    void reloadIfChanged(int row);
    void showStored(const QString &stored);
    void fillWaitingDocument();
    void fillDocument(const QList<StoredText::Block> &blocks);
    void showFromStart();
    void layOutFirstPage();
    void documentChanged(int position, int removed, int added);
    void tidyDocument();
    void typePlainText();
    void stepOverJoin(QKeyEvent *event);
    bool moveCaret(QKeyEvent *event);
    void moveCaretTo(int position, bool select);
    void readRightToLeft();

    DataSource *m_source = nullptr;
    QString m_field;
    bool m_loading = false;
    bool m_writing = false;
    bool m_tidying = false;
    StoredText::Map m_text;       // the field's text as the record holds it, and where the document stands in it
    bool m_documentFilled = true; // false: a hidden memo's text waits until it is shown
    int m_changedFrom = -1;       // the document changed around here since it was last tidied
    int m_changedTo = -1;
    QObject *m_textControl = nullptr; // Qt's own part that edits the document
    // Up and Down keep to the column where they started while they go on.
    qreal m_goalColumn = 0;
    int m_goalPosition = -1;
};
