// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Hotspot.h"

#include <QMouseEvent>
#include <QShortcut>

Hotspot::Hotspot(QWidget *parent) : QWidget(parent)
{
}

void Hotspot::mousePressEvent(QMouseEvent *event)
{
    // Accepted, so the press does not propagate to the parent widget.
    event->accept();
    emit pressed();
}

void Hotspot::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Without this, the second press of a double-click would not reach mousePressEvent and would
    // emit no pressed().
    mousePressEvent(event);
}

void Hotspot::setShortcut(const QKeySequence &keys)
{
    // The shortcut is created and connected once; later calls only change its keys.
    if (!m_shortcut) {
        m_shortcut = new QShortcut(this);
        connect(m_shortcut, &QShortcut::activated, this, &Hotspot::pressed);
    }
    m_shortcut->setKey(keys);
}

QKeySequence Hotspot::shortcut() const
{
    // An empty sequence while no shortcut was ever set.
    return m_shortcut ? m_shortcut->key() : QKeySequence();
}
