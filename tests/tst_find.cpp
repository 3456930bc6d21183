// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include "controls/DBMemo.h"
#include "controls/DialogPlacement.h"
#include "controls/FindDialog.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

namespace {

// A line break as the answers are stored; storedSelection counts each one as two positions,
// although the memo shows it as a single character.
const QString crlf = QStringLiteral("\r\n");

// One user action of a find sequence and what it must show.
struct Step {
    // Find opens the named dialog, types the text and presses find next; Click only clicks the
    // named control and checks nothing; Options ticks the two check boxes and the up button in the
    // named dialog.
    enum Kind {
        Find,
        Click,
        Options,
    } kind;
    QString target;  // find dialog, or the control clicked
    QString text;    // find text
    // 1-based, so the expected selection starts at at - 1; a step with at 0 expects the selection
    // to stay as it was before the press.
    int at = 0;      // found: 1-based position in the stored answer; 0: a message
    // Empty means the step expects no box at all, the main window active and the memo focused with
    // its caret in view.
    QString message; // the box expected when nothing is selected
    // Only foundHidden sets another title; every other step with a message expects this one.
    QString title = QStringLiteral("Error");
};

Step found(const QString &dialog, const QString &text, int at) { return {Step::Find, dialog, text, at, {}}; }
Step noFurther(const QString &dialog, const QString &text)
{
    // Expected once a search that has found something runs past the last occurrence; the next
    // press starts again from the top, as the first row shows.
    return {Step::Find, dialog, text, 0, QStringLiteral("There are no further occurences of \"%1\" in Memo1.").arg(text)};
}
Step notFound(const QString &dialog, const QString &text)
{
    // Expected when nothing is found; the row with the empty answer gives this box rather than the
    // no-further one.
    return {Step::Find, dialog, text, 0, QStringLiteral("Could not find \"%1\" in Memo1.").arg(text)};
}
// Found in the answer memo of a slot that is no longer shown: the memo cannot take the focus.
Step foundHidden(const QString &dialog, const QString &text, int at)
{
    // Carries both a position and a message, so sequences checks the new selection and the box in
    // the same step.
    return {Step::Find, dialog, text, at, QStringLiteral("Cannot focus a disabled or invisible window."),
            QStringLiteral("Ostravel")};
}
Step click(const QString &control) { return {Step::Click, control, {}, 0, {}}; }
// Ticks match case and whole word and turns the direction up, in the dialog.
Step allOptions(const QString &dialog) { return {Step::Options, dialog, {}, 0, {}}; }

// The answer memo each find dialog searches.
QString memoOf(const QString &dialog)
{
    // Keyed by the dialog's object name; a name missing from the table gives an empty memo name.
    static const QHash<QString, QString> memos{
        {"FindDialog1", "Memopakolliyat"},
        {"FindDialog2", "Memopamostahab"},
        {"FindDialog3", "Memopamoghadamat"},
        {"FindDialog4", "Memopanamaz"},
        {"FindDialog5", "Memopavajeb"},
        {"FindDialog6", "Memopamotefar"},
    };
    return memos.value(dialog);
}

QString quoted(const QString &text)
{
    // Writes the text as an SQL literal, doubling each single quote: it's becomes 'it''s'. The
    // copy is needed because replace changes the string it is called on.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// The sample content with the answers of some records replaced: table, id, answer.
QString withAnswers(const QList<std::tuple<QString, int, QString>> &answers)
{
    // The updates follow the sample script, so they overwrite rows it has already inserted.
    QString sql = TestDatabase::sampleSql();
    for (const auto &[table, id, answer] : answers)
        sql += QStringLiteral("\nUPDATE %1 SET pasokh = %2 WHERE id = %3;").arg(table, quoted(answer)).arg(id);
    return sql;
}

// The memo's selection in positions of the stored answer, where a line break is CR LF.
std::pair<int, int> storedSelection(const DBMemo *memo)
{
    const QTextCursor cursor = memo->textCursor();
    const QString shown = memo->toPlainText();
    // Each shown line break before a position adds one, for the CR the memo drops. For "دو" CR LF
    // "سه" CR LF CR LF "دو سه", the second "دو" is at shown position 7, after three breaks, so it
    // is stored position 10, the 1-based 11 that the row after CR LF breaks expects.
    auto stored = [&shown](int position) { return position + int(shown.left(position).count(QLatin1Char('\n'))); };
    const int start = stored(cursor.selectionStart());
    return {start, stored(cursor.selectionEnd()) - start};
}

FindDialog *openDialog(WindowFixture &f, const QString &name)
{
    auto *dialog = f.find<FindDialog>(name);
    // A hidden dialog is opened with the find button, which opens the dialog of the slot shown, so
    // a step naming a closed dialog relies on an earlier Click having shown that slot.
    if (!dialog->isVisible())
        f.click("SpeedButton6");
    else
        dialog->activateWindow(); // the user clicks into the open dialog
    // A transient dialog counts as active with its window: wait for the dialog itself.
    if (!QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }))
        qWarning("%s did not become active", qPrintable(name));
    return dialog;
}

void setFindText(FindDialog *dialog, const QString &text)
{
    auto *box = dialog->findChild<QLineEdit *>("findText");
    // Leaves the box untouched when it already holds the text, so a repeated step presses find
    // next without editing it.
    if (box->text() == text)
        return;
    // Selecting everything first makes the typing replace the old text rather than add to it.
    box->selectAll();
    typeText(box, text);
}

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

// Find in the answer text, through the find button and the find dialogs.
class FindTest : public QObject
{
    Q_OBJECT
private slots:
    void sequences_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QList<Step>>("steps");

        // Here روزه is at 1 and 15, نماز at 8, and the lone و words at 6 and 13.
        const QString fastAndPrayer = QStringLiteral("روزه و نماز و روزه");
        QTest::newRow("two occurrences, no further, first again")
            << withAnswers({{"kolliyat", 1, fastAndPrayer}})
            << QList<Step>{found("FindDialog1", "روزه", 1), found("FindDialog1", "روزه", 15),
                           noFurther("FindDialog1", "روزه"), found("FindDialog1", "روزه", 1)};
        // After the not-found box the search begins again at the start, so نماز is found at 8.
        QTest::newRow("absent, then searched again from the start")
            << withAnswers({{"kolliyat", 1, fastAndPrayer}})
            << QList<Step>{notFound("FindDialog1", "زکات"), found("FindDialog1", "نماز", 8)};
        QTest::newRow("empty answer") << withAnswers({{"kolliyat", 1, ""}})
                                      << QList<Step>{notFound("FindDialog1", "روزه")};
        // The second match starts at 3, not 2: the search goes on from the found position plus the
        // text's length, so matches do not overlap.
        QTest::newRow("four equal characters, a text of two")
            << withAnswers({{"kolliyat", 1, "اااا"}})
            << QList<Step>{found("FindDialog1", "اا", 1), found("FindDialog1", "اا", 3), noFurther("FindDialog1", "اا")};
        // With match case and whole word ticked and the direction up, the search still finds namaz
        // inside xnamaz at 2, passes NAMAZ at 8 and goes on down to 14.
        QTest::newRow("case counts, the options change nothing")
            << withAnswers({{"kolliyat", 1, "xnamaz NAMAZ namaz"}})
            << QList<Step>{allOptions("FindDialog1"), found("FindDialog1", "namaz", 2),
                           found("FindDialog1", "namaz", 14), noFurther("FindDialog1", "namaz")};
        QTest::newRow("after CR LF breaks")
            << withAnswers({{"kolliyat", 1, "دو" + crlf + "سه" + crlf + crlf + "دو سه"}})
            << QList<Step>{found("FindDialog1", "دو", 1), found("FindDialog1", "دو", 11), noFurther("FindDialog1", "دو"),
                           found("FindDialog1", "و سه", 12), noFurther("FindDialog1", "و سه")};
        // Each line is five stored characters, so the last word starts at 80 × 5 + 1 = 401; the
        // caret check in sequences needs the memo scrolled to it.
        QTest::newRow("far down a long answer")
            << withAnswers({{"kolliyat", 1, QStringLiteral("سطر\r\n").repeated(80) + "پایان"}})
            << QList<Step>{found("FindDialog1", "پایان", 401)};
        // Found at 17 in the first record; the next record is searched from 17 + 4.
        const QString longer = QStringLiteral("متن بلند پیش از کلمه");
        // The next record holds only four characters, so the search from 21 finds nothing there;
        // after the box the next press starts from 1.
        QTest::newRow("next record shorter than the old position")
            << withAnswers({{"kolliyat", 1, longer}, {"kolliyat", 2, "کلمه"}})
            << QList<Step>{found("FindDialog1", "کلمه", 17), click("SpeedButton2"), noFurther("FindDialog1", "کلمه"),
                           found("FindDialog1", "کلمه", 1)};
        // The occurrences are at 1, 7, 13, 19, 25 and 31; the search from 21 passes the one at 19
        // and stops at 25.
        QTest::newRow("next record skips earlier occurrences")
            << withAnswers({{"kolliyat", 1, longer}, {"kolliyat", 2, QStringLiteral("کلمه، ").repeated(6)}})
            << QList<Step>{found("FindDialog1", "کلمه", 17), click("SpeedButton2"), found("FindDialog1", "کلمه", 25)};
        // After روزه at 15, the text و is searched from 15 + 1 = 16, which finds the و inside that
        // same روزه; from 17 on there is none.
        QTest::newRow("a changed text goes on from the old position with its own length")
            << withAnswers({{"kolliyat", 1, fastAndPrayer}})
            << QList<Step>{found("FindDialog1", "روزه", 1), found("FindDialog1", "روزه", 15),
                           found("FindDialog1", "و", 16), noFurther("FindDialog1", "و")};
        // The second dialog goes on from the first's 1 + 4 = 5 and finds the second روزه at 6 in
        // the other answer; back in the first slot the search goes on from 6 + 4 = 10 and finds
        // 15.
        QTest::newRow("two dialogs share the position")
            << withAnswers({{"kolliyat", 1, fastAndPrayer}, {"ejaz", 1, "روزه روزه"}})
            << QList<Step>{found("FindDialog1", "روزه", 1), click("Label3"), found("FindDialog3", "روزه", 6),
                           click("Label1"), found("FindDialog1", "روزه", 15)};
        // FindDialog1 stays open after its slot is replaced, so its search still selects 15 in the
        // hidden memo but reports that the memo cannot take the focus; FindDialog3 then searches
        // its nine-character answer from 19 and finds nothing.
        QTest::newRow("a dialog whose slot is hidden")
            << withAnswers({{"kolliyat", 1, fastAndPrayer}, {"ejaz", 1, "روزه روزه"}})
            << QList<Step>{found("FindDialog1", "روزه", 1), click("Label3"), found("FindDialog3", "روزه", 6),
                           foundHidden("FindDialog1", "روزه", 15), noFurther("FindDialog3", "روزه"),
                           notFound("FindDialog1", "زکات")};
    }
    void sequences()
    {
        QFETCH(QString, sql);
        QFETCH(QList<Step>, steps);
        // Each row gets a fresh window over its own database, so no position or open dialog
        // carries over between rows.
        WindowFixture f(sql);
        for (int i = 0; i < steps.size(); ++i) {
            const Step &step = steps[i];
            const QByteArray where = "step " + QByteArray::number(i + 1);
            if (step.kind == Step::Click) {
                f.click(step.target);
                continue;
            }
            FindDialog *dialog = openDialog(f, step.target);
            QVERIFY2(dialog->isVisible(), where);
            // Clicks toggle, so this relies on the boxes being unticked and down being selected
            // when the step runs.
            if (step.kind == Step::Options) {
                for (const char *option : {"matchCase", "wholeWord"})
                    dialog->findChild<QCheckBox *>(option)->click();
                dialog->findChild<QRadioButton *>("up")->click();
                continue;
            }
            auto *memo = f.find<DBMemo>(memoOf(step.target));
            // Taken before the text is typed, so a step that must not move the selection compares
            // against the state the press started from.
            const auto before = storedSelection(memo);
            setFindText(dialog, step.text);
            // Drops boxes from earlier steps, so only those raised by this press are checked.
            f.boxes.clear();
            QTest::mouseClick(dialog->findChild<QPushButton *>("findNext"), Qt::LeftButton);

            if (step.at > 0) {
                QCOMPARE(storedSelection(memo), std::make_pair(step.at - 1, int(step.text.size())));
                QCOMPARE(memo->textCursor().selectedText(), step.text);
            } else {
                QCOMPARE(storedSelection(memo), before);
            }
            if (step.message.isEmpty()) {
                QVERIFY2(f.boxes.boxes.isEmpty(), qPrintable(f.boxes.texts().join('|')));
                // The focus returns to the main window and the memo, and the caret must lie within
                // the visible part of the memo, so a match far down has to be scrolled into view.
                QTRY_COMPARE(QApplication::activeWindow(), f.window.get());
                QCOMPARE(QApplication::focusWidget(), memo);
                QVERIFY2(memo->viewport()->rect().contains(memo->cursorRect()), where);
            } else {
                // Exactly one box, with the expected text, a critical icon and only an Ok button.
                QCOMPARE(f.boxes.texts(), QStringList{step.message});
                const Dialogs::Box &box = f.boxes.boxes.first();
                QCOMPARE(box.title, step.title);
                QCOMPARE(box.icon, QMessageBox::Critical);
                QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            }
        }
    }

    void buttonOpensTheShownSlotsDialog_data()
    {
        // The link numbers do not follow the dialog numbers: Label6 belongs to FindDialog5 and
        // Label4 to FindDialog2.
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("kolliyat") << "Label1"
                                  << "FindDialog1";
        QTest::newRow("moghadamat") << "Label3"
                                    << "FindDialog3";
        QTest::newRow("vajeb") << "Label6"
                               << "FindDialog5";
        QTest::newRow("mostahab") << "Label4"
                                  << "FindDialog2";
        QTest::newRow("namaz") << "Label5"
                               << "FindDialog4";
        QTest::newRow("motefar") << "Label7"
                                 << "FindDialog6";
    }
    void buttonOpensTheShownSlotsDialog()
    {
        QFETCH(QString, link);
        QFETCH(QString, dialog);
        WindowFixture f;
        f.click(link);
        f.click("SpeedButton6");
        // Collects every visible find dialog, so an extra one opened beside the expected one fails
        // the comparison.
        QStringList open;
        for (FindDialog *d : f.window->findChildren<FindDialog *>())
            if (d->isVisible())
                open << d->objectName();
        QCOMPARE(open, QStringList{dialog});
        auto *shown = f.find<FindDialog>(dialog);
        // A separate, non-modal window owned by the main window, active on opening with the focus
        // in the find box.
        QVERIFY(shown->isWindow());
        QVERIFY(!shown->isModal());
        QCOMPARE(shown->parent(), f.window.get());
        QTRY_COMPARE(QApplication::activeWindow(), shown);
        QCOMPARE(QApplication::focusWidget(), shown->findChild<QLineEdit *>("findText"));
    }

    // Several dialogs stay open; pressing the button again brings the shown slot's to the front.
    void dialogsStayOpenTogether()
    {
        WindowFixture f;
        f.click("SpeedButton6");
        auto *first = f.find<FindDialog>("FindDialog1");
        f.click("Label3");
        f.click("SpeedButton6");
        auto *third = f.find<FindDialog>("FindDialog3");
        QVERIFY(first->isVisible());
        QVERIFY(third->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), third);
        // Back on the first slot, the button raises the first dialog again without closing the
        // third.
        f.click("Label1");
        f.click("SpeedButton6");
        QVERIFY(third->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), first);
    }

    void nothingInTheSearchView()
    {
        WindowFixture f;
        f.click("SpeedButton8");
        // The search panel lies over the button; its handler is reached directly.
        f.click("SpeedButton6");
        // The search view opens no dialog and shows no box.
        for (FindDialog *d : f.window->findChildren<FindDialog *>())
            QVERIFY2(!d->isVisible(), qPrintable(d->objectName()));
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void returnInTheBoxPressesFindNext()
    {
        WindowFixture f(withAnswers({{"kolliyat", 1, "روزه و نماز"}}));
        f.click("SpeedButton6");
        auto *box = f.find<QLineEdit>("findText");
        // Return with an empty box neither selects anything nor raises a box.
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(f.boxes.boxes.isEmpty());
        QVERIFY(!f.find<DBMemo>("Memopakolliyat")->textCursor().hasSelection());
        typeText(box, "نماز");
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(f.find<DBMemo>("Memopakolliyat")->textCursor().selectedText(), QString("نماز"));
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void findTextKeptBetweenOpeningsAndLimited()
    {
        WindowFixture f;
        f.click("SpeedButton6");
        auto *dialog = f.find<FindDialog>("FindDialog1");
        auto *box = dialog->findChild<QLineEdit *>("findText");
        // The box keeps at most 255 characters of the 300 typed.
        typeText(box, QString(300, QChar(0x0628)));
        QCOMPARE(box->text(), QString(255, QChar(0x0628)));
        box->selectAll();
        typeText(box, "توبه");
        // Closing only hides the dialog: reopened, it still holds the text, fully selected, and
        // Escape hides it the same way.
        QTest::mouseClick(dialog->findChild<QPushButton *>("close"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        f.click("SpeedButton6");
        QVERIFY(dialog->isVisible());
        QCOMPARE(box->text(), QString("توبه"));
        QCOMPARE(box->selectedText(), QString("توبه"));
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        f.click("SpeedButton6");
        QCOMPARE(box->text(), QString("توبه"));
    }

    void dialogIsReadAloud_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("find box") << "findText" << int(QAccessible::EditableText) << "متن مورد جستجو";
        QTest::newRow("match case") << "matchCase" << int(QAccessible::CheckBox) << "حساس به کوچکی و بزرگی حروف";
        QTest::newRow("whole word") << "wholeWord" << int(QAccessible::CheckBox) << "فقط کلمه کامل";
        QTest::newRow("up") << "up" << int(QAccessible::RadioButton) << "به بالا";
        QTest::newRow("down") << "down" << int(QAccessible::RadioButton) << "به پایین";
        QTest::newRow("find next") << "findNext" << int(QAccessible::Button) << "جستجوی بعدی";
        QTest::newRow("close") << "close" << int(QAccessible::Button) << "بستن";
    }
    void dialogIsReadAloud()
    {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, spoken);
        WindowFixture f;
        f.click("SpeedButton6");
        auto *dialog = f.find<FindDialog>("FindDialog1");
        // The dialog's own spoken name and its right-to-left layout are checked in every row.
        QCOMPARE(QAccessible::queryAccessibleInterface(dialog)->text(QAccessible::Name), QString("جستجو در متن"));
        QCOMPARE(dialog->layoutDirection(), Qt::RightToLeft);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(dialog->findChild<QWidget *>(control));
        QVERIFY(iface);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), spoken);
    }

    // Where a dialog goes: clear of the answer (given here as the rectangle of
    // Memopa on a window centred on the screen), of the dialogs already open
    // and of the screen's edges.
    void placement_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("memo");
        QTest::addColumn<QList<QRect>>("taken");
        QTest::addColumn<QPoint>("expected");
        const QSize dialog(300, 200);
        const QRect wide(0, 0, 1920, 1080), laptop(0, 0, 1366, 768), square(0, 0, 800, 800);
        const QRect memoWide(559 + 32, 199 + 272, 521, 201), memoLaptop(250 + 32, 43 + 272, 521, 201);
        const QRect memoSquare(-32 + 32, 59 + 272, 521, 201);
        // The expected points keep an 8-pixel gap: left of the answer at 591 − 300 − 8 = 283, top
        // aligned at 471; the next one goes under it at 471 + 200 + 8 = 679, and the third above
        // at 471 − 208 = 263.
        QTest::newRow("left of the answer, outside the window") << wide << memoWide << QList<QRect>{} << QPoint(283, 471);
        QTest::newRow("second dialog under the first") << wide << memoWide << QList<QRect>{{QPoint(283, 471), dialog}}
                                                       << QPoint(283, 679);
        QTest::newRow("third above the first") << wide << memoWide
                                               << QList<QRect>{{QPoint(283, 471), dialog}, {QPoint(283, 679), dialog}}
                                               << QPoint(283, 263);
        // On the laptop screen the left place would start at 282 − 308, below zero, so the dialog
        // goes right at 282 + 521 + 8 = 811; the next goes under at 523, then over at 107.
        QTest::newRow("no room on the left: right of the answer") << laptop << memoLaptop << QList<QRect>{}
                                                                  << QPoint(811, 315);
        QTest::newRow("right, under the first") << laptop << memoLaptop << QList<QRect>{{QPoint(811, 315), dialog}}
                                                << QPoint(811, 523);
        QTest::newRow("right, no room under: over the first")
            << laptop << memoLaptop << QList<QRect>{{QPoint(811, 315), dialog}, {QPoint(811, 523), dialog}}
            << QPoint(811, 107);
        // On the square screen neither side fits (521 + 8 + 300 > 800), so the dialog goes above
        // with its right edge on the answer's: x = 521 − 300 = 221, y = 331 − 8 − 200 = 123; below
        // is 331 + 201 + 8 = 540.
        QTest::newRow("no room beside: above, right edges aligned") << square << memoSquare << QList<QRect>{}
                                                                    << QPoint(221, 123);
        QTest::newRow("above taken: below") << square << memoSquare << QList<QRect>{{QPoint(221, 123), dialog}}
                                            << QPoint(221, 540);
        // Neither side, above nor below fits the 600 × 420 screen, so the left place is kept
        // inside the screen: x is clamped to 0, and y is the answer's top, 110.
        QTest::newRow("nowhere clear: left, within the screen")
            << QRect(0, 0, 600, 420) << QRect(0, 110, 521, 201) << QList<QRect>{} << QPoint(0, 110);
    }
    void placement()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, memo);
        QFETCH(QList<QRect>, taken);
        QFETCH(QPoint, expected);
        // placeClearOf returns the dialog's top-left corner, for the 300 × 200 size the rows
        // assume.
        QCOMPARE(placeClearOf(memo, QSize(300, 200), screen, taken), expected);
    }

    // The real dialogs of two slots, opened one after the other.
    void dialogsOpenClearOfTheAnswerAndOfEachOther()
    {
        WindowFixture f;
        f.click("SpeedButton6");
        auto *first = f.find<FindDialog>("FindDialog1");
        f.click("Label3");
        f.click("SpeedButton6");
        auto *second = f.find<FindDialog>("FindDialog3");
        QVERIFY(first->isVisible() && second->isVisible());
        QWidget *memo = f.find("Memopamoghadamat");
        // The answer in global coordinates, to compare with the dialogs' frame geometry.
        const QRect answer(memo->mapToGlobal(QPoint(0, 0)), memo->size());
        const QRect screen = memo->screen()->availableGeometry();
        for (FindDialog *dialog : {first, second}) {
            QVERIFY2(!dialog->frameGeometry().intersects(answer), qPrintable(dialog->objectName()));
            QVERIFY2(screen.contains(dialog->frameGeometry()), qPrintable(dialog->objectName()));
        }
        QVERIFY(!first->frameGeometry().intersects(second->frameGeometry()));

        // Moved by the user, an open dialog stays where it was put.
        first->move(first->pos() + QPoint(5, 5));
        // Reactivating an open dialog must not place it again.
        const QPoint moved = first->pos();
        f.click("Label1");
        f.click("SpeedButton6");
        QCOMPARE(first->pos(), moved);
    }
};

QTEST_MAIN(FindTest)
#include "tst_find.moc"
