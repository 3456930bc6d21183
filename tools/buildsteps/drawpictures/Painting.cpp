// SPDX-License-Identifier: GPL-3.0-or-later
#include "Painting.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>

namespace Pictures {

QFont calligraphyFont(int pixelSize, bool bold)
{
    // The family is requested by name. A pixel size, not a point size, keeps the glyph size tied
    // to canvas units.
    QFont font(QStringLiteral("Amiri"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont plainFont(int pixelSize)
{
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(pixelSize);
    return font;
}

// The text is laid out right to left and centred, and the glyph outlines come back as a path
// instead of being painted, so callers can measure the ink, centre it and add a shadow or halo. If
// wrapWidth is 0 or less, there is no wrapping and the line width is 4000.
QPainterPath shapedText(const QString &text, const QFont &font, qreal wrapWidth)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignHCenter);
    option.setWrapMode(wrapWidth > 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);

    const qreal width = wrapWidth > 0 ? wrapWidth : 4000;
    qreal y = 0;
    layout.beginLayout();
    // Each new line is placed below the previous one by adding its height to y.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();

    QPainterPath path;
    // With WindingFill, places where glyph outlines overlap stay filled; with odd-even filling,
    // those overlaps would turn into holes.
    path.setFillRule(Qt::WindingFill);
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            path.addPath(raw.pathForGlyph(glyphs[i]).translated(positions[i]));
    }
    return path;
}

QRectF drawText(QPainter &p, const QString &text, const QFont &font, const QRectF &box,
                const TextLook &look, qreal wrapWidth)
{
    // The ink's bounding box, not the line box, is centred in box, so empty ascender and descender
    // space does not shift the text. Paint order is shadow, then halo stroke, then fill; the
    // return value is where the ink ended up.
    QPainterPath path = shapedText(text, font, wrapWidth);
    const QRectF ink = path.boundingRect();
    path.translate(box.center() - ink.center());

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The shadow is skipped when its colour is fully clear, and the halo when its width is 0 or
    // less.
    if (look.shadow.alpha() > 0)
        p.fillPath(path.translated(look.shadowOffset), look.shadow);
    if (look.haloWidth > 0)
        p.strokePath(path, QPen(look.halo, look.haloWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, look.fill);
    p.restore();
    return path.boundingRect();
}

QLinearGradient verticalGradient(const QRectF &r, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

void softShadow(QPainter &p, const QPainterPath &shape, QPointF offset, int strength)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath moved = shape.translated(offset);
    // Strokes of width 7, 5, 3 and 1 get alpha strength / (w + 1). Example: strength 80 gives 10,
    // 13, 20 and 40, and the fill gets 40, so where the strokes overlap the shadow builds up
    // toward the shape and fades outward.
    for (int w = 7; w >= 1; w -= 2)
        p.strokePath(moved, QPen(QColor(0, 40, 0, strength / (w + 1)), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(moved, QColor(0, 40, 0, strength / 2));
    p.restore();
}

void diamond(QPainter &p, QPointF c, qreal hw, qreal hh, const QColor &colour)
{
    // Corners go left, top, right, bottom around c; hw and hh are the half-width and half-height.
    const QPainterPath d = polygonPath({{c.x() - hw, c.y()}, {c.x(), c.y() - hh}, {c.x() + hw, c.y()}, {c.x(), c.y() + hh}});
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(d, colour);
    p.restore();
}

void ornamentRule(QPainter &p, QPointF from, QPointF to, const QColor &colour)
{
    // Both halves of the line stop 9 short of the midpoint, leaving room for the centre diamond of
    // half-width 6. The gradient is clear at both ends and full strength between 35% and 65%.
    const QPointF mid = (from + to) / 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fade(from, to);
    QColor clear = colour;
    clear.setAlpha(0);
    fade.setColorAt(0, clear);
    fade.setColorAt(0.35, colour);
    fade.setColorAt(0.65, colour);
    fade.setColorAt(1, clear);
    p.setPen(QPen(QBrush(fade), 1.2));
    p.drawLine(from, QPointF(mid.x() - 9, mid.y()));
    p.drawLine(QPointF(mid.x() + 9, mid.y()), to);
    p.restore();
    // The diamonds come after the restore; diamond saves and restores painter state on its own.
    diamond(p, mid, 6, 3.5, colour);
    diamond(p, QPointF(mid.x() - 12, mid.y()), 2, 2, colour);
    diamond(p, QPointF(mid.x() + 12, mid.y()), 2, 2, colour);
}

// There are 16 vertices, 22.5° apart, starting at the top. Even ones are tips at radius; odd ones
// are notches at radius × cos 45° / cos 22.5° ≈ 0.765 × radius, the point where the edges of two
// overlaid squares cross. Example: radius 11 puts the notches at about 8.42.
QPainterPath eightPointedStar(QPointF c, qreal radius)
{
    QPainterPath star;
    star.setFillRule(Qt::WindingFill);
    for (int i = 0; i < 16; ++i) {
        // Points on the outer radius, notches where the two squares cross.
        const qreal r = (i % 2 == 0) ? radius : radius * qCos(M_PI / 4) / qCos(M_PI / 8);
        const qreal a = -M_PI / 2 + i * M_PI / 8;
        const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    return star;
}

static unsigned grainHash(int x, int y, unsigned seed)
{
    // Mixes pixel position and seed with multiplies and xor-shifts, so the same pixel and seed
    // give the same value on every run.
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Shared by canvas and by callers of drawingScale; it starts at 1 and has to be set before the
// canvases it should affect are made.
static int scale = 1;

void setDrawingScale(int s)
{
    scale = s;
}

int drawingScale()
{
    return scale;
}

QImage canvas(QSize size, QImage::Format format)
{
    // The pixel size is multiplied by scale and the device pixel ratio is set to match, so
    // painting stays in logical units. Example: 129 x 47 at scale 2 gives 258 x 94 pixels.
    QImage image(size * scale, format);
    image.setDevicePixelRatio(scale);
    return image;
}

// Grain lies on the image's own pixels, finer on a picture of higher density.
void addGrain(QImage &image, const QPainterPath &area, QPoint origin, int amplitude, unsigned seed)
{
    // The area's bounds are moved into image-local logical units, scaled to device pixels and
    // clipped to the image. Each pixel is tested at its centre in logical coordinates that include
    // origin. The cast to QRgb expects 32 bits per pixel.
    const int s = int(image.devicePixelRatio());
    const QRect logical = area.boundingRect().toAlignedRect().translated(-origin);
    const QRect bounds = QRect(logical.topLeft() * s, logical.size() * s) & image.rect();
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = bounds.left(); x <= bounds.right(); ++x) {
            // Hashing world pixel positions, not image positions, keeps the grain the same where
            // images cut from one backdrop at different origins overlap.
            const int wx = x + origin.x() * s, wy = y + origin.y() * s;
            if (!area.contains(QPointF((wx + 0.5) / s, (wy + 0.5) / s)))
                continue;
            // d is in the range from -amplitude to +amplitude; amplitude 2 gives hash % 5 - 2. The
            // same d goes to red, green and blue, each clamped to 0–255, and alpha is kept.
            const int d = int(grainHash(wx, wy, seed) % unsigned(2 * amplitude + 1)) - amplitude;
            const QRgb px = line[x];
            line[x] = qRgba(qBound(0, qRed(px) + d, 255), qBound(0, qGreen(px) + d, 255),
                            qBound(0, qBlue(px) + d, 255), qAlpha(px));
        }
    }
}

void paintBackdrop(QImage &image, QPoint origin)
{
    // The backdrop is painted in the 865 x 682 window's coordinates, shifted by -origin so the
    // image holds the part that starts at origin. The inner scope ends the painter before addGrain
    // writes pixels directly.
    const QRectF window(0, 0, 865, 682);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-origin);
        QLinearGradient ground(window.topLeft(), window.bottomRight());
        ground.setColorAt(0, rgb(0xCFEBC6));
        ground.setColorAt(0.45, rgb(0xDDF3D6));
        ground.setColorAt(1, rgb(0xC8E6BE));
        p.fillRect(window, ground);

        // A faint lattice of eight-pointed stars joined by short bars.
        const qreal step = 58;
        p.setPen(QPen(rgb(Colour::darkGreen, 20), 1));
        p.setBrush(Qt::NoBrush);
        // Rows and columns run one step past the window so stars near the edges are not cut short;
        // odd rows shift half a step. Each bar joins a star's right tip at +11 to the next star's
        // left tip.
        for (int row = 0; row * step < window.height() + step; ++row) {
            for (int col = 0; col * step < window.width() + step; ++col) {
                const QPointF c(col * step + (row % 2 ? step / 2 : 0), row * step);
                p.drawPath(eightPointedStar(c, 11));
                p.drawLine(c + QPointF(11, 0), c + QPointF(step - 11, 0));
            }
        }
    }
    QPainterPath all;
    all.addRect(window);
    addGrain(image, all, origin, 2, 7);
}

static QPainterPath dome(QPointF base, qreal halfWidth, qreal height)
{
    // An onion dome: swelling sides that narrow to a point.
    const qreal x = base.x(), y = base.y(), w = halfWidth, h = height;
    QPainterPath d;
    d.moveTo(x - w, y);
    d.cubicTo(x - w * 1.25, y - h * 0.45, x - w * 0.55, y - h * 0.7, x, y - h);
    d.cubicTo(x + w * 0.55, y - h * 0.7, x + w * 1.25, y - h * 0.45, x + w, y);
    d.closeSubpath();
    return d;
}

QPainterPath openBook(QPointF spine, qreal halfWidth, qreal height)
{
    // The outer corners sit at y on top and y + 0.85h below. The top edge dips to y + 0.12h at the
    // spine and the bottom edge meets the spine at y + h, so the pages curve toward the fold.
    const qreal x = spine.x(), y = spine.y(), w = halfWidth, h = height;
    QPainterPath book;
    book.moveTo(x, y + h);
    book.cubicTo(x - w * 0.4, y + h * 0.7, x - w * 0.8, y + h * 0.75, x - w, y + h * 0.85);
    book.lineTo(x - w, y);
    book.cubicTo(x - w * 0.7, y - h * 0.12, x - w * 0.3, y - h * 0.1, x, y + h * 0.12);
    book.cubicTo(x + w * 0.3, y - h * 0.1, x + w * 0.7, y - h * 0.12, x + w, y);
    book.lineTo(x + w, y + h * 0.85);
    book.cubicTo(x + w * 0.8, y + h * 0.75, x + w * 0.4, y + h * 0.7, x, y + h);
    book.closeSubpath();
    return book;
}

void leaf(QPainter &p, QPointF base, qreal angle, qreal length, qreal width)
{
    // The leaf is built pointing along +x from the origin, then rotated by -angle and moved to
    // base. On a y-down canvas, positive angles therefore turn it upward from the right.
    QPainterPath shape;
    shape.moveTo(0, 0);
    shape.cubicTo(length * 0.3, -width, length * 0.75, -width * 0.8, length, 0);
    shape.cubicTo(length * 0.75, width * 0.8, length * 0.3, width, 0, 0);
    QTransform t;
    t.translate(base.x(), base.y());
    t.rotate(-angle);
    const QPainterPath placed = t.map(shape);
    QLinearGradient fill(t.map(QPointF(0, -width)), t.map(QPointF(0, width)));
    fill.setColorAt(0, rgb(0x86CC5E));
    fill.setColorAt(1, rgb(0x3B8A2C));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(placed, fill);
    p.strokePath(placed, QPen(rgb(0x2C6B22), 0.8));
    p.setPen(QPen(rgb(0xC8EBA8, 200), 0.7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(t.map(QPointF(length * 0.08, 0)), t.map(QPointF(length * 0.85, 0)));
    p.restore();
}

void paintEmblem(QPainter &p, const QRectF &box, bool small, bool glow)
{
    const qreal s = qMin(box.width(), box.height());
    const QPointF c = box.center();
    const qreal R = s / 2 - (small ? 0.5 : 2);
    const qreal line = qMax<qreal>(1, s * 0.018);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    if (!small && glow) {
        QRadialGradient light(c, R * 1.05);
        light.setColorAt(0, QColor(255, 255, 255, 150));
        light.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(light);
        p.drawEllipse(c, R * 1.05, R * 1.05);
    }

    const QPainterPath star = eightPointedStar(c, R);
    QRadialGradient body(c - QPointF(R * 0.25, R * 0.3), R * 1.2);
    body.setColorAt(0, rgb(0x5B95E6));
    body.setColorAt(0.6, rgb(Colour::blue));
    body.setColorAt(1, rgb(Colour::deepBlue));
    p.fillPath(star, body);
    p.strokePath(star, QPen(rgb(Colour::deepBlue), line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(eightPointedStar(c, R * 0.86), QPen(rgb(0xB8D2F5), line * 0.8));

    const qreal r = R * 0.56;
    p.setPen(QPen(rgb(Colour::deepBlue), line));
    p.setBrush(rgb(small ? 0xCFE0F8 : 0xEEF4FD));
    p.drawEllipse(c, r, r);
    if (!small) {
        p.setPen(QPen(rgb(Colour::skyBlue), line * 0.7));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r * 0.9, r * 0.9);
        for (int i = 0; i < 8; ++i) {
            // The dots sit between the star's tip directions, at 0.72R, which lies between the
            // disc's edge at 0.56R and the notches at about 0.765R.
            const qreal a = M_PI / 8 + i * M_PI / 4;
            p.setPen(Qt::NoPen);
            p.setBrush(rgb(0xEEF4FD));
            p.drawEllipse(QPointF(c.x() + R * 0.72 * qCos(a), c.y() + R * 0.72 * qSin(a)), line * 1.3, line * 1.3);
        }
    }

    // The dome stands on the book; a small finial with a crescent tops it.
    const QPointF base(c.x(), c.y() + r * 0.18);
    // The dome's base is 0.18r below centre; the book, painted afterwards, overlaps the dome's
    // foot.
    const QPainterPath domeShape = dome(base, r * 0.48, r * 0.72);
    QLinearGradient domeFill(base - QPointF(r * 0.5, 0), base + QPointF(r * 0.5, 0));
    domeFill.setColorAt(0, rgb(0x3B78D0));
    domeFill.setColorAt(1, rgb(Colour::deepBlue));
    p.fillPath(domeShape, domeFill);
    const QPointF tip(base.x(), base.y() - r * 0.72);
    p.setPen(QPen(rgb(Colour::deepBlue), line, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(tip, tip - QPointF(0, r * 0.14));
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(Colour::blue));
    p.drawEllipse(tip - QPointF(0, r * 0.19), r * 0.06, r * 0.06);

    const QPainterPath book = openBook(QPointF(c.x(), c.y() + r * 0.2), r * 0.78, r * 0.52);
    p.fillPath(book, Qt::white);
    p.strokePath(book, QPen(rgb(Colour::deepBlue), line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setPen(QPen(rgb(Colour::deepBlue), line * 0.9, Qt::SolidLine, Qt::RoundCap));
    // This is the spine line. The book's spine runs from about 0.26r to 0.72r below centre, so a
    // line from 0.3r to 0.68r stays inside the pages.
    p.drawLine(QPointF(c.x(), c.y() + r * 0.3), QPointF(c.x(), c.y() + r * 0.68));
    if (!small) {
        p.setPen(QPen(rgb(Colour::skyBlue), line * 0.7, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            const qreal y = c.y() + r * (0.34 + i * 0.11);
            p.drawLine(QPointF(c.x() - r * 0.66, y + r * 0.02), QPointF(c.x() - r * 0.12, y + r * 0.05));
            p.drawLine(QPointF(c.x() + r * 0.12, y + r * 0.05), QPointF(c.x() + r * 0.66, y + r * 0.02));
        }
    }
    p.restore();
}

QPainterPath polygonPath(std::initializer_list<QPointF> corners)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(corners)));
    // Closing the subpath joins the last corner back to the first, so callers list each corner
    // only once.
    path.closeSubpath();
    return path;
}

} // namespace Pictures
