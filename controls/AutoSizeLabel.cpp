// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/AutoSizeLabel.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QShortcut>

AutoSizeLabel::AutoSizeLabel(QWidget *parent) : QLabel(parent)
{
    // Tracking lets mouseMoveEvent, and so mouseMoved, fire with no button held.
    setMouseTracking(true);
    // Plain text makes the horizontalAdvance of text() in fitText measure what is drawn; margin
    // and indent are zero, so nothing is added.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setMargin(0);
    setIndent(0);
    setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
}

void AutoSizeLabel::setText(const QString &text)
{
    // QLabel::setText is not virtual: a call through a QLabel pointer skips fitText.
    QLabel::setText(text);
    fitText();
}

void AutoSizeLabel::fitText()
{
    // adjustSize() keeps the left edge; a right-to-left label keeps its right one.
    const int rightEdge = x() + width();
    const bool keepRight = layoutDirection() == Qt::RightToLeft;
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(text()), metrics.height());
    if (keepRight)
        move(rightEdge - width(), y());
}

bool AutoSizeLabel::isLink() const
{
    // Only receivers of clicked count; the shortcut's connection feeds clicked and so does not
    // make the label a link.
    return isSignalConnected(QMetaMethod::fromSignal(&AutoSizeLabel::clicked));
}

void AutoSizeLabel::setShortcut(const QKeySequence &keys)
{
    // The shortcut is made once; later calls only change its keys.
    if (!m_shortcut) {
        m_shortcut = new QShortcut(this);
        connect(m_shortcut, &QShortcut::activated, this, &AutoSizeLabel::clicked);
    }
    m_shortcut->setKey(keys);
}

QKeySequence AutoSizeLabel::shortcut() const
{
    return m_shortcut ? m_shortcut->key() : QKeySequence();
}

void AutoSizeLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_leftDown = true;
    event->accept();
}

void AutoSizeLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A left press then a left release inside the label; dragging off before releasing is no
    // click.
    const bool click = event->button() == Qt::LeftButton && m_leftDown && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_leftDown = false;
    event->accept();
    if (click)
        emit clicked();
}

void AutoSizeLabel::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved();
    QLabel::mouseMoveEvent(event);
}

void AutoSizeLabel::leaveEvent(QEvent *event)
{
    emit mouseLeft();
    QLabel::leaveEvent(event);
}
