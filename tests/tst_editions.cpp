// SPDX-License-Identifier: GPL-3.0-or-later
// The five editions as their windows come out: each profile's values checked
// against the edition tables, on the real window of each edition.
#include "app/Startup.h"
#include "app/Tmain.h"
#include "content/Connection.h"
#include "controls/DBGrid.h"
#include "editions/EditionProfile.h"
#include "support/DialogRecorder.h"
#include "support/TestDatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
// Mouse events go through the window, so the control on top at the point gets them.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

namespace {

// One expected link on an edition's window: the label's object name, the slot whose answer memo a
// click on it shows, the caption it must carry, and its rectangle from the edition table. The
// profiles test checks the label's top and right edge against the rectangle, not its left edge or
// width, and clicks the rectangle's centre.
struct Link {
    QString name;
    QString slot; // the suffix of the slot it shows
    QString caption;
    QRect rect;
};
using Links = QList<Link>;

// The six link positions in their order, with the slots they show.
const QList<std::pair<QString, QString>> allPositions{
    {"Label1", "kolliyat"},
    {"Label3", "moghadamat"},
    {"Label6", "vajeb"},
    {"Label4", "mostahab"},
    {"Label5", "namaz"},
    {"Label7", "motefar"},
};

// Where each position lies in the base layout (kalam), for probing the places
// an edition leaves empty.
QRect basePlace(const QString &name)
{
    // These are the same rectangles as the kalam row of profiles_data, because kalam places all
    // six links.
    static const QMap<QString, QRect> places{
        {"Label1", {712, 111, 47, 16}},
        {"Label3", {704, 147, 72, 16}},
        {"Label6", {694, 179, 100, 16}},
        {"Label4", {693, 213, 92, 16}},
        {"Label5", {704, 246, 66, 16}},
        {"Label7", {693, 281, 99, 16}},
    };
    // A name not in the map gives a null QRect rather than a failure, so callers pass only names
    // from allPositions.
    return places.value(name);
}

// The six slots that have a grid and a link, in the same order as allPositions.
const QStringList topicSuffixes{"kolliyat", "moghadamat", "vajeb", "mostahab", "namaz", "motefar"};
// pnamaz has a title, a question memo and an answer memo like the others, but no link; its grid is
// checked apart, at one fixed place.
const QStringList allSlots = topicSuffixes + QStringList{"pnamaz"};

} // namespace

// Registers Links as a metatype so a test-data column can hold it and QFETCH can take it back out.
Q_DECLARE_METATYPE(Links)

class EditionsTest : public QObject
{
    Q_OBJECT
private:
    // Callers use the result without a null check, so a missing control ends the whole run with
    // qFatal instead of failing one row.
    static QWidget *find(QWidget &window, const QString &name)
    {
        auto *found = window.findChild<QWidget *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    // The slot whose answer memo is on screen.
    static QString slotShown(QWidget &window)
    {
        // Collects every visible answer memo rather than stopping at the first one.
        QStringList shown;
        for (const QString &slot : allSlots)
            if (find(window, "Memopa" + slot)->isVisible())
                shown << slot;
        // Comparing the joined result with one slot name also proves that only that memo is
        // visible: with two visible ones the result would be, for example, "kolliyat,vajeb" and
        // the comparison fails.
        return shown.join(',');
    }

    static void show(Tmain &window)
    {
        showCentred(&window);
        // Clicks are sent through the window's platform handling, so the window must be exposed
        // before the first click.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

private slots:
    void initTestCase()
    {
        // Qt runs this once, before the first test function.
        prepareApplication();
    }

    // One row per edition, holding the values from its table. Most columns are equal in four
    // editions. ahkam has a 15-pixel link font, "B Badr" grids at top 449 and height 216, and a
    // narrower Shape1. revayat keeps question scroll bars on and has a 49-pixel Image4 against 41
    // elsewhere.
    void profiles_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("dataSource");
        QTest::addColumn<Links>("links");
        QTest::addColumn<int>("linkFontHeight");
        QTest::addColumn<int>("titleTop");
        QTest::addColumn<int>("titleHeight");
        QTest::addColumn<QRect>("shape1");
        QTest::addColumn<int>("gridTop");
        QTest::addColumn<int>("gridHeight");
        QTest::addColumn<QString>("gridFont");
        QTest::addColumn<int>("gridFontHeight");
        QTest::addColumn<bool>("questionScrollBar");
        QTest::addColumn<int>("image4Height");

        // moshaver has four links, so Label5 and Label7 are not checked here; their absence is
        // tested in slotsWithoutLinkAreUnreachable.
        QTest::newRow("moshaver") << "moshaver"
                                  << "moshavere.mdb"
                                  << Links{{"Label1", "kolliyat", ".: آثار روزه :.", {703, 111, 67, 16}},
                                           {"Label3", "moghadamat", ".: تربيت فرزند :.", {695, 147, 86, 16}},
                                           {"Label6", "vajeb", ".: تعادل در رفتار :.", {695, 179, 97, 16}},
                                           {"Label4", "mostahab", ".: توصيه هاي تغذيه اي :.", {672, 213, 136, 16}}}
                                  << 13 << 114 << 28 << QRect(208, 656, 173, 25) << 456 << 211 << "Tahoma" << 13 << false << 41;
        // kalam's rectangles are exactly the basePlace table.
        QTest::newRow("kalam") << "kalam"
                               << "kalam.mdb"
                               << Links{{"Label1", "kolliyat", ".: روزه :.", {712, 111, 47, 16}},
                                        {"Label3", "moghadamat", ".: شب قدر :.", {704, 147, 72, 16}},
                                        {"Label6", "vajeb", ".: امام علي (ع) :.", {694, 179, 100, 16}},
                                        {"Label4", "mostahab", ".: ابتلا و توسل :.", {693, 213, 92, 16}},
                                        {"Label5", "namaz", ".: شيطان :.", {704, 246, 66, 16}},
                                        {"Label7", "motefar", ".: فلسفه احکام :.", {693, 281, 99, 16}}}
                               << 13 << 113 << 28 << QRect(208, 656, 173, 25) << 456 << 211 << "Tahoma" << 13 << false << 41;
        // The database file name differs from the edition name here, and the links are 18 pixels
        // high instead of 16.
        QTest::newRow("ahkam") << "ahkam"
                               << "ramezan.mdb"
                               << Links{{"Label1", "kolliyat", ".: نيت روزه  :.", {694, 111, 86, 18}},
                                        {"Label3", "moghadamat", ".:  مبطلات روزه :.", {688, 147, 110, 18}},
                                        {"Label6", "vajeb", ".: روزه مسافر :.", {693, 179, 98, 18}},
                                        {"Label4", "mostahab", ".: روزه قضا :.", {700, 213, 81, 18}},
                                        {"Label5", "namaz", ".: زکات فطره :.", {695, 248, 93, 18}},
                                        {"Label7", "motefar", ".: ساير موارد :.", {693, 280, 95, 18}}}
                               << 15 << 113 << 22 << QRect(244, 656, 137, 25) << 449 << 216 << "B Badr" << 16 << false << 41;
        QTest::newRow("quran") << "quran"
                               << "quran.mdb"
                               << Links{{"Label1", "kolliyat", ".: قرآن :.", {713, 111, 48, 16}},
                                        {"Label3", "moghadamat", ".: روايات :.", {710, 147, 58, 16}},
                                        {"Label6", "vajeb", ".: شب قدر :.", {703, 179, 72, 16}}}
                               << 13 << 112 << 28 << QRect(208, 656, 173, 25) << 456 << 211 << "Tahoma" << 13 << false << 41;
        QTest::newRow("revayat") << "revayat"
                                 << "revayat.mdb"
                                 << Links{{"Label1", "kolliyat", ".: آيات قرآن :.", {700, 111, 74, 16}},
                                          {"Label3", "moghadamat", ".: روايات  :.", {704, 147, 62, 16}}}
                                 << 13 << 113 << 25 << QRect(208, 656, 173, 25) << 456 << 211 << "Tahoma" << 13 << true << 49;
    }

    // Builds the edition's window on the sample content, then checks geometry, fonts and scroll
    // bars. It then clicks every link and checks that no box appeared at any point.
    void profiles()
    {
        QFETCH(QString, edition);
        QFETCH(QString, dataSource);
        QFETCH(Links, links);
        QFETCH(int, linkFontHeight);
        QFETCH(int, titleTop);
        QFETCH(int, titleHeight);
        QFETCH(QRect, shape1);
        QFETCH(int, gridTop);
        QFETCH(int, gridHeight);
        QFETCH(QString, gridFont);
        QFETCH(int, gridFontHeight);
        QFETCH(bool, questionScrollBar);
        QFETCH(int, image4Height);

        // The sample content under the file name the edition must open: the
        // window opens without a box only if it opens that very file.
        TestDatabase db(TestDatabase::sampleSql(), dataSource);
        // The recorder is created before the window so it also catches any box raised while the
        // window is constructed.
        DialogRecorder boxes;
        Tmain window(::edition(edition));
        show(window);
        QCOMPARE(boxes.texts(), QStringList());
        auto *connection = window.findChild<Connection *>(QStringLiteral("ADOConnection1"));
        QVERIFY(connection);
        // The semicolons on both sides make the file name match only as a whole entry: "kalam.mdb"
        // would not match "kalam.mdbx".
        QVERIFY2(connection->connectionString().contains(";Data Source=" + dataSource + ";"),
                 qPrintable(connection->connectionString()));

        QCOMPARE(find(window, "Shape1")->geometry(), shape1);
        QCOMPARE(find(window, "Image4")->height(), image4Height);
        for (const QString &slot : allSlots) {
            // Every title, pnamaz included, sits at x 288 with width 217; only the top and height
            // vary by edition, for example 113 and 22 for ahkam.
            QCOMPARE(find(window, "DBText" + slot)->geometry(), QRect(288, titleTop, 217, titleHeight));
            auto *question = qobject_cast<QPlainTextEdit *>(find(window, "Memopo" + slot));
            // The question memo's scroll bar is either always on or always off; revayat is the
            // only row with it on.
            QCOMPARE(question->verticalScrollBarPolicy(),
                     questionScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        }
        for (const QString &slot : topicSuffixes) {
            QWidget *grid = find(window, "DB" + slot);
            // Each topic grid sits at x 656 with width 169; only its top and height come from the
            // row.
            QCOMPARE(grid->geometry(), QRect(656, gridTop, 169, gridHeight));
            QCOMPARE(grid->font().family(), gridFont);
            QCOMPARE(grid->font().pixelSize(), gridFontHeight);
        }
        // The pnamaz grid has the same place in all five editions.
        QCOMPARE(find(window, "DBpnamaz")->geometry(), QRect(41, 192, 189, 160));

        // A link keeps its right edge and top however wide its font draws the
        // caption; a click in the middle of its place shows its slot.
        for (const Link &link : links) {
            auto *label = qobject_cast<QLabel *>(find(window, link.name));
            // find has already proved the control exists; this checks that it really is a QLabel.
            QVERIFY(label);
            QCOMPARE(label->text(), link.caption);
            // The right edge is compared as left plus width on both sides. For moshaver's Label1
            // that is 703 + 67 = 770, whatever width the Tahoma font gives the label.
            QCOMPARE(label->x() + label->width(), link.rect.left() + link.rect.width());
            QCOMPARE(label->y(), link.rect.top());
            QCOMPARE(label->font().family(), QStringLiteral("Tahoma"));
            QCOMPARE(label->font().pixelSize(), linkFontHeight);
            // The point is in window coordinates, and the control on top there receives the click.
            // For kalam's Label1, QRect(712, 111, 47, 16) has its centre at ((712 + 758) / 2, (111
            // + 126) / 2) = (735, 118).
            QTest::mouseClick(&window, Qt::LeftButton, {}, link.rect.center());
            // After each click, exactly that link's slot must be the one shown.
            QCOMPARE(slotShown(window), link.slot);
        }
        // Clicking all the links must not have raised a box either.
        QCOMPARE(boxes.texts(), QStringList());
    }

    // The places below an edition's last link show only the background: no
    // label, and neither a click nor the pointer does anything there.
    void slotsWithoutLinkAreUnreachable_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("absent");
        // The absent positions are those after the edition's last link, in allPositions order.
        // moshaver has four links, so Label5 and Label7 are absent.
        QTest::newRow("moshaver") << "moshaver"
                                  << "moshavere.mdb" << QStringList{"Label5", "Label7"};
        QTest::newRow("quran") << "quran"
                               << "quran.mdb" << QStringList{"Label4", "Label5", "Label7"};
        QTest::newRow("revayat") << "revayat"
                                 << "revayat.mdb"
                                 << QStringList{"Label6", "Label4", "Label5", "Label7"};
    }
    // For each absent position: there is no control of that name, nothing on top there is a label
    // or changes the pointer, and moving, clicking or double-clicking there leaves the shown slot
    // unchanged.
    void slotsWithoutLinkAreUnreachable()
    {
        QFETCH(QString, edition);
        QFETCH(QString, file);
        QFETCH(QStringList, absent);
        TestDatabase db(TestDatabase::sampleSql(), file);
        DialogRecorder boxes;
        Tmain window(::edition(edition));
        show(window);

        // Goes through all six positions, skipping those the edition keeps.
        for (const auto &[name, slot] : allPositions) {
            if (!absent.contains(name))
                continue;
            QVERIFY2(!window.findChild<QWidget *>(name), qPrintable(name));
            // Probes the middle of where the kalam layout places the label. For Label5 that is
            // ((704 + 769) / 2, (246 + 261) / 2) = (736, 253).
            const QPoint place = basePlace(name).center();
            // childAt returns null when only the window itself is at the point; both checks below
            // accept that case.
            QWidget *there = window.childAt(place);
            QVERIFY2(!qobject_cast<QLabel *>(there), qPrintable(there ? there->objectName() : QString()));
            QCOMPARE(there ? there->cursor().shape() : Qt::ArrowCursor, Qt::ArrowCursor);
            QTest::mouseMove(&window, place);
            QTest::mouseClick(&window, Qt::LeftButton, {}, place);
            QTest::mouseDClick(&window, Qt::LeftButton, {}, place);
            // None of the three inputs may move the shown slot away from kolliyat.
            QCOMPARE(slotShown(window), QStringLiteral("kolliyat"));
            // The slot itself is there, opened with the window, just never shown.
            QVERIFY(!find(window, "Memopa" + slot)->isVisible());
        }
        // Probing the empty places must not have raised a box.
        QCOMPARE(boxes.texts(), QStringList());
    }

    // Each edition on the database the build makes from its own SQL text.
    void startsOnItsSampleDatabase_data()
    {
        // reachable lists the slots that have a link in the edition; the test adds pnamaz itself.
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("reachable");
        const QStringList four{"kolliyat", "moghadamat", "vajeb", "mostahab"};
        QTest::newRow("moshaver") << "moshaver"
                                  << "moshavere.mdb" << four;
        QTest::newRow("kalam") << "kalam"
                               << "kalam.mdb" << topicSuffixes;
        QTest::newRow("ahkam") << "ahkam"
                               << "ramezan.mdb" << topicSuffixes;
        QTest::newRow("quran") << "quran"
                               << "quran.mdb" << QStringList{"kolliyat", "moghadamat", "vajeb"};
        QTest::newRow("revayat") << "revayat"
                                 << "revayat.mdb" << QStringList{"kolliyat", "moghadamat"};
    }
    // Builds the edition's database from the schema and the edition's own SQL text with the MAKEDB
    // tool. It then opens the window on that database and requires rows in every reachable grid
    // and in pnamaz.
    void startsOnItsSampleDatabase()
    {
        QFETCH(QString, edition);
        QFETCH(QString, file);
        QFETCH(QStringList, reachable);
        // chopped(4) drops ".mdb", so ahkam with ramezan.mdb reads
        // SOURCE_DIR/editions/ahkam/ramezan.sql.
        const QString sql = QStringLiteral(SOURCE_DIR "/editions/%1/%2.sql").arg(edition, file.chopped(4));
        QVERIFY2(QFile::exists(sql), qPrintable("no sample SQL text " + sql));

        QTemporaryDir folder;
        QProcess makedb;
        // The arguments are the shared schema, the edition's SQL and the output file inside the
        // temporary folder.
        makedb.start(QStringLiteral(MAKEDB), {QStringLiteral(SOURCE_DIR "/editions/schema.sql"), sql, folder.filePath(file)});
        QVERIFY(makedb.waitForFinished(30000));
        // On failure, the tool's error output becomes the failure message.
        QVERIFY2(makedb.exitStatus() == QProcess::NormalExit && makedb.exitCode() == 0,
                 makedb.readAllStandardError().constData());

        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        DialogRecorder boxes;
        // The window is built while the temporary folder is current, so a database named relative
        // to the current folder is taken from there. The previous folder is restored right after.
        Tmain window(::edition(edition));
        QDir::setCurrent(previous);
        show(window);
        QCOMPARE(boxes.texts(), QStringList());
        for (const QString &slot : reachable + QStringList{"pnamaz"}) {
            auto *grid = qobject_cast<DBGrid *>(find(window, "DB" + slot));
            // A grid with no rows would mean the SQL text filled nothing for that slot.
            QVERIFY2(grid->model()->rowCount() > 0, qPrintable(slot + " holds no records"));
        }
    }

    // A sixth edition is its folder and nothing else: in a copy of the source
    // tree that differs only by editions/tryout/, the build makes its program,
    // sample, desktop entry and help page row, and the program reads its facts.
    void addingAnEditionTouchesOnlyItsFolder()
    {
        // Top-level entries are symbolic links into the real source tree. editions, build, any
        // build- folder and .git are left out, so the copy builds in its own build folder.
        QTemporaryDir tree;
        const QDir source(QStringLiteral(SOURCE_DIR));
        for (const QString &entry : source.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            if (entry != "editions" && entry != "build" && !entry.startsWith("build-") && entry != ".git")
                QVERIFY(QFile::link(source.filePath(entry), tree.filePath(entry)));
        // editions is made a real folder so that tryout can be added without touching the source
        // tree; each existing edition inside it is linked.
        QDir editions(tree.filePath("editions"));
        QVERIFY(editions.mkpath("tryout"));
        for (const QString &entry : QDir(source.filePath("editions")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QVERIFY(QFile::link(source.filePath("editions/" + entry), editions.filePath(entry)));

        QFile kalam(source.filePath("editions/kalam/edition.json"));
        QVERIFY(kalam.open(QIODevice::ReadOnly));
        // tryout's data is kalam's with four exact-text replacements: order 2 becomes 6, and the
        // program name, database file and title are changed. A spelling that differs in kalam's
        // file is simply left as it was.
        QByteArray json = kalam.readAll();
        json.replace("\"order\": 2", "\"order\": 6").replace("\"program\": \"kalam\"", "\"program\": \"tryout\"").replace("\"kalam.mdb\"", "\"tryout.mdb\"").replace("Theology Q&A", "Tryout Q&A");
        QFile tryout(editions.filePath("tryout/edition.json"));
        QVERIFY(tryout.open(QIODevice::WriteOnly));
        tryout.write(json);
        tryout.close();
        QVERIFY(QFile::copy(source.filePath("editions/kalam/kalam.sql"), editions.filePath("tryout/tryout.sql")));
        QVERIFY(QFile::copy(source.filePath("editions/kalam/background.jpg"), editions.filePath("tryout/background.jpg")));

        const QString build = tree.filePath("build");
        // Runs cmake with merged output and waits up to 280 seconds. On failure it logs the last
        // 3000 bytes of output, and it returns true only for a finished, normal exit with code 0.
        const auto run = [](const QStringList &arguments) {
            QProcess cmake;
            cmake.setProcessChannelMode(QProcess::MergedChannels);
            cmake.start(QStringLiteral(CMAKE_COMMAND), arguments);
            const bool ended = cmake.waitForFinished(280000);
            const QByteArray output = cmake.readAll();
            if (!ended || cmake.exitStatus() != QProcess::NormalExit || cmake.exitCode() != 0)
                qWarning("%s", output.right(3000).constData());
            return ended && cmake.exitStatus() == QProcess::NormalExit && cmake.exitCode() == 0;
        };
        // Configures the copied tree, then builds only the tryout sample and the help page.
        QVERIFY(run({"-S", tree.path(), "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo"}));
        QVERIFY(run({"--build", build, "--target", "tryout_sample", "help_page"}));

        QVERIFY(QFile::exists(build + "/run/tryout/tryout.mdb"));
        // The desktop entry is found by pattern, since only its ending is fixed.
        QVERIFY(!QDir(build + "/packaging").entryList({"*.tryout.desktop"}).isEmpty());
        QFile help(build + "/share/ostravel/help/index.html");
        QVERIFY(help.open(QIODevice::ReadOnly));
        QVERIFY(help.readAll().contains("<td class=\"ltr\">tryout</td>"));
        QProcess targets;
        // The "help" target lists the build's targets; a tryout target must be among them.
        targets.start(QStringLiteral(CMAKE_COMMAND), {"--build", build, "--target", "help"});
        QVERIFY(targets.waitForFinished(60000));
        QVERIFY(targets.readAll().contains("... tryout"));

        // The program's own reader must accept the new file and give tryout's name, database and
        // as many links as kalam.
        const EditionProfile profile = readEdition(editions.filePath("tryout/edition.json"));
        QCOMPARE(profile.name, QString("tryout"));
        QCOMPARE(profile.databaseFile, QString("tryout.mdb"));
        QCOMPARE(profile.links.size(), edition("kalam").links.size());
    }

    void editionDataFaultsNameTheFile_data()
    {
        // Each row holds a broken edition file and a text the error must contain.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reason");
        const QByteArray link = R"("links": [{"slot": "kolliyat", "caption": "a", "rect": [1, 2, 3, 4]}])";
        // The reason here is empty, which any message contains, so this row checks only that the
        // message starts with the file name.
        QTest::newRow("not JSON") << QByteArray("{ program") << "";
        QTest::newRow("no program") << R"({"database": "x.mdb", )" + link + "}"
                                    << "\"program\" is missing";
        QTest::newRow("no links") << QByteArray(R"({"program": "x", "database": "x.mdb", "links": []})") << "topic link";
        QTest::newRow("unknown slot") << QByteArray(R"({"program": "x", "database": "x.mdb", "links": [{"slot": "pnamaz", "caption": "a", "rect": [1, 2, 3, 4]}]})")
                                      << "\"pnamaz\" is not a topic slot";
        QTest::newRow("short rect") << QByteArray(R"({"program": "x", "database": "x.mdb", "links": [{"slot": "vajeb", "caption": "a", "rect": [1, 2]}]})")
                                    << "rect";
    }

    // Writes the row's text to an edition.json file in a temporary folder. readEdition must throw
    // std::runtime_error, with a message that begins with that file's path and contains the
    // reason.
    void editionDataFaultsNameTheFile()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QFile file(folder.filePath("edition.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json);
        file.close();
        try {
            readEdition(file.fileName());
            // Reached only if readEdition returned without throwing.
            QFAIL("the data was taken");
        } catch (const std::runtime_error &error) {
            const QString message = QString::fromUtf8(error.what());
            QVERIFY2(message.startsWith(file.fileName()), qPrintable(message));
            QVERIFY2(message.contains(reason), qPrintable(message));
        }
    }
};

// Supplies main, which creates the application object and runs every private slot of EditionsTest.
QTEST_MAIN(EditionsTest)
#include "tst_editions.moc"
