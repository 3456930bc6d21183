// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/FlatButton.h"

#include <QImage>
#include <QPainter>
#include <qdrawutil.h>

FlatButton::FlatButton(QWidget *parent) : QAbstractButton(parent)
{
    // Hover events make enterEvent and leaveEvent repaint the frame.
    setAttribute(Qt::WA_Hover);
    // The button never takes the focus, by keyboard or by click.
    setFocusPolicy(Qt::NoFocus);
}

namespace {

// The colour of the bottom-left pixel is drawn transparent.
QImage cutOutKey(QImage image)
{
    // In ARGB32 each scanline is an array of QRgb and the image carries alpha, so keyed pixels can
    // become transparent.
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == transparent)
                line[x] = 0;
    }
    return image;
}

} // namespace

void FlatButton::setGlyph(const QString &resource)
{
    // The cut-out is passed along, so every copy of the glyph has its key colour removed.
    m_glyph = DensePicture(resource, cutOutKey);
    update();
}

void FlatButton::setGlyphAbove(bool above)
{
    m_glyphAbove = above;
    update();
}

QSize FlatButton::captionSize() const
{
    // An empty caption gives an empty size, which also drops the spacing in sizeHint and place.
    if (text().isEmpty())
        return {};
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()), metrics.height()};
}

QSize FlatButton::sizeHint() const
{
    // Example: glyph 16x16, caption 40x13. Beside: 16+4+40 = 60 by max(16,13) = 16, plus 8 gives
    // 68x24. Above: max(16,40) = 40 by 16+4+13 = 33, plus 8 gives 48x41.
    const QSize g = glyph().isNull() ? QSize() : glyph().deviceIndependentSize().toSize();
    const QSize c = captionSize();
    const int gap = g.isEmpty() || c.isEmpty() ? 0 : spacing;
    if (m_glyphAbove)
        return QSize(qMax(g.width(), c.width()), g.height() + gap + c.height()) + QSize(8, 8);
    return QSize(g.width() + gap + c.width(), qMax(g.height(), c.height())) + QSize(8, 8);
}

void FlatButton::place(QRect *glyph, QRect *caption) const
{
    const QPixmap &picture = m_glyph.plain();
    const QSize g = picture.isNull() ? QSize() : picture.deviceIndependentSize().toSize();
    const QSize c = captionSize();
    const int gap = g.isEmpty() || c.isEmpty() ? 0 : spacing;
    // While the button is held down, glyph and caption move one pixel down and right.
    const QPoint shift = isDown() ? QPoint(1, 1) : QPoint();
    if (m_glyphAbove) {
        // The stacked glyph, gap and caption are centred vertically as a block; each is centred
        // horizontally on its own.
        const int top = (height() - (g.height() + gap + c.height())) / 2;
        *glyph = QRect(QPoint((width() - g.width()) / 2, top), g);
        *caption = QRect(QPoint((width() - c.width()) / 2, top + g.height() + gap), c);
    } else {
        const int left = (width() - (g.width() + gap + c.width())) / 2;
        const int glyphTop = (height() - g.height()) / 2;
        const int captionTop = (height() - c.height()) / 2;
        // The glyph comes first in reading order: at the right under right-to-left.
        if (layoutDirection() == Qt::RightToLeft) {
            *caption = QRect(QPoint(left, captionTop), c);
            *glyph = QRect(QPoint(left + c.width() + gap, glyphTop), g);
        } else {
            *glyph = QRect(QPoint(left, glyphTop), g);
            *caption = QRect(QPoint(left + g.width() + gap, captionTop), c);
        }
    }
    if (!glyph->isEmpty())
        glyph->translate(shift);
    if (!caption->isEmpty())
        caption->translate(shift);
}

QRect FlatButton::glyphRect() const
{
    QRect glyph, caption;
    place(&glyph, &caption);
    return glyph;
}

QRect FlatButton::captionRect() const
{
    QRect glyph, caption;
    place(&glyph, &caption);
    return caption;
}

void FlatButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Sunken while pressed; a raised frame only when hovered and enabled; nothing otherwise.
    if (isDown())
        qDrawShadePanel(&painter, rect(), palette(), true, 1);
    else if (underMouse() && isEnabled())
        qDrawShadePanel(&painter, rect(), palette(), false, 1);

    QRect glyph, caption;
    place(&glyph, &caption);
    if (!glyph.isEmpty())
        painter.drawPixmap(glyph.topLeft(), m_glyph.forRatio(devicePixelRatioF()));
    if (!caption.isEmpty()) {
        // The Disabled colour group greys the caption of a disabled button.
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        // The caption box is measured to the text; let it overflow rather than clip a glyph's tail.
        painter.drawText(caption.adjusted(-4, 0, 4, 0), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
}

void FlatButton::enterEvent(QEnterEvent *event)
{
    // underMouse() changes here, so the repaint shows or removes the hover frame.
    update();
    QAbstractButton::enterEvent(event);
}

void FlatButton::leaveEvent(QEvent *event)
{
    update();
    QAbstractButton::leaveEvent(event);
}
