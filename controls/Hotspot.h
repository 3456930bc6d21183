// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QWidget>

class QShortcut;

// An invisible area that reacts to the mouse: every press of any button counts,
// the second press of a double-click included.
class Hotspot : public QWidget
{
    Q_OBJECT
public:
    explicit Hotspot(QWidget *parent = nullptr);

    // Keys that press the hotspot while its window is active.
    void setShortcut(const QKeySequence &keys);
    QKeySequence shortcut() const;

signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QShortcut *m_shortcut = nullptr;
};
