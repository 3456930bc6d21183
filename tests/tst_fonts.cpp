// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include "editions/EditionProfile.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// The box of the painted pixels of an image.
QRect inkIn(const QImage &image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Where a control really paints, in the window.
QRect inkOf(QWidget *control)
{
    QImage image(control->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    control->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return inkIn(image).translated(control->mapTo(control->window(), QPoint()));
}

// The size of a text drawn alone, right to left, with room all round.
QSize freeInk(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 40, metrics.height() + 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setLayoutDirection(Qt::RightToLeft);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    painter.end();
    return inkIn(image).size();
}

QString textOf(QWidget *control)
{
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    return control->property("text").toString();
}

// Rows of the grid that the user sees whole.
int wholeRows(QTableView *grid)
{
    int rows = 0;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        if (grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(row, 0))))
            ++rows;
    return rows;
}

} // namespace

// The layout's Windows fonts as they come out on this desktop: which face
// each resolves to, how tall its lines are, and whether texts, rows and lines
// still fit the places the layout gives them.
class FontsTest : public QObject
{
    Q_OBJECT
private slots:
    // The controls keep the family names of the layout; the faces drawn are
    // the UI cuts, whose lines are as tall as the layout's fonts.
    void faces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("lineHeight");
        const QString sans = "Noto Sans Arabic UI", naskh = "Noto Naskh Arabic UI";
        QTest::newRow("topic link") << "Label1"
                                    << "Tahoma" << 13 << sans << 18;
        QTest::newRow("caption") << "Label2"
                                 << "Tahoma" << 15 << sans << 20;
        QTest::newRow("count caption") << "Label8"
                                       << "Tahoma" << 11 << sans << 15;
        QTest::newRow("filter box") << "Edit1"
                                    << "Tahoma" << 13 << sans << 18;
        QTest::newRow("button") << "SpeedButton1"
                                << "Tahoma" << 12 << sans << 17;
        QTest::newRow("title grid") << "DBkolliyat"
                                    << "Tahoma" << 13 << sans << 18;
        QTest::newRow("title text") << "DBTextkolliyat"
                                    << "B Badr" << 16 << naskh << 22;
        QTest::newRow("answer") << "Memopakolliyat"
                                << "B Badr" << 16 << naskh << 22;
    }
    void faces()
    {
        QFETCH(QString, name);
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QFETCH(QString, face);
        QFETCH(int, lineHeight);
        WindowFixture f;
        const QFont font = f.find(name)->font();
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pixelSize(), pixels);
        QCOMPARE(QFontInfo(font).family(), face);
        QCOMPARE(QFontMetrics(font).height(), lineHeight);
    }

    void titleGridShowsEightWholeTitles()
    {
        WindowFixture f;
        auto *grid = f.find<QTableView>("DBkolliyat");
        QVERIFY(grid->model()->rowCount() > 8);
        QVERIFY2(wholeRows(grid) >= 8, qPrintable(QString::number(wholeRows(grid))));
    }

    // ahkam's grids are drawn in B Badr -16, kalam's in Tahoma -13.
    void ahkamRowsAreTallerThanKalams()
    {
        int kalamRow = 0;
        {
            WindowFixture f;
            kalamRow = f.find<QTableView>("DBkolliyat")->rowHeight(0);
        }
        TestDatabase db(TestDatabase::sampleSql(), QStringLiteral("ramezan.mdb"));
        DialogRecorder boxes;
        Tmain ahkam(edition(QStringLiteral("ahkam")));
        ahkam.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ahkam));
        auto *grid = ahkam.findChild<QTableView *>(QStringLiteral("DBkolliyat"));
        QVERIFY2(grid->rowHeight(0) > kalamRow, qPrintable(QStringLiteral("%1 %2").arg(grid->rowHeight(0)).arg(kalamRow)));
        QVERIFY(wholeRows(grid) >= 6);
    }

    // Every text is drawn whole, within its place in the layout. A label sized
    // to its text in these faces may reach two pixels past its layout
    // rectangle on the side it grows to and at the bottom.
    void textsFitTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<bool>("label");
        QTest::newRow("Label1") << "Label1" << QRect(712, 111, 47, 16) << true;
        QTest::newRow("Label3") << "Label3" << QRect(704, 147, 72, 16) << true;
        QTest::newRow("Label6") << "Label6" << QRect(694, 179, 100, 16) << true;
        QTest::newRow("Label4") << "Label4" << QRect(693, 213, 92, 16) << true;
        QTest::newRow("Label5") << "Label5" << QRect(704, 246, 66, 16) << true;
        QTest::newRow("Label7") << "Label7" << QRect(693, 281, 99, 16) << true;
        QTest::newRow("Label2") << "Label2" << QRect(539, 116, 43, 18) << true;
        QTest::newRow("Label8") << "Label8" << QRect(713, 406, 122, 13) << true;
        QTest::newRow("title text") << "DBTextkolliyat" << QRect(288, 113, 217, 28) << false;
        QTest::newRow("filter box") << "Edit1" << QRect(704, 376, 106, 19) << false;
        QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(346, 611, 97, 28) << false;
        QTest::newRow("SpeedButton5") << "SpeedButton5" << QRect(664, 373, 35, 22) << false;
        QTest::newRow("SpeedButton6") << "SpeedButton6" << QRect(763, 424, 89, 31) << false;
        QTest::newRow("SpeedButton8") << "SpeedButton8" << QRect(632, 424, 121, 31) << false;
        QTest::newRow("RadioButton1") << "RadioButton1" << QRect(610 + 40 + 72, 315 + 96 + 16, 113, 17) << false;
        QTest::newRow("SpeedButton9") << "SpeedButton9" << QRect(610 + 40 + 120, 315 + 96 + 62, 49, 22) << false;
    }
    void textsFitTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(bool, label);
        WindowFixture f;
        QWidget *control = f.find(name);
        const QRect ink = inkOf(control);
        const QSize text = freeInk(textOf(control), control->font());
        const QString figures = QStringLiteral("ink %1,%2 %3x%4, text %5x%6")
                                    .arg(ink.x())
                                    .arg(ink.y())
                                    .arg(ink.width())
                                    .arg(ink.height())
                                    .arg(text.width())
                                    .arg(text.height());
        // Nothing cut off: the painted box is at least the text's own.
        QVERIFY2(ink.height() >= text.height() - 1 && ink.width() >= text.width() - 1, qPrintable(figures));
        const QRect allowed = label ? place.adjusted(-2, 0, 0, 2) : place;
        QVERIFY2(allowed.contains(ink), qPrintable(figures));
    }

    // Each line's letters stay within the line's height, and the question
    // memo, which has no scroll bar, shows four whole lines.
    void memoLinesFit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("wholeLines");
        QTest::newRow("question") << "Memopokolliyat" << 4;
        QTest::newRow("answer") << "Memopakolliyat" << 8;
        QTest::newRow("footnotes") << "Memomankolliyat" << 4;
    }
    void memoLinesFit()
    {
        QFETCH(QString, name);
        QFETCH(int, wholeLines);
        WindowFixture f;
        auto *memo = f.find<QPlainTextEdit>(name);
        const QFontMetrics metrics(memo->font());
        QTextBlock block = memo->document()->firstBlock();
        const QTextLine first = block.layout()->lineAt(0);
        QCOMPARE(qRound(first.height()), metrics.height());
        for (; block.isValid(); block = block.next()) {
            for (int i = 0; i < block.layout()->lineCount(); ++i) {
                const QTextLine line = block.layout()->lineAt(i);
                const QRect ink = metrics.tightBoundingRect(block.text().mid(line.textStart(), line.textLength()));
                QVERIFY2(ink.top() >= -metrics.ascent() && ink.bottom() < metrics.descent(),
                         qPrintable(block.text().mid(line.textStart(), line.textLength())));
            }
        }
        const qreal top = memo->document()->documentMargin();
        QVERIFY(int((memo->viewport()->height() - top) / first.height()) >= wholeLines);
    }
};

QTEST_MAIN(FontsTest)
#include "tst_fonts.moc"
