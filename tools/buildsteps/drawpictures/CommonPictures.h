// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <vector>

// The pictures every edition shares.
namespace Pictures {

QImage headerStrip();              // 129 x 47
QImage topicMarker();              // 165 x 28
QImage searchPanel();              // 255 x 368
QImage programIcon(int size = 48); // size x size with alpha

// The sizes the desktop's icon theme asks for, each drawn for its size.
inline constexpr int desktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Flat-button glyphs: opaque, the bottom-left pixel's colour marks the
// transparent pixels.
constexpr QRgb glyphKey = 0xFFFF00FF;
struct Glyph {
    QString file; // under assets/
    QImage image;
};
std::vector<Glyph> buttonGlyphs();

} // namespace Pictures
