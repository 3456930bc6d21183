// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/EditBox.h"

#include <QFocusEvent>

EditBox::EditBox(QWidget *parent) : QLineEdit(parent)
{
}

void EditBox::focusInEvent(QFocusEvent *event)
{
    // QLineEdit selects on Tab and shortcuts itself, but not on activation.
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    // The box had the focus when its window was deactivated and gets it back with the activation:
    // the typed text and the caret stay as they were.
    const bool returning = reason == Qt::ActiveWindowFocusReason && m_leftWithItsWindow;
    m_leftWithItsWindow = false;
    // Mouse reasons fall through, so a click only places the caret.
    if (!returning && (reason == Qt::ActiveWindowFocusReason || reason == Qt::OtherFocusReason))
        selectAll();
}

void EditBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Recorded for the next focusInEvent, which clears it.
    m_leftWithItsWindow = event->reason() == Qt::ActiveWindowFocusReason;
}
