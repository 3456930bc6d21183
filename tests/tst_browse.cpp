// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include "content/Query.h"
#include "controls/DBMemo.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolTip>

namespace {

// Object-name prefixes of each topic's views; memoName joins one to a topic suffix.
const QStringList viewPrefixes{"DBText", "Memopo", "Memopa", "Memoma", "DB"};

QString memoName(const QString &prefix, const QString &suffix)
{
    // The single exception to plain joining: "Memoma" with "kolliyat" is named "Memomankolliyat";
    // every other pair is prefix + suffix.
    return prefix == "Memoma" && suffix == "kolliyat" ? QString("Memomankolliyat") : prefix + suffix;
}

// The six topics reached by the link labels; verifyOnlyShown adds "pnamaz" for the search view.
const QStringList topicSuffixes{"kolliyat", "moghadamat", "vajeb", "mostahab", "namaz", "motefar"};

// Counts the paints of the widget it watches.
struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison converts to 0 or 1, so only paint events add to the count.
        count += event->type() == QEvent::Paint;
        // Returning false lets every event, paints included, reach the watched widget as usual.
        return false;
    }
};

} // namespace

// Topic switching, record navigation and editing, driven through the real window.
class BrowseTest : public QObject
{
    Q_OBJECT

    // Exactly the views of `suffix` are visible (pnamaz: its four controls and the panel).
    void verifyOnlyShown(WindowFixture &f, const QString &suffix)
    {
        // For each topic and the search view, and each prefix, QCOMPARE_NE(shown, s != suffix)
        // requires a view to be visible exactly when its suffix is the expected one.
        for (const QString &s : topicSuffixes + QStringList{"pnamaz"})
            for (const QString &prefix : viewPrefixes) {
                if (prefix == "DB" && s == "pnamaz")
                    continue; // inside the panel, shown with it
                QCOMPARE_NE(f.shown(memoName(prefix, s)), s != suffix);
            }
        // The search panel is visible only while the search view is the one shown.
        QCOMPARE(f.shown("Panel1"), suffix == "pnamaz");
    }

private slots:
    // Each row: the link label clicked, the topic it must show and the expected y of the Image2
    // marker, whose x stays 658.
    void topicLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("markerTop");
        QTest::newRow("Label1") << "Label1"
                                << "kolliyat" << 107;
        QTest::newRow("Label3") << "Label3"
                                << "moghadamat" << 142;
        QTest::newRow("Label6") << "Label6"
                                << "vajeb" << 176;
        QTest::newRow("Label4") << "Label4"
                                << "mostahab" << 210;
        QTest::newRow("Label5") << "Label5"
                                << "namaz" << 243;
        QTest::newRow("Label7") << "Label7"
                                << "motefar" << 277;
    }
    void topicLinks()
    {
        QFETCH(QString, link);
        QFETCH(QString, suffix);
        QFETCH(int, markerTop);
        WindowFixture f;
        // The window starts on kolliyat.
        verifyOnlyShown(f, "kolliyat");
        f.click("Label7"); // from another topic
        f.click(link);
        verifyOnlyShown(f, suffix);
        QCOMPARE(f.find("Image2")->pos(), QPoint(658, markerTop));
        // Label8 must stay hidden after any topic link.
        QVERIFY(!f.shown("Label8"));
        // The table is read from the topic query's last SQL line: its second space-separated word
        // with ';' removed, so "FROM kolliyat;" gives "kolliyat".
        const QString table = f.find<Query>(QString("Q") + suffix)->sql().last().section(' ', 1, 1).remove(';');
        // The title shown must be that table's first record.
        QCOMPARE(f.titleShown(suffix), f.db.scalar(QString("SELECT kholase FROM %1 LIMIT 1").arg(table)));
        // No message box appeared during the switch.
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // Two clicks on next put kolliyat on row 2, and last is chosen on moghadamat; going back to
    // each topic must restore its own record and, for kolliyat, its grid row.
    void eachSlotKeepsItsRecordAndList()
    {
        WindowFixture f;
        f.click("SpeedButton2");
        f.click("SpeedButton2");
        const QString third = f.titleShown("kolliyat");
        QCOMPARE(third, f.db.scalar("SELECT kholase FROM kolliyat LIMIT 1 OFFSET 2"));
        f.click("Label3");
        f.click("SpeedButton4");
        const QString lastEjaz = f.titleShown("moghadamat");
        f.click("Label1");
        QCOMPARE(f.titleShown("kolliyat"), third);
        QCOMPARE(f.gridCurrentRow("DBkolliyat"), 2);
        f.click("Label1"); // the shown slot's own link changes nothing
        QCOMPARE(f.titleShown("kolliyat"), third);
        f.click("Label3");
        QCOMPARE(f.titleShown("moghadamat"), lastEjaz);
    }

    void focusLeftNowhereThenTabToFilterBox()
    {
        WindowFixture f;
        QWidget *answer = f.find("Memopakolliyat");
        f.clickInto("Memopakolliyat");
        // QTRY waits, because focus arrives through queued events after the click.
        QTRY_VERIFY(answer->hasFocus());
        f.click("Label3");
        QWidget *focused = QApplication::focusWidget();
        // On failure the message names the widget that kept focus.
        QVERIFY2(!focused || focused == f.window.get(), focused ? qPrintable(focused->objectName()) : "");
        QTest::keyClick(f.window.get(), Qt::Key_Tab);
        // From nowhere, one Tab must reach the filter box Edit1.
        QTRY_COMPARE(QApplication::focusWidget(), f.find("Edit1"));
    }

    // Coming back to the window keeps what was typed in the filter box: the
    // next key adds to it. With no control focused, coming back selects the
    // box's whole text, as at start-up.
    void activatingAgainKeepsTheTypedFilter()
    {
        WindowFixture f;
        // The window must be active before typing, or the focus checks below mean nothing.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        auto *filter = f.find<QLineEdit>("Edit1");
        typeText(filter, QStringLiteral("روز"));

        QWidget other;
        // Activates another top-level widget and then this window again, waiting for each
        // activation to complete.
        auto switchAwayAndBack = [&] {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            f.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        };
        switchAwayAndBack();
        QCOMPARE(QApplication::focusWidget(), filter);
        // No selection, so the next letter adds to the text instead of replacing it.
        QVERIFY(!filter->hasSelectedText());
        typeText(filter, QStringLiteral("ه"));
        QCOMPARE(filter->text(), QStringLiteral("روزه"));

        f.clickInto("Memopakolliyat");
        f.click("Label3");
        QCOMPARE(QApplication::focusWidget(), f.window.get()); // the focused memo was hidden
        switchAwayAndBack();
        QCOMPARE(QApplication::focusWidget(), filter);
        // With nothing focused before leaving, coming back selects the filter's whole text.
        QCOMPARE(filter->selectedText(), QStringLiteral("روزه"));
        // Neither return to the window showed a message box.
        QCOMPARE(f.boxes.texts(), QStringList());
    }

    void searchViewOpensAndClosesAroundTopics()
    {
        WindowFixture f;
        f.click("Label6");
        // The search view opens over vajeb: the marker keeps vajeb's position and focus goes to
        // the ebarat control.
        f.click("SpeedButton8");
        verifyOnlyShown(f, "pnamaz");
        QCOMPARE(f.find("Image2")->pos(), QPoint(658, 176));
        QCOMPARE(QApplication::focusWidget(), f.find("ebarat"));
        // Closing the search view shows kolliyat, not the topic it was opened from, with the
        // marker at kolliyat's position.
        f.click("SpeedButton10");
        verifyOnlyShown(f, "kolliyat");
        QCOMPARE(f.find("Image2")->pos(), QPoint(658, 107));

        f.click("SpeedButton8");
        f.click("Label7"); // a link closes the search view
        verifyOnlyShown(f, "motefar");
        QCOMPARE(f.find("Image2")->pos(), QPoint(658, 277));
    }

    // The search panel's buttons stay on the accessibility bus while the panel
    // is hidden; a screen reader pressing them there changes nothing.
    void hiddenSearchButtonsPressedByAScreenReader()
    {
        WindowFixture f;
        f.click("Label6");
        // The search query's SQL is kept to prove afterwards that no hidden button ran a search.
        const QStringList statement = f.find<Query>("qpnamaz")->sql();
        for (const char *button : {"SpeedButton9", "SpeedButton10"}) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(f.find(button));
            // Hidden buttons still answer through the accessibility interface and report
            // themselves invisible.
            QVERIFY(iface->state().invisible);
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QTest::qWait(250); // a press is a click a moment later
        }
        // After both presses the vajeb topic, the marker and the search statement are all
        // unchanged, and no box appeared.
        verifyOnlyShown(f, "vajeb");
        QCOMPARE(f.find("Image2")->pos(), QPoint(658, 176));
        QCOMPARE(f.find<Query>("qpnamaz")->sql(), statement);
        QCOMPARE(f.boxes.texts(), QStringList());
    }

    void navigationButtons_data()
    {
        QTest::addColumn<QString>("clicks"); // 1 previous, 2 next, 3 first, 4 last, D double-click on next
        QTest::addColumn<QString>("row");    // expected row, or "last" / "last-1"
        QTest::newRow("next") << "2"
                              << "1";
        // Next at the last record stays there, so the grid ends on the last row.
        QTest::newRow("next, last, next") << "242"
                                          << "last";
        QTest::newRow("previous at the start") << "1"
                                               << "0";
        QTest::newRow("previous after first") << "231"
                                              << "0";
        QTest::newRow("first on the first") << "3"
                                            << "0";
        // Last then previous ends one row before the last.
        QTest::newRow("last then previous") << "41"
                                            << "last-1";
        // A double-click on next counts as two presses and moves from row 0 to row 2.
        QTest::newRow("double-click moves twice") << "D"
                                                  << "2";
    }
    void navigationButtons()
    {
        QFETCH(QString, clicks);
        QFETCH(QString, row);
        WindowFixture f;
        // Each character becomes a click on SpeedButton plus that digit; 'D' double-clicks next.
        for (QChar c : clicks) {
            if (c == 'D')
                f.doubleClick("SpeedButton2");
            else
                f.click(QString("SpeedButton") + c);
        }
        const int count = f.db.count("SELECT count(*) FROM kolliyat");
        // "last" and "last-1" are resolved against the table's size: with 10 records they give 9
        // and 8; any other value is read as the row number.
        const int expected = row == "last" ? count - 1 : row == "last-1" ? count - 2
                                                                         : row.toInt();
        QCOMPARE(f.gridCurrentRow("DBkolliyat"), expected);
        // Grid row, title and the answer memo's stored text must all follow the same record.
        QCOMPARE(f.titleShown("kolliyat"), f.db.scalar(QString("SELECT kholase FROM kolliyat LIMIT 1 OFFSET %1").arg(expected)));
        QCOMPARE(f.find<DBMemo>("Memopakolliyat")->storedText(),
                 f.db.scalar(QString("SELECT pasokh FROM kolliyat LIMIT 1 OFFSET %1").arg(expected)));
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // The new record's answer is drawn in the frame of the move: its scroll
    // bar, whose range changes, is not drawn again a frame later.
    void moveDrawsTheAnswerInOneFrame()
    {
        // Paragraphs of several lines: until one is laid out it counts as one line.
        QString lines;
        // Twelve paragraphs, each a phrase repeated ten times and ended with CR LF, long enough to
        // wrap onto several lines.
        for (int i = 0; i < 12; ++i)
            lines += QStringLiteral("بند %1 ").arg(i) + QStringLiteral("از پاسخی بلند که چند سطر می‌گیرد ").repeated(10) + "\r\n";
        // The first record gets these paragraphs and the second three times as many, so moving
        // from row 0 to row 1 enlarges the answer's scroll range.
        WindowFixture f(TestDatabase::sampleSql()
                        + QStringLiteral("\nUPDATE kolliyat SET pasokh = '%1' WHERE rowid = (SELECT min(rowid) FROM kolliyat);"
                                         "\nUPDATE kolliyat SET pasokh = '%2' WHERE rowid = (SELECT min(rowid) FROM kolliyat "
                                         "WHERE rowid > (SELECT min(rowid) FROM kolliyat));")
                              .arg(lines, lines.repeated(3)));
        QScrollBar *bar = f.find<DBMemo>("Memopakolliyat")->verticalScrollBar();
        PaintCounter paints;
        // The filter goes on after the window is built, so only paints caused by the move are
        // counted.
        bar->installEventFilter(&paints);
        const int rangeBefore = bar->maximum();
        f.click("SpeedButton2");
        // Gives pending layout and paint events time to run.
        QTest::qWait(100);
        QCOMPARE_GT(bar->maximum(), rangeBefore);
        // The scroll bar must have been painted exactly once, in the same frame as the new answer.
        QCOMPARE(paints.count, 1);
    }

    void navigationInTheSearchResults()
    {
        WindowFixture f;
        f.click("SpeedButton8");
        f.click("SpeedButton2");
        f.click("SpeedButton2");
        // Navigation moves the search results grid; the search view's title comes from pnabovat.
        QCOMPARE(f.gridCurrentRow("DBpnamaz"), 2);
        QCOMPARE(f.titleShown("pnamaz"), f.db.scalar("SELECT kholase FROM pnabovat LIMIT 1 OFFSET 2"));
        // The kolliyat query is not moved by navigation in the search view.
        QCOMPARE(f.find<Query>("Qkolliyat")->currentRow(), 0);
    }

    void navigationOnAnEmptyOrClosedQuery()
    {
        WindowFixture f;
        typeText(f.find("Edit1"), "ژژژژ");
        // The typed text matches no title, so the kolliyat grid is empty.
        QCOMPARE(f.gridRows("DBkolliyat"), 0);
        // Every navigation button on an empty result must do nothing and show no box.
        for (const char *button : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4"})
            f.click(button);
        QVERIFY(f.boxes.boxes.isEmpty());

        // Renaming the table makes the next run of the kolliyat filter fail.
        f.db.exec("ALTER TABLE kolliyat RENAME TO kolliyat_old;");
        QTest::keyClick(f.find("Edit1"), Qt::Key_Backspace); // the filter fails: the query stays closed
        // The failed filter shows exactly one box.
        QCOMPARE(f.boxes.texts().size(), 1);
        f.boxes.clear();
        f.click("SpeedButton2");
        // Navigation on the closed query reports it once, named after the query.
        QCOMPARE(f.boxes.texts(), QStringList{"Qkolliyat: Cannot perform this operation on a closed dataset."});
    }

    void memoEditIsWrittenByTheNextMove()
    {
        WindowFixture f;
        auto *answer = f.find<DBMemo>("Memopakolliyat");
        answer->setFocus();
        // Ctrl+End puts the cursor after the existing answer.
        QTest::keyClick(answer, Qt::Key_End, Qt::ControlModifier);
        typeText(answer, " افزوده");
        QTest::keyClick(answer, Qt::Key_Return);
        typeText(answer, "سطر تازه");
        const QString typed = answer->storedText();
        // The memo stores the Return as CR LF.
        QVERIFY(typed.endsWith(" افزوده\r\nسطر تازه"));
        QVERIFY(f.db.scalar("SELECT pasokh FROM kolliyat LIMIT 1") != typed); // not yet written
        f.click("SpeedButton2");
        QCOMPARE(f.db.scalar("SELECT pasokh FROM kolliyat LIMIT 1"), typed);
        // Reopening reads the answer again from the file.
        f.reopen();
        QCOMPARE(f.find<DBMemo>("Memopakolliyat")->storedText(), typed);
    }

    void refusedWriteKeepsTheRecordInEditing()
    {
        WindowFixture f;
        auto *question = f.find<DBMemo>("Memopokolliyat");
        question->setFocus();
        typeText(question, "متن من ");
        const QString typed = question->storedText();
        // Another change to the same record's porsesh makes the move's write a conflict.
        f.db.exec("UPDATE kolliyat SET porsesh = 'دیگری' WHERE rowid = (SELECT rowid FROM kolliyat LIMIT 1)");
        f.click("SpeedButton2");
        // The move is refused with one box: the record stays current, keeps the typed text and
        // remains in edit state.
        QCOMPARE(f.boxes.boxes.size(), 1);
        QVERIFY(f.boxes.texts().first().contains("changed or deleted by someone else"));
        QCOMPARE(f.gridCurrentRow("DBkolliyat"), 0);
        QCOMPARE(question->storedText(), typed);
        QCOMPARE(f.find<Query>("Qkolliyat")->state(), Dataset::State::Edit);
        // The other change is kept in the file, not overwritten.
        QCOMPARE(f.db.scalar("SELECT porsesh FROM kolliyat LIMIT 1"), QString("دیگری"));
    }

    void gridTitleEditIsWrittenByAMove()
    {
        WindowFixture f;
        auto *grid = f.find<QAbstractItemView>("DBkolliyat");
        grid->setFocus();
        // F2 opens the cell editor, which takes focus, so the following keys go to
        // QApplication::focusWidget().
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        typeText(QApplication::focusWidget(), " (ویرایش)");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The expected title is the stored one plus the typed suffix, read before anything is
        // written.
        const QString title = f.db.scalar("SELECT kholase FROM kolliyat LIMIT 1") + " (ویرایش)";
        QCOMPARE(f.titleShown("kolliyat"), title);
        // Moving down a row writes the edited title.
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(f.db.scalar("SELECT kholase FROM kolliyat LIMIT 1"), title);
        f.reopen();
        QCOMPARE(f.titleShown("kolliyat"), title);
    }

    void gridDeleteAsksFirst()
    {
        WindowFixture f;
        const int count = f.db.count("SELECT count(*) FROM kolliyat");
        const QString second = f.db.scalar("SELECT kholase FROM kolliyat LIMIT 1 OFFSET 1");
        f.clickRow("DBkolliyat", 1);
        auto *grid = f.find<QAbstractItemView>("DBkolliyat");
        // The first confirmation is answered Cancel: nothing may be deleted.
        f.boxes.answer = QMessageBox::Cancel;
        // Ctrl+Delete in the grid asks before deleting.
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(f.boxes.boxes.size(), 1);
        QCOMPARE(f.boxes.boxes[0].title, QString("Confirm"));
        QCOMPARE(f.boxes.boxes[0].text, QString("Delete record?"));
        QCOMPARE(f.db.count("SELECT count(*) FROM kolliyat"), count);
        // The selected second record stays current after the cancel.
        QCOMPARE(f.titleShown("kolliyat"), second);

        f.boxes.answer = QMessageBox::Ok;
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(f.db.count("SELECT count(*) FROM kolliyat"), count - 1);
        // Single quotes in the title are doubled so it stays one SQL string literal.
        QCOMPARE(f.db.count(QString("SELECT count(*) FROM kolliyat WHERE kholase = '%1'").arg(QString(second).replace("'", "''"))), 0);
        QCOMPARE(f.gridRows("DBkolliyat"), count - 1);
    }

    void newRecordFromTheLastRow()
    {
        WindowFixture f;
        const int count = f.db.count("SELECT count(*) FROM kolliyat");
        auto *grid = f.find<QAbstractItemView>("DBkolliyat");
        f.click("SpeedButton4");
        grid->setFocus();
        // Down from the last row adds an empty new record to the grid.
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(f.gridRows("DBkolliyat"), count + 1);
        QCOMPARE(f.titleShown("kolliyat"), QString());
        QTest::keyClick(grid, Qt::Key_Up); // left empty: dropped
        QCOMPARE(f.gridRows("DBkolliyat"), count);
        QCOMPARE(f.db.count("SELECT count(*) FROM kolliyat"), count);

        QTest::keyClick(grid, Qt::Key_Down);
        typeText(grid, "پ"); // typing starts the editor, which takes the rest
        typeText(QApplication::focusWidget(), "رسش نو");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Moving to the first record writes the new one.
        f.click("SpeedButton3");
        QCOMPARE(f.db.count("SELECT count(*) FROM kolliyat"), count + 1);
        QCOMPARE(f.db.count("SELECT count(*) FROM kolliyat WHERE kholase = 'پرسش نو'"), 1);
    }

    // A title cut by the title text's rectangle or the grid's column can be
    // read whole in a tooltip; a title that fits gets none, and what a screen
    // reader is told of the control stays the same.
    void cutTitleReadWholeInATooltip_data()
    {
        QTest::addColumn<bool>("inGrid");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("cut");
        const QString longTitle = QStringLiteral("آیا روزه‌دار می‌تواند در سفری که پیش از ظهر آغاز می‌شود روزه‌اش را نگه دارد؟");
        QTest::newRow("title text, cut") << false << longTitle << true;
        QTest::newRow("title text, fits") << false << QStringLiteral("روزه") << false;
        QTest::newRow("grid, cut") << true << longTitle << true;
        QTest::newRow("grid, fits") << true << QStringLiteral("روزه") << false;
    }
    void cutTitleReadWholeInATooltip()
    {
        QFETCH(bool, inGrid);
        QFETCH(QString, title);
        QFETCH(bool, cut);
        // The first record's title is replaced with the row's title before the window opens.
        WindowFixture f(TestDatabase::sampleSql()
                        + QStringLiteral("UPDATE kolliyat SET kholase = '%1' WHERE id = (SELECT min(id) FROM kolliyat);")
                              .arg(title));
        QCOMPARE(f.titleShown("kolliyat"), title);
        QWidget *target = f.find("DBTextkolliyat");
        QPoint at = target->rect().center();
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(target);
        // In the grid case the tooltip is asked of the viewport at the first cell's centre, and
        // the accessible object is that cell.
        if (inGrid) {
            auto *grid = f.find<QAbstractItemView>("DBkolliyat");
            target = grid->viewport();
            at = grid->visualRect(grid->model()->index(0, 0)).center();
            spoken = QAccessible::queryAccessibleInterface(grid)->tableInterface()->cellAt(0, 0);
        }
        QVERIFY(spoken);
        const QString nameBefore = spoken->text(QAccessible::Name);
        const QString descriptionBefore = spoken->text(QAccessible::Description);
        QVERIFY(!QToolTip::isVisible());

        // A ToolTip help event sent directly, as hovering at that point would.
        QHelpEvent help(QEvent::ToolTip, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &help);
        QCOMPARE(QToolTip::isVisible(), cut);
        if (cut)
            QCOMPARE(QToolTip::text(), title);
        QCOMPARE(spoken->text(QAccessible::Name), nameBefore);
        QCOMPARE(spoken->text(QAccessible::Description), descriptionBefore);
        QToolTip::hideText();
        // Hides the tooltip and waits for it to go, so it does not remain visible for the next
        // data row.
        QTRY_VERIFY(!QToolTip::isVisible());
    }
};

QTEST_MAIN(BrowseTest)
#include "tst_browse.moc"
