// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"
#include "app/Tmain.h"
#include "controls/DBMemo.h"
#include "controls/DBText.h"
#include "controls/FlatButton.h"
#include "controls/Picture.h"
#include "editions/EditionProfile.h"
#include "support/DialogRecorder.h"
#include "support/TestDatabase.h"
#include "support/Typing.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
// Mouse events go through the window, so the control on top at the point gets them.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>
#include <memory>

// The layout as the user meets it: places, looks, stacking, tab order, what a
// screen reader is told, and which control a click lands on.
class WindowTest : public QObject
{
    Q_OBJECT
private:
    // Created first in init and destroyed last in cleanup, so the database exists before the
    // window is built and outlives it; every test function gets a fresh one.
    std::unique_ptr<TestDatabase> m_db;
    // Collects the texts of message boxes shown during a test; cleanup requires it to be empty, so
    // any dialog a test triggers fails that test.
    std::unique_ptr<DialogRecorder> m_boxes;
    // Rebuilt by init before each test; tests that need another edition or database reset it
    // early, and the later reset in cleanup then has nothing to destroy.
    std::unique_ptr<Tmain> m_window;

    // Looks a control up by object name among all the window's descendants; findChild also yields
    // null when the type does not match, and qFatal then aborts the whole run, so callers
    // dereference the result without checks.
    template <typename T = QWidget>
    T *find(const char *name) const
    {
        T *found = m_window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }

    // Maps the control's centre through every parent into window coordinates, so a control nested
    // in Panel1 or GroupBox1 still gives a point that click and hit can use on the window.
    QPoint centreOf(const char *name) const
    {
        QWidget *control = find(name);
        return control->mapTo(m_window.get(), control->rect().center());
    }

    // The press goes to the window at a point, not to the named control; with the platform mouse
    // handling defined above, the widget on top there receives it, so a covered control is not
    // clicked.
    void click(const char *name) const
    {
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(name));
    }

    // Tab-reason focus comes first so the typed keys reach the filter box and not whatever had
    // focus before.
    void typeIntoFilter(const QString &text) const
    {
        auto *filter = find<QLineEdit>("Edit1");
        filter->setFocus(Qt::TabFocusReason);
        typeText(filter, text);
    }

    // Keeps the list's order, which the stacking and child-order checks depend on.
    static QStringList namesOf(const QList<QWidget *> &widgets)
    {
        QStringList names;
        for (QWidget *w : widgets)
            names << w->objectName();
        return names;
    }

    // The widget a mouse press at `point` reaches, as Qt picks it.
    QWidget *hit(const QPoint &point) const
    {
        // childAt gives null where no child covers the point; falling back to the window means
        // callers always get a widget to compare or walk up from.
        QWidget *w = m_window->childAt(point);
        return w ? w : m_window.get();
    }

    // Checks w itself and then each parent in turn, so a control named ancestor counts as inside
    // itself; a null w gives false.
    bool isInside(QWidget *w, const char *ancestor) const
    {
        for (; w; w = w->parentWidget())
            if (w->objectName() == QLatin1String(ancestor))
                return true;
        return false;
    }

private slots:
    // Runs once before the first test function of this class.
    void initTestCase()
    {
        prepareApplication();
    }

    // Runs before every test function: database, then dialog recorder, then the kalam-edition
    // window, so the window can read data while it is built and any box it raises is recorded.
    void init()
    {
        m_db = std::make_unique<TestDatabase>();
        m_boxes = std::make_unique<DialogRecorder>();
        m_window = std::make_unique<Tmain>(edition(QStringLiteral("kalam")));
        showCentred(m_window.get());
        // Waiting for activation lets focus tests expect Edit1 to hold focus and lets key events
        // reach the window.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // Fails a test that left a recorded dialog, then destroys the objects in reverse order of
    // creation, window before recorder and database.
    void cleanup()
    {
        QCOMPARE(m_boxes->texts(), QStringList());
        m_window.reset();
        m_boxes.reset();
        m_db.reset();
    }

    // The controls users see, where the layout puts them and as they look,
    // written out from the layout's tables. A label sizes itself to its text:
    // its top and right edge are the layout's, its width is the text's.
    void layoutControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixels");    // of Tahoma; 0 for a picture or hotspot
        QTest::addColumn<QColor>("colour"); // invalid: the window-text colour
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("hand");
        const QColor maroon(0x80, 0, 0), darkGreen(0x00, 0x40, 0x00), olive(0x80, 0x80, 0), red(0xFF, 0, 0);
        // A default QColor is invalid; layoutControls reads it as the window's own WindowText
        // colour.
        const QColor windowText;
        // Each row's tag is the control's name, and the Persian literals are turned into QString
        // from UTF-8.
        auto row = [](const char *name, const char *parent, QRect place, const char *text, int pixels,
                      QColor colour, bool hidden, bool hand) {
            QTest::newRow(name) << name << parent << place << QString::fromUtf8(text) << pixels << colour << hidden
                                << hand;
        };
        // Places of controls on Panel1 or GroupBox1 are relative to that parent, e.g. SpeedButton9
        // at 120,62 within GroupBox1.
        row("Image1", "main", {0, 0, 865, 682}, "", 0, windowText, false, false);
        row("Image4", "main", {736, 0, 129, 41}, "", 0, windowText, false, false);
        row("Image2", "main", {658, 107, 165, 28}, "", 0, windowText, false, false); // moved by the start view
        row("Label2", "main", {539, 116, 43, 18}, "موضوع", 15, darkGreen, false, false);
        // Label8 exists from the start but is expected to be not visible.
        row("Label8", "main", {713, 406, 122, 13}, "تعداد رکورد هاي يافت شده", 11, darkGreen, true, false);
        row("Label9", "main", {677, 403, 4, 14}, "", 12, windowText, false, false);
        row("SpeedButton1", "main", {346, 611, 97, 28}, "سوال قبلي", 12, maroon, false, true);
        row("SpeedButton2", "main", {448, 611, 97, 28}, "سوال بعدي", 12, maroon, false, true);
        row("SpeedButton3", "main", {244, 611, 97, 28}, "اولين سوال", 12, maroon, false, true);
        row("SpeedButton4", "main", {142, 611, 97, 28}, "آخرين سوال", 12, maroon, false, true);
        row("SpeedButton6", "main", {763, 424, 89, 31}, "جستجو در متن", 12, maroon, false, true);
        row("SpeedButton5", "main", {664, 373, 35, 22}, "لغو ", 12, red, false, true);
        row("SpeedButton7", "main", {40, 611, 97, 28}, "تنظيمات", 12, maroon, false, true);
        row("SpeedButton8", "main", {632, 424, 121, 31}, "جستجوي پيشرفته", 11, maroon, false, false);
        // Shapes carry no text and pixel size 0, so only place, visibility and the hand cursor are
        // checked for them.
        row("Shape1", "main", {208, 656, 173, 25}, "", 0, windowText, false, true);
        row("Shape2", "main", {826, 15, 17, 17}, "", 0, windowText, false, true);
        row("Shape3", "main", {800, 16, 17, 17}, "", 0, windowText, false, true);
        row("Shape4", "main", {20, 1, 137, 128}, "", 0, windowText, false, true);
        row("Edit1", "main", {704, 376, 106, 19}, "جستجو....", 13, olive, false, false);
        // Panel1 starts hidden, so everything on it and in GroupBox1 is expected to be not visible
        // either.
        row("Panel1", "main", {610, 315, 255, 368}, "", 0, windowText, true, false);
        row("Image3", "Panel1", {0, 0, 255, 368}, "", 0, windowText, false, false);
        row("GroupBox1", "Panel1", {40, 96, 193, 89}, "  تنظيمات   ", 12, windowText, false, false);
        row("SpeedButton9", "GroupBox1", {120, 62, 49, 22}, "جستجو", 12, windowText, false, false);
        row("SpeedButton10", "GroupBox1", {32, 62, 57, 22}, "لغو", 12, windowText, false, false);
        row("RadioButton1", "GroupBox1", {72, 16, 113, 17}, "جستجو در پرسش", 12, windowText, false, false);
        row("RadioButton2", "GroupBox1", {72, 40, 113, 17}, "جستجو در پاسخ", 12, windowText, false, false);
        row("ebarat", "Panel1", {56, 61, 143, 22}, "جستجو", 12, olive, false, false);
    }
    // Checks one row; which properties apply depends on which Qt class the control casts to.
    void layoutControls()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        QFETCH(int, pixels);
        QFETCH(QColor, colour);
        QFETCH(bool, hidden);
        QFETCH(bool, hand);
        QWidget *control = find(name.toLatin1().constData());

        QCOMPARE(control->parentWidget()->objectName(), parent);
        // Starts from the Text role, which stands for line edits; labels and buttons replace it
        // with their own colour role below.
        QColor shown = control->palette().color(QPalette::Text);
        // A label is checked by its right edge and top only: Label2 placed at 539 with width 43
        // must end at x 582, whatever width its text needs.
        if (auto *label = qobject_cast<QLabel *>(control)) {
            QCOMPARE(label->x() + label->width(), place.x() + place.width());
            QCOMPARE(label->y(), place.y());
            QCOMPARE(label->text(), text);
            shown = label->palette().color(QPalette::WindowText);
        } else {
            // Every control other than a label must match the whole rectangle.
            QCOMPARE(control->geometry(), place);
        }
        // Covers any QAbstractButton, radio buttons included.
        if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            QCOMPARE(button->text(), text);
            shown = button->palette().color(QPalette::ButtonText);
        }
        // Line edits must have no frame and a pale green base.
        if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            QCOMPARE(edit->text(), text);
            QVERIFY(!edit->hasFrame());
            QCOMPARE(edit->palette().color(QPalette::Base), QColor(0xEC, 0xF8, 0xEC));
        }
        if (auto *group = qobject_cast<QGroupBox *>(control)) {
            QCOMPARE(group->title(), text);
            QCOMPARE(group->palette().color(QPalette::Window), QColor(0xD9, 0xF1, 0xD1));
        }
        // Font and colour are checked only where the row gives a pixel size; pictures and hotspots
        // have 0 and skip this.
        if (pixels) {
            QCOMPARE(control->font().family(), QStringLiteral("Tahoma"));
            QCOMPARE(control->font().pixelSize(), pixels);
            QCOMPARE(shown, colour.isValid() ? colour : m_window->palette().color(QPalette::WindowText));
        }
        // Visible only when not marked hidden and placed directly on main; Panel1 is hidden, so
        // its descendants are invisible to the window whatever their own flag.
        QCOMPARE(control->isVisibleTo(m_window.get()), !hidden && parent == QLatin1String("main"));
        // A true hand means exactly the pointing-hand cursor; false accepts any other shape.
        QCOMPARE(control->cursor().shape() == Qt::PointingHandCursor, hand);
    }

    // Single assertions beside the table; Label9's right edge is its layout 677 plus width 4, i.e.
    // 681.
    void layoutSpotChecks()
    {
        QCOMPARE(find("Label9")->x() + find("Label9")->width(), 681);
        QCOMPARE(find("Edit1")->geometry(), QRect(704, 376, 106, 19));
        QCOMPARE(find("SpeedButton8")->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(find("SpeedButton5")->palette().color(QPalette::ButtonText), QColor(0xFF, 0, 0));
        QCOMPARE(find("Panel1")->geometry(), QRect(610, 315, 255, 368));
        // RadioButton1 starts checked and RadioButton2 does not.
        QVERIFY(find<QAbstractButton>("RadioButton1")->isChecked());
        QVERIFY(!find<QAbstractButton>("RadioButton2")->isChecked());
        QCOMPARE(find("Image4")->height(), 41);
    }

    // Six topic links with a right edge and top each; their width follows the caption, so only the
    // right edge is fixed.
    void topicLinks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("rightEdge");
        QTest::addColumn<int>("top");
        QTest::newRow("Label1") << "Label1"
                                << ".: روزه :." << 759 << 111;
        QTest::newRow("Label3") << "Label3"
                                << ".: شب قدر :." << 776 << 147;
        QTest::newRow("Label6") << "Label6"
                                << ".: امام علي (ع) :." << 794 << 179;
        QTest::newRow("Label4") << "Label4"
                                << ".: ابتلا و توسل :." << 785 << 213;
        QTest::newRow("Label5") << "Label5"
                                << ".: شيطان :." << 770 << 246;
        QTest::newRow("Label7") << "Label7"
                                << ".: فلسفه احکام :." << 792 << 281;
    }
    void topicLinks()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, rightEdge);
        QFETCH(int, top);
        // Latin-1 conversion is enough because every object name here is ASCII.
        auto *link = find<QLabel>(name.toLatin1().constData());
        QCOMPARE(link->text(), caption);
        QCOMPARE(link->x() + link->width(), rightEdge);
        QCOMPARE(link->y(), top);
        QCOMPARE(link->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(link->font().pixelSize(), 13);
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        // isVisible holds only because init showed the window.
        QVERIFY(link->isVisible());
    }

    // Two pairs share a rectangle: both footnote memos at 40,496 and both answer memos at 32,272,
    // so they sit in the same place of the layout.
    void topicViewLooks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("scrollBar");
        QTest::newRow("question") << "Memopovajeb" << QRect(40, 152, 513, 97) << QColor(0, 0, 0x80) << false;
        QTest::newRow("answer") << "Memopavajeb" << QRect(32, 272, 521, 201) << QColor(0x80, 0, 0) << true;
        QTest::newRow("footnote") << "Memomavajeb" << QRect(40, 496, 513, 97) << QColor(0x80, 0x80, 0) << true;
        QTest::newRow("kolliyat footnote") << "Memomankolliyat" << QRect(40, 496, 513, 97) << QColor(0x80, 0x80, 0)
                                           << true;
        QTest::newRow("search answer") << "Memopapnamaz" << QRect(32, 272, 521, 201) << QColor(0x80, 0, 0) << true;
    }
    void topicViewLooks()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QFETCH(QColor, colour);
        QFETCH(bool, scrollBar);
        auto *memo = find<QPlainTextEdit>(name.toLatin1().constData());
        QCOMPARE(memo->geometry(), rect);
        QCOMPARE(memo->font().family(), QStringLiteral("B Badr"));
        QCOMPARE(memo->font().pixelSize(), 16);
        QCOMPARE(memo->palette().color(QPalette::Text), colour);
        QCOMPARE(memo->palette().color(QPalette::Base), QColor(0xD9, 0xF1, 0xD1));
        QCOMPARE(memo->frameShape(), QFrame::NoFrame);
        // The scroll bar is either always shown or always off, never shown as needed.
        QCOMPARE(memo->verticalScrollBarPolicy(), scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // The memos stay editable; accessibleValuesAndStates types into one to change the record's
        // state.
        QVERIFY(!memo->isReadOnly());
    }

    void titleTextAndGrids()
    {
        auto *title = find("DBTextmotefar");
        QCOMPARE(title->geometry(), QRect(288, 113, 217, 28));
        QCOMPARE(title->font().family(), QStringLiteral("B Badr"));
        QCOMPARE(title->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
        // All six grids share one rectangle directly on the window.
        for (const char *name : {"DBkolliyat", "DBmoghadamat", "DBvajeb", "DBmostahab", "DBnamaz", "DBmotefar"}) {
            QCOMPARE(find(name)->geometry(), QRect(656, 456, 169, 211));
            QCOMPARE(find(name)->parentWidget(), m_window.get());
        }
        QCOMPARE(find("DBpnamaz")->geometry(), QRect(41, 192, 189, 160));
        QCOMPARE(find("DBpnamaz")->parentWidget()->objectName(), QStringLiteral("Panel1"));
        // isHidden looks only at the grid's own flag, so this passes although Panel1, and with it
        // the grid, is not visible.
        QVERIFY(!find("DBpnamaz")->isHidden());
    }

    // Builds a second edition against its own database: only two topic links, a scroll bar on a
    // question memo, Image4 49 high rather than 41, a title 25 high rather than 28.
    void otherEditionsTakeTheirValues()
    {
        m_window.reset();
        // Declared before the window, so it is destroyed after it at the end of the function.
        TestDatabase revayatDb(TestDatabase::sampleSql(), QStringLiteral("revayat.mdb"));
        Tmain revayat(edition(QStringLiteral("revayat")));
        // Returns null instead of aborting as find does, so absent controls can be asserted.
        auto child = [&](const char *name) { return revayat.findChild<QWidget *>(QLatin1String(name)); };
        QVERIFY(child("Label1") && child("Label3"));
        for (const char *absent : {"Label6", "Label4", "Label5", "Label7"})
            QVERIFY2(!child(absent), absent);
        QVERIFY(child("Memopamotefar"));
        QCOMPARE(static_cast<QPlainTextEdit *>(child("Memopomoghadamat"))->verticalScrollBarPolicy(),
                 Qt::ScrollBarAlwaysOn);
        QCOMPARE(child("Image4")->height(), 49);
        QCOMPARE(child("DBTextkolliyat")->geometry(), QRect(288, 113, 217, 25));
    }

    // The titles keep the column's Tahoma -12 in every edition, also where the
    // edition gives the grid a font of its own (B Badr in ahkam).
    void gridTitlesKeepTheColumnFont_data()
    {
        // Edition name and the database file it reads; ahkam reads ramezan.mdb.
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("file");
        QTest::newRow("kalam") << "kalam"
                               << "kalam.mdb";
        QTest::newRow("ahkam") << "ahkam"
                               << "ramezan.mdb";
    }
    void gridTitlesKeepTheColumnFont()
    {
        QFETCH(QString, edition);
        QFETCH(QString, file);
        m_window.reset();
        TestDatabase db(TestDatabase::sampleSql(), file);
        // The qualifier reaches the free function, which the local QString named edition hides.
        Tmain window(::edition(edition));
        for (const char *name : {"DBkolliyat", "DBpnamaz"}) {
            auto *grid = window.findChild<QTableView *>(QLatin1String(name));
            QVERIFY(grid);
            // The first cell of the first row; the sample data must give the grid at least one
            // row.
            const QModelIndex cell = grid->model()->index(0, 0);
            QFont tahoma12(QStringLiteral("Tahoma"));
            tahoma12.setPixelSize(12);
            QStyleOptionViewItem asTheGridDraws;
            // initFrom copies the grid's font, palette and direction into the option, so the
            // delegate is measured as the grid would draw it, with B Badr in ahkam.
            asTheGridDraws.initFrom(grid); // carries the grid's own font
            QStyleOptionViewItem inTahoma12 = asTheGridDraws;
            inTahoma12.font = tahoma12;
            // A cell measures as a plain cell drawn in Tahoma -12 does.
            QCOMPARE(grid->itemDelegate()->sizeHint(asTheGridDraws, cell),
                     QStyledItemDelegate().sizeHint(inTahoma12, cell));

            grid->setCurrentIndex(cell);
            grid->setFocus();
            // F2 opens the cell editor, found below as the grid's QLineEdit child.
            QTest::keyClick(grid, Qt::Key_F2);
            auto *editor = grid->findChild<QLineEdit *>();
            QVERIFY(editor);
            QCOMPARE(editor->font().family(), QStringLiteral("Tahoma"));
            QCOMPARE(editor->font().pixelSize(), 12);
            // Escape closes the editor without committing, so the sample data stays unchanged.
            QTest::keyClick(editor, Qt::Key_Escape);
        }
    }

    // The caption sits in the frame's top edge: its letters span the top
    // line, which breaks off behind them; neither reaches a control of the group.
    void groupBoxCaptionInTheFrame()
    {
        QWidget *group = find("GroupBox1");
        QImage drawn(group->size(), QImage::Format_RGB32);
        // Without DrawChildren the controls are not painted, so any mark over a child's rectangle
        // comes from the group's own drawing.
        group->render(&drawn, QPoint(), QRegion(), QWidget::DrawWindowBackground); // the group alone
        // Any pixel not in the group's face colour counts as drawn.
        const QRgb face = QColor(0xD9, 0xF1, 0xD1).rgb();
        auto marked = [&](int x, int y) { return drawn.pixel(x, y) != face; };

        // No drawn pixel may fall inside any direct child's rectangle.
        for (QWidget *child : group->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            for (int y = child->y(); y <= child->geometry().bottom(); ++y)
                for (int x = child->x(); x <= child->geometry().right(); ++x)
                    QVERIFY2(!marked(x, y), qPrintable(QStringLiteral("%1 at %2,%3").arg(child->objectName()).arg(x).arg(y)));

        // Column 10 lies at the left, away from the caption at the right end; the first marked row
        // there is taken as the frame's top line and must be within the top 16 rows.
        int line = 0; // the top line, found at the left where no caption is
        while (line < drawn.height() && !marked(10, line))
            ++line;
        QVERIFY(line < 16);
        // Marks in the right half of the top 16 rows, leaving out the line and the row under it in
        // case the line is two pixels thick; what remains are the letters, joined into one
        // bounding box.
        QRect caption; // the caption's letters: the marks above the controls, right of the middle
        for (int y = 0; y < 16; ++y)
            for (int x = drawn.width() / 2; x < drawn.width() - 4; ++x)
                if (marked(x, y) && y != line && y != line + 1)
                    caption |= QRect(x, y, 1, 1);
        // The letters must cross the line: with the line at row 7, the caption must start at row 6
        // or above and end at row 9 or below.
        QVERIFY(caption.width() > 20);
        QVERIFY2(caption.top() < line && caption.bottom() > line + 1,
                 qPrintable(QStringLiteral("caption rows %1-%2, line %3").arg(caption.top()).arg(caption.bottom()).arg(line)));
        // The caption's right end must lie within 20 pixels of the group's right edge.
        QVERIFY(caption.right() > drawn.width() - 20); // near the edge where reading starts
        // The line breaks off on both sides of the letters, where the caption's blanks are.
        QVERIFY(!marked(caption.left() - 2, line) && !marked(caption.right() + 2, line));
        // Twenty pixels left of the letters the line is drawn again, so the gap is local and the
        // line is not simply missing.
        QVERIFY(marked(caption.left() - 20, line));
    }

    // Bottom to top among the window's own controls: painted ones in layout
    // order, then windowed ones in layout order.
    void stackingOrder()
    {
        QStringList expected{"Image1", "Image4", "Image2", "Label2", "Label1", "Label3", "Label6", "Label4", "Label5",
                             "Label7", "DBTextkolliyat", "Label8", "Label9", "SpeedButton1", "SpeedButton2",
                             "SpeedButton3", "SpeedButton4", "SpeedButton6", "SpeedButton5", "SpeedButton7",
                             "DBTextmoghadamat", "DBTextvajeb", "DBTextmostahab", "DBTextnamaz", "DBTextmotefar",
                             "SpeedButton8", "DBTextpnamaz", "Shape1", "Shape2", "Shape3", "Shape4",
                             "DBkolliyat", "Memopokolliyat", "Memopakolliyat", "Memomankolliyat", "Edit1"};
        // Each of the five topics adds its question, answer and footnote memos and then its grid.
        for (const char *s : {"moghadamat", "vajeb", "mostahab", "namaz", "motefar"})
            expected << QStringLiteral("Memopo%1").arg(s) << QStringLiteral("Memopa%1").arg(s)
                     << QStringLiteral("Memoma%1").arg(s) << QStringLiteral("DB%1").arg(s);
        // Panel1 comes late, and the pnamaz memos after it lie above the panel.
        expected << "Panel1"
                 << "Memopopnamaz"
                 << "Memomapnamaz"
                 << "Memopapnamaz";
        // The window's own dialogs are windows of their own, outside this stack.
        QList<QWidget *> controls = m_window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        // Dialogs parented to the window are windows themselves and are dropped before comparing.
        controls.removeIf([](const QWidget *w) { return w->isWindow(); });
        QCOMPARE(namesOf(controls), expected);

        // Inside Panel1 the picture Image3 is lowest, so the grid, group and search field lie on
        // top of it.
        QCOMPARE(namesOf(find("Panel1")->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)),
                 QStringList({"Image3", "DBpnamaz", "GroupBox1", "ebarat"}));
        QCOMPARE(namesOf(find("GroupBox1")->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)),
                 QStringList({"SpeedButton9", "SpeedButton10", "RadioButton1", "RadioButton2"}));
    }

    // These are QObjects rather than widgets; QVERIFY2 reports the missing name on failure.
    void dataObjectsAreNamedChildren()
    {
        for (const char *name : {"ADOConnection1", "ADOTable1", "DataSource1", "Qkolliyat", "Dqkolliyat",
                                 "ADOTable7", "DataSource7", "qpnamaz", "Dqpnamaz", "Qmotefar", "Dmotefar"})
            QVERIFY2(m_window->findChild<QObject *>(QLatin1String(name)), name);
    }

    // The tab positions of the layout, as one chain through the window.
    void tabChain()
    {
        // The order matches the stacking order except at the end, where the pnamaz answer memo
        // comes before its footnote memo.
        QStringList expected{"Edit1", "DBkolliyat", "Memopokolliyat", "Memopakolliyat", "Memomankolliyat"};
        for (const char *s : {"moghadamat", "vajeb", "mostahab", "namaz", "motefar"})
            expected << QStringLiteral("Memopo%1").arg(s) << QStringLiteral("Memopa%1").arg(s)
                     << QStringLiteral("Memoma%1").arg(s) << QStringLiteral("DB%1").arg(s);
        expected << "ebarat"
                 << "DBpnamaz"
                 << "RadioButton1"
                 << "RadioButton2"
                 << "Memopopnamaz"
                 << "Memopapnamaz"
                 << "Memomapnamaz";

        QStringList chain;
        // Walks the focus chain from the window round back to it, keeping widgets that take Tab
        // focus and have a name not starting with qt_, so Qt's internal parts such as scroll-area
        // viewports are left out.
        for (QWidget *w = m_window->nextInFocusChain(); w != m_window.get(); w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
                chain << w->objectName();
        QCOMPARE(chain, expected);
    }

    void tabKeyFollowsTheChain()
    {
        // Edit1 holds focus right after init.
        QCOMPARE(QApplication::focusWidget(), find("Edit1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), find("DBkolliyat"));
        // Mouse-reason focus jumps straight to the memo without going through the chain.
        find("Memopokolliyat")->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), find("Memopakolliyat"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), find("Memomankolliyat"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // After the last kolliyat memo, Tab passes over everything further along the chain and
        // wraps round to Edit1.
        QCOMPARE(QApplication::focusWidget(), find("Edit1"));
        // A QLineEdit entered by Tab selects all of its text.
        QCOMPARE(find<QLineEdit>("Edit1")->selectedText(), find<QLineEdit>("Edit1")->text());
    }

    // A switch that hides the focused memo leaves the focus with the window;
    // Tab and a new activation both start again at the filter box.
    void focusAfterSwitchHidesFocusedControl()
    {
        // The click goes to the memo's viewport, its content area, at a point inside it.
        QTest::mouseClick(find("Memopakolliyat")->findChild<QWidget *>(QStringLiteral("qt_scrollarea_viewport")),
                          Qt::LeftButton, {}, QPoint(100, 20));
        QCOMPARE(QApplication::focusWidget(), find("Memopakolliyat"));
        // Label3 switches topic and hides the focused memo; focus stays on the window itself
        // instead of moving to another control.
        click("Label3");
        QCOMPARE(QApplication::focusWidget(), m_window.get());
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), find("Edit1"));
        // Tab into the filter box selects its text, as it does in tabKeyFollowsTheChain.
        QVERIFY(find<QLineEdit>("Edit1")->hasSelectedText());
    }

    // The row tags state the expected size of the count; the last expects no match.
    void countKeepsItsRightEdge_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("one digit") << "ن";
        QTest::newRow("two digits") << "روزه";
        QTest::newRow("nothing found") << "ۀۀۀ";
    }
    void countKeepsItsRightEdge()
    {
        QFETCH(QString, typed);
        auto *count = find<QLabel>("Label9");
        typeIntoFilter(typed);
        // arg replaces %1 only, so typing X gives LIKE '%X%', a match anywhere in kholase.
        const QString expected = QString::number(
            m_db->count(QStringLiteral("SELECT count(*) FROM kolliyat WHERE kholase LIKE '%%1%'").arg(typed)));
        QCOMPARE(count->text(), expected);
        QCOMPARE(count->x() + count->width(), 681);
        // The label is exactly as wide as its text, so a two-digit count starts further left than
        // a one-digit one while both end at 681.
        QCOMPARE(count->width(), count->fontMetrics().horizontalAdvance(expected));

        // The cancel button empties the count, and the right edge still stays at 681.
        click("SpeedButton5");
        QCOMPARE(count->text(), QString());
        QCOMPARE(count->x() + count->width(), 681);
    }

    // While the search panel is shown it takes the clicks over the filter box,
    // the title grids and the buttons beside them; the bottom row stays reachable.
    void searchPanelCovers_data()
    {
        // Rows marked true must be reached through Panel1 once it shows; false rows must still get
        // the click themselves.
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("covered");
        for (const char *name : {"Edit1", "SpeedButton5", "SpeedButton6", "SpeedButton8", "Label9"})
            QTest::newRow(name) << name << true;
        QTest::newRow("title grid") << "DBkolliyat" << true;
        for (const char *name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton7",
                                 "Label1", "Label7", "Shape1", "Shape2", "Shape3", "Shape4"})
            QTest::newRow(name) << name << false;
    }
    void searchPanelCovers()
    {
        QFETCH(QString, target);
        QFETCH(bool, covered);
        QWidget *control = find(target.toLatin1().constData());
        QRect area = control->geometry();
        // The count is empty at the start and has an empty geometry, so the point moves into the
        // 8-pixel strip just left of it, x 673 to 680 for a label at 681.
        if (area.isEmpty()) // an empty count: test where its text would go
            area = QRect(area.topLeft() - QPoint(8, 0), QSize(8, area.height()));
        const QPoint point = area.center();

        // Before the panel opens, nothing at the point belongs to Panel1.
        QVERIFY(!isInside(hit(point), "Panel1"));
        click("SpeedButton8");
        QVERIFY(find("Panel1")->isVisible());
        QCOMPARE(isInside(hit(point), "Panel1"), covered);
        // An uncovered point must hit the control itself, with nothing else of the window above
        // it.
        if (!covered)
            QCOMPARE(hit(point), control);
    }

    void navigationReachesSearchResultsThroughPanel()
    {
        // With the panel open, the bottom-row buttons still get the clicks.
        click("SpeedButton8");
        auto *title = find<DBText>("DBTextpnamaz");
        const QString first = title->text();
        click("SpeedButton2");
        // Next changes the search title and first brings back the title seen before.
        QVERIFY(title->text() != first);
        click("SpeedButton3");
        QCOMPARE(title->text(), first);

        // A click over the hidden filter box lands on the panel: the box keeps its text and gets no focus.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, find("Edit1")->geometry().center());
        // Only focus is checked; the text the box keeps is not compared here.
        QVERIFY(!find("Edit1")->hasFocus());
    }

    // Topic links lie above the marker for the mouse as for drawing.
    void linksAboveMarker()
    {
        // Label1 is hit at its centre even though the marker image lies near it.
        QCOMPARE(hit(centreOf("Label1")), find("Label1"));
        click("Label7");
        // Clicking Label7 moves the marker from y 107 to 277, under Label7 at 281, and Label7 is
        // still the widget hit there.
        QCOMPARE(find("Image2")->pos(), QPoint(658, 277));
        QCOMPARE(hit(centreOf("Label7")), find("Label7"));
        QVERIFY(find("Memopamotefar")->isVisible());
    }

    // Roles are carried as int and compared as int; every row gives the expected role and spoken
    // name.
    void accessibility_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("caption") << "Label2" << int(QAccessible::StaticText) << "موضوع";
        // Label8 is asked while not visible; the interface still gives its role and name.
        QTest::newRow("record-count caption") << "Label8" << int(QAccessible::StaticText) << "تعداد رکورد هاي يافت شده";
        QTest::newRow("topic link") << "Label1" << int(QAccessible::Link) << ".: روزه :.";
        QTest::newRow("flat button") << "SpeedButton1" << int(QAccessible::Button) << "سوال قبلي";
        // The button's caption in the layout ends in a blank; its spoken name does not.
        QTest::newRow("cancel filter") << "SpeedButton5" << int(QAccessible::Button) << "لغو";
        QTest::newRow("close") << "Shape2" << int(QAccessible::Button) << "بستن";
        QTest::newRow("minimise") << "Shape3" << int(QAccessible::Button) << "کوچک کردن";
        // Shape1 and Shape4 give the same spoken name.
        QTest::newRow("address") << "Shape1" << int(QAccessible::Button) << "راهنمای برنامه";
        QTest::newRow("logo") << "Shape4" << int(QAccessible::Button) << "راهنمای برنامه";
        QTest::newRow("background") << "Image1" << int(QAccessible::Graphic) << "تصویر زمینه";
        QTest::newRow("filter box") << "Edit1" << int(QAccessible::EditableText) << "جستجو";
        QTest::newRow("search term") << "ebarat" << int(QAccessible::EditableText) << "عبارت جستجو";
        QTest::newRow("question") << "Memopokolliyat" << int(QAccessible::EditableText) << "پرسش";
        QTest::newRow("answer") << "Memopakolliyat" << int(QAccessible::EditableText) << "پاسخ";
        QTest::newRow("footnotes") << "Memomankolliyat" << int(QAccessible::EditableText) << "منابع";
        QTest::newRow("title grid") << "DBkolliyat" << int(QAccessible::Table) << "عنوان پرسش ها";
        QTest::newRow("radio button") << "RadioButton2" << int(QAccessible::RadioButton) << "جستجو در پاسخ";
        QTest::newRow("search button") << "SpeedButton9" << int(QAccessible::Button) << "جستجو";
    }
    void accessibility()
    {
        QFETCH(QString, name);
        QFETCH(int, role);
        QFETCH(QString, spoken);
        // queryAccessibleInterface builds or finds the interface for the widget; QVERIFY fails the
        // row if none exists.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(find(name.toLatin1().constData()));
        QVERIFY(iface);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), spoken);
    }

    void accessibleValuesAndStates()
    {
        // Each call queries the interface again from the named widget.
        auto iface = [this](const char *name) { return QAccessible::queryAccessibleInterface(find(name)); };
        QCOMPARE(iface("Edit1")->text(QAccessible::Value), QStringLiteral("جستجو...."));
        QVERIFY(iface("Edit1")->state().focused);
        QVERIFY(!iface("Memopakolliyat")->state().invisible);
        // The memo of a topic not shown and the hidden panel report the invisible state.
        QVERIFY(iface("Memopamoghadamat")->state().invisible);
        QVERIFY(iface("Panel1")->state().invisible);
        // The title is read as a label is, by its name; the description says what it is.
        const QString firstTitle = find<DBText>("DBTextkolliyat")->text();
        QVERIFY(!firstTitle.isEmpty());
        QCOMPARE(iface("DBTextkolliyat")->role(), QAccessible::StaticText);
        QCOMPARE(iface("DBTextkolliyat")->text(QAccessible::Name), firstTitle);
        QCOMPARE(iface("DBTextkolliyat")->text(QAccessible::Description), QStringLiteral("عنوان"));
        QCOMPARE(iface("Memopakolliyat")->text(QAccessible::Value),
                 find<QPlainTextEdit>("Memopakolliyat")->toPlainText());
        QVERIFY(!iface("Memopakolliyat")->text(QAccessible::Value).isEmpty());
        QVERIFY(iface("RadioButton1")->state().checked);
        QVERIFY(!iface("RadioButton2")->state().checked);

        // The grid tells its titles and which row is the current record.
        click("SpeedButton2");
        QCOMPARE(iface("DBTextkolliyat")->text(QAccessible::Name),
                 m_db->scalar("SELECT kholase FROM kolliyat ORDER BY rowid LIMIT 1 OFFSET 1"));
        QAccessibleTableInterface *table = iface("DBkolliyat")->tableInterface();
        QVERIFY(table);
        // cellAt takes row then column: the second row, first column.
        QAccessibleInterface *cell = table->cellAt(1, 0);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name),
                 m_db->scalar("SELECT kholase FROM kolliyat ORDER BY rowid LIMIT 1 OFFSET 1"));
        // Only the current row's cell is marked selected; row 0 is not.
        QVERIFY(cell->state().selected);
        QVERIFY(!table->cellAt(0, 0)->state().selected);
        // The indicator is read in words, not as the names of its symbols.
        const QAbstractItemModel *rows = find<QTableView>("DBkolliyat")->model();
        // Only the current row's header gives an accessible text; other rows give an empty string.
        QCOMPARE(rows->headerData(1, Qt::Vertical, Qt::AccessibleTextRole).toString(), QStringLiteral("رکورد جاری"));
        QCOMPARE(rows->headerData(0, Qt::Vertical, Qt::AccessibleTextRole).toString(), QString());
        auto *answer = find<QPlainTextEdit>("Memopakolliyat");
        answer->setFocus();
        // Typing one letter into the answer memo puts the record into editing, and the header text
        // of the current row changes.
        typeText(answer, QStringLiteral("ب"));
        QCOMPARE(rows->headerData(1, Qt::Vertical, Qt::AccessibleTextRole).toString(),
                 QStringLiteral("رکورد در حال ویرایش"));

        // Pressing a hotspot or a link through the screen reader acts like the mouse.
        iface("Label3")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Pressing Label3 through its accessible action shows the moghadamat memos, as a mouse
        // click would.
        QVERIFY(find("Memopamoghadamat")->isVisible());
    }
};

// The flat button and the picture, alone with small fixtures.
class ControlsTest : public QObject
{
    Q_OBJECT
private:
    // Writes a 16 by 16 bitmap into dir and returns its path; the file lasts only as long as dir.
    static QString writeGlyph(const QTemporaryDir &dir)
    {
        // Magenta ground (the bottom-left pixel), a blue 4 x 4 square in the middle.
        QImage glyph(16, 16, QImage::Format_RGB16);
        glyph.fill(QColor(255, 0, 255));
        for (int y = 6; y < 10; ++y)
            for (int x = 6; x < 10; ++x)
                glyph.setPixelColor(x, y, Qt::blue);
        const QString path = dir.filePath(QStringLiteral("glyph.bmp"));
        // The format follows the .bmp suffix of the path.
        glyph.save(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        prepareApplication();
    }

    // The glyph-above case is tried only right to left.
    void glyphAndCaptionCentredTogether_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<bool>("above");
        QTest::newRow("right to left") << Qt::RightToLeft << false;
        QTest::newRow("left to right") << Qt::LeftToRight << false;
        QTest::newRow("glyph above") << Qt::RightToLeft << true;
    }
    void glyphAndCaptionCentredTogether()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(bool, above);
        QTemporaryDir dir;
        FlatButton button;
        button.setLayoutDirection(direction);
        button.resize(97, 40);
        button.setText(QStringLiteral("سوال بعدي"));
        button.setGlyph(writeGlyph(dir));
        button.setGlyphAbove(above);

        // Glyph and caption together must be centred within one pixel on both axes.
        const QRect glyph = button.glyphRect(), caption = button.captionRect();
        QCOMPARE(glyph.size(), QSize(16, 16));
        const QRect both = glyph.united(caption);
        QVERIFY(qAbs(both.center().x() - button.rect().center().x()) <= 1);
        QVERIFY(qAbs(both.center().y() - button.rect().center().y()) <= 1);
        if (above) {
            // QRect bottom and right are the last pixel inside, so subtracting 1 leaves the blank
            // gap: a glyph ending at x 30 puts the caption's left at x 35 left to right.
            QCOMPARE(caption.top() - glyph.bottom() - 1, 4);
        } else if (direction == Qt::RightToLeft) {
            // Right to left the glyph lies right of the caption, so the gap is taken from the
            // other side.
            QCOMPARE(glyph.left() - caption.right() - 1, 4);
        } else {
            QCOMPARE(caption.left() - glyph.right() - 1, 4);
        }
    }

    // The face is transparent and so is the glyph's ground; only hover and press draw a frame.
    void faceFrameAndGlyphGround()
    {
        QTemporaryDir dir;
        // A solid-coloured parent, so any pixel of the button not painted shows this colour in the
        // grab.
        QWidget ground;
        ground.setAutoFillBackground(true);
        QPalette palette = ground.palette();
        palette.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
        ground.setPalette(palette);
        ground.resize(200, 100);
        auto *button = new FlatButton(&ground);
        button->setGeometry(50, 30, 97, 28);
        button->setGlyph(writeGlyph(dir));
        ground.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ground));

        // Grabs the parent over the button's area, so transparent parts of the button show the
        // ground colour.
        auto image = [&] { return ground.grab(button->geometry()).toImage(); };
        const QColor groundColour(0x12, 0x34, 0x56);
        const QRect glyph = button->glyphRect();
        QImage idle = image();
        QCOMPARE(idle.pixelColor(0, 0), groundColour);
        // The glyph's top-left pixel is magenta in the file yet shows the ground, and its centre
        // keeps the blue square.
        QCOMPARE(idle.pixelColor(glyph.topLeft()), groundColour);
        QCOMPARE(idle.pixelColor(glyph.center()), QColor(Qt::blue));

        QTest::mouseMove(button, QPoint(5, 5));
        // QTRY_VERIFY waits until the enter event has been handled before grabbing.
        QTRY_VERIFY(button->underMouse());
        const QImage hovered = image();
        QVERIFY(hovered.pixelColor(0, 0) != groundColour);

        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        const QImage pressed = image();
        QVERIFY(pressed.pixelColor(0, 0) != groundColour);
        // Pressing must draw a frame different from the hover frame.
        QVERIFY(pressed.pixelColor(0, 0) != hovered.pixelColor(0, 0));
        // Release so the button is not left held down when the test ends.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    }

    void pictureAtNaturalSizeClipped()
    {
        QTemporaryDir dir;
        // Channel values stay within 0 to 255 (x times 10 up to 190, y times 8 up to 232), so
        // nearly every pixel differs from its neighbours.
        QImage source(20, 30, QImage::Format_RGB32);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 20; ++x)
                source.setPixelColor(x, y, QColor(x * 10, y * 8, 100));
        const QString path = dir.filePath(QStringLiteral("p.png"));
        source.save(path);

        Picture picture;
        // Wider than the image but shorter, so the picture is drawn unscaled and cut off at row
        // 20.
        picture.resize(25, 20);
        picture.load(path);
        // Converted to RGB32 so both sides of the comparison share a format.
        const QImage shown = picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Only the 20 by 20 corner is compared; columns 20 to 24 lie outside the image.
        QCOMPARE(shown.copy(0, 0, 20, 20), source.copy(0, 0, 20, 20));

        // A missing resource leaves an empty pixmap, and grabbing still works.
        picture.load(QStringLiteral(":/no/such/picture.jpg"));
        QVERIFY(picture.pixmap().isNull());
        picture.grab(); // draws nothing, and does not fail
    }
};

// Runs both test classes in one process, each in its own scope so one is destroyed before the next
// starts.
int main(int argc, char **argv)
{
    // One QApplication for both classes; it must exist before any widget is created.
    QApplication app(argc, argv);
    int status = 0;
    {
        WindowTest window;
        // Exit codes are ORed together, so any failure in either class gives a nonzero status.
        status |= QTest::qExec(&window, argc, argv);
    }
    {
        ControlsTest controls;
        status |= QTest::qExec(&controls, argc, argv);
    }
    return status;
}

#include "tst_window.moc"
