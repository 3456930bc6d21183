// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every picture of the reader from the layout values and writes them
// into the source tree: drawpictures <source folder>.

#include "drawpictures/Background.h"
#include "drawpictures/CommonPictures.h"
#include "drawpictures/Painting.h"

#include "editions/EditionProfile.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>

namespace {

bool write(const QImage &image, const QString &path, const char *format, int quality = -1)
{
    QImageWriter writer(path, format);
    if (quality >= 0)
        writer.setQuality(quality);
    // Optimised Huffman tables and progressive scans make a JPEG smaller
    // without changing a pixel; the plain pictures keep the bytes they have.
    if (image.devicePixelRatio() > 1) {
        writer.setOptimizedWrite(true);
        writer.setProgressiveScanWrite(true);
    }
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawpictures <source folder>\n");
        return 2;
    }
    const QDir source(QString::fromLocal8Bit(argv[1]));
    if (!source.exists(QStringLiteral("assets")) || !source.exists(QStringLiteral("editions"))) {
        std::fprintf(stderr, "%s holds no assets/ and editions/ folders\n", argv[1]);
        return 2;
    }

    // Each picture twice: as the window's pixels, and at twice the density
    // under Qt's "@2x" name, for screens that show two pixels for one.
    bool ok = true;
    const QDir assets(source.filePath(QStringLiteral("assets")));
    for (const int scale : {1, 2}) {
        Pictures::setDrawingScale(scale);
        const QString at = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        // A finer grid of pixels hides more of JPEG's loss: the dense pictures
        // keep a size near that of the others.
        const int background = scale == 1 ? 90 : 75, common = scale == 1 ? 92 : 80;
        for (const EditionProfile &e : allEditions()) {
            source.mkpath("editions/" + e.name);
            ok &= write(Pictures::background(e), source.filePath("editions/" + e.name + "/background" + at + ".jpg"),
                        "jpeg", background);
        }
        ok &= write(Pictures::headerStrip(), assets.filePath("header" + at + ".jpg"), "jpeg", common);
        ok &= write(Pictures::topicMarker(), assets.filePath("marker" + at + ".jpg"), "jpeg", common);
        ok &= write(Pictures::searchPanel(), assets.filePath("searchpanel" + at + ".jpg"), "jpeg", common);
        ok &= write(Pictures::programIcon(), assets.filePath("icon" + at + ".png"), "png");
        for (const Pictures::Glyph &g : Pictures::buttonGlyphs()) {
            const QString file = QString(g.file).replace(".bmp", at + ".bmp");
            ok &= write(g.image, assets.filePath(file), "bmp");
        }
    }
    // The desktop's icon theme asks for each size by itself.
    Pictures::setDrawingScale(1);
    assets.mkpath(QStringLiteral("icons"));
    for (const int size : Pictures::desktopIconSizes)
        ok &= write(Pictures::programIcon(size), assets.filePath(QStringLiteral("icons/%1.png").arg(size)), "png");
    return ok ? 0 : 1;
}
