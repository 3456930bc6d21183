// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary text typed into the filter and search boxes. Every statement the
// title filter and the advanced search build from it must be one statement
// that only reads, must run through the slot's query without error, must
// select exactly the records its pattern means (the same records as the
// pattern bound as a parameter), and the database file must not change.
#include "content/ContentData.h"
#include "content/Statements.h"
#include "content/common/DataError.h"
#include "content/matching/LikePattern.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <string>

namespace {

[[noreturn]] void failure(const char *what, const QString &statement, const QString &detail = {})
{
    std::fprintf(stderr, "%s\n  statement: %s\n  %s\n", what, statement.toUtf8().constData(),
                 detail.toUtf8().constData());
    std::abort();
}

// The same few titles, questions and answers in every content table: Persian
// and Arabic letter forms, pattern characters, quotes, control characters,
// a NUL, bytes that are not UTF-8 and NULL.
const char *const scratchRows = R"sql(
    (1, 'نماز جماعت', 'پرسش دربارهٔ نماز', 'پاسخ ۱۲ و 34', 'منبع'),
    (2, 'علي و كتاب', 'يك پرسش', 'اَلْحَمْدُ', NULL),
    (3, '100% درست_است', 'it''s "quoted" \ [x]', 'tab	and' || char(10) || 'line', ''),
    (4, 'a' || char(0) || 'b', CAST(X'41FF42D8' AS TEXT), CAST(X'C0AFE282' AS TEXT), 'x'),
    (5, NULL, '', 'ـــ' || char(8204, 8207), NULL),
    (6, 'ABC abc', 'ـ', 'آب و آتش', 'ی')
)sql";

struct Scratch {
    QTemporaryDir folder;
    QString path;
    QByteArray bytes; // the file as made; it must stay so
    ContentData *data = nullptr;
    sqlite3 *reader = nullptr; // runs the bound-parameter forms and checks statements

    Scratch()
    {
        if (!folder.isValid())
            failure("no scratch folder", {});
        path = folder.filePath(QStringLiteral("fuzz.mdb"));
        QByteArray sql = "BEGIN;";
        for (const SlotInfo &info : slotTable()) {
            sql += QByteArray("CREATE TABLE ") + info.contentTable
                + " (id INTEGER PRIMARY KEY, kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT);"
                + "INSERT INTO " + info.contentTable + " VALUES " + scratchRows + ";"
                + "CREATE TABLE " + info.companionObject + " (onvan TEXT);";
        }
        sql += "COMMIT;";
        sqlite3 *db = nullptr;
        char *error = nullptr;
        if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK
            || sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
            failure("cannot make the scratch database", QString::fromUtf8(sql), QString::fromUtf8(error));
        sqlite3_close(db);
        bytes = fileBytes();

        // The connection looks the file up in the working folder; once open it
        // keeps it, and libFuzzer's own files go where they were asked to.
        const QString previousFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
        data = new ContentData(QStringLiteral("Data Source=fuzz.mdb"));
        data->openAll([](const QString &message) { failure("cannot open the scratch database", {}, message); });
        QDir::setCurrent(previousFolder);
        if (sqlite3_open_v2(path.toUtf8().constData(), &reader, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
            || registerLike(reader) != SQLITE_OK)
            failure("cannot open the scratch database for reading", {});
    }
    ~Scratch()
    {
        delete data;
        sqlite3_close(reader);
    }

    QByteArray fileBytes() const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            failure("cannot read the scratch database", {}, file.errorString());
        return file.readAll();
    }
};

Scratch &scratch()
{
    static Scratch instance;
    return instance;
}

// One statement that only reads, nothing after it.
void requireOneReadingStatement(const QString &statement)
{
    const QByteArray utf8 = statement.toUtf8();
    sqlite3_stmt *prepared = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(scratch().reader, utf8.constData(), int(utf8.size()), &prepared, &tail) != SQLITE_OK)
        failure("the statement does not compile", statement, QString::fromUtf8(sqlite3_errmsg(scratch().reader)));
    const bool readOnly = prepared && sqlite3_stmt_readonly(prepared);
    sqlite3_finalize(prepared);
    if (!readOnly)
        failure("not one reading statement", statement);
    if (!QByteArray(tail).trimmed().isEmpty())
        failure("more than one statement", statement);
}

// The ids the statement selects, as read through the slot's query.
QList<qint64> idsThroughQuery(Query *query, const QString &statement)
{
    try {
        query->replaceStatement(statement);
    } catch (const DataError &e) {
        failure("the query refused the statement", statement, e.message());
    }
    QList<qint64> ids;
    const int id = query->fieldIndex(QStringLiteral("id"));
    for (int row = 0; row < query->recordCount(); ++row)
        ids << query->value(row, id).toLongLong();
    return ids;
}

// The ids whose field is like the pattern, the pattern bound as a parameter.
QList<qint64> idsWithBoundPattern(const char *table, const char *field, const QByteArray &pattern)
{
    const QByteArray sql = QByteArray("SELECT id FROM ") + table + " WHERE " + field + " LIKE ?1";
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(scratch().reader, sql.constData(), -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
    QList<qint64> ids;
    while (sqlite3_step(statement) == SQLITE_ROW)
        ids << sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return ids;
}

// The pattern literal, read back by SQLite, is the user's text between two %.
void requireLiteralMeansText(const QString &text)
{
    const QString literal = patternLiteral(text);
    const QByteArray sql = "SELECT " + literal.toUtf8();
    const QByteArray expected = (QLatin1Char('%') + text + QLatin1Char('%')).toUtf8();
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(scratch().reader, sql.constData(), int(sql.size()), &statement, nullptr);
    const bool read = statement && sqlite3_step(statement) == SQLITE_ROW;
    const QByteArray value = read ? QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, 0)),
                                               sqlite3_column_bytes(statement, 0))
                                  : QByteArray();
    sqlite3_finalize(statement);
    if (!read || value != expected)
        failure("the pattern literal does not hold the text", literal,
                QStringLiteral("read back %1 bytes, expected %2").arg(value.size()).arg(expected.size()));
}

void check(const QString &text)
{
    requireLiteralMeansText(text);
    const QByteArray pattern = (QLatin1Char('%') + text + QLatin1Char('%')).toUtf8();
    for (Slot slot : topicSlots) {
        const char *table = slotInfo(slot).contentTable;
        const QString filter = filterStatement(slot, text);
        requireOneReadingStatement(filter);
        if (idsThroughQuery(scratch().data->query(slot), filter) != idsWithBoundPattern(table, "kholase", pattern))
            failure("the filter selects other records than its pattern means", filter);
    }
    for (auto [field, column] : {std::pair{SearchField::Question, "porsesh"}, {SearchField::Answer, "pasokh"}}) {
        const QString search = searchStatement(field, text);
        requireOneReadingStatement(search);
        if (idsThroughQuery(scratch().data->query(Slot::Pnamaz), search)
            != idsWithBoundPattern("pnabovat", column, pattern))
            failure("the search selects other records than its pattern means", search);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto *bytes = reinterpret_cast<const char *>(data);
    // The bytes as UTF-8 (what a paste delivers; bad sequences become U+FFFD)
    // and, when they pair up, as UTF-16, which lets lone surrogates through.
    check(QString::fromUtf8(bytes, qsizetype(size)));
    if (size % 2 == 0) {
        std::u16string utf16(size / 2, u'\0');
        std::memcpy(utf16.data(), data, size);
        check(QString::fromStdU16String(utf16));
    }
    if (scratch().fileBytes() != scratch().bytes)
        failure("the database file changed", {});
    return 0;
}
