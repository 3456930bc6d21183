// SPDX-License-Identifier: GPL-3.0-or-later
#include "BigDatabase.h"
#include "PersianText.h"

#include "content/SlotTable.h"

#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>

namespace {

// The caption row of each companion table, in slot order.
constexpr const char *captions[SlotCount] = {"روزه", "شب قدر", "امام علی (ع)", "ابتلا و توسل", "شیطان",
                                             "فلسفه احکام", "جستجوی پیشرفته"};

// Owns one SQLite connection and at most one prepared statement at a time. prepare() replaces the
// current statement, and bind() and step() act on whichever statement was prepared last. Every
// failure throws std::runtime_error, carrying SQLite's message.
class Writer
{
public:
    explicit Writer(const std::string &path)
    {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            // The message is copied before sqlite3_close, because closing frees the connection
            // that holds it.
            const std::string why = sqlite3_errmsg(m_db);
            // A constructor that throws runs no destructor: the handle is closed here.
            sqlite3_close(m_db);
            throw std::runtime_error("cannot create " + path + ": " + why);
        }
    }
    ~Writer()
    {
        sqlite3_finalize(m_statement);
        sqlite3_close(m_db);
    }

    void exec(const std::string &sql)
    {
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql);
    }

    void prepare(const std::string &sql)
    {
        sqlite3_finalize(m_statement);
        // The handle is cleared before preparing, so a prepare that throws leaves nothing that the
        // destructor would finalize a second time.
        m_statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK)
            fail(sql);
    }

    void bind(int parameter, const std::string &text)
    {
        // SQLITE_STATIC makes SQLite keep a pointer instead of a copy, so the string must stay
        // alive and unchanged until step() has run; writeContent binds its fields just before each
        // step for this reason.
        sqlite3_bind_text(m_statement, parameter, text.data(), int(text.size()), SQLITE_STATIC);
    }

    void step()
    {
        // Only inserts go through here: any result other than SQLITE_DONE, including a returned
        // row, throws.
        if (sqlite3_step(m_statement) != SQLITE_DONE)
            fail("insert");
        // Reset keeps the bindings, and every later insert binds all its parameters again.
        sqlite3_reset(m_statement);
    }

private:
    [[noreturn]] void fail(const std::string &what) const
    {
        throw std::runtime_error(what + ": " + sqlite3_errmsg(m_db));
    }

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
};

// Everything is written in one transaction. For each slot, a content table and a companion table
// are created, the companion gets its one caption, and then `records` rows are written. All text
// comes from one PersianText, so the slot order together with the seed fixes the whole content.
void writeContent(Writer &db, int records, std::uint64_t seed)
{
    // No journal and no syncing: a failed run is thrown away whole anyway.
    db.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-65536; BEGIN");
    PersianText text(seed);
    std::string fields[4];
    for (const SlotInfo &info : slotTable()) {
        const std::string table = info.contentTable, companion = info.companionObject;
        db.exec("CREATE TABLE " + table + " (id INTEGER PRIMARY KEY, kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT)");
        db.exec("CREATE TABLE " + companion + " (onvan TEXT)");
        db.prepare("INSERT INTO " + companion + " (onvan) VALUES (?)");
        // fields[0] is borrowed for the caption; it is stepped before title() overwrites it.
        fields[0] = captions[slotIndex(info.slot)];
        db.bind(1, fields[0]);
        db.step();

        db.prepare("INSERT INTO " + table + " (kholase, porsesh, pasokh, pavaraghi) VALUES (?, ?, ?, ?)");
        for (int record = 0; record < records; ++record) {
            text.title(fields[0]);
            text.question(fields[1]);
            text.answer(fields[2]);
            text.footnotes(fields[3]);
            // Records 5, 13, 21 and so on: one record in eight.
            const bool arabicKeyboard = record % 8 == 5;
            for (int f = 0; f < 4; ++f) {
                if (arabicKeyboard)
                    PersianText::useArabicYehAndKaf(fields[f]);
                db.bind(f + 1, fields[f]);
            }
            db.step();
        }
    }
    // If anything throws first, no COMMIT runs, and the caller deletes the file.
    db.exec("COMMIT");
}

} // namespace

void writeBigDatabase(const std::string &path, int records, std::uint64_t seed)
{
    if (records < 0)
        throw std::runtime_error("the number of records cannot be negative");
    const std::string temporary = path + ".tmp";
    // Any leftover temporary file from an interrupted run is removed first; a missing file is not
    // an error.
    std::remove(temporary.c_str());
    try {
        // The Writer lives inside the try, so the connection is closed before the file is renamed
        // or removed.
        Writer db(temporary);
        writeContent(db, records, seed);
    } catch (...) {
        std::remove(temporary.c_str());
        throw;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot move the new database to " + path);
    }
}
