// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/DensePicture.h"

#include <QWidget>

// A picture drawn at its natural size from the top-left corner, neither
// stretched nor centred, and clipped to the control. A picture that cannot
// be loaded leaves the control empty. On a screen of higher density the
// picture's "@2x" drawing is shown, at the same size.
class Picture : public QWidget
{
    Q_OBJECT
public:
    explicit Picture(QWidget *parent = nullptr);

    void load(const QString &resource);
    const QPixmap &pixmap() const { return m_picture.plain(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DensePicture m_picture;
};
