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
#include <QLineEdit>
#include <sqlite3.h>
#include <vector>

namespace {

struct Title {
    sqlite3_int64 rowid;
    QString text;
};

std::vector<Title> readTitles(const QString &file, qint64 &bytes)
{
    std::vector<Title> titles;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(file));
    for (const SlotInfo &info : slotTable()) {
        const QByteArray sql = QByteArray("SELECT rowid, kholase FROM ") + info.contentTable;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql.constData(), sqlite3_errmsg(db));
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const int size = sqlite3_column_bytes(statement, 1);
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
            titles.push_back({sqlite3_column_int64(statement, 0), QString::fromUtf8(text, size)});
            bytes += size;
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return titles;
}

} // namespace

int measureProgramStart(const QElapsedTimer &sinceStart)
{
    prepareApplication();
    Measure::reportErrorBoxes();
    Tmain window(edition(QStringLiteral("kalam")));
    showCentred(&window);
    Measure::waitUntilPainted(&window);
    Measure::sample(QStringLiteral("startup"), double(sinceStart.nsecsElapsed()) / 1e6, "ms");

    auto *box = window.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    Measure::type(box, QStringLiteral("ا"));
    Measure::settle();
    Measure::click(window.findChild<QAbstractButton *>(QStringLiteral("SpeedButton5")));
    Measure::settle();
    Measure::sample(QStringLiteral("memory"), Measure::peakResidentMiB(), "MiB");
    return Measure::errorBoxes() == 0 ? 0 : 1;
}

int measureFloorStart(const QElapsedTimer &sinceStart)
{
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(Layout::windowWidth, Layout::windowHeight);
    qint64 bytes = 0;
    const std::vector<Title> titles = readTitles(edition(QStringLiteral("kalam")).databaseFile, bytes);
    showCentred(&window);
    Measure::waitUntilPainted(&window);
    Measure::sample(QStringLiteral("startup_floor"), double(sinceStart.nsecsElapsed()) / 1e6, "ms");
    Measure::sample(QStringLiteral("memory_floor"), Measure::peakResidentMiB(), "MiB");
    Measure::note(QStringLiteral("titles read: %1, %2 MB of text").arg(titles.size()).arg(double(bytes) / 1e6, 0, 'f', 1));
    return 0;
}
