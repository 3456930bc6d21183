// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Shell.h"
#include "app/Startup.h"
#include "app/Tmain.h"
#include "controls/DBGrid.h"
#include "controls/DBMemo.h"
#include "controls/DBText.h"
#include "editions/EditionProfile.h"
#include "support/DialogRecorder.h"
#include "support/TestDatabase.h"
#include "support/Typing.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
// Mouse events go through the window, so the control on top at the point gets them.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>
#include <QTimer>

// The program as a user starts it: the window, what it shows first, where the
// focus is, and the window chrome (hotspots, hover colours).
class StartupTest : public QObject
{
    Q_OBJECT
private:
    // Looks a control up by object name anywhere below the window, and only among controls of type
    // T. If none matches, qFatal ends the whole test run instead of returning null, so callers can
    // dereference the result without checking it.
    template <typename T = QWidget>
    static T *find(QWidget &window, const char *name)
    {
        T *found = window.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }

    // Mouse events are sent to the window, so a control's centre must be given in window
    // coordinates. For example, a 20x10 control at window position (100,50) has rect().center() of
    // (9,4), which maps to (109,54).
    static QPoint centreOf(QWidget &window, const char *name)
    {
        QWidget *control = find(window, name);
        return control->mapTo(&window, control->rect().center());
    }

    // Focus, selection and hover checks only make sense once the window is active, so every test
    // that interacts with the window calls this first.
    static void showAndActivate(Tmain &window)
    {
        showCentred(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // The names of the topic-view controls of every slot.
    static QStringList viewControls(const char *suffix)
    {
        // Only the kolliyat footnote memo uses the Memoman prefix, and the other slots use Memoma.
        // For example, "vajeb" gives DBTextvajeb, Memopovajeb, Memopavajeb, Memomavajeb and
        // DBvajeb.
        const QString s = QLatin1String(suffix);
        const QString footnote = s == QLatin1String("kolliyat") ? QStringLiteral("Memomankolliyat") : "Memoma" + s;
        return {"DBText" + s, "Memopo" + s, "Memopa" + s, footnote, "DB" + s};
    }

    // The function-local static list is built once. It gives the seven slot suffixes in the order
    // the tests loop over them.
    static const QList<const char *> &allSlots()
    {
        static const QList<const char *> suffixes{"kolliyat", "moghadamat", "vajeb", "mostahab",
                                                  "namaz", "motefar", "pnamaz"};
        return suffixes;
    }

private slots:
    // Runs once, before the first test function.
    void initTestCase()
    {
        prepareApplication();
    }

    // Runs after every test function and after every data row. It clears the opener that
    // webSiteHotspots installs, because that lambda captures the test's local window and URL list
    // by reference and must not outlive them.
    void cleanup()
    {
        Shell::setOpener({});
    }

    // Constructing the window must not show it. The minimum and maximum sizes equal the fixed
    // size, so the window cannot be resized. A distance of 1 is allowed between the centres
    // because an odd difference in size cannot be split evenly.
    void windowAsFirstShown()
    {
        TestDatabase db;
        DialogRecorder boxes;
        Tmain window(edition(QStringLiteral("kalam")));
        QVERIFY(!window.isVisible());
        showAndActivate(window);

        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(window.objectName(), QStringLiteral("main"));
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window.size(), QSize(865, 682));
        QCOMPARE(window.minimumSize(), QSize(865, 682));
        QCOMPARE(window.maximumSize(), QSize(865, 682));
        const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2((window.frameGeometry().center() - desktop.center()).manhattanLength() <= 1,
                 "the window is centred on the desktop");
        QCOMPARE(window.layoutDirection(), Qt::RightToLeft);
        QCOMPARE(window.font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(window.font().pixelSize(), 12);
        QCOMPARE(window.palette().color(QPalette::Window), QColor(0xD9, 0xF1, 0xD1));
        QCOMPARE(window.windowTitle(), QStringLiteral("Talvenor ماه رمضان"));
        // Qt appends a display name of the program's own to every window title.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
    }

    // "First" means the lowest rowid. The view controls must show that row, and the grid must hold
    // every row of kolliyat.
    void startViewShowsFirstKolliyatRecord()
    {
        TestDatabase db;
        DialogRecorder boxes;
        Tmain window(edition(QStringLiteral("kalam")));
        showAndActivate(window);
        QCOMPARE(boxes.texts(), QStringList());

        QCOMPARE(find<DBText>(window, "DBTextkolliyat")->text(),
                 db.scalar("SELECT kholase FROM kolliyat ORDER BY rowid LIMIT 1"));
        QCOMPARE(find<DBMemo>(window, "Memopokolliyat")->storedText(),
                 db.scalar("SELECT porsesh FROM kolliyat ORDER BY rowid LIMIT 1"));
        QCOMPARE(find<DBMemo>(window, "Memopakolliyat")->storedText(),
                 db.scalar("SELECT pasokh FROM kolliyat ORDER BY rowid LIMIT 1"));
        QCOMPARE(find<DBMemo>(window, "Memomankolliyat")->storedText(),
                 db.scalar("SELECT pavaraghi FROM kolliyat ORDER BY rowid LIMIT 1"));

        auto *grid = find<DBGrid>(window, "DBkolliyat");
        const int records = db.count("SELECT count(*) FROM kolliyat");
        // With at least two records, the last-row check below tests something different from the
        // first-row checks above.
        QVERIFY(records > 1);
        QCOMPARE(grid->model()->rowCount(), records);
        // Checking that the grid's last row is the highest rowid confirms that the grid follows
        // rowid order and was not cut short.
        QCOMPARE(grid->model()->index(records - 1, 0).data().toString(),
                 db.scalar("SELECT kholase FROM kolliyat ORDER BY rowid DESC LIMIT 1"));

        QCOMPARE(find(window, "Image2")->pos(), QPoint(658, 107));
        QVERIFY(!find(window, "Label8")->isVisible());
        QVERIFY(!find(window, "Panel1")->isVisible());
        // Covers 7 slots times 5 controls, 35 in all. Only the five kolliyat controls may be
        // visible at start.
        for (const char *slot : allSlots()) {
            for (const QString &name : viewControls(slot)) {
                QWidget *control = find(window, name.toLatin1().constData());
                QCOMPARE(control->isVisible(), qstrcmp(slot, "kolliyat") == 0);
            }
        }
    }

    // The first key typed replaces the placeholder and filters by that key alone.
    void focusAndSelectionAtActivation()
    {
        TestDatabase db;
        DialogRecorder boxes;
        Tmain window(edition(QStringLiteral("kalam")));
        showAndActivate(window);

        // The placeholder text must be selected at activation. That way the first typed key
        // replaces it instead of being appended.
        auto *filter = find<QLineEdit>(window, "Edit1");
        QCOMPARE(QApplication::focusWidget(), filter);
        QCOMPARE(filter->selectedText(), QStringLiteral("جستجو...."));

        typeText(QApplication::focusWidget(), QStringLiteral("ن"));
        QCOMPARE(filter->text(), QStringLiteral("ن"));
        // Label8 appears once a filter is active. Label9 must show the number of kolliyat rows
        // whose kholase contains the typed letter.
        QVERIFY(find(window, "Label8")->isVisible());
        QCOMPARE(find<QLabel>(window, "Label9")->text(),
                 QString::number(db.count("SELECT count(*) FROM kolliyat WHERE kholase LIKE '%ن%'")));
        QCOMPARE(boxes.texts(), QStringList());
    }

    // A click places the caret instead: the typed letter goes into the placeholder.
    void clickIntoFilterBoxKeepsPlaceholder()
    {
        TestDatabase db;
        DialogRecorder boxes;
        Tmain window(edition(QStringLiteral("kalam")));
        showAndActivate(window);
        auto *filter = find<QLineEdit>(window, "Edit1");
        // A click in the middle of the box drops the selection and puts the caret there.
        QTest::mouseClick(filter, Qt::LeftButton, {}, filter->rect().center());
        QVERIFY(!filter->hasSelectedText());
        typeText(filter, QStringLiteral("ن"));
        // Only the length is compared because the letter lands wherever the click put the caret.
        // The length is the placeholder's length plus one.
        QCOMPARE(filter->text().size(), QStringLiteral("جستجو....ن").size());
    }

    void withoutDatabaseEveryOpeningIsReported()
    {
        // There is no TestDatabase here. The working directory is switched to an empty temporary
        // directory while the window is built, so the database file cannot be found there. The
        // directory is restored right after construction so that nothing later depends on it.
        QTemporaryDir empty;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(empty.path());
        DialogRecorder boxes;
        Tmain window(edition(QStringLiteral("kalam")));
        QDir::setCurrent(previous);

        const QStringList datasets{"ADOTable1", "Qkolliyat", "ADOTable2", "Qmoghadamat", "ADOTable3",
                                   "Qvajeb", "ADOTable4", "Qmostahab", "ADOTable5", "Qnamaz",
                                   "ADOTable6", "Qmotefar", "ADOTable7", "qpnamaz"};
        // The 15 boxes are one for the database file plus 14 for the datasets: seven tables and
        // seven queries, alternating as listed.
        QCOMPARE(boxes.boxes.size(), 15);
        for (const Dialogs::Box &box : boxes.boxes) {
            QCOMPARE(box.title, QStringLiteral("Ostravel"));
            QCOMPARE(box.icon, QMessageBox::Critical);
            QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        QVERIFY2(boxes.boxes[0].text.contains(QStringLiteral("kalam.mdb")), qPrintable(boxes.boxes[0].text));
        // Box i+1 belongs to dataset i and must start with that dataset's name and a colon. For
        // example, box 2 belongs to Qkolliyat.
        for (int i = 0; i < datasets.size(); ++i)
            QVERIFY2(boxes.boxes[i + 1].text.startsWith(datasets[i] + QStringLiteral(": ")),
                     qPrintable(boxes.boxes[i + 1].text));

        // Clearing the recorder means the count below sees only the errors caused by the click.
        boxes.clear();
        showAndActivate(window);
        QVERIFY(find(window, "Memopakolliyat")->isVisible());
        QCOMPARE(find<DBText>(window, "DBTextkolliyat")->text(), QString());
        QCOMPARE(find<DBMemo>(window, "Memopokolliyat")->storedText(), QString());
        QCOMPARE(find<DBMemo>(window, "Memopakolliyat")->storedText(), QString());
        QCOMPARE(find<DBGrid>(window, "DBkolliyat")->model()->rowCount(), 0);

        // A command on a closed query shows the error and the window goes on.
        QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(window, "SpeedButton2"));
        // Exactly one box appears, and it names Qkolliyat.
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY2(boxes.boxes[0].text.startsWith(QStringLiteral("Qkolliyat: ")), qPrintable(boxes.boxes[0].text));
        QVERIFY(window.isVisible());
    }

    // A row of -1 stands for the last record. It is resolved at run time because the row count is
    // only known once the database has loaded.
    void gridClickShowsThatRecord_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("second") << 1;
        QTest::newRow("fifth") << 4;
        QTest::newRow("last") << -1;
    }
    void gridClickShowsThatRecord()
    {
        QFETCH(int, row);
        TestDatabase db;
        DialogRecorder boxes;
        Tmain window(edition(QStringLiteral("kalam")));
        showAndActivate(window);

        auto *grid = find<DBGrid>(window, "DBkolliyat");
        if (row < 0)
            row = grid->model()->rowCount() - 1;
        const QModelIndex index = grid->model()->index(row, 0);
        // Scrolling first keeps the row inside the viewport. Otherwise visualRect would lie
        // outside it for rows further down, and the click would miss.
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());

        // OFFSET counts from zero in rowid order, matching the grid's row number. For example, row
        // 4 gives "LIMIT 1 OFFSET 4", which is the fifth record.
        const QString record = QStringLiteral(" FROM kolliyat ORDER BY rowid LIMIT 1 OFFSET %1").arg(row);
        QCOMPARE(find<DBText>(window, "DBTextkolliyat")->text(), db.scalar("SELECT kholase" + record));
        QCOMPARE(find<DBMemo>(window, "Memopokolliyat")->storedText(), db.scalar("SELECT porsesh" + record));
        QCOMPARE(find<DBMemo>(window, "Memopakolliyat")->storedText(), db.scalar("SELECT pasokh" + record));
        QCOMPARE(find<DBMemo>(window, "Memomankolliyat")->storedText(), db.scalar("SELECT pavaraghi" + record));
        QCOMPARE(boxes.texts(), QStringList());
    }

    // Every mouse button, not only the left one, must end the program.
    void closeHotspotEndsTheProgram_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void closeHotspotEndsTheProgram()
    {
        QFETCH(Qt::MouseButton, button);
        TestDatabase db;
        DialogRecorder boxes;
        Tmain window(edition(QStringLiteral("kalam")));
        showAndActivate(window);

        const QPoint shape2 = centreOf(window, "Shape2");
        // The press is queued with a zero timer so that it runs only after QApplication::exec has
        // started its event loop, which the hotspot has to quit.
        QTimer::singleShot(0, &window, [&] { QTest::mousePress(&window, button, {}, shape2); });
        // If the press never ends the loop, this guard exits with code 1 after 5 seconds. The
        // comparison below then fails instead of the test hanging.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        guard.start(5000);
        // exec returns 0 only when the hotspot ended the loop itself.
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!window.isVisible());
    }

    // SpeedButton2 moves to another kolliyat record and SpeedButton8 switches to the panel view.
    // The test then checks that minimising and restoring keep both that view and the kolliyat
    // position reached before the switch.
    void minimiseAndRestoreKeepsTheView()
    {
        TestDatabase db;
        DialogRecorder boxes;
        Tmain window(edition(QStringLiteral("kalam")));
        showAndActivate(window);
        QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(window, "SpeedButton2"));
        const QString title = find<DBText>(window, "DBTextkolliyat")->text();
        QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(window, "SpeedButton8"));
        QVERIFY(find(window, "Panel1")->isVisible());

        QTest::mousePress(&window, Qt::LeftButton, {}, centreOf(window, "Shape3"));
        // Minimising and restoring go through the window system and finish asynchronously, hence
        // the QTRY checks.
        QTRY_VERIFY(window.isMinimized());
        window.showNormal();
        QTRY_VERIFY(!window.isMinimized());
        QVERIFY(find(window, "Panel1")->isVisible());
        QVERIFY(find(window, "Memopapnamaz")->isVisible());
        QVERIFY(!find(window, "Memopakolliyat")->isVisible());
        QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(window, "SpeedButton10"));
        QCOMPARE(find<DBText>(window, "DBTextkolliyat")->text(), title);
        QCOMPARE(boxes.texts(), QStringList());
    }

    // Presses are counted by window position, so the stacking decides who gets them.
    void webSiteHotspots_data()
    {
        // Points are in window coordinates. For the ahkam edition, the address hotspot starts
        // exactly at x=244: 243 misses, while 244 and 380 hit. The right button also opens the
        // page, and a double-click opens it twice.
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<int>("opened");
        QTest::newRow("address") << "kalam" << QPoint(290, 668) << Qt::LeftButton << false << 1;
        QTest::newRow("logo") << "kalam" << QPoint(80, 60) << Qt::LeftButton << false << 1;
        QTest::newRow("right button") << "kalam" << QPoint(80, 60) << Qt::RightButton << false << 1;
        QTest::newRow("double-click opens twice") << "kalam" << QPoint(290, 668) << Qt::LeftButton << true << 2;
        QTest::newRow("beside the address") << "kalam" << QPoint(400, 668) << Qt::LeftButton << false << 0;
        QTest::newRow("ahkam left of 244") << "ahkam" << QPoint(243, 668) << Qt::LeftButton << false << 0;
        QTest::newRow("ahkam at 244") << "ahkam" << QPoint(244, 668) << Qt::LeftButton << false << 1;
        QTest::newRow("ahkam at 380") << "ahkam" << QPoint(380, 668) << Qt::LeftButton << false << 1;
    }
    void webSiteHotspots()
    {
        QFETCH(QString, edition);
        QFETCH(QPoint, point);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, doubleClick);
        QFETCH(int, opened);
        // The database is created under the edition's own file name, so each edition finds its
        // data. The :: prefix reaches the free function edition, which the local QString named
        // edition hides.
        TestDatabase db(TestDatabase::sampleSql(), ::edition(edition).databaseFile);
        DialogRecorder boxes;
        Tmain window(::edition(edition));
        showAndActivate(window);

        QList<QUrl> urls;
        // Instead of opening anything, the opener records every URL and checks that the window is
        // passed as the owner.
        Shell::setOpener([&](QWidget *owner, const QUrl &url) {
            QCOMPARE(owner, &window);
            urls << url;
        });
        if (doubleClick)
            QTest::mouseDClick(&window, button, {}, point);
        else
            QTest::mouseClick(&window, button, {}, point);
        QCOMPARE(urls.size(), opened);
        // The help page that the build lays out as it is installed.
        const QString page = QStringLiteral(BUILD_DIR "/share/ostravel/help/index.html");
        for (const QUrl &url : urls) {
            QVERIFY2(url.isLocalFile(), qPrintable(url.toString()));
            // Canonical paths are compared so that different spellings of the same file still
            // match.
            QCOMPARE(QFileInfo(url.toLocalFile()).canonicalFilePath(), QFileInfo(page).canonicalFilePath());
        }
        QVERIFY(window.isVisible());
    }

    void linksTurnGreenUnderThePointer()
    {
        TestDatabase db;
        DialogRecorder boxes;
        Tmain window(edition(QStringLiteral("kalam")));
        showAndActivate(window);
        // Links are maroon at rest and green under the pointer. The point (400,60) is used as a
        // place clear of every link. QTRY is needed because the colour changes on enter and leave
        // events.
        const QColor green(0x00, 0x80, 0x00), maroon(0x80, 0x00, 0x00);
        for (const char *name : {"Label1", "Label3", "Label6", "Label4", "Label5", "Label7"}) {
            auto *link = find<QLabel>(window, name);
            QCOMPARE(link->palette().color(QPalette::WindowText), maroon);
            QTest::mouseMove(&window, centreOf(window, name));
            QTRY_COMPARE(link->palette().color(QPalette::WindowText), green);
            QTest::mouseMove(&window, QPoint(400, 60));
            QTRY_COMPARE(link->palette().color(QPalette::WindowText), maroon);
        }
        // The link of the shown slot too: the colour says nothing about the slot.
        QTest::mouseMove(&window, centreOf(window, "Label1"));
        // Clicking Label1 must not pin it green. Once the pointer leaves, it returns to maroon
        // like any other link.
        QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(window, "Label1"));
        QTest::mouseMove(&window, QPoint(400, 60));
        QTRY_COMPARE(find<QLabel>(window, "Label1")->palette().color(QPalette::WindowText), maroon);
    }
};

// QTEST_MAIN creates the application object and runs every private slot as a test function.
QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
