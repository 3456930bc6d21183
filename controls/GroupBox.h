// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

// A group box drawn as the layout places its controls: an etched frame whose
// top line runs through the caption, the caption interrupting it near the
// edge where reading starts. Caption and top line share the band above the
// group's highest control, so neither touches a control in its place.
class GroupBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit GroupBox(const QString &title, QWidget *parent = nullptr);

    // Where the caption is drawn, and the row of the frame's top line.
    QRect captionRect() const;
    int topLine() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int band() const;
};
