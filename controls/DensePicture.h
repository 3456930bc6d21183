// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>
#include <functional>

// A picture with its drawing for screens of twice the density, kept under
// Qt's "@2x" name beside it (":/assets/header.jpg", ":/assets/header@2x.jpg").
// The dense drawing is read the first time a screen asks for it, and only
// used when it is exactly twice the size of the plain one.
class DensePicture
{
public:
    // `prepare` turns each file read into the image to show (a glyph's
    // transparent colour cut out); by default the image is shown as read.
    using Prepare = std::function<QImage(QImage)>;

    DensePicture() = default;
    explicit DensePicture(const QString &resource, Prepare prepare = {});

    const QPixmap &plain() const { return m_plain; }
    // The pixmap to draw on a device of that pixel ratio.
    const QPixmap &forRatio(qreal devicePixelRatio) const;

    static QString denseName(const QString &resource);

private:
    QPixmap read(const QString &file) const;

    QString m_resource;
    Prepare m_prepare;
    QPixmap m_plain;
    mutable QPixmap m_dense;
    mutable bool m_denseRead = false;
};
