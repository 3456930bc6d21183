// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include "controls/DBMemo.h"
#include "controls/FontChooser.h"
#include "controls/FontDialog.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRawFont>
#include <QSpinBox>
#include <QTimer>

namespace {

// What the user sees of a control's font.
struct Look {
    // The family name as the font reports it, compared as text against the expected face.
    QString family;
    // Pixels rather than points, so the expected values hold only at one screen density;
    // initTestCase skips the whole class unless the window reports 96 dpi.
    int pixelSize;
    // Read from the widget palette's Text role and not from the font, because the colour picked in
    // the dialog is expected to land there.
    QColor colour;
    bool bold = false, italic = false, underline = false, strikeOut = false;

    // Defaulted equality compares every field, so QCOMPARE on two Looks, or on maps of them, fails
    // on a difference in any one property.
    bool operator==(const Look &) const = default;
};

// Reads the font and palette the widget resolves for itself, so a value reaching the memo by any
// route shows up here.
Look lookOf(const QWidget *widget)
{
    const QFont f = widget->font();
    return {f.family(), f.pixelSize(), widget->palette().color(QPalette::Text),
            f.bold(), f.italic(), f.underline(),
            f.strikeOut()};
}

const QColor maroon(0x80, 0, 0);
// The answer memos' look from the form layout, before any dialog has run; the four effects default
// to off.
const Look layoutAnswer{"B Badr", 16, maroon};

// QTest finds this overload for a Look when printing a failed QCOMPARE; each effect is a letter or
// a dash, e.g. "B Badr 16px ---- #800000".
char *toString(const Look &look)
{
    return QTest::toString(QStringLiteral("%1 %2px %3%4%5%6 %7")
                               .arg(look.family)
                               .arg(look.pixelSize)
                               .arg(look.bold ? "b" : "-", look.italic ? "i" : "-", look.underline ? "u" : "-",
                                    look.strikeOut ? "s" : "-")
                               .arg(look.colour.name()));
}

// The application palette's window text colour: the colour of the starting offer and the one
// expected when no colour is picked.
QColor windowText() { return QGuiApplication::palette().color(QPalette::WindowText); }

// Builds a dialog answer in points; the memo is then expected at points × 96 / 72 rounded, e.g.
// 14pt gives 18.67 and is shown as 19px.
Dialogs::FontChoice choice(const QString &family, int points, const QColor &colour, bool bold = false,
                           bool italic = false, bool underline = false, bool strikeOut = false)
{
    QFont font(family);
    font.setPointSize(points);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return {font, colour};
}

// What a font dialog offered, compared by the properties the user chooses.
QString describe(const Dialogs::FontChoice &c)
{
    // Points here and pixels in toString, so offers are compared in the dialog's own units; name()
    // gives the colour as #rrggbb.
    const QFont &f = c.font;
    return QStringLiteral("%1 %2pt %3%4%5%6 %7")
        .arg(f.family())
        .arg(f.pointSize())
        .arg(f.bold() ? "b" : "-", f.italic() ? "i" : "-", f.underline() ? "u" : "-", f.strikeOut() ? "s" : "-")
        .arg(c.colour.name());
}

// What a slot's dialog offers before anything was confirmed for it: 8pt, no effects, in the window
// text colour.
QString startingOffer() { return QStringLiteral("MS Sans Serif 8pt ---- ") + windowText().name(); }

void confirmWith(WindowFixture &f, const Dialogs::FontChoice &chosen)
{
    // The fake dialog ignores its offer and answers with the captured choice; the offer still
    // appears in fontsOffered, which the tests read afterwards.
    f.boxes.fontAnswer = [chosen](const Dialogs::FontChoice &) { return chosen; };
}
void confirmAsOffered(WindowFixture &f)
{
    // Confirms the offer unchanged, so a test sees what the starting offer alone does to the memo.
    f.boxes.fontAnswer = [](const Dialogs::FontChoice &offered) { return offered; };
}
// An empty function stands for the user cancelling; cancelChangesNothing also covers a function
// that returns nullopt.
void cancel(WindowFixture &f) { f.boxes.fontAnswer = {}; }

// The fonts of every view control except the answer memos.
QMap<QString, Look> otherLooks(WindowFixture &f)
{
    QMap<QString, Look> looks;
    // The seven slot suffixes; answerLooks walks the same list.
    for (const char *suffix : {"kolliyat", "moghadamat", "vajeb", "mostahab", "namaz", "motefar", "pnamaz"}) {
        const QString s = QLatin1String(suffix);
        // The footnote memo is named Memomankolliyat for kolliyat and Memoma plus the suffix for
        // every other slot.
        const QString footnote = s == "kolliyat" ? "Memomankolliyat" : "Memoma" + s;
        for (const QString &name : {"Memopo" + s, footnote, "DBText" + s, "DB" + s})
            looks[name] = lookOf(f.find(name));
    }
    return looks;
}

QMap<QString, Look> answerLooks(WindowFixture &f)
{
    QMap<QString, Look> looks;
    for (const char *suffix : {"kolliyat", "moghadamat", "vajeb", "mostahab", "namaz", "motefar", "pnamaz"})
        looks[QLatin1String(suffix)] = lookOf(f.find(QStringLiteral("Memopa") + QLatin1String(suffix)));
    return looks;
}

} // namespace

// Registered so both types can be QTest data columns read back with QFETCH.
Q_DECLARE_METATYPE(Look)
Q_DECLARE_METATYPE(Dialogs::FontChoice)

// The answer font, through the settings button and the font dialogs.
class AnswerFontTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A throwaway window, only to read the density the tests will run at.
        WindowFixture f;
        // Every expected pixel size assumes points × 96 / 72; QSKIP in initTestCase skips the
        // whole class, not just this function.
        if (f.window->logicalDpiY() != 96)
            QSKIP("the pixel sizes below are those of a 96 dpi screen");
    }

    void firstUseTurnsTheAnswerToTheDialogsOwnFont()
    {
        WindowFixture f;
        auto *memo = f.find<DBMemo>("Memopakolliyat");
        // The memo starts in its layout look, so any change that follows comes from the dialog's
        // starting offer.
        QCOMPARE(lookOf(memo), layoutAnswer);
        confirmAsOffered(f);
        // SpeedButton7 opens the font dialog of the slot currently shown; with nothing else
        // clicked that is kolliyat.
        f.click("SpeedButton7");
        QCOMPARE(f.boxes.fontsOffered.size(), 1);
        QCOMPARE(describe(f.boxes.fontsOffered.first()), startingOffer());
        // 8pt at 96 dpi is 10.67px, rounded to 11.
        QCOMPARE(lookOf(memo), (Look{"MS Sans Serif", 11, windowText()}));
        // Still Persian, right to left, in a face that has the letters.
        QCOMPARE(memo->document()->defaultTextOption().textDirection(), Qt::RightToLeft);
        // Font merging must stay on, so letters missing from the chosen face can still be drawn
        // from another face.
        QVERIFY(!(memo->font().styleStrategy() & QFont::NoFontMerging));
        // QRawFont resolves to one concrete face, so the letters are checked against the face
        // actually picked, and its name is printed when one is missing.
        const QRawFont face = QRawFont::fromFont(memo->font());
        for (char16_t letter : {u'پ', u'چ', u'ژ', u'گ', u'ی'})
            QVERIFY2(face.supportsCharacter(QChar(letter)), qPrintable(face.familyName()));
    }

    void confirmedChoiceReachesTheAnswerOnly_data()
    {
        QTest::addColumn<Dialogs::FontChoice>("chosen");
        QTest::addColumn<Look>("shown");
        const QColor red(0xFF, 0, 0);
        // Each row pairs points with the expected pixels at 96 dpi: 14 gives 19, 8 gives 11, 12
        // gives 16 and 10 gives 13.
        QTest::newRow("size only") << choice("MS Sans Serif", 14, windowText())
                                   << Look{"MS Sans Serif", 19, windowText()};
        QTest::newRow("colour picked") << choice("MS Sans Serif", 8, red) << Look{"MS Sans Serif", 11, red};
        QTest::newRow("another face, bold italic")
            << choice("DejaVu Serif", 12, windowText(), true, true) << Look{"DejaVu Serif", 16, windowText(), true, true};
        QTest::newRow("underline and strike-out")
            << choice("Noto Naskh Arabic", 10, maroon, false, false, true, true)
            << Look{"Noto Naskh Arabic", 13, maroon, false, false, true, true};
    }
    void confirmedChoiceReachesTheAnswerOnly()
    {
        QFETCH(Dialogs::FontChoice, chosen);
        QFETCH(Look, shown);
        WindowFixture f;
        // Taken before the dialog runs, so the comparisons afterwards prove that only kolliyat's
        // answer memo changed.
        const auto others = otherLooks(f);
        auto answers = answerLooks(f);
        confirmWith(f, chosen);
        f.click("SpeedButton7");
        QCOMPARE(lookOf(f.find("Memopakolliyat")), shown);
        // Only the shown slot's entry is expected to change; the other six answer memos keep their
        // look.
        answers["kolliyat"] = shown;
        QCOMPARE(answerLooks(f), answers);
        QCOMPARE(otherLooks(f), others);
        // Applying the new font must not reset the memo's right-to-left direction.
        QCOMPARE(f.find<DBMemo>("Memopakolliyat")->document()->defaultTextOption().textDirection(), Qt::RightToLeft);
    }

    // The dialog starts from the last confirmed choice; its colour goes to the memo again.
    void lastChoiceIsTheNextStart()
    {
        WindowFixture f;
        auto *memo = f.find("Memopakolliyat");
        const QColor navy(0, 0, 0x80);
        // 12pt, navy and underlined; the second answer below keeps everything of this choice
        // except its size.
        confirmWith(f, choice("DejaVu Sans", 12, navy, false, false, true));
        f.click("SpeedButton7");
        // Only the size changed this time; the colour list was not touched.
        f.boxes.fontAnswer = [](Dialogs::FontChoice offered) {
            offered.font.setPointSize(9);
            return offered;
        };
        f.click("SpeedButton7");
        // The second offer, at index 1, is the first confirmed choice, colour included.
        QCOMPARE(describe(f.boxes.fontsOffered.at(1)), QString("DejaVu Sans 12pt --u- #000080"));
        // 9pt at 96 dpi is 12px, and navy reaches the memo again although this answer only passed
        // the offered colour through.
        QCOMPARE(lookOf(memo), (Look{"DejaVu Sans", 12, navy, false, false, true}));
        // The dialog object keeps the last confirmed choice, which is where its next offer starts.
        QCOMPARE(describe(f.find<FontDialog>("FontDialog1")->font()), QString("DejaVu Sans 9pt --u- #000080"));
    }

    void cancelChangesNothing()
    {
        WindowFixture f;
        const auto others = otherLooks(f);
        cancel(f);
        f.click("SpeedButton7");
        // The dialog was shown once, and after the cancel the memo keeps its layout look.
        QCOMPARE(f.boxes.fontsOffered.size(), 1);
        QCOMPARE(answerLooks(f)["kolliyat"], layoutAnswer);

        confirmWith(f, choice("DejaVu Serif", 10, Qt::red));
        f.click("SpeedButton7");
        const auto answers = answerLooks(f);
        // A second form of cancel: the function runs but returns no choice; both forms must leave
        // every control as it was.
        f.boxes.fontAnswer = [](const Dialogs::FontChoice &) -> std::optional<Dialogs::FontChoice> {
            return std::nullopt;
        };
        f.click("SpeedButton7");
        QCOMPARE(answerLooks(f), answers);
        QCOMPARE(otherLooks(f), others);
        // After a cancelled run the dialog's stored choice is still the last confirmed one.
        QCOMPARE(describe(f.find<FontDialog>("FontDialog1")->font()), QString("DejaVu Serif 10pt ---- #ff0000"));
    }

    void eachSlotRemembersItsOwn()
    {
        WindowFixture f;
        confirmWith(f, choice("DejaVu Serif", 12, Qt::red, true));
        f.click("SpeedButton7");
        // Label3 shows the moghadamat slot, whose answer memo the kolliyat choice left untouched.
        f.click("Label3");
        QCOMPARE(lookOf(f.find("Memopamoghadamat")), layoutAnswer);
        cancel(f);
        f.click("SpeedButton7");
        // moghadamat's dialog offers the starting font, not kolliyat's choice.
        QCOMPARE(describe(f.boxes.fontsOffered.last()), startingOffer());
        f.click("Label1");
        // 12pt at 96 dpi is 16px.
        const Look changed{"DejaVu Serif", 16, Qt::red, true};
        QCOMPARE(lookOf(f.find("Memopakolliyat")), changed);
        f.click("SpeedButton2"); // another record keeps the font too
        QCOMPARE(lookOf(f.find("Memopakolliyat")), changed);
        f.click("SpeedButton7");
        // Back on kolliyat, its dialog offers the choice confirmed earlier, even after
        // moghadamat's dialog was used in between.
        QCOMPARE(describe(f.boxes.fontsOffered.last()), QString("DejaVu Serif 12pt b--- #ff0000"));
    }

    // Each slot's memo changes through its own dialog, numbered in slot order.
    void settingsButtonUsesTheShownSlotsDialog_data()
    {
        QTest::addColumn<QString>("show");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("moghadamat") << "Label3"
                                    << "moghadamat"
                                    << "FontDialog2";
        QTest::newRow("vajeb") << "Label6"
                               << "vajeb"
                               << "FontDialog3";
        QTest::newRow("mostahab") << "Label4"
                                  << "mostahab"
                                  << "FontDialog4";
        QTest::newRow("namaz") << "Label5"
                               << "namaz"
                               << "FontDialog5";
        QTest::newRow("motefar") << "Label7"
                                 << "motefar"
                                 << "FontDialog6";
        // pnamaz is reached through SpeedButton8 rather than a label, and its dialog is the
        // seventh.
        QTest::newRow("pnamaz in the search view") << "SpeedButton8"
                                                   << "pnamaz"
                                                   << "FontDialog7";
    }
    void settingsButtonUsesTheShownSlotsDialog()
    {
        QFETCH(QString, show);
        QFETCH(QString, slot);
        QFETCH(QString, dialog);
        WindowFixture f;
        f.click(show);
        auto answers = answerLooks(f);
        confirmWith(f, choice("DejaVu Sans", 9, Qt::blue));
        f.click("SpeedButton7");
        // 9pt at 96 dpi is 12px.
        answers[slot] = Look{"DejaVu Sans", 12, Qt::blue};
        QCOMPARE(answerLooks(f), answers);
        QCOMPARE(describe(f.find<FontDialog>(dialog)->font()), QString("DejaVu Sans 9pt ---- #0000ff"));
        // Each of the other six dialogs must still hold the starting offer, so the choice reached
        // exactly one dialog.
        for (int n = 1; n <= 7; ++n) {
            const QString name = QStringLiteral("FontDialog%1").arg(n);
            if (name != dialog)
                QCOMPARE(describe(f.find<FontDialog>(name)->font()), startingOffer());
        }
    }
};

// The font dialog itself, as the user meets it.
class FontChooserTest : public QObject
{
    Q_OBJECT
private slots:
    void startsFromTheGivenFont()
    {
        // Italic and underline without bold, so the style list is expected at index 1 and
        // strike-out must stay unchecked.
        FontChooser chooser(choice("MS Sans Serif", 8, QColor(0x12, 0x34, 0x56), false, true, true));
        QCOMPARE(chooser.findChild<QComboBox *>("family")->currentText(), QString("MS Sans Serif"));
        QCOMPARE(chooser.findChild<QSpinBox *>("size")->value(), 8);
        QCOMPARE(chooser.findChild<QComboBox *>("style")->currentIndex(), 1);
        QVERIFY(chooser.findChild<QCheckBox *>("underline")->isChecked());
        QVERIFY(!chooser.findChild<QCheckBox *>("strikeOut")->isChecked());
        QCOMPARE(describe(chooser.choice()), QString("MS Sans Serif 8pt -iu- #123456"));
        // The dialog itself is laid out right to left.
        QCOMPARE(chooser.layoutDirection(), Qt::RightToLeft);
    }

    void colourChangesOnlyWhenPicked()
    {
        FontChooser chooser(choice("DejaVu Sans", 10, QColor(0x12, 0x34, 0x56)));
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        auto *colours = chooser.findChild<QComboBox *>("colour");
        // Changed by code; the chooser must keep the colour it was given, so only a user's pick
        // replaces it.
        colours->setCurrentIndex(3); // not by the user
        QCOMPARE(chooser.choice().colour, QColor(0x12, 0x34, 0x56));
        // Back to the first entry, so the key press below moves to a known next entry.
        colours->setCurrentIndex(0);
        QTest::keyClick(colours, Qt::Key_Down); // the user moves to the next entry
        QCOMPARE(colours->currentText(), QString("سیاه"));
        QCOMPARE(chooser.choice().colour, QColor(Qt::black));
    }

    void stylesAndEffects()
    {
        FontChooser chooser(choice("DejaVu Sans", 10, Qt::black));
        // With both effects clicked on, index 3 is expected to give bold italic, shown as "bius"
        // by describe.
        chooser.findChild<QComboBox *>("style")->setCurrentIndex(3);
        chooser.findChild<QCheckBox *>("underline")->click();
        chooser.findChild<QCheckBox *>("strikeOut")->click();
        chooser.findChild<QSpinBox *>("size")->setValue(20);
        QCOMPARE(describe(chooser.choice()), QString("DejaVu Sans 20pt bius #000000"));
        // The sample widget follows the size spin box at once.
        QCOMPARE(chooser.findChild<QWidget *>("sample")->font().pointSize(), 20);
    }

    // Lists are read by their label (the relation a screen reader follows) and their entry.
    void controlsAreReadAloud_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("family") << "family"
                                << "نام قلم:"
                                << "DejaVu Sans";
        QTest::newRow("style") << "style"
                               << "سبک:"
                               << "معمولی";
        QTest::newRow("size") << "size"
                              << "اندازه:"
                              << "اندازه";
        // The check boxes carry their own text, so a row with no label only checks the spoken
        // name.
        QTest::newRow("underline") << "underline"
                                   << ""
                                   << "زیرخط";
        QTest::newRow("strike-out") << "strikeOut"
                                    << ""
                                    << "خط‌خورده";
        QTest::newRow("colour") << "colour"
                                << "رنگ:"
                                << "سیاه";
    }
    void controlsAreReadAloud()
    {
        QFETCH(QString, control);
        QFETCH(QString, label);
        QFETCH(QString, spoken);
        FontChooser chooser(choice("DejaVu Sans", 10, Qt::black));
        // The interface a screen reader would query for this control.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(chooser.findChild<QWidget *>(control));
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), spoken);
        QStringList labels;
        // Gathers the name of each object that stands in a Label relation to the control.
        for (const auto &[other, relation] : iface->relations(QAccessible::Label))
            labels << other->text(QAccessible::Name);
        if (!label.isEmpty())
            QVERIFY2(labels.contains(label), qPrintable(labels.join('|')));
    }

    // The real dialog behind the seam: OK gives the choice, cancel nothing.
    void chooseFontRunsTheDialog_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("OK") << true;
        QTest::newRow("cancel") << false;
    }
    void chooseFontRunsTheDialog()
    {
        QFETCH(bool, confirm);
        bool answered = false;
        QTimer poller;
        // chooseFont below blocks until its dialog closes, so the answer comes from this timer,
        // which keeps firing inside the dialog's event loop and scans every 20 ms for a visible
        // chooser.
        QObject::connect(&poller, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *chooser = qobject_cast<FontChooser *>(w);
                if (!chooser || !chooser->isVisible())
                    continue;
                // A new size, so a confirmed result can be told apart from the offer.
                chooser->findChild<QSpinBox *>("size")->setValue(15);
                auto *buttons = chooser->findChild<QDialogButtonBox *>();
                buttons->button(confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
                answered = true;
            }
        });
        poller.start(20);
        // Gives up instead of hanging when the dialog never shows.
        QTimer::singleShot(5000, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *chooser = qobject_cast<FontChooser *>(w))
                    chooser->reject();
        });
        // With a null parent the dialog is a top-level widget, which is where the poller looks for
        // it.
        const auto chosen = Dialogs::chooseFont(nullptr, choice("MS Sans Serif", 8, maroon));
        QVERIFY(answered);
        // OK gives a value and cancel gives nullopt.
        QCOMPARE(chosen.has_value(), confirm);
        if (confirm)
            QCOMPARE(describe(*chosen), QString("MS Sans Serif 15pt ---- #800000"));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Both classes run in one QApplication; each qExec returns the count of failures in its class.
    int failures = 0;
    {
        AnswerFontTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        FontChooserTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    // Any failure in either class gives exit code 1.
    return failures ? 1 : 0;
}

#include "tst_answerfont.moc"
