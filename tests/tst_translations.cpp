// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own messages in the reader's language: in Persian when the
// desktop speaks Persian, in English otherwise; the fixed texts of the window
// exactly as they are in both; and a translation file that keeps up with the code.
#include "WindowFixture.h"

#include "app/Startup.h"
#include "controls/FindDialog.h"
#include "editions/EditionProfile.h"
#include "translations/Translation.h"

#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

void useLanguage(QLocale::Language language)
{
    QLocale::setDefault(QLocale(language));
    Translation::install();
}

// A program run with the desktop's language set as the environment gives it.
struct Run {
    int exitCode = -1;
    QString out, err;
};

Run runIn(const QStringList &language, const QString &program, const QStringList &arguments,
          const QString &folder, std::function<void()> childSetUp = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "LANG", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    for (const QString &setting : language)
        env.insert(setting.section('=', 0, 0), setting.section('=', 1));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    if (childSetUp)
        process.setChildProcessModifier(childSetUp);
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// One message of a .ts file as lupdate leaves it.
struct Entry {
    QString context, source, translation, type;
};

QList<Entry> readTs(const QString &path)
{
    QFile file(path);
    QList<Entry> entries;
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            Entry entry{context, {}, {}, {}};
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("source")) {
                    entry.source = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    entry.type = xml.attributes().value(QLatin1String("type")).toString();
                    entry.translation = xml.readElementText();
                } else {
                    xml.skipCurrentElement();
                }
            }
            entries << entry;
        }
    }
    return entries;
}

QStringList placeholders(const QString &text)
{
    QStringList found;
    for (const QRegularExpressionMatch &match : QRegularExpression(QStringLiteral("%(\\d+|n)")).globalMatch(text))
        found << match.captured();
    found.sort();
    found.removeDuplicates();
    return found;
}

} // namespace

class TranslationsTest : public QObject
{
    Q_OBJECT
private:
    // Runs `show`, which opens a message box, and answers the box with
    // `answer`; false when no box came within five seconds (the box's own
    // loop is then ended, so the test fails instead of hanging).
    static bool answerBox(const std::function<void()> &show, const std::function<void(QMessageBox *)> &answer)
    {
        bool seen = false;
        int polls = 0;
        QTimer poller;
        poller.setInterval(20);
        QObject::connect(&poller, &QTimer::timeout, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
                    seen = true;
                    answer(box);
                    return;
                }
            }
            if (++polls > 250)
                QApplication::exit(1);
        });
        poller.start();
        show();
        return seen;
    }

private slots:
    void initTestCase()
    {
        prepareApplication();
    }

    void cleanup()
    {
        useLanguage(QLocale::English);
    }

    // The kalam window started in an empty folder: the reason the database
    // cannot be opened is ours and comes in the reader's language; the
    // caption and the closed-dataset error of a command are the window's own.
    void missingDatabase_data()
    {
        QTest::addColumn<QLocale::Language>("language");
        QTest::addColumn<QString>("connectionError");
        QTest::newRow("English") << QLocale::English
                                 << "Cannot open the database \"kalam.mdb\": there is no such file in the folder %1.";
        QTest::newRow("Persian") << QLocale::Persian
                                 << "نمی‌توان پایگاه دادهٔ «kalam.mdb» را باز کرد: چنین پرونده‌ای در پوشهٔ %1 نیست.";
    }
    void missingDatabase()
    {
        QFETCH(QLocale::Language, language);
        QFETCH(QString, connectionError);
        useLanguage(language);

        QTemporaryDir empty;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(empty.path());
        const QString folder = QDir::currentPath();
        DialogRecorder boxes;
        Tmain window(edition(QStringLiteral("kalam")));
        QDir::setCurrent(previous);

        QCOMPARE(boxes.boxes.size(), 15);
        QCOMPARE(boxes.boxes[0].text, connectionError.arg(folder));
        for (const Dialogs::Box &box : boxes.boxes)
            QCOMPARE(box.title, QStringLiteral("Ostravel"));
        QVERIFY2(boxes.boxes[1].text.startsWith(QStringLiteral("ADOTable1: ")), qPrintable(boxes.boxes[1].text));

        boxes.clear();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget *next = window.findChild<QWidget *>(QStringLiteral("SpeedButton2"));
        QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
        QCOMPARE(boxes.texts(), QStringList{"Qkolliyat: Cannot perform this operation on a closed dataset."});
    }

    // Under Persian the texts the window gives word for word stay as they are.
    void fixedTextsStayUnderPersian()
    {
        useLanguage(QLocale::Persian);
        WindowFixture f;

        f.click("SpeedButton6");
        auto *dialog = f.find<FindDialog>("FindDialog1");
        QVERIFY(QTest::qWaitFor([dialog] { return dialog->isVisible(); }));
        dialog->findChild<QLineEdit *>("findText")->setText(QStringLiteral("qqq"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("findNext"), Qt::LeftButton);
        QCOMPARE(f.boxes.boxes.size(), 1);
        QCOMPARE(f.boxes.boxes[0].title, QStringLiteral("Error"));
        QCOMPARE(f.boxes.boxes[0].text, QStringLiteral("Could not find \"qqq\" in Memo1."));
        dialog->close();

        f.boxes.clear();
        f.boxes.answer = QMessageBox::Cancel;
        f.clickRow("DBkolliyat", 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(f.boxes.boxes.size(), 1);
        QCOMPARE(f.boxes.boxes[0].title, QStringLiteral("Confirm"));
        QCOMPARE(f.boxes.boxes[0].text, QStringLiteral("Delete record?"));
    }

    // The real error box reads the way its message does.
    void errorBoxDirection_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("English") << "Cannot open the database \"kalam.mdb\": the file is empty" << Qt::LeftToRight;
        QTest::newRow("Persian") << "نمی‌توان پایگاه دادهٔ «kalam.mdb» را باز کرد: پرونده خالی است"
                                 << Qt::RightToLeft;
    }
    void errorBoxDirection()
    {
        QFETCH(QString, message);
        QFETCH(Qt::LayoutDirection, direction);
        Qt::LayoutDirection shownDirection = Qt::LayoutDirectionAuto;
        QString shownText;
        const auto read = [&](QMessageBox *box) {
            shownDirection = box->layoutDirection();
            shownText = box->text();
            box->accept();
        };
        QVERIFY(answerBox([&] { Dialogs::showError(nullptr, message); }, read));
        QCOMPARE(shownText, message + '.');
        QCOMPARE(shownDirection, direction);
    }

    // Qt's own texts speak the language of ours: the buttons of the real
    // boxes and the memo's context menu. The box's own texts stay as given.
    void qtTextsFollowOurs_data()
    {
        QTest::addColumn<QLocale::Language>("language");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("selectAll");
        QTest::newRow("English") << QLocale::English << QStringList{"OK", "Cancel"} << "Select All";
        QTest::newRow("Persian") << QLocale::Persian << QStringList{"تأیید", "انصراف"} << "انتخاب همه";
    }
    void qtTextsFollowOurs()
    {
        QFETCH(QLocale::Language, language);
        QFETCH(QStringList, buttons);
        QFETCH(QString, selectAll);
        useLanguage(language);

        QStringList shownButtons;
        QString shownText;
        bool confirmed = true;
        const auto read = [&](QMessageBox *box) {
            for (QAbstractButton *button : box->buttons())
                shownButtons << button->text();
            shownText = box->text();
            box->reject();
        };
        QVERIFY(answerBox([&] { confirmed = Dialogs::confirmDelete(nullptr); }, read));
        QVERIFY(!confirmed);
        shownButtons.sort();
        buttons.sort();
        QCOMPARE(shownButtons, buttons);
        QCOMPARE(shownText, QStringLiteral("Delete record?"));

        WindowFixture f;
        std::unique_ptr<QMenu> menu(f.find<QPlainTextEdit>("Memopakolliyat")->createStandardContextMenu());
        QStringList items;
        for (const QAction *action : menu->actions())
            items << action->text().section(QLatin1Char('\t'), 0, 0); // without the shortcut
        QVERIFY2(items.contains(selectAll), qPrintable(items.join(" | ")));
    }

    // The programs read the desktop's language from the environment, before
    // any display: the command line of an edition and the converter.
    void programsInTheDesktopsLanguage_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("language");
        QTest::addColumn<QString>("printed"); // on standard output, or standard error when it fails

        const QString kalam = QStringLiteral(BUILD_DIR "/kalam");
        const QString converter = QStringLiteral(MDB2SQLITE);
        const QStringList english{"LANG=C.UTF-8"}, persian{"LANG=fa_IR.UTF-8"};
        QTest::newRow("--help, English") << kalam << QStringList{"--help"} << english
                                         << "Usage: kalam [--user-folder | FILE]\n";
        QTest::newRow("--help, Persian") << kalam << QStringList{"--help"} << persian
                                         << "کاربرد: kalam [--user-folder | FILE]\n";
        QTest::newRow("refused, Persian messages, English formats")
            << kalam << QStringList{"--bogus"} << QStringList{"LANG=en_US.UTF-8", "LC_MESSAGES=fa_IR.UTF-8"}
            << "kalam: گزینهٔ ناشناخته: «bogus».\nبرای راهنمایی، «kalam --help» را اجرا کنید.\n";
        QTest::newRow("refused, Persian first in LANGUAGE")
            << kalam << QStringList{"--user-folder=/tmp"} << QStringList{"LANG=en_US.UTF-8", "LANGUAGE=fa:en"}
            << "kalam: گزینهٔ «--user-folder» مقداری نمی‌پذیرد.\n";
        QTest::newRow("absent file, Persian")
            << kalam << QStringList{"/nonexistent/kalam.mdb"} << persian
            << "kalam: نمی‌توان «/nonexistent/kalam.mdb» را باز کرد: چنین پرونده‌ای در پوشهٔ /nonexistent نیست\n";
        QTest::newRow("--version is the same in Persian") << kalam << QStringList{"--version"} << persian
                                                          << "kalam (Ostravel) 0.1.0\n";
        QTest::newRow("converter, English") << converter << QStringList{"nothing.mdb", "new.mdb"} << english
                                            << "ostravel-mdb2sqlite: cannot read \"nothing.mdb\": there is no such file\n";
        QTest::newRow("converter, the system's reason in Persian")
            << converter << QStringList{SOURCE_DIR "/tests/fixtures/jet/kalam-jet4.mdb", "no/such/folder/new.mdb"}
            << persian << "ostravel-mdb2sqlite: نمی‌توان «no/such/folder/new.mdb» را نوشت: چنین پرونده یا پوشه‌ای نیست\n";
        QTest::newRow("converter, Persian")
            << converter << QStringList{"nothing.mdb", "new.mdb"} << persian
            << "ostravel-mdb2sqlite: نمی‌توان «nothing.mdb» را خواند: چنین پرونده‌ای وجود ندارد\n";
    }
    void programsInTheDesktopsLanguage()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, language);
        QFETCH(QString, printed);
        QTemporaryDir folder;
        const Run run = runIn(language, program, arguments, folder.path());
        const QString shown = run.exitCode == 0 ? run.out : run.err;
        QVERIFY2(shown.startsWith(printed), qPrintable(shown));
    }

    // The converter tells a copy the new file refuses (a full disk) from an
    // Access file it cannot read by what failed, not by the message's words.
    void converterRefusedCopyInPersian()
    {
        QTemporaryDir folder;
        const Run run = runIn({"LANG=fa_IR.UTF-8"}, QStringLiteral(MDB2SQLITE),
                              {QStringLiteral(SOURCE_DIR "/tests/fixtures/jet/kalam-jet4.mdb"), "new.mdb"},
                              folder.path(), [] {
                                  // Files may not grow past 4 KB: a write beyond fails with EFBIG.
                                  const rlimit small{4096, 4096};
                                  setrlimit(RLIMIT_FSIZE, &small);
                                  std::signal(SIGXFSZ, SIG_IGN);
                              });
        QCOMPARE(run.exitCode, 4);
        QVERIFY2(run.err.startsWith(QStringLiteral("ostravel-mdb2sqlite: نمی‌توان «new.mdb» را نوشت: ")),
                 qPrintable(run.err));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Every text of ours in the code has its translation in every language, and
    // no translation is left of a text the code no longer has. The .ts files are
    // brought up to date (in a copy) from the sources as the build knows them.
    void translationFilesKeepUpWithTheCode()
    {
        QTemporaryDir work;
        QDirIterator files(QStringLiteral(SOURCE_DIR "/translations"), {QStringLiteral("*.ts")});
        QStringList checked, problems;
        while (files.hasNext()) {
            const QString original = files.next();
            const QString copy = work.filePath(files.fileName());
            QVERIFY(QFile::copy(original, copy));
            QProcess lupdate;
            lupdate.start(QStringLiteral(LUPDATE), {QStringLiteral("@" TRANSLATED_SOURCES_LIST), "-locations", "none", "-ts", copy});
            QVERIFY(lupdate.waitForFinished(120000));
            QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());
            const QList<Entry> entries = readTs(copy);
            QVERIFY2(!entries.isEmpty(), qPrintable(copy));
            for (const Entry &e : entries) {
                const QString where = files.fileName() + ", " + e.context + ": \"" + e.source + '"';
                if (e.type == QLatin1String("vanished") || e.type == QLatin1String("obsolete"))
                    problems << where + " is no longer in the code";
                else if (e.type == QLatin1String("unfinished") || e.translation.isEmpty())
                    problems << where + " is not translated";
                else if (placeholders(e.source) != placeholders(e.translation))
                    problems << where + " is translated with other placeholders: " + e.translation;
            }
            checked << files.fileName();
        }
        QVERIFY(checked.contains(QStringLiteral("ostravel_fa.ts")));
        QVERIFY2(problems.isEmpty(), qPrintable("run `cmake --build build --target update_translations`, then "
                                                "translate:\n"
                                                + problems.join('\n')));
    }
};

QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
