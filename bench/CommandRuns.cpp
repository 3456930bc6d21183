// SPDX-License-Identifier: GPL-3.0-or-later
#include "Measure.h"
#include "Runs.h"

#include "app/Startup.h"
#include "app/Tmain.h"
#include "controls/DBText.h"
#include "editions/EditionProfile.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A letter in nearly every title, a word in a few in a hundred, and a word
// with a typo that is in none; the last key is timed, the ones before are not.
struct Keystroke {
    const char *figure;
    const char *floor;
    QString typedBefore;
    QString key;
};
const Keystroke keystrokes[] = {
    {"filter_letter", "filter_floor_letter", QString(), QStringLiteral("ا")},
    {"filter_word", "filter_floor_word", QStringLiteral("روز"), QStringLiteral("ه")},
    {"filter_none", "filter_floor_none", QStringLiteral("روزه"), QStringLiteral("ژ")},
};
// In two or three answers of a hundred.
const QString searchTerm = QStringLiteral("عصمت");

sqlite3 *openDatabase()
{
    sqlite3 *db = nullptr;
    const QByteArray file = edition(QStringLiteral("kalam")).databaseFile.toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", file.constData());
    return db;
}

sqlite3_stmt *prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(db));
    return statement;
}

// The titles of kolliyat as read, in one buffer with a NUL after each, and
// their rowids: what a filter must at least scan.
class HeldTitleBytes
{
public:
    explicit HeldTitleBytes(sqlite3 *db)
    {
        sqlite3_stmt *statement = prepare(db, "SELECT rowid, kholase FROM kolliyat");
        while (sqlite3_step(statement) == SQLITE_ROW) {
            m_rowids.push_back(sqlite3_column_int64(statement, 0));
            m_starts.push_back(m_bytes.size());
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
            m_bytes.append(text ? text : "", std::size_t(sqlite3_column_bytes(statement, 1)));
            m_bytes.push_back('\0');
        }
        sqlite3_finalize(statement);
        m_starts.push_back(m_bytes.size());
    }

    // The rowids of the titles that hold `pattern`'s bytes, found by memmem
    // over the whole buffer; every rowid for an empty pattern. Milliseconds.
    double scanMs(const QString &pattern, std::size_t &found) const
    {
        QElapsedTimer timer;
        timer.start();
        const QByteArray needle = pattern.toUtf8();
        std::vector<sqlite3_int64> rowids;
        if (needle.isEmpty()) {
            rowids = m_rowids;
        } else {
            const char *begin = m_bytes.data();
            const char *end = begin + m_bytes.size();
            std::size_t title = 0;
            for (const char *at = begin;
                 (at = static_cast<const char *>(memmem(at, std::size_t(end - at), needle.constData(),
                                                        std::size_t(needle.size()))))
                 != nullptr;) {
                const auto offset = std::size_t(at - begin);
                title = std::size_t(std::upper_bound(m_starts.begin() + qsizetype(title), m_starts.end(), offset)
                                    - m_starts.begin())
                    - 1;
                rowids.push_back(m_rowids[title]);
                at = begin + m_starts[++title];
            }
        }
        found = rowids.size();
        return double(timer.nsecsElapsed()) / 1e6;
    }

private:
    std::string m_bytes;
    std::vector<std::size_t> m_starts; // one past the last: the end
    std::vector<sqlite3_int64> m_rowids;
};

// The kalam window, shown, and the controls the measured commands use.
class Window
{
public:
    Window() : m_window(edition(QStringLiteral("kalam")))
    {
        showCentred(&m_window);
        Measure::waitUntilPainted(&m_window);
        m_filterBox = find<QLineEdit>("Edit1");
        m_filterBox->setFocus();
        Measure::settle();
    }

    template <typename T = QWidget>
    T *find(const char *name) const
    {
        T *widget = m_window.findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("the window has no %s", name);
        return widget;
    }

    QLineEdit *filterBox() const { return m_filterBox; }
    void click(const char *name) const { Measure::click(find(name)); }

    // The full list of kolliyat and an empty filter box, as after a cancel
    // and erasing the box; erasing runs no filter, so it is done quietly.
    void unfiltered() const
    {
        click("SpeedButton5");
        m_filterBox->blockSignals(true);
        m_filterBox->clear();
        m_filterBox->blockSignals(false);
        Measure::settle();
    }

    // Milliseconds to draw again, unchanged, what a filter changes: the grid,
    // the count and the title.
    double redrawMs() const
    {
        return Measure::settledMs([&] {
            find<QAbstractItemView>("DBkolliyat")->viewport()->update();
            find("Label9")->update();
            find("DBTextkolliyat")->update();
        });
    }

    // Milliseconds to paint the whole window again, unchanged: one frame of
    // it, the most a keystroke can have to draw.
    double frameMs() const
    {
        return Measure::settledMs([&] { m_filterBox->window()->update(); });
    }

    QString shown() const
    {
        return QStringLiteral("count %1, %2 rows in the grid, title «%3»")
            .arg(find<QLabel>("Label9")->text())
            .arg(find<QAbstractItemView>("DBkolliyat")->model()->rowCount())
            .arg(find<DBText>("DBTextkolliyat")->text());
    }

private:
    Tmain m_window;
    QLineEdit *m_filterBox = nullptr;
};

// Run 0 warms up and is not reported. Each keystroke is followed by the scan
// of the held titles for the text then in the box.
void measureFilter(const Window &window, const HeldTitleBytes &titles, int run)
{
    std::size_t found = 0;
    for (const Keystroke &k : keystrokes) {
        window.unfiltered();
        Measure::type(window.filterBox(), k.typedBefore);
        Measure::settle();
        const double ms = Measure::settledMs([&] { Measure::type(window.filterBox(), k.key); });
        const double floorMs = titles.scanMs(k.typedBefore + k.key, found);
        const double redrawMs = window.redrawMs();
        const double frameMs = window.frameMs();
        if (run > 0) {
            Measure::sample(QLatin1String(k.figure), ms, "ms");
            Measure::sample(QLatin1String(k.floor), floorMs, "ms");
            Measure::sample(QStringLiteral("filter_redraw"), redrawMs, "ms");
            Measure::sample(QStringLiteral("filter_frame"), frameMs, "ms");
        }
        if (run == 1)
            Measure::note(QStringLiteral("%1 «%2»: %3; the scan finds %4")
                              .arg(k.figure, k.typedBefore + k.key, window.shown())
                              .arg(found));
    }
    window.unfiltered();
    Measure::type(window.filterBox(), keystrokes[0].key);
    Measure::settle();
    const double ms = Measure::settledMs([&] { window.click("SpeedButton5"); });
    const double floorMs = titles.scanMs(QString(), found);
    if (run > 0) {
        Measure::sample(QStringLiteral("filter_cancel"), ms, "ms");
        Measure::sample(QStringLiteral("filter_floor_cancel"), floorMs, "ms");
    }
    if (run == 1)
        Measure::note(QStringLiteral("filter_cancel: %1").arg(window.shown()));
}

// What the search in answers physically needs: every answer read through the
// C API in rowid order and searched with memmem for the term's bytes.
double searchFloorMs(sqlite3 *db, std::size_t &found)
{
    QElapsedTimer timer;
    timer.start();
    const QByteArray needle = searchTerm.toUtf8();
    sqlite3_stmt *statement = prepare(db, "SELECT rowid, pasokh FROM pnabovat");
    std::vector<sqlite3_int64> rowids;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const void *text = sqlite3_column_text(statement, 1);
        const auto size = std::size_t(sqlite3_column_bytes(statement, 1));
        if (text && memmem(text, size, needle.constData(), std::size_t(needle.size())))
            rowids.push_back(sqlite3_column_int64(statement, 0));
    }
    sqlite3_finalize(statement);
    found = rowids.size();
    return double(timer.nsecsElapsed()) / 1e6;
}

void measureSearch(const Window &window, sqlite3 *db, int runs)
{
    window.click("SpeedButton8");
    window.click("RadioButton2");
    window.find<QLineEdit>("ebarat")->setText(searchTerm);
    Measure::settle();
    std::size_t found = 0;
    for (int run = 0; run <= runs; ++run) { // the first run warms up
        const double ms = Measure::settledMs([&] { window.click("SpeedButton9"); });
        const double floorMs = searchFloorMs(db, found);
        if (run == 0)
            continue;
        Measure::sample(QStringLiteral("search_answers"), ms, "ms");
        Measure::sample(QStringLiteral("search_floor"), floorMs, "ms");
    }
    Measure::note(QStringLiteral("search_answers «%1»: %2 rows in the grid, the floor finds %3")
                      .arg(searchTerm)
                      .arg(window.find<QAbstractItemView>("DBpnamaz")->model()->rowCount())
                      .arg(found));
    window.click("SpeedButton10");
    Measure::settle();
}

// A bare window with a record's four texts in plain Qt text widgets, each of
// the size, place and face of the real window's field.
class PlainRecord
{
public:
    explicit PlainRecord(const Window &window)
        : m_window(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        m_window.setFixedSize(window.find("DBkolliyat")->window()->size());
        m_window.setFont(window.find("DBkolliyat")->window()->font());
        copyLook(m_title, window.find("DBTextkolliyat"));
        m_title.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (std::size_t i = 0; i < std::size(memoNames); ++i) {
            copyLook(m_memos[i], window.find(memoNames[i]));
            QTextOption option = m_memos[i].document()->defaultTextOption();
            option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
            option.setTextDirection(Qt::RightToLeft);
            m_memos[i].document()->setDefaultTextOption(option);
            m_memos[i].setFrameShape(QFrame::NoFrame);
            m_memos[i].setReadOnly(true);
        }
        m_window.show();
        Measure::waitUntilPainted(&m_window);
    }

    // Milliseconds to set the texts the real window shows now and draw them.
    double showMs(const Window &window)
    {
        const QString title = window.find<DBText>("DBTextkolliyat")->text();
        QString memos[std::size(memoNames)];
        for (std::size_t i = 0; i < std::size(memoNames); ++i)
            memos[i] = window.find<QPlainTextEdit>(memoNames[i])->toPlainText();
        return Measure::settledMs([&] {
            m_title.setText(title);
            for (std::size_t i = 0; i < std::size(memoNames); ++i)
                m_memos[i].setPlainText(memos[i]);
        });
    }

private:
    static constexpr const char *memoNames[] = {"Memopokolliyat", "Memopakolliyat", "Memomankolliyat"};

    void copyLook(QWidget &widget, const QWidget *real)
    {
        widget.setParent(&m_window);
        widget.setGeometry(real->geometry());
        widget.setFont(real->font());
        widget.show();
    }

    QWidget m_window;
    QLabel m_title;
    QPlainTextEdit m_memos[std::size(memoNames)];
};

void measureMoves(const Window &window, int runs)
{
    window.unfiltered();
    PlainRecord plain(window);
    for (int run = 0; run <= runs; ++run) {
        window.click("SpeedButton3");
        Measure::settle();
        const double next = Measure::settledMs([&] { window.click("SpeedButton2"); });
        const double nextFloor = plain.showMs(window);
        const double last = Measure::settledMs([&] { window.click("SpeedButton4"); });
        const double lastFloor = plain.showMs(window);
        if (run == 0)
            continue;
        Measure::sample(QStringLiteral("move_next"), next, "ms");
        Measure::sample(QStringLiteral("move_last"), last, "ms");
        Measure::sample(QStringLiteral("move_floor_next"), nextFloor, "ms");
        Measure::sample(QStringLiteral("move_floor_last"), lastFloor, "ms");
    }
}

} // namespace

int measureCommands(int runs)
{
    prepareApplication();
    Measure::reportErrorBoxes();
    const Window window;
    sqlite3 *db = openDatabase();
    const HeldTitleBytes titles(db);
    for (int run = 0; run <= runs; ++run)
        measureFilter(window, titles, run);
    measureSearch(window, db, runs);
    measureMoves(window, runs);
    sqlite3_close(db);
    return Measure::errorBoxes() == 0 ? 0 : 1;
}

int profileMove(int runs)
{
    prepareApplication();
    Measure::reportErrorBoxes();
    const Window window;
    window.unfiltered();
    for (int run = 0; run < runs; ++run) {
        window.click("SpeedButton3");
        Measure::settle();
        Measure::profiled([&] {
            Measure::sample(QStringLiteral("move_next"), Measure::settledMs([&] { window.click("SpeedButton2"); }), "ms");
        });
    }
    return Measure::errorBoxes() == 0 ? 0 : 1;
}

int profileSearch(int runs)
{
    prepareApplication();
    Measure::reportErrorBoxes();
    const Window window;
    window.click("SpeedButton8");
    window.click("RadioButton2");
    window.find<QLineEdit>("ebarat")->setText(searchTerm);
    Measure::settle();
    for (int run = 0; run < runs; ++run) {
        Measure::profiled([&] {
            Measure::sample(QStringLiteral("search_answers"),
                            Measure::settledMs([&] { window.click("SpeedButton9"); }), "ms");
        });
    }
    return Measure::errorBoxes() == 0 ? 0 : 1;
}

int profileKeystroke(int runs, const QString &figure)
{
    const auto keystroke = std::find_if(std::begin(keystrokes), std::end(keystrokes),
                                        [&](const Keystroke &k) { return figure == QLatin1String(k.figure); });
    if (keystroke == std::end(keystrokes))
        return 2;
    prepareApplication();
    Measure::reportErrorBoxes();
    const Window window;
    for (int run = 0; run < runs; ++run) {
        window.unfiltered();
        Measure::type(window.filterBox(), keystroke->typedBefore);
        Measure::settle();
        Measure::profiled([&] {
            Measure::sample(figure, Measure::settledMs([&] { Measure::type(window.filterBox(), keystroke->key); }), "ms");
        });
    }
    return Measure::errorBoxes() == 0 ? 0 : 1;
}
