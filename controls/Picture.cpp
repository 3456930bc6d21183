// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Picture.h"

#include <QPainter>

Picture::Picture(QWidget *parent) : QWidget(parent)
{
}

void Picture::load(const QString &resource)
{
    // The new picture shows at the next repaint, which update() schedules.
    m_picture = DensePicture(resource);
    update();
}

void Picture::paintEvent(QPaintEvent *)
{
    const QPixmap &shown = m_picture.forRatio(devicePixelRatioF());
    // A picture that could not be loaded leaves the control unpainted.
    if (shown.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, shown);
}
