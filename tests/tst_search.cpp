// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include "content/Query.h"
#include "content/Statements.h"
#include "controls/DBMemo.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Words of the sample search collection: one only in answers, one only in questions.
const QString answerOnlyWord = QStringLiteral("عصمت");
const QString questionOnlyWord = QStringLiteral("راستین");

// Builds the count query that each filter test takes as its expected number; the table and field
// go in as given, and only the typed text passes through patternLiteral.
QString likeCount(const QString &table, const QString &field, const QString &text)
{
    return QStringLiteral("SELECT count(*) FROM %1 WHERE %2 LIKE %3").arg(table, field, patternLiteral(text));
}

// Read through the generic "text" property, so no cast to the label's class is needed; the tests
// compare it with a count as a decimal string, or with an empty string once a cancel has cleared
// it.
QString label9(WindowFixture &f) { return f.find<QWidget>("Label9")->property("text").toString(); }

// The titles the grid lists.
QStringList gridTitles(WindowFixture &f, const QString &grid)
{
    // Column 0 of each row holds the title, so the list follows the grid's own row order.
    const QAbstractItemModel *model = f.find<QAbstractItemView>(grid)->model();
    QStringList titles;
    for (int row = 0; row < model->rowCount(); ++row)
        titles << model->index(row, 0).data().toString();
    return titles;
}

// Filters kolliyat by ر, then another program renames the table away.
// Returns the count the filter showed.
QString filterThenLoseTheTable(WindowFixture &f)
{
    auto *box = f.find<QLineEdit>("Edit1");
    box->selectAll();
    typeText(box, "ر");
    // The rename goes through the fixture's own connection and no keystroke follows it, so Label9
    // still holds the count of the ر filter; the caller's next command is the first to meet the
    // missing table.
    f.db.exec("ALTER TABLE kolliyat RENAME TO kolliyat_old;");
    return label9(f);
}

} // namespace

// The title filter and the advanced search, typed and clicked as a user would.
class SearchTest : public QObject
{
    Q_OBJECT
private slots:
    void firstKeyReplacesThePlaceholderAndFilters()
    {
        WindowFixture f;
        auto *box = f.find<QLineEdit>("Edit1");
        // Typed into whatever has the focus when the window opens; the box then holding exactly ن
        // shows both that the focus starts there and that the placeholder was replaced rather than
        // kept in front.
        typeText(QApplication::focusWidget(), "ن");
        QCOMPARE(box->text(), QString("ن"));
        const int matches = f.db.count(likeCount("kolliyat", "kholase", "ن"));
        QVERIFY(matches > 0);
        QVERIFY(f.shown("Label8"));
        QCOMPARE(label9(f), QString::number(matches));
        QCOMPARE(f.gridRows("DBkolliyat"), matches);
        // The exact statement is compared, so the typed letter must sit inside the quotes of one
        // like clause on kholase.
        QCOMPARE(f.find<Query>("Qkolliyat")->sql(), QStringList{"SELECT * FROM kolliyat where kholase like '%ن%'"});
        QVERIFY(f.titleShown("kolliyat").contains("ن"));
    }

    void filterTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a word") << "روزه";
        // The quote, percent and underscore rows check that characters with a meaning in SQL or in
        // LIKE give the same count in the window as in likeCount.
        QTest::newRow("single quote") << "'";
        QTest::newRow("percent") << "%";
        QTest::newRow("underscore") << "_";
        QTest::newRow("blank") << " ";
        QTest::newRow("nothing matches") << "ژژژ";
        QTest::newRow("hostile") << "x'; DROP TABLE kolliyat; --";
    }
    void filterTexts()
    {
        QFETCH(QString, text);
        WindowFixture f;
        auto *box = f.find<QLineEdit>("Edit1");
        box->selectAll();
        typeText(box, text);
        // The window's count must match the fixture's count for the same text row by row, so a
        // wildcard or quote handled differently in either place shows up as a mismatch.
        const int matches = f.db.count(likeCount("kolliyat", "kholase", text));
        QCOMPARE(label9(f), QString::number(matches));
        QCOMPARE(f.gridRows("DBkolliyat"), matches);
        // With no match, the title and answer controls must be emptied rather than left on the
        // last record.
        if (matches == 0) {
            QCOMPARE(f.titleShown("kolliyat"), QString());
            QCOMPARE(f.find<DBMemo>("Memopakolliyat")->toPlainText(), QString());
        }
        QVERIFY(f.boxes.boxes.isEmpty());
        // Rows still in kolliyat show that the hostile row ran as text to search for and dropped
        // nothing.
        QVERIFY(f.db.count("SELECT count(*) FROM kolliyat") > 0);
    }

    void quoteInATitleIsFound()
    {
        WindowFixture f;
        // In the SQL literal the doubled quote is one quote character, so this finds the title
        // that holds an apostrophe.
        const QString title = f.db.scalar("SELECT kholase FROM kolliyat WHERE kholase LIKE '%''%'");
        QVERIFY(!title.isEmpty());
        // Five characters centred on the quote: two before it, the quote, two after; a quote at
        // index 6 gives mid(4, 5), indices 4 to 8.
        const QString piece = title.mid(title.indexOf('\'') - 2, 5);
        auto *box = f.find<QLineEdit>("Edit1");
        box->selectAll();
        typeText(box, piece);
        QCOMPARE(label9(f), QString("1"));
        QCOMPARE(f.titleShown("kolliyat"), title);
    }

    // A title written on an Arabic keyboard layout, typed on a Persian one.
    void arabicLettersFoundByPersianTyping()
    {
        const QString title = QStringLiteral("حكم روزه يكشنبه"); // حكم روزه يكشنبه
        // The title is added to the sample collection, and the count of 1 shows that no sample
        // title contains the typed word.
        WindowFixture f(TestDatabase::sampleSql() + QStringLiteral("INSERT INTO kolliyat (kholase) VALUES ('%1');").arg(title));
        auto *box = f.find<QLineEdit>("Edit1");
        box->selectAll();
        typeText(box, QStringLiteral("یکشنبه")); // یکشنبه
        QCOMPARE(label9(f), QString("1"));
        QCOMPARE(f.gridRows("DBkolliyat"), 1);
        QCOMPARE(f.titleShown("kolliyat"), title);
    }

    // A madda typed as a mark after its letter, and an answer copied from an
    // old PDF in presentation forms, are found by the letters a reader types.
    void composedLettersFoundByFilterAndSearch()
    {
        const QString title = QStringLiteral("ا\u0653ذرخش");   // آذرخش with a separate madda
        const QString answer = QStringLiteral("ﺩﺭ ﻣﺴﺌﻠﻪ ﺻﺒﺮ"); // در مسئله صبر, presentation forms
        WindowFixture f(TestDatabase::sampleSql()
                        + QStringLiteral("INSERT INTO kolliyat (kholase) VALUES ('%1');"
                                         "INSERT INTO pnabovat (kholase, pasokh) VALUES ('ویژه', '%2');")
                              .arg(title, answer));
        auto *box = f.find<QLineEdit>("Edit1");
        box->selectAll();
        typeText(box, QStringLiteral("آذرخش"));
        QCOMPARE(label9(f), QString("1"));
        QCOMPARE(f.titleShown("kolliyat"), title);
        box->selectAll();
        typeText(box, QStringLiteral("اذرخش")); // bare alef: alef with madda stays apart
        QCOMPARE(label9(f), QString("0"));

        // SpeedButton8 opens the search view and RadioButton2 switches it to answers; the pnabovat
        // row then appears in DBpnamaz.
        f.click("SpeedButton8");
        f.click("RadioButton2");
        auto *term = f.find<QLineEdit>("ebarat");
        term->selectAll();
        typeText(term, QStringLiteral("مسئله صبر"));
        f.click("SpeedButton9");
        QCOMPARE(f.gridRows("DBpnamaz"), 1);
        QCOMPARE(f.titleShown("pnamaz"), QString("ویژه"));
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // A paste far longer than the 50,000 bytes of pattern SQLite's own like takes.
    void sixtyThousandLettersFilterAndSearch()
    {
        // The stored copy ends each word with one form of yeh and the pasted copy with the other,
        // so the match also depends on the letters being folded together; the "آغاز " prefix makes
        // it a match inside the title, not at its start.
        const QString stored = QStringLiteral("آغاز ") + QStringLiteral("سلامي").repeated(12000);
        const QString pasted = QStringLiteral("سلامی").repeated(12000); // سلامی, 60,000 letters
        WindowFixture f(TestDatabase::sampleSql()
                        + QStringLiteral("INSERT INTO kolliyat (kholase) VALUES ('%1');"
                                         "INSERT INTO pnabovat (kholase, porsesh) VALUES ('بلند', '%1');")
                              .arg(stored));
        auto *box = f.find<QLineEdit>("Edit1");
        box->selectAll();
        pasteText(box, pasted);
        // 12,000 repeats of five letters make 60,000 letters; at two UTF-8 bytes each that is
        // about 120,000 bytes of pattern.
        QCOMPARE(box->text().size(), 60000);
        QCOMPARE(label9(f), QString("1"));
        QCOMPARE(f.titleShown("kolliyat"), stored);

        f.click("SpeedButton8");
        auto *term = f.find<QLineEdit>("ebarat");
        // No selectAll is needed here because the placeholder is selected when the search view
        // opens.
        pasteText(term, pasted); // over the selected placeholder
        QCOMPARE(term->text().size(), 60000);
        f.click("SpeedButton9");
        QCOMPARE(f.gridRows("DBpnamaz"), 1);
        QCOMPARE(f.titleShown("pnamaz"), QString("بلند"));
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // Text from another program can carry a NUL and control characters; they
    // are searched for like any other character, in titles, questions and answers.
    void pastedNulAndControlCharactersFilterAndSearch()
    {
        // SQLite's char() builds the text from code points: 0, 1, 9 (tab), 8207 (U+200F) and 8238
        // (U+202E), the same characters the pasted string holds.
        WindowFixture f(TestDatabase::sampleSql()
                        + QStringLiteral("INSERT INTO kolliyat (kholase) VALUES ('فهرست ' || %1 || ' پایان');"
                                         "INSERT INTO pnabovat (kholase, pasokh) VALUES ('دارد', 'فهرست ' || %1);")
                              .arg("char(0, 1, 9, 8207, 8238)"));
        const QString pasted = QStringLiteral("ت ") + QChar(0) + QChar(1) + QChar('\t') + QChar(0x200F) + QChar(0x202E);
        auto *box = f.find<QLineEdit>("Edit1");
        box->selectAll();
        pasteText(box, pasted);
        // The box keeps the NUL and the control characters rather than dropping them on paste.
        QCOMPARE(box->text(), pasted);
        QCOMPARE(label9(f), QString("1"));
        // The pasted "ت " matches the end of فهرست and its space, so the shown title is فهرست, a
        // space, the five pasted control characters, then " پایان".
        QCOMPARE(f.titleShown("kolliyat"), QStringLiteral("فهرست ") + pasted.mid(2) + QStringLiteral(" پایان"));

        f.click("SpeedButton8");
        f.click("RadioButton2");
        auto *term = f.find<QLineEdit>("ebarat");
        term->selectAll();
        pasteText(term, pasted);
        f.click("SpeedButton9");
        QCOMPARE(f.gridRows("DBpnamaz"), 1);
        QCOMPARE(f.titleShown("pnamaz"), QString("دارد"));
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void deletingBackToEmptyKeepsTheLastFilter()
    {
        WindowFixture f;
        auto *box = f.find<QLineEdit>("Edit1");
        box->selectAll();
        typeText(box, "رو");
        QTest::keyClick(box, Qt::Key_Backspace);
        // After one Backspace the box holds ر, so the count is that of the one-letter filter.
        const QString oneLetter = QString::number(f.db.count(likeCount("kolliyat", "kholase", "ر")));
        QCOMPARE(label9(f), oneLetter);
        QTest::keyClick(box, Qt::Key_Backspace);
        // The box is empty now, yet the count and the grid still show the ر filter: an empty text
        // runs no query.
        QCOMPARE(box->text(), QString());
        QCOMPARE(label9(f), oneLetter);
        QCOMPARE(f.gridRows("DBkolliyat"), oneLetter.toInt());
        QVERIFY(f.shown("Label8"));
    }

    void cancelRestoresTheFullList()
    {
        WindowFixture f;
        auto *box = f.find<QLineEdit>("Edit1");
        box->selectAll();
        typeText(box, "روزه");
        // SpeedButton5 cancels the filter: the unfiltered statement, Label8 hidden and the count
        // cleared, while the typed text stays in the box.
        f.click("SpeedButton5");
        QCOMPARE(f.gridRows("DBkolliyat"), f.db.count("SELECT count(*) FROM kolliyat"));
        QCOMPARE(f.find<Query>("Qkolliyat")->sql(), QStringList{"SELECT * FROM kolliyat "});
        QVERIFY(!f.shown("Label8"));
        QCOMPARE(label9(f), QString());
        QCOMPARE(box->text(), QString("روزه"));
        // The Backspace leaves روز, and the filter runs on it at once.
        QTest::keyClick(box, Qt::Key_Backspace); // the next keystroke filters again
        QCOMPARE(label9(f), QString::number(f.db.count(likeCount("kolliyat", "kholase", "روز"))));
    }

    void filtersStayInTheirSlots()
    {
        WindowFixture f;
        auto *box = f.find<QLineEdit>("Edit1");
        box->selectAll();
        typeText(box, "ا");
        const int kolliyat = f.db.count(likeCount("kolliyat", "kholase", "ا"));
        // Label3 switches to the slot whose filter runs on ejaz and whose grid is DBmoghadamat.
        f.click("Label3");
        box->selectAll();
        typeText(box, "شب");
        const int ejaz = f.db.count(likeCount("ejaz", "kholase", "شب"));
        f.click("Label1");
        QCOMPARE(f.gridRows("DBkolliyat"), kolliyat);
        QVERIFY(!f.shown("Label8"));
        // Back on kolliyat its grid keeps its own filter, but Label8 is hidden and Label9 still
        // shows the count of the last filter run, the ejaz one.
        QCOMPARE(label9(f), QString::number(ejaz));
        f.click("Label3");
        QCOMPARE(f.gridRows("DBmoghadamat"), ejaz);
        // DBvajeb, on the same view, lists all of elm, so the filter changed only the ejaz query.
        QCOMPARE(f.gridRows("DBvajeb"), f.db.count("SELECT count(*) FROM elm"));
    }

    void typingWhileTheSearchViewIsShownChangesNoQuery()
    {
        WindowFixture f;
        f.click("SpeedButton8");
        // Every query's statements are captured before and after the keystroke, so any filter run
        // while the search view is up shows as a difference.
        QList<QStringList> before;
        for (Query *q : f.window->findChildren<Query *>())
            before << q->sql();
        auto *box = f.find<QLineEdit>("Edit1");
        box->setFocus(Qt::TabFocusReason);
        typeText(box, "ن");
        QList<QStringList> after;
        for (Query *q : f.window->findChildren<Query *>())
            after << q->sql();
        QCOMPARE(after, before);
        // The keystroke still makes Label8 visible within the window, though no query was changed.
        QVERIFY(f.find("Label8")->isVisibleTo(f.window.get()));
    }

    void searchInQuestionsOrAnswers()
    {
        WindowFixture f;
        f.click("SpeedButton8");
        auto *term = f.find<QLineEdit>("ebarat");
        // Opening the search view moves the focus to the term box with its placeholder selected.
        QCOMPARE(QApplication::focusWidget(), term);
        typeText(term, answerOnlyWord); // replaces the selected placeholder
        QCOMPARE(term->text(), answerOnlyWord);
        f.click("SpeedButton9");
        // The search starts on questions, so a word found only in answers lists nothing and shows
        // no box.
        QCOMPARE(f.gridRows("DBpnamaz"), 0);
        QCOMPARE(f.titleShown("pnamaz"), QString());
        QVERIFY(f.boxes.boxes.isEmpty());

        f.click("RadioButton2");
        QVERIFY(!f.find<QRadioButton>("RadioButton1")->isChecked());
        f.click("SpeedButton9");
        const int matches = f.db.count(likeCount("pnabovat", "pasokh", answerOnlyWord));
        // More than one match, so the grid count tells a full result apart from a single current
        // record.
        QVERIFY(matches > 1);
        QCOMPARE(f.gridRows("DBpnamaz"), matches);
        QVERIFY(f.find<DBMemo>("Memopapnamaz")->toPlainText().contains(answerOnlyWord));
        QCOMPARE(f.find<Query>("qpnamaz")->sql(), QStringList{searchStatement(SearchField::Answer, answerOnlyWord)});

        f.click("RadioButton1");
        term->selectAll();
        typeText(term, questionOnlyWord);
        f.click("SpeedButton9");
        QCOMPARE(f.gridRows("DBpnamaz"), f.db.count(likeCount("pnabovat", "porsesh", questionOnlyWord)));
        QVERIFY(f.find<DBMemo>("Memopopnamaz")->toPlainText().contains(questionOnlyWord));
    }

    void emptyTermIsIgnoredAndPlaceholderIsSearched()
    {
        WindowFixture f;
        f.click("SpeedButton8");
        // With nothing typed, the placeholder text itself is what gets searched, on questions.
        f.click("SpeedButton9"); // the placeholder itself is searched
        QCOMPARE(f.find<Query>("qpnamaz")->sql(), QStringList{searchStatement(SearchField::Question, "جستجو")});
        f.click("RadioButton2");
        auto *term = f.find<QLineEdit>("ebarat");
        term->selectAll();
        typeText(term, answerOnlyWord);
        f.click("SpeedButton9");
        const int rows = f.gridRows("DBpnamaz");
        // An empty term leaves the last search in place: same rows and same answer statement.
        term->clear();
        f.click("SpeedButton9");
        QCOMPARE(f.gridRows("DBpnamaz"), rows);
        QCOMPARE(f.find<Query>("qpnamaz")->sql(), QStringList{searchStatement(SearchField::Answer, answerOnlyWord)});
    }

    void closingAndReopeningKeepsTheSearch()
    {
        WindowFixture f;
        auto *box = f.find<QLineEdit>("Edit1");
        box->selectAll();
        typeText(box, "ر");
        const int filtered = f.gridRows("DBkolliyat");
        f.click("Label6");
        f.click("SpeedButton8");
        f.click("RadioButton2");
        auto *term = f.find<QLineEdit>("ebarat");
        term->selectAll();
        typeText(term, answerOnlyWord);
        f.click("SpeedButton9");
        // SpeedButton2 moves to the next record, so the current row becomes 1; SpeedButton10 then
        // closes the search view.
        f.click("SpeedButton2");
        const QString title = f.titleShown("pnamaz");
        f.click("SpeedButton10");
        QCOMPARE(f.gridRows("DBkolliyat"), filtered); // kolliyat's filter still in force
        f.click("SpeedButton8");
        QCOMPARE(term->text(), answerOnlyWord);
        QVERIFY(f.find<QRadioButton>("RadioButton2")->isChecked());
        QCOMPARE(f.titleShown("pnamaz"), title);
        // Reopening keeps the term, the answers choice and the record moved to, not the first row.
        QCOMPARE(f.gridCurrentRow("DBpnamaz"), 1);
    }

    // Another program changes the file between two keystrokes: the second
    // shows the file as it is then. روز and روزه find the same ten titles.
    void fileChangedBetweenKeystrokes_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<int>("count");
        // Each row starts from the ten titles that روز finds: adding a match or turning id 11 into
        // one gives 11, while turning id 1 away or deleting id 7 gives 9.
        QTest::newRow("title added")
            << "INSERT INTO kolliyat (kholase, porsesh, pasokh, pavaraghi) VALUES ('روزه در سفر', 'پ', 'پ', 'م')"
            << "روزه در سفر" << true << 11;
        QTest::newRow("title changed to match") << "UPDATE kolliyat SET kholase = 'آداب روزه' WHERE id = 11"
                                                << "آداب روزه" << true << 11;
        QTest::newRow("title changed not to match") << "UPDATE kolliyat SET kholase = 'فلسفه صوم' WHERE id = 1"
                                                    << "فلسفه روزه چیست؟" << false << 9;
        QTest::newRow("title deleted") << "DELETE FROM kolliyat WHERE id = 7"
                                       << "روزه و همدردی با نیازمندان"
                                       << false << 9;
    }
    void fileChangedBetweenKeystrokes()
    {
        QFETCH(QString, change);
        QFETCH(QString, title);
        QFETCH(bool, listed);
        QFETCH(int, count);
        WindowFixture f;
        auto *box = f.find<QLineEdit>("Edit1");
        box->selectAll();
        typeText(box, "روز");
        QCOMPARE(label9(f), QString("10"));
        // Before the change the title is listed exactly when it will not be afterwards, so the
        // last check proves the second keystroke re-read the file.
        QCOMPARE(gridTitles(f, "DBkolliyat").contains(title), !listed);
        f.db.exec(change);
        typeText(box, "ه");
        QCOMPARE(label9(f), QString::number(count));
        QCOMPARE(f.gridRows("DBkolliyat"), count);
        QCOMPARE(gridTitles(f, "DBkolliyat").contains(title), listed);
    }

    // A title typed into the grid is written by the next keystroke in the
    // filter box, which then finds it.
    void titleEditedInTheGridIsFoundByTheNextKeystroke()
    {
        WindowFixture f;
        auto *box = f.find<QLineEdit>("Edit1");
        box->selectAll();
        typeText(box, "آداب");
        // Only one title holds آداب, so row 0 of the grid is that record, id 11.
        QCOMPARE(gridTitles(f, "DBkolliyat"), QStringList{"آداب سحر و افطار"});
        f.clickRow("DBkolliyat", 0);
        // F2 opens the cell for editing and Return commits the text to the grid; nothing is
        // written to the file until the filter's next keystroke.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        typeText(QApplication::focusWidget(), "آداب روزه‌داری");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        typeText(box, "روزه");
        QCOMPARE(f.boxes.texts(), QStringList());
        QCOMPARE(f.db.scalar("SELECT kholase FROM kolliyat WHERE id = 11"), QString("آداب روزه‌داری"));
        // Eleven: the ten titles that روزه finds plus the edited title, which now contains it.
        QCOMPARE(label9(f), QString("11"));
        QVERIFY(gridTitles(f, "DBkolliyat").contains("آداب روزه‌داری"));
    }

    void failedStatementShowsOneBoxAndRecovers()
    {
        WindowFixture f;
        auto *box = f.find<QLineEdit>("Edit1");
        const QString count = filterThenLoseTheTable(f);
        typeText(box, "و");
        // The keystroke re-runs the filter on a missing table: exactly one box, the query closed
        // and emptied, and the count left as it was.
        QCOMPARE(f.boxes.texts(), QStringList{"Qkolliyat: no such table: kolliyat."});
        QVERIFY(!f.find<Query>("Qkolliyat")->isOpen());
        QCOMPARE(f.gridRows("DBkolliyat"), 0);
        QCOMPARE(f.titleShown("kolliyat"), QString());
        QCOMPARE(label9(f), count);
        f.db.exec("ALTER TABLE kolliyat_old RENAME TO kolliyat;");
        // With the table back, Backspace returns the text to ر; no new box appears and the grid
        // and count match the ر filter again.
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(f.boxes.boxes.size(), 1);
        QCOMPARE(label9(f), count);
        QCOMPARE(f.gridRows("DBkolliyat"), count.toInt());

        f.click("SpeedButton8");
        f.db.exec("ALTER TABLE pnabovat RENAME TO pnabovat_old;");
        f.click("SpeedButton9");
        // The failed search adds a second box, and the search query is left closed.
        QCOMPARE(f.boxes.boxes.size(), 2);
        QVERIFY(!f.find<Query>("qpnamaz")->isOpen());
        QCOMPARE(f.gridRows("DBpnamaz"), 0);
        f.db.exec("ALTER TABLE pnabovat_old RENAME TO pnabovat;");
        f.click("SpeedButton9");
        QVERIFY(f.find<Query>("qpnamaz")->isOpen());
        // A search after the table is restored opens the query without adding a box.
        QCOMPARE(f.boxes.boxes.size(), 2);
    }

    // The cancel ends at the failed opening: Label8 is already hidden, the
    // count stays; the next cancel brings the full list back.
    void failedCancelKeepsTheCountAndRecovers()
    {
        WindowFixture f;
        auto *box = f.find<QLineEdit>("Edit1");
        const QString count = filterThenLoseTheTable(f);
        // The cancel re-opens the unfiltered kolliyat query, which fails on the missing table.
        f.click("SpeedButton5");
        QCOMPARE(f.boxes.texts(), QStringList{"Qkolliyat: no such table: kolliyat."});
        QVERIFY(!f.find<Query>("Qkolliyat")->isOpen());
        QVERIFY(f.find("Label8")->isHidden());
        QCOMPARE(label9(f), count);
        QCOMPARE(f.gridRows("DBkolliyat"), 0);

        f.db.exec("ALTER TABLE kolliyat_old RENAME TO kolliyat;");
        // Once the table is back, a second cancel lists every title and clears the count, while
        // the box still holds ر.
        f.click("SpeedButton5");
        QCOMPARE(f.boxes.boxes.size(), 1);
        QCOMPARE(label9(f), QString());
        QCOMPARE(f.gridRows("DBkolliyat"), f.db.count("SELECT count(*) FROM kolliyat"));
        QCOMPARE(box->text(), QStringLiteral("ر"));
    }
};

// Builds the main that runs each private slot of SearchTest in turn, each row of a _data slot as
// its own run.
QTEST_MAIN(SearchTest)
#include "tst_search.moc"
