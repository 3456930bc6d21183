// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a screen of twice the density (200 %): every picture is drawn
// from its "@2x" drawing, pixel for pixel, not from the plain one scaled up.
#include "WindowFixture.h"

#include "controls/FlatButton.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace {

// The largest difference of a colour channel between two images of one size,
// over the pixels where `mask` (if any) is not the key colour.
int largestDifference(const QImage &a, const QImage &b, const QImage &mask = {})
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!mask.isNull() && mask.pixel(x, y) == mask.pixel(0, mask.height() - 1))
                continue;
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

} // namespace

class HighDensityTest : public QObject
{
    Q_OBJECT
public:
    static void initMain() { qputenv("QT_SCALE_FACTOR", "2"); }

private slots:
    // A region of a control (in window pixels), the picture drawn there and
    // where in that picture the region lies.
    void picturesDrawnAtTwiceTheDensity_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("region");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QPoint>("inPicture");
        QTest::addColumn<bool>("searchView");
        // The logo at the top left, under an invisible hotspot only.
        QTest::newRow("background") << "Image1" << QRect(20, 1, 137, 128) << ":/editions/kalam/background.jpg"
                                    << QPoint(20, 1) << false;
        QTest::newRow("header strip") << "Image4" << QRect(0, 0, 129, 41) << ":/assets/header.jpg" << QPoint(0, 0)
                                      << false;
        QTest::newRow("search panel heading") << "Image3" << QRect(0, 0, 255, 55) << ":/assets/searchpanel.jpg"
                                              << QPoint(0, 0) << true;
    }
    void picturesDrawnAtTwiceTheDensity()
    {
        QFETCH(QString, control);
        QFETCH(QRect, region);
        QFETCH(QString, picture);
        QFETCH(QPoint, inPicture);
        QFETCH(bool, searchView);
        WindowFixture f;
        QCOMPARE(f.window->devicePixelRatioF(), 2.0);
        if (searchView)
            f.click("SpeedButton8");
        const QImage shot = f.window->grab().toImage();
        QCOMPARE(shot.size(), QSize(865 * 2, 682 * 2));

        const QPoint at = f.find(control)->mapTo(f.window.get(), region.topLeft());
        const QImage shown = shot.copy(QRect(at * 2, region.size() * 2));
        const QImage dense(DensePicture::denseName(picture));
        QCOMPARE(dense.size(), QImage(picture).size() * 2);
        QVERIFY2(largestDifference(shown, dense.copy(QRect(inPicture * 2, region.size() * 2))) <= 2,
                 "the window does not show the @2x drawing");
        const QImage soft = QImage(picture).copy(QRect(inPicture, region.size())).scaled(region.size() * 2);
        QVERIFY2(largestDifference(shown, soft) > 40, "the window shows the plain picture scaled up");
    }

    // The window's icon, as the desktop asks for it at 48 pixels on this screen.
    void iconDrawnAtTwiceTheDensity()
    {
        WindowFixture f;
        const QImage shown = f.window->windowIcon().pixmap(QSize(48, 48), 2.0).toImage();
        const QImage dense = QImage(":/assets/icon@2x.png").convertToFormat(shown.format());
        QCOMPARE(shown.size(), QSize(96, 96));
        QCOMPARE(shown, dense);
    }

    // The glyphs' own pixels, where they are not the transparent colour.
    void glyphsDrawnAtTwiceTheDensity()
    {
        WindowFixture f;
        const QImage shot = f.window->grab().toImage();
        const QList<std::pair<QString, QString>> glyphs{
            {"SpeedButton1", "previous"}, {"SpeedButton2", "next"}, {"SpeedButton3", "first"}, {"SpeedButton4", "last"}, {"SpeedButton7", "settings"}, {"SpeedButton8", "advanced"}};
        for (const auto &[name, file] : glyphs) {
            auto *button = f.find<FlatButton>(name);
            const QRect glyph = button->glyphRect();
            const QPoint at = button->mapTo(f.window.get(), glyph.topLeft());
            const QImage shown = shot.copy(QRect(at * 2, glyph.size() * 2));
            const QImage dense(":/assets/" + file + "@2x.bmp");
            QCOMPARE(dense.size(), glyph.size() * 2);
            QVERIFY2(largestDifference(shown, dense, dense) <= 2, qPrintable(name));
        }
    }
};

QTEST_MAIN(HighDensityTest)
#include "tst_highdensity.moc"
