// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/DensePicture.h"

#include <QFileInfo>
#include <QImage>

// m_plain is declared after m_prepare, so read() can already use the prepare function here.
DensePicture::DensePicture(const QString &resource, Prepare prepare)
    : m_resource(resource),
      m_prepare(std::move(prepare)),
      m_plain(read(resource))
{
}

QString DensePicture::denseName(const QString &resource)
{
    // A dot inside a folder name is no extension: "pics.v1/logo" gives "pics.v1/logo@2x".
    const int dot = int(resource.lastIndexOf(QLatin1Char('.')));
    const int slash = int(resource.lastIndexOf(QLatin1Char('/')));
    return dot > slash ? resource.left(dot) + QStringLiteral("@2x") + resource.mid(dot) : resource + QStringLiteral("@2x");
}

QPixmap DensePicture::read(const QString &file) const
{
    QImage image;
    // A missing or unreadable file gives a null pixmap.
    if (file.isEmpty() || !image.load(file))
        return {};
    return QPixmap::fromImage(m_prepare ? m_prepare(std::move(image)) : image);
}

const QPixmap &DensePicture::forRatio(qreal devicePixelRatio) const
{
    if (devicePixelRatio <= 1 || m_plain.isNull())
        return m_plain;
    // The dense file is looked for only once, even when it is missing; a ratio of 2 makes it draw
    // at the plain pixmap's size.
    if (!m_denseRead) {
        m_denseRead = true;
        QPixmap dense = read(denseName(m_resource));
        if (dense.size() == m_plain.size() * 2) {
            dense.setDevicePixelRatio(2);
            m_dense = dense;
        }
    }
    return m_dense.isNull() ? m_plain : m_dense;
}
