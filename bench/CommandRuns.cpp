#include "Measure.h"
#include "Runs.h"

#include "app/Startup.h"
#include "app/Tmain.h"
#include "content/Statements.h"
#include "controls/DBText.h"
#include "editions/EditionProfile.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <sqlite3.h>
#include <vector>

namespace {

// A letter in nearly every title, a word in a few in a hundred, and a word
// with a typo that is in none; the last key is timed, the ones before are not.
struct Keystroke {
    const char *figure;
    QString typedBefore;
    QString key;
};
const Keystroke keystrokes[] = {
    {"filter_letter", QString(), QStringLiteral("ا")},
    {"filter_word", QStringLiteral("روز"), QStringLiteral("ه")},
    {"filter_none", QStringLiteral("روزه"), QStringLiteral("ژ")},
};
// In two or three answers of a hundred.
const QString searchTerm = QStringLiteral("عصمت");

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

// Run 0 warms up and is not reported.
void measureFilter(const Window &window, int run)
{
    for (const Keystroke &k : keystrokes) {
        window.unfiltered();
        Measure::type(window.filterBox(), k.typedBefore);
        Measure::settle();
        const double ms = Measure::settledMs([&] { Measure::type(window.filterBox(), k.key); });
        if (run > 0)
            Measure::sample(QLatin1String(k.figure), ms, "ms");
        if (run == 1)
            Measure::note(QStringLiteral("%1 «%2»: %3").arg(k.figure, k.typedBefore + k.key, window.shown()));
    }
    window.unfiltered();
    Measure::type(window.filterBox(), keystrokes[0].key);
    Measure::settle();
    const double ms = Measure::settledMs([&] { window.click("SpeedButton5"); });
    if (run > 0)
        Measure::sample(QStringLiteral("filter_cancel"), ms, "ms");
    if (run == 1)
        Measure::note(QStringLiteral("filter_cancel: %1").arg(window.shown()));
}

// The search statement's own cost: the rowids of the matching answers.
double searchFloorMs(sqlite3 *db, std::size_t &found)
{
    QElapsedTimer timer;
    timer.start();
    const QByteArray sql = ("SELECT rowid FROM pnabovat WHERE pasokh LIKE " + patternLiteral(searchTerm)).toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql.constData(), sqlite3_errmsg(db));
    std::vector<sqlite3_int64> rowids;
    while (sqlite3_step(statement) == SQLITE_ROW)
        rowids.push_back(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    found = rowids.size();
    return double(timer.nsecsElapsed()) / 1e6;
}

void measureSearch(const Window &window, int runs)
{
    sqlite3 *db = nullptr;
    const QByteArray file = edition(QStringLiteral("kalam")).databaseFile.toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", file.constData());

    window.click("SpeedButton8");
    window.click("RadioButton2");
    window.find<QLineEdit>("ebarat")->setText(searchTerm);
    Measure::settle();
    std::size_t found = 0;
    for (int run = 0; run <= runs; ++run) {  // the first run warms up
        const double ms = Measure::settledMs([&] { window.click("SpeedButton9"); });
        const double floorMs = searchFloorMs(db, found);
        if (run == 0)
            continue;
        Measure::sample(QStringLiteral("search_answers"), ms, "ms");
        Measure::sample(QStringLiteral("search_floor"), floorMs, "ms");
    }
    Measure::note(QStringLiteral("search_answers «%1»: %2 rows in the grid, the statement finds %3")
                      .arg(searchTerm)
                      .arg(window.find<QAbstractItemView>("DBpnamaz")->model()->rowCount())
                      .arg(found));
    window.click("SpeedButton10");
    Measure::settle();
    sqlite3_close(db);
}

void measureMoves(const Window &window, int runs)
{
    window.unfiltered();
    for (int run = 0; run <= runs; ++run) {
        window.click("SpeedButton3");
        Measure::settle();
        const double next = Measure::settledMs([&] { window.click("SpeedButton2"); });
        const double last = Measure::settledMs([&] { window.click("SpeedButton4"); });
        if (run == 0)
            continue;
        Measure::sample(QStringLiteral("move_next"), next, "ms");
        Measure::sample(QStringLiteral("move_last"), last, "ms");
    }
}

} // namespace

int measureCommands(int runs)
{
    prepareApplication();
    Measure::reportErrorBoxes();
    const Window window;
    for (int run = 0; run <= runs; ++run)
        measureFilter(window, run);
    measureSearch(window, runs);
    measureMoves(window, runs);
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
