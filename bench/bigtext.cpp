// SPDX-License-Identifier: GPL-3.0-or-later
// bigtext [--megabytes 10] [--runs 3] [--limit 120]
// What a reader waits for in the answer memo of the real kalam window when an
// answer holds ten megabytes: once written as one paragraph, once as many
// lines (CR LF between paragraphs of a few hundred characters). Each action is
// timed until the window has drawn it; the median of the runs is printed as
// "RESULT bigtext_<action>_<para|lines> <value> ms". An action that takes
// longer than the limit ends the program with "RESULT ... >LIMIT s".
#include "Measure.h"

#include "app/Startup.h"
#include "app/Tmain.h"
#include "controls/DBMemo.h"
#include "controls/Dialogs.h"
#include "editions/EditionProfile.h"

#include "bigdatabase/BigDatabase.h"
#include "bigdatabase/PersianText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <thread>

namespace {

// In neither kind of answer but once, a little before its end.
const QString marker = QStringLiteral("ققنوس");

// kind becomes the last part of each figure's name, for example "para" in bigtext_show_para.
struct Answer {
    const char *kind;
    int rowid; // record of kolliyat that holds it
    std::string text;
};

// Builds an answer of exactly `bytes` bytes. Generated answers are joined, by a space or by CR LF,
// until there is enough text. The text is then cut 200 bytes short on a whole letter, the marker
// goes in between spaces, and 'x' fills the rest up to `bytes`.
std::string bigAnswer(std::size_t bytes, bool oneParagraph)
{
    PersianText persian(7);
    std::string text, paragraph;
    while (text.size() < bytes) {
        persian.answer(paragraph);
        if (!text.empty())
            text += oneParagraph ? " " : "\r\n";
        text += paragraph;
    }
    // Each CR LF pair becomes one space, and i skips the LF, so the joined text is one byte
    // shorter per pair.
    if (oneParagraph) { // the answers' own line breaks become spaces
        std::string joined;
        joined.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            joined += crlf ? ' ' : text[i];
            i += crlf ? 1 : 0;
        }
        text.swap(joined);
    }
    text.resize(bytes - 200);
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
        text.pop_back(); // no half letter
    if (!text.empty())
        text.pop_back();
    text += ' ';
    text += marker.toStdString();
    text += ' ';
    while (text.size() < bytes)
        text += 'x';
    return text;
}

// Writes each answer into pasokh of its record by rowid. SQLITE_STATIC is enough because the text
// outlives the step. Any failure ends the program.
void writeAnswers(const QString &file, const std::vector<Answer> &answers)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(file));
    for (const Answer &answer : answers) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, "UPDATE kolliyat SET pasokh = ?1 WHERE rowid = ?2", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, answer.text.data(), int(answer.text.size()), SQLITE_STATIC);
        sqlite3_bind_int(statement, 2, answer.rowid);
        if (sqlite3_step(statement) != SQLITE_DONE)
            qFatal("cannot write the answer: %s", sqlite3_errmsg(db));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
}

// Ends the program when one action takes longer than the limit: the figure is
// then only known to be above it.
class Watchdog
{
public:
    // m_thread is declared last, so every other member is initialized before the watching thread
    // starts.
    explicit Watchdog(int limitSeconds) : m_limit(limitSeconds),
                                          m_thread([this] { watch(); }) {}
    ~Watchdog()
    {
        // watch notices m_done within one 200 ms sleep, so the join waits at most that long.
        m_done = true;
        m_thread.join();
    }
    // m_running is set last, after the figure and the start time are stored.
    void start(const QString &figure)
    {
        m_figure = figure.toStdString();
        m_since = std::chrono::steady_clock::now();
        m_running = true;
    }
    void stop() { m_running = false; }

private:
    // Checks every 200 ms, so an action is caught between 0 and 200 ms after it passes the limit.
    // _Exit(3) then ends the whole process from this thread, with the figure printed as only above
    // the limit.
    void watch()
    {
        while (!m_done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (m_running && std::chrono::steady_clock::now() - m_since > std::chrono::seconds(m_limit)) {
                std::printf("RESULT %s >%d s (stopped)\n", m_figure.c_str(), m_limit);
                std::fflush(stdout);
                std::_Exit(3);
            }
        }
    }

    int m_limit;
    std::string m_figure;
    std::chrono::steady_clock::time_point m_since;
    std::atomic<bool> m_running{false}, m_done{false};
    std::thread m_thread;
};

class BigTextBench
{
public:
    // Members are built in declaration order: the runs, then the watchdog and its thread, then the
    // window. The window is shown and fully painted before anything is timed.
    BigTextBench(int runs, int limit) : m_runs(runs),
                                        m_watchdog(limit),
                                        m_window(edition(QStringLiteral("kalam")))
    {
        showCentred(&m_window);
        Measure::waitUntilPainted(&m_window);
        m_memo = m_window.findChild<DBMemo *>(QStringLiteral("Memopakolliyat"));
    }

    void measure(const Answer &answer)
    {
        const QString kind = QLatin1String(answer.kind);
        for (int run = 0; run < m_runs; ++run) {
            // SpeedButton3 once, then SpeedButton2 once for each record before rowid; rowid 5
            // gives four clicks.
            click("SpeedButton3");
            for (int i = 1; i < answer.rowid; ++i)
                click("SpeedButton2");
            // The selection and the scroll position go back to the top, so every run starts from
            // the same place.
            m_memo->selectStored(0, 0);
            m_memo->verticalScrollBar()->setValue(0);
            Measure::settle();
            // From the record before, so the move shows the big answer.
            click("SpeedButton1");
            time("show", kind, [&] { click("SpeedButton2"); });
            // Stops if the memo holds under 1000 characters, because every figure that follows
            // would then time a small answer.
            if (m_memo->storedText().size() < 1000)
                qFatal("the answer memo does not show the big answer");
            time("click", kind, [&] { clickText(m_memo->viewport()->rect().center()); });
            time("key_start", kind, [&] {
                QTest::keyClick(m_memo, Qt::Key_Home, Qt::ControlModifier);
                Measure::type(m_memo, QStringLiteral("ب"));
            });
            time("scroll_page", kind, [&] { QTest::keyClick(m_memo, Qt::Key_PageDown); });
            time("scroll_middle", kind, [&] { scrollTo(0.5); });
            // This untimed click puts the cursor in the middle, where key_middle then types.
            clickText(m_memo->viewport()->rect().center());
            Measure::settle();
            time("key_middle", kind, [&] { Measure::type(m_memo, QStringLiteral("ب")); });
            time("scroll_end", kind, [&] { scrollTo(1.0); });
            time("key_end", kind, [&] {
                QTest::keyClick(m_memo, Qt::Key_End, Qt::ControlModifier);
                Measure::type(m_memo, QStringLiteral("ب"));
            });
            time("key_enter", kind, [&] { QTest::keyClick(m_memo, Qt::Key_Return); });
            time("backspace", kind, [&] { QTest::keyClick(m_memo, Qt::Key_Backspace); });
            time("select_all", kind, [&] { QTest::keyClick(m_memo, Qt::Key_A, Qt::ControlModifier); });
            time("copy", kind, [&] { QTest::keyClick(m_memo, Qt::Key_C, Qt::ControlModifier); });
            // From the second run on, the find that last succeeded would report no further ones.
            // One untimed press uses up that report, and main's box handler accepts its message,
            // so the timed find lands on the marker.
            if (run > 0)
                findMarker(); // the press after a found one says there are no further ones
            time("find", kind, [&] { findMarker(); });
            if (m_memo->textCursor().selectedText() != marker)
                qFatal("find did not select the marker");
            time("write", kind, [&] { click("SpeedButton2"); });
        }
        // Figures are reported in the order they were first timed, and then cleared so the next
        // answer kind starts empty.
        for (const QString &figure : m_order)
            report(figure);
        m_order.clear();
        m_samples.clear();
    }

private:
    void time(const char *action, const QString &kind, const std::function<void()> &work)
    {
        // action "show" with kind "para" makes "bigtext_show_para".
        const QString figure = QStringLiteral("bigtext_%1_%2").arg(QLatin1String(action), kind);
        m_watchdog.start(figure);
        // The watchdog is armed only around the timed work, so navigation and settling between
        // actions never count toward the limit.
        const double ms = Measure::settledMs(work);
        m_watchdog.stop();
        if (!m_samples.contains(figure))
            m_order.append(figure);
        m_samples[figure].append(ms);
    }

    void report(const QString &figure)
    {
        QList<double> values = m_samples.value(figure);
        std::sort(values.begin(), values.end());
        // Median of the runs: the middle value for an odd count, the mean of the two middle values
        // for an even count.
        const double median = values.size() % 2 ? values[values.size() / 2]
                                                : (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;
        std::printf("RESULT %s %.2f ms\n", qPrintable(figure), median);
        std::fflush(stdout);
    }

    void click(const char *name)
    {
        Measure::click(m_window.findChild<QWidget *>(QLatin1String(name)));
        // Waiting after each click lets every action start on an idle window.
        Measure::settle();
    }

    void clickText(QPoint at) { QTest::mouseClick(m_memo->viewport(), Qt::LeftButton, Qt::NoModifier, at); }

    // The scroll bar's handle dragged to a part of its way.
    void scrollTo(double part)
    {
        // Holding the slider down makes the position change look like a drag. With part 0.5 and a
        // maximum of 40000, the handle goes to 20000.
        QScrollBar *bar = m_memo->verticalScrollBar();
        bar->setSliderDown(true);
        bar->setSliderPosition(int(bar->maximum() * part));
        bar->setSliderDown(false);
    }

    void findMarker()
    {
        // The dialog is looked up only after the click, then filled with the marker and sent a
        // findNext click.
        Measure::click(m_window.findChild<QWidget *>(QStringLiteral("SpeedButton6")));
        auto *dialog = m_window.findChild<QDialog *>(QStringLiteral("FindDialog1"));
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("findText"));
        box->setText(marker);
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("findNext")), Qt::LeftButton);
    }

    int m_runs;
    Watchdog m_watchdog;
    Tmain m_window;
    DBMemo *m_memo = nullptr;
    QStringList m_order;
    QMap<QString, QList<double>> m_samples;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the answer memo of the kalam window on a huge answer."));
    parser.addHelpOption();
    const QCommandLineOption megabytes(QStringLiteral("megabytes"), QStringLiteral("Size of each answer (UTF-8)."),
                                       QStringLiteral("n"), QStringLiteral("10"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Runs of each action; the median is shown."),
                                  QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption limit(QStringLiteral("limit"), QStringLiteral("Seconds an action may take."),
                                   QStringLiteral("s"), QStringLiteral("120"));
    parser.addOptions({megabytes, runs, limit});
    parser.process(app);

    // Megabytes are decimal: 10 gives 10,000,000 bytes. Anything under 0.01 becomes 10,000 bytes,
    // which keeps the cut at bytes - 200 positive.
    const auto bytes = std::size_t(std::max(0.01, parser.value(megabytes).toDouble()) * 1e6);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("kalam.mdb"));
    writeBigDatabase(file.toStdString(), 20);
    // The one-paragraph answer goes into record 3 and the many-line answer into record 5.
    const std::vector<Answer> answers{{"para", 3, bigAnswer(bytes, true)}, {"lines", 5, bigAnswer(bytes, false)}};
    writeAnswers(file, answers);
    std::printf("answers of %.1f MB in kolliyat, one paragraph and many lines; %s\n", double(bytes) / 1e6,
                qPrintable(folder.path()));
    std::fflush(stdout);

    // The working folder is switched to the database's folder before the window exists.
    QDir::setCurrent(folder.path());
    prepareApplication();
    int unexpectedBoxes = 0;
    // Every box is answered with Ok. Only the "no further occurences" message is expected; any
    // other box is printed and makes the exit code 1.
    Dialogs::setBoxHandler([&unexpectedBoxes](QWidget *, const Dialogs::Box &box) {
        if (!box.text.startsWith(QLatin1String("There are no further occurences"))) {
            ++unexpectedBoxes;
            std::fprintf(stderr, "error box: %s\n", qPrintable(box.text));
        }
        return QMessageBox::Ok;
    });
    BigTextBench bench(std::max(1, parser.value(runs).toInt()), std::max(1, parser.value(limit).toInt()));
    for (const Answer &answer : answers)
        bench.measure(answer);
    std::fflush(stdout);
    // Ends at once without running destructors, after flushing output.
    std::_Exit(unexpectedBoxes == 0 ? 0 : 1);
}
