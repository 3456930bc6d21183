// SPDX-License-Identifier: GPL-3.0-or-later
// Opening an Access file of 20,000 records against reading it with libmdb
// alone. The file is written first (JetWriter on the kalam test file, its
// kolliyat table replaced): titles kept in the row, questions, answers and
// footnotes on long-value pages as Access keeps values over 64 bytes, the
// longer answers over two pages.
#include "JetWriter.h"

#include "content/ContentData.h"
#include "content/SlotTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <mdbtools.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QStringList words{"روزه", "نماز", "قرآن", "ایمان", "اخلاق", "توحید", "عدالت", "معاد", "نبوت", "امامت",
                        "شب", "قدر", "رمضان", "دعا", "توبه", "صبر", "شکر", "حکمت", "علم", "عقل",
                        "می‌شود", "است", "چیست", "چرا", "چگونه", "آیا", "در", "با", "از", "برای"};

QString text(QRandomGenerator &random, int characters)
{
    QString result;
    while (result.size() < characters) {
        result += words[random.bounded(int(words.size()))];
        result += random.bounded(12) == 0 ? QStringLiteral(".\r\n") : QStringLiteral(" ");
    }
    return result.trimmed();
}

void writeFile(const QString &path, int records)
{
    JetWriter writer(QStringLiteral(SOURCE_DIR "/tests/fixtures/jet/kalam-jet4.mdb"), QStringLiteral("kolliyat"));
    QRandomGenerator random(42);
    for (int id = 1; id <= records; ++id)
        writer.addRow({id, text(random, 15 + random.bounded(15)), text(random, 100 + random.bounded(200)),
                       text(random, 800 + random.bounded(1200)), text(random, 40 + random.bounded(80))});
    writer.save(path);
}

// Every table read the way a program using libmdb reads one: columns bound to
// buffers large enough for this file's values, each row fetched in turn.
long readWithLibmdb(const QString &path)
{
    MdbHandle *mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    long values = 0;
    mdb_read_catalog(mdb, MDB_TABLE);
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (!mdb_is_user_table(entry))
            continue;
        MdbTableDef *table = mdb_read_table(entry);
        mdb_read_columns(table);
        std::vector<std::vector<char>> buffers(table->num_cols, std::vector<char>(MDB_BIND_SIZE));
        std::vector<int> lengths(table->num_cols);
        for (unsigned c = 0; c < table->num_cols; ++c)
            mdb_bind_column(table, int(c) + 1, buffers[c].data(), &lengths[c]);
        mdb_rewind_table(table);
        while (mdb_fetch_row(table))
            for (unsigned c = 0; c < table->num_cols; ++c)
                values += lengths[c] > 0;
        mdb_free_tabledef(table);
    }
    mdb_close(mdb);
    return values;
}

double milliseconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? atoi(argv[1]) : 20000;
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QElapsedTimer timer;
    timer.start();
    writeFile(QStringLiteral("kalam.mdb"), records);
    std::printf("RESULT access_file_records %d records\n", records);
    std::printf("RESULT access_file_size %.1f MB\n", QFileInfo(QStringLiteral("kalam.mdb")).size() / 1e6);
    std::printf("RESULT access_file_writing %.0f ms\n", timer.nsecsElapsed() / 1e6);

    const QString connectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=kalam.mdb");
    readWithLibmdb(QStringLiteral("kalam.mdb")); // the file in the page cache for both
    // Best of five, taken in turns, so that other work on the machine weighs on both alike.
    double libmdb = 1e18, open = 1e18, start = 1e18;
    for (int round = 0; round < 5; ++round) {
        libmdb = std::min(libmdb, milliseconds([] { readWithLibmdb(QStringLiteral("kalam.mdb")); }));
        open = std::min(open, milliseconds([&] {
                            Connection connection;
                            connection.setConnectionString(connectionString);
                            connection.open();
                        }));
        start = std::min(start, milliseconds([&] {
                             ContentData content(connectionString);
                             content.openAll([](const QString &message) { std::printf("error: %s\n", qPrintable(message)); });
                         }));
    }
    std::printf("RESULT access_read_libmdb_alone %.0f ms\n", libmdb);
    std::printf("RESULT access_open_connection %.0f ms\n", open);
    std::printf("RESULT access_open_to_libmdb_ratio %.2f x\n", open / libmdb);
    std::printf("RESULT access_open_all_fourteen_datasets %.0f ms\n", start);
    return 0;
}
