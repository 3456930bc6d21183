// SPDX-License-Identifier: GPL-3.0-or-later
#include "Measure.h"
#include "Runs.h"

#include "app/Startup.h"
#include "app/Tmain.h"
#include "app/WindowLayout.h"
#include "content/SlotTable.h"
#include "editions/EditionProfile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <cstdint>
#include <sqlite3.h>
#include <string>

namespace {

// Every rowid and title of the seven content tables, each as its rowid, its
// length and its UTF-8 bytes, one after another in a single buffer: the least
// a program must hold to show and filter the lists.
struct HeldBytes {
    // For each title, the buffer holds 8 bytes of rowid, 4 bytes of length and then the text, all
    // in the machine's own byte order; a 5-byte title adds 8 + 4 + 5 = 17 bytes.
    std::string buffer;
    std::size_t titles = 0;
    std::size_t textBytes = 0;
};

HeldBytes readTitles(const QString &file)
{
    HeldBytes held;
    sqlite3 *db = nullptr;
    // A failed open aborts the process, so a floor figure is never printed for a database that was
    // not read.
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(file));
    for (const SlotInfo &info : slotTable()) {
        const QByteArray sql = QByteArray("SELECT rowid, kholase FROM ") + info.contentTable;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql.constData(), sqlite3_errmsg(db));
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const sqlite3_int64 rowid = sqlite3_column_int64(statement, 0);
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
            // The byte count is taken after the text call, so it is the UTF-8 length of that text;
            // a NULL title gives length 0 and appends nothing.
            const std::uint32_t size = std::uint32_t(sqlite3_column_bytes(statement, 1));
            held.buffer.append(reinterpret_cast<const char *>(&rowid), sizeof rowid);
            held.buffer.append(reinterpret_cast<const char *>(&size), sizeof size);
            held.buffer.append(text ? text : "", size);
            ++held.titles;
            held.textBytes += size;
        }
        // Each statement is finalized before the next table's statement is prepared, so that
        // sqlite3_close is not left with statements still open.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return held;
}

} // namespace

int measureProgramStart(const QElapsedTimer &sinceStart)
{
    prepareApplication();
    // Boxes are redirected before the window is built, so a box raised during construction is also
    // counted and does not wait for a person.
    Measure::reportErrorBoxes();
    Tmain window(edition(QStringLiteral("kalam")));
    showCentred(&window);
    Measure::waitUntilPainted(&window);
    // The time is read after the settle that follows the first paint, so work triggered by that
    // paint also counts toward startup.
    Measure::sample(QStringLiteral("startup"), double(sinceStart.nsecsElapsed()) / 1e6, "ms");

    // One letter in Edit1 and then a click on SpeedButton5, each followed by a settle, so the peak
    // memory read afterwards covers the start, the filter and the cancel.
    auto *box = window.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    Measure::type(box, QStringLiteral("ا"));
    Measure::settle();
    Measure::click(window.findChild<QAbstractButton *>(QStringLiteral("SpeedButton5")));
    Measure::settle();
    Measure::sample(QStringLiteral("memory"), Measure::peakResidentMiB(), "MiB");
    // Any error box makes the exit code 1, so that figures measured while a box was handled do not
    // pass as clean.
    return Measure::errorBoxes() == 0 ? 0 : 1;
}

int measureFloorStart(const QElapsedTimer &sinceStart)
{
    // The fonts behind the layout's names, as every window of ours has them.
    prepareApplication();
    // Same size and font as the program's window, with a single label, so the floor measures only
    // showing a window with text.
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(Layout::windowWidth, Layout::windowHeight);
    QFont font(QString::fromLatin1(Layout::windowFont.family));
    font.setPixelSize(Layout::windowFont.pixelHeight);
    window.setFont(font);
    QLabel label(QStringLiteral("جستجو"), &window);
    label.move(Layout::windowWidth / 2, Layout::windowHeight / 2);
    // The titles are read before the window is shown, and held stays alive until the return, so
    // both the reading time and the memory they use count in the floor figures.
    const HeldBytes held = readTitles(edition(QStringLiteral("kalam")).databaseFile);
    showCentred(&window);
    Measure::waitUntilPainted(&window);
    Measure::sample(QStringLiteral("startup_floor"), double(sinceStart.nsecsElapsed()) / 1e6, "ms");
    Measure::sample(QStringLiteral("memory_floor"), Measure::peakResidentMiB(), "MiB");
    // For example, 1234567 bytes of text prints as "1.2 MB".
    Measure::note(QStringLiteral("titles read: %1, %2 MB of text")
                      .arg(held.titles)
                      .arg(double(held.textBytes) / 1e6, 0, 'f', 1));
    return 0;
}
