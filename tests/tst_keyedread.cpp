// SPDX-License-Identifier: GPL-3.0-or-later
// The statements the window sends over a table are answered by key, the title
// filter from the titles held in memory. Whatever the titles, the patterns and
// the table, a query must give the rows SQLite gives for the same statement,
// in the same order and with the same values, and fail as SQLite fails.
#include "TestDatabase.h"

#include "content/Connection.h"
#include "content/Query.h"
#include "content/Statements.h"
#include "content/common/DataError.h"
#include "content/matching/LikePattern.h"

#include <QTest>
#include <random>
#include <sqlite3.h>

namespace {

// Pieces of titles and of typed text: Persian letters with the Arabic forms
// that like folds into them, harakat, superscript alef, tatweel, the
// zero-width non-joiner, a direction mark, digits of three scripts, ASCII of
// both cases, like's own % and _, quotes, a backslash, blanks and a NUL.
const QStringList textPieces{
    "ی", "ي", "ى", "ک", "ك", "ه", "ۀ", "ة", "ا", "أ", "إ", "ٱ", "آ", "و", "ؤ", "ن", "ر", "ز", "م", "س",
    "\u064E", "\u0650", "\u0651", "\u0670", "ـ", "\u200C", "\u200F", "۱", "١", "1", "2", "a", "A", "b", "B",
    "%", "_", "'", "\"", "\\", " ", "\r\n", QString(QChar(0))};
// And what like composes before it folds: the madda and hamza marks that join
// the letter before them, and presentation forms (a letter, a ligature of
// two, a mark, a phrase).
const QStringList composedPieces = textPieces + QStringList{"ئ", "\u0653", "\u0654", "\u0655", "ﻋ", "ﯾ", "ﺁ", "ﻻ", "ﷲ", "\uFE76", "\u0653", "\u0654"};
// Bytes that are not UTF-8: stray, overlong, cut short, a surrogate.
const QList<QByteArray> brokenPieces{"\xff", "\xc0\xaf", "\xe2\x82", "\xed\xa0\x80", "\x80"};

// Draws a count from 0 to maxPieces inclusive and appends that many pieces, each picked uniformly;
// with maxPieces 3 the text has 0 to 3 pieces, so an empty text is a possible result.
QString randomText(std::mt19937 &random, int maxPieces, const QStringList &from = textPieces)
{
    QString text;
    const int pieces = int(random() % (maxPieces + 1));
    for (int i = 0; i < pieces; ++i)
        text += from[random() % from.size()];
    return text;
}

// A title as a table may hold one: mostly text, some of it not UTF-8, and
// NULL, numbers and blobs.
struct Title {
    // The kind picks the SQLite bind call in Reference::insert: bytes carries Text and Blob
    // values, integer only Integer, real only Real.
    enum Kind {
        Text,
        Null,
        Integer,
        Real,
        Blob,
    } kind;
    QByteArray bytes;
    qint64 integer = 0;
    double real = 0;
};

// One roll of 24 picks the kind: 0 NULL, 1 an integer from -100 to 1899, 2 a real from -3 to
// 121.875 in steps of 1/8, 3 a blob, 4 and 5 text with a broken piece inserted, 6 to 23 plain text
// of up to ten pieces; so three quarters of titles are plain text.
Title randomTitle(std::mt19937 &random, const QStringList &pieces)
{
    const int dice = int(random() % 24);
    if (dice == 0)
        return {Title::Null, {}};
    if (dice == 1)
        return {Title::Integer, {}, qint64(random() % 2000) - 100};
    if (dice == 2)
        return {Title::Real, {}, 0, double(random() % 1000) / 8 - 3};
    if (dice == 3)
        return {Title::Blob, randomText(random, 4, pieces).toUtf8() + brokenPieces[random() % brokenPieces.size()]};
    QByteArray bytes = randomText(random, 10, pieces).toUtf8();
    if (dice < 6)
        bytes.insert(int(random() % (bytes.size() + 1)), brokenPieces[random() % brokenPieces.size()]);
    return {Title::Text, bytes};
}

// What a user types: pieces, or a piece of a title with like's characters in it.
QString randomTyped(std::mt19937 &random, const QList<Title> &titles, const QStringList &pieces)
{
    // One call in three types fresh pieces that have nothing to do with the titles; the second
    // randomText may add nothing, since its count can be zero.
    if (random() % 3 == 0)
        return randomText(random, 3, pieces) + (random() % 2 ? QString() : randomText(random, 1, pieces));
    const Title &title = titles[random() % titles.size()];
    // Invalid bytes decode as U+FFFD here; NULL, number and real titles have empty bytes and fall
    // through to fresh pieces.
    QString text = QString::fromUtf8(title.bytes);
    if (text.isEmpty())
        return randomText(random, 2, pieces);
    // A slice of 1 to 4 UTF-16 units from a random start, so most typed texts occur in some title
    // and the patterns select rows.
    const int from = int(random() % text.size());
    text = text.mid(from, 1 + int(random() % 4));
    if (random() % 3 == 0)
        text.insert(int(random() % (text.size() + 1)), random() % 2 ? QStringLiteral("%") : QStringLiteral("_"));
    return text;
}

// A connection of its own to the file, with our like, as the reference.
class Reference
{
public:
    // Opens without SQLITE_OPEN_CREATE, so the file must already exist; registerLike then puts the
    // program's like on this connection, so both sides fold letters the same way.
    explicit Reference(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        registerLike(m_db);
    }
    // Scratch declares reference after db, so this connection closes before the TestDatabase
    // member is destroyed.
    ~Reference() { sqlite3_close(m_db); }
    sqlite3 *handle() const { return m_db; }

    // Runs one or more statements; any failure ends the whole test process through qFatal, since
    // later checks mean nothing on a half-built table.
    void exec(const QByteArray &sql) const
    {
        char *error = nullptr;
        if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
            qFatal("%s: %s", sql.constData(), error);
    }

    // Inside one transaction, binds each title to ?1 by its kind, lets bindRest bind the other
    // parameters from the title's index, steps once and resets the statement for the next title.
    void insert(const QByteArray &sql, const QList<Title> &titles, const std::function<void(sqlite3_stmt *, int)> &bindRest)
    {
        exec("BEGIN");
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql.constData(), sqlite3_errmsg(m_db));
        for (int i = 0; i < titles.size(); ++i) {
            const Title &t = titles[i];
            switch (t.kind) {
            case Title::Text:
                // The explicit byte length keeps embedded NULs and invalid bytes; SQLITE_TRANSIENT
                // makes SQLite copy them before the QByteArray can go away.
                sqlite3_bind_text(statement, 1, t.bytes.constData(), int(t.bytes.size()), SQLITE_TRANSIENT);
                break;
            case Title::Blob:
                sqlite3_bind_blob(statement, 1, t.bytes.constData(), int(t.bytes.size()), SQLITE_TRANSIENT);
                break;
            case Title::Integer:
                sqlite3_bind_int64(statement, 1, t.integer);
                break;
            case Title::Real:
                sqlite3_bind_double(statement, 1, t.real);
                break;
            case Title::Null:
                sqlite3_bind_null(statement, 1);
                break;
            }
            bindRest(statement, i);
            if (sqlite3_step(statement) != SQLITE_DONE)
                qFatal("insert: %s", sqlite3_errmsg(m_db));
            // Reset lets the same prepared statement run again; every parameter is bound anew on
            // each pass.
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        exec("COMMIT");
    }

    // The rows the statement gives, each as the text of every column; or the error.
    QStringList rows(const QString &statement, QString *error) const
    {
        // Only the first statement in the text is prepared and its tail is ignored; error is
        // written only on a prepare failure, so the caller must pass it empty for emptiness to
        // mean success.
        const QByteArray sql = statement.toUtf8();
        sqlite3_stmt *prepared = nullptr;
        QStringList rows;
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &prepared, nullptr) != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(m_db));
            return rows;
        }
        // Stepping stops at the first result that is not a row.
        while (sqlite3_step(prepared) == SQLITE_ROW) {
            QStringList values;
            for (int c = 0; c < sqlite3_column_count(prepared); ++c)
                values << cellText(prepared, c);
            // Joining on '|' is undone by asShown; no value contains '|', because text and blobs
            // are hex and the other tags hold digits or NULL.
            rows << values.join(QLatin1Char('|'));
        }
        sqlite3_finalize(prepared);
        return rows;
    }

private:
    // Tags each value by storage class: NULL, i plus the integer, r plus the real, b plus blob
    // hex, t plus hex of the UTF-8 text; text "ab" gives "t6162" and integer 5 gives "i5".
    static QString cellText(sqlite3_stmt *statement, int column)
    {
        switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL:
            return QStringLiteral("NULL");
        case SQLITE_INTEGER:
            return QStringLiteral("i") + QString::number(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return QStringLiteral("r") + QString::number(sqlite3_column_double(statement, column));
        case SQLITE_BLOB:
            return QStringLiteral("b") + QString::fromLatin1(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)), sqlite3_column_bytes(statement, column)).toHex());
        default:
            // The default case is SQLITE_TEXT; sqlite3_column_bytes is called after
            // sqlite3_column_text, so it gives the length of the UTF-8 form even on a UTF-16 file.
            return QStringLiteral("t") + QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)), sqlite3_column_bytes(statement, column)).toHex());
        }
    }

    sqlite3 *m_db = nullptr;
};

// Gives a value from the query in cellText's form, so both sides compare as plain strings: an
// invalid QVariant is NULL, and any type not listed becomes text through toString and UTF-8.
QString valueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("NULL");
    case QMetaType::LongLong:
        return QStringLiteral("i") + QString::number(value.toLongLong());
    case QMetaType::Double:
        return QStringLiteral("r") + QString::number(value.toDouble());
    case QMetaType::QByteArray:
        return QStringLiteral("b") + QString::fromLatin1(value.toByteArray().toHex());
    default:
        return QStringLiteral("t") + QString::fromLatin1(value.toString().toUtf8().toHex());
    }
}

// Every row of the query, the current record and the others alike.
QStringList rowsOf(const Query &query)
{
    // Reads every row by index through value(row, field), so the result does not depend on which
    // record is current.
    QStringList rows;
    for (int row = 0; row < query.recordCount(); ++row) {
        QStringList values;
        for (int field = 0; field < query.fieldNames().size(); ++field)
            values << valueText(query.value(row, field));
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// Text SQLite's own like would read differently (invalid UTF-8) is compared
// the way the file holds it: bytes. Titles that are not valid UTF-8 come
// back through QString as U+FFFD, on both sides alike.
QStringList asShown(QStringList rows)
{
    // Only t values change: the hex goes back to bytes and through QString, so "tff" becomes
    // "tefbfbd", the UTF-8 of U+FFFD, while valid text comes back unchanged.
    for (QString &row : rows) {
        QStringList values = row.split(QLatin1Char('|'));
        for (QString &value : values)
            if (value.startsWith(QLatin1Char('t')))
                value = QStringLiteral("t") + QString::fromLatin1(QString::fromUtf8(QByteArray::fromHex(value.mid(1).toLatin1())).toUtf8().toHex());
        row = values.join(QLatin1Char('|'));
    }
    return rows;
}

// Counts the like calls SQLite makes on a connection, matching as ours does.
int likeCalls = 0;
// Stands in for like on the query's connection: a NULL pattern or text leaves the result unset,
// which SQLite reads as NULL; argv[0] is the pattern and argv[1] the text, as in SQL's like(X, Y).
void countingLike(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    ++likeCalls;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return;
    auto text = [](sqlite3_value *value) {
        return std::string_view(reinterpret_cast<const char *>(sqlite3_value_text(value)),
                                std::size_t(sqlite3_value_bytes(value)));
    };
    LikePattern::Character escape = LikePattern::noEscape;
    // The three-argument form comes from an ESCAPE clause, whose text is read as a single
    // character into escape.
    if (argc == 3)
        LikePattern::singleCharacter(text(argv[2]), escape);
    // sqlite3_value_text gives UTF-8 whatever the file's encoding, which is what LikePattern is
    // given; the result is 1 or 0.
    sqlite3_result_int(context, LikePattern(text(argv[0]), escape).matches(text(argv[1])));
}

// Registers both arities on the given connection, so every like the query hands to SQLite raises
// likeCalls; sameRowsAsSqlite needs the count to stay at zero for title filters on keyed tables.
void countLikeCalls(sqlite3 *db)
{
    for (int arguments : {2, 3})
        sqlite3_create_function_v2(db, "like", arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, countingLike,
                                   nullptr, nullptr, nullptr);
}

// Member order matters: the database file comes first, the reference opens its path, and the query
// is built on the connection declared before it.
struct Scratch {
    TestDatabase db{QString(), QStringLiteral("keyed.mdb")};
    Reference reference{db.path()};
    Connection connection;
    Query query{&connection};
    QList<Title> titles;

    Scratch()
    {
        // The connection string names the same file, so the query and the reference see one
        // database.
        connection.setConnectionString(QStringLiteral("Data Source=keyed.mdb"));
        // The object name is what the query's error messages begin with; rows() cuts that prefix
        // off.
        query.setObjectName(QStringLiteral("Qt"));
        query.setTitleField(titleField());
    }
    // The query's result, or its error without the query's name.
    QStringList rows(const QString &statement, QString *error)
    {
        try {
            query.replaceStatement(statement);
        } catch (const DataError &e) {
            *error = e.message().mid(QStringLiteral("Qt: ").size());
            return {};
        }
        return rowsOf(query);
    }
};

} // namespace

// Each test builds a table through the reference connection, runs statements through the query and
// compares with what the reference gives.
class KeyedReadTest : public QObject
{
    Q_OBJECT
private slots:
    // Generated titles and typed texts, on tables of every kind: the window's
    // filter, cancel and initial statements, and a search in another column.
    void sameRowsAsSqlite_data()
    {
        QTest::addColumn<QByteArray>("create"); // t must have kholase and porsesh; ?1 the title, ?2 the number
        QTest::addColumn<bool>("keyed");        // a table with rowids: the title filter runs no SQL like
        QTest::addColumn<int>("seed");
        QTest::addColumn<QStringList>("pieces");
        // After the '|' comes SQL run once the titles are in; deleting rowid % 7 = 3 removes
        // rowids 3, 10, 17 and so on, leaving gaps the keyed filter must skip.
        QTest::newRow("rowids, some deleted") << QByteArray(
            "CREATE TABLE t (kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT);"
            "INSERT INTO t (kholase, porsesh) VALUES (?1, ?2)|DELETE FROM t WHERE rowid % 7 = 3")
                                              << true << 1 << textPieces;
        QTest::newRow("rowids, composed letters and presentation forms") << QByteArray(
            "CREATE TABLE t (kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT);"
            "INSERT INTO t (kholase, porsesh) VALUES (?1, ?2)|DELETE FROM t WHERE rowid % 7 = 3")
                                                                         << true << 8
                                                                         << composedPieces;
        // 7919 shares no factor with 1000, so ids for numbers 1 to 400 are distinct but scrambled:
        // number 1 gets 919, number 2 gets 838; the untyped kholase keeps numbers and blobs as
        // they are.
        QTest::newRow("integer key out of insertion order") << QByteArray(
            "CREATE TABLE t (id INTEGER PRIMARY KEY, kholase, porsesh TEXT, pasokh TEXT, pavaraghi TEXT);"
            "INSERT INTO t (kholase, porsesh, id) VALUES (?1, ?2, (?2 * 7919) % 1000)|")
                                                            << true << 2 << textPieces;
        // The title column compares with NOCASE and has an index; neither may change the rows or
        // their order against SQLite.
        QTest::newRow("index on the title") << QByteArray(
            "CREATE TABLE t (kholase TEXT COLLATE NOCASE, porsesh TEXT, pasokh TEXT, pavaraghi TEXT);"
            "CREATE INDEX byTitle ON t (kholase);"
            "INSERT INTO t (kholase, porsesh) VALUES (?1, ?2)|")
                                            << true << 3 << textPieces;
        // A declared rowid column, holding 'x' in every row, hides the real rowid from the
        // statements.
        QTest::newRow("a column named rowid") << QByteArray(
            "CREATE TABLE t (rowid TEXT, kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT);"
            "INSERT INTO t (kholase, porsesh, rowid) VALUES (?1, ?2, 'x')|")
                                              << true << 4 << textPieces;
        // A table without rowid is not keyed, so like calls are not counted; its rows come in the
        // order of the porsesh key.
        QTest::newRow("without rowid") << QByteArray(
            "CREATE TABLE t (porsesh TEXT PRIMARY KEY, kholase TEXT, pasokh TEXT, pavaraghi TEXT) WITHOUT ROWID;"
            "INSERT INTO t (kholase, porsesh) VALUES (?1, ?2)|")
                                       << false << 5 << textPieces;
        // like reads a blob as text in the file's encoding: with blob titles
        // a UTF-16 file's filter is asked of SQLite.
        QTest::newRow("UTF-16 file with blob titles") << QByteArray(
            "PRAGMA encoding = 'UTF-16le'; CREATE TABLE t (kholase, porsesh TEXT, pasokh TEXT, pavaraghi TEXT);"
            "INSERT INTO t (kholase, porsesh) VALUES (?1, ?2)|")
                                                      << false << 7 << textPieces;
        // A view has no rowid of its own, so it is not keyed either.
        QTest::newRow("view") << QByteArray(
            "CREATE TABLE base (kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT);"
            "CREATE VIEW t AS SELECT * FROM base;"
            "INSERT INTO base (kholase, porsesh) VALUES (?1, ?2)|")
                              << false << 6 << textPieces;
    }
    void sameRowsAsSqlite()
    {
        QFETCH(QByteArray, create);
        QFETCH(bool, keyed);
        QFETCH(int, seed);
        QFETCH(QStringList, pieces);
        std::mt19937 random(seed);
        Scratch s;
        const QList<QByteArray> parts = create.split('|');
        // Splits the first part at its last INSERT: the schema before it runs first, then the
        // INSERT is used for the titles, then the second part runs.
        const int insertAt = int(parts[0].lastIndexOf("INSERT"));
        s.reference.exec(parts[0].left(insertAt));
        for (int i = 0; i < 400; ++i)
            s.titles << randomTitle(random, pieces);
        // SQLite reads a blob of an odd length as UTF-16 one byte past its end.
        if (create.contains("UTF-16"))
            for (Title &title : s.titles)
                if (title.kind == Title::Blob && title.bytes.size() % 2 == 1)
                    title.bytes += 'x';
        // The second parameter numbers the titles from 1, so in a fresh rowid table a title's
        // number matches its rowid.
        s.reference.insert(parts[0].mid(insertAt), s.titles,
                           [](sqlite3_stmt *statement, int i) { sqlite3_bind_int(statement, 2, i + 1); });
        if (!parts[1].isEmpty())
            s.reference.exec(parts[1]);

        QString error;
        // The counting like is installed after open, on the query's own connection, so only the
        // statements run below are counted.
        s.query.setSql({QStringLiteral("SELECT *"), QStringLiteral("FROM t;")});
        s.query.open();
        countLikeCalls(s.connection.handle());
        // Two unfiltered forms, one with a trailing blank and one with a newline and a semicolon.
        QStringList statements{QStringLiteral("SELECT * FROM t "), QStringLiteral("SELECT *\nFROM t;")};
        for (int i = 0; i < 150; ++i)
            statements << QStringLiteral("SELECT * FROM t where kholase like ") + patternLiteral(randomTyped(random, s.titles, pieces));
        for (int i = 0; i < 20; ++i)
            statements << QStringLiteral("SELECT * FROM t where porsesh like ") + patternLiteral(randomText(random, 1));

        int matched = 0;
        for (const QString &statement : std::as_const(statements)) {
            // Reset for each statement so the count belongs to it alone.
            likeCalls = 0;
            const QStringList ours = s.rows(statement, &error);
            // Our side must answer every one of these; SQLite's rows are then compared after both
            // sides pass through asShown.
            QVERIFY2(error.isEmpty(), qPrintable(statement + ": " + error));
            const QStringList expected = s.reference.rows(statement, &error);
            QCOMPARE(asShown(ours), asShown(expected));
            if (keyed && statement.contains(QLatin1String("kholase like")))
                QVERIFY2(likeCalls == 0, qPrintable(statement));
            // Counts statements that select some rows but not all; more than 40 of the 172 must do
            // so for the test to show anything.
            matched += int(!ours.isEmpty() && ours.size() < s.titles.size());
        }
        QVERIFY2(matched > 40, "the patterns should select some rows and not others");
    }

    // Another program changes the table between two filters: the second
    // gives what SQLite gives on the file as it is then.
    void changedByAnotherProgramBetweenFilters_data()
    {
        // SQL run on the reference connection after the first filter and before the rest.
        QTest::addColumn<QByteArray>("change");
        QTest::newRow("a title made NULL") << QByteArray("UPDATE t SET kholase = NULL WHERE rowid = 2");
        QTest::newRow("a title made a number") << QByteArray("UPDATE t SET kholase = 1234 WHERE rowid = 2");
        QTest::newRow("a title made a real") << QByteArray("UPDATE t SET kholase = 12.5 WHERE rowid = 1");
        QTest::newRow("a title made a blob") << QByteArray("UPDATE t SET kholase = CAST('یک دو' AS BLOB) WHERE rowid = 3");
        // Rowid -1 is smaller than every existing rowid, so under rowid order it comes first.
        QTest::newRow("rows added out of rowid order")
            << QByteArray("INSERT INTO t (rowid, kholase) VALUES (100, 'دو صد'), (50, 'دو پنجاه'), (-1, 'دو منفی')");
        QTest::newRow("rows deleted and added") << QByteArray(
            "DELETE FROM t WHERE rowid = 3; INSERT INTO t (kholase) VALUES ('دو نو'); DELETE FROM t WHERE rowid = 1");
        QTest::newRow("the table dropped and made again") << QByteArray(
            "DROP TABLE t; CREATE TABLE t (kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT);"
            "INSERT INTO t (rowid, kholase, porsesh) VALUES (7, 'دو هفت', 'a'), (2, 'یک', 'b'), (5, 'دو', 'c')");
        // The rowids are copied, so rows keep their keys while the title moves to another column
        // position.
        QTest::newRow("the table made again with its columns in another order") << QByteArray(
            "CREATE TABLE k (pasokh TEXT, kholase TEXT, pavaraghi TEXT, porsesh TEXT);"
            "INSERT INTO k (rowid, kholase, porsesh, pasokh) SELECT rowid, kholase, porsesh, 'x' FROM t;"
            "DROP TABLE t; ALTER TABLE k RENAME TO t");
        QTest::newRow("a column added") << QByteArray("ALTER TABLE t ADD COLUMN tozih TEXT DEFAULT 'دو'");
        QTest::newRow("the table replaced by a view") << QByteArray(
            "ALTER TABLE t RENAME TO base; CREATE VIEW t AS SELECT * FROM base WHERE rowid > 1");
    }
    // Four titles get rowids 1 to 4 and porsesh 0 to 3; the first filter runs before the change,
    // so whatever the query keeps from it is out of date when the four statements run after it.
    void changedByAnotherProgramBetweenFilters()
    {
        QFETCH(QByteArray, change);
        Scratch s;
        s.reference.exec("CREATE TABLE t (kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT)");
        // "یک دو" is rowid 1, "دو" rowid 2, "سه" rowid 3 and "دو 12" rowid 4, which the changes
        // above name by rowid.
        s.titles = {{Title::Text, "یک دو"}, {Title::Text, "دو"}, {Title::Text, "سه"}, {Title::Text, "دو 12"}};
        s.reference.insert("INSERT INTO t (kholase, porsesh) VALUES (?1, ?2)", s.titles,
                           [](sqlite3_stmt *statement, int i) { sqlite3_bind_int(statement, 2, i); });
        s.query.setSql({QStringLiteral("SELECT * FROM t")});
        s.query.open();
        const QStringList statements{QStringLiteral("SELECT * FROM t where kholase like '%دو%'"),
                                     QStringLiteral("SELECT * FROM t where kholase like '%2%'"),
                                     QStringLiteral("SELECT * FROM t where kholase like '%'"),
                                     QStringLiteral("SELECT * FROM t ")};
        QString error;
        // The error is not checked here; the comparison alone must pass before the change.
        QCOMPARE(s.rows(statements[0], &error), s.reference.rows(statements[0], &error));
        s.reference.exec(change);
        for (const QString &statement : statements) {
            const QStringList ours = s.rows(statement, &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(ours, s.reference.rows(statement, &error));
        }
    }

    // Statements near the window's forms but not of them go through SQLite;
    // those that fail fail with SQLite's own words.
    void nearFormsAndErrorsAsSqlite_data()
    {
        // Each statement runs on both sides against eight fixed titles.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("error"); // ours when SQLite compiles it; empty: SQLite's or none
        auto row = [](const char *name, const char *statement, const char *error = "") {
            QTest::newRow(name) << QString::fromUtf8(statement) << QString::fromUtf8(error);
        };
        row("or", "SELECT * FROM t where kholase like '%ا%' or 1");
        row("escape", "SELECT * FROM t where kholase like '%!%%' escape '!'");
        row("concatenated", "SELECT * FROM t where kholase like '%ا' || '%'");
        row("a NUL joined in", "SELECT * FROM t where kholase like '%a' || char(0) || 'b%'");
        row("doubled quote", "SELECT * FROM t where kholase like '%''%'");
        row("case of the words", "select * FROM T WHERE KHOLASE LIKE '%ی%';");
        row("blanks", "  SELECT  *  FROM  t  where  kholase  like  '%ی%'  ;  ");
        row("not like", "SELECT * FROM t where kholase not like '%ی%'");
        row("like a column", "SELECT * FROM t where kholase like porsesh");
        row("ordered", "SELECT * FROM t where kholase like '%ی%' order by porsesh desc");
        row("another column", "SELECT * FROM t where porsesh like '%1%'");
        row("the rowid", "SELECT * FROM t where rowid like '%1%'");
        row("a value keyword", "SELECT * FROM t where current_date like '%2%'");
        row("some columns", "SELECT kholase FROM t where kholase like '%ی%'");
        row("an alias", "SELECT * FROM t x where kholase like '%ی%'");
        row("no such table", "SELECT * FROM nosuch where kholase like '%ی%'");
        row("no such column", "SELECT * FROM t where nosuch like '%ی%'");
        row("unterminated", "SELECT * FROM t where kholase like '%ی%");
        row("a keyword for a table", "SELECT * FROM where where kholase like '%ی%'");
        // The reference prepares only the first statement and succeeds, so the expected words are
        // ours.
        row("two statements", "SELECT * FROM t where kholase like '%ی%'; SELECT 1",
            "only one statement can be run at a time");
        // SQLite would run the delete; the query must refuse it with its own message.
        row("a write", "DELETE FROM t where kholase like '%ی%'", "only statements that read can be run here");
    }
    // setSql is given the statement itself, then rows replaces it with the same text.
    void nearFormsAndErrorsAsSqlite()
    {
        QFETCH(QString, statement);
        QFETCH(QString, error);
        Scratch s;
        s.reference.exec("CREATE TABLE t (kholase TEXT, porsesh TEXT, pasokh TEXT, pavaraghi TEXT)");
        // Titles cover a NULL, a literal %, a quote, an embedded NUL, the integer 2024 and the
        // Arabic yeh; porsesh counts down from 10 to 3, so ordering by it reverses insertion
        // order.
        s.titles = {{Title::Text, "یک"}, {Title::Text, "دو ی"}, {Title::Null, {}}, {Title::Text, "100%"}, {Title::Text, "it's"}, {Title::Text, QByteArray("a\0b", 3)}, {Title::Integer, {}, 2024}, {Title::Text, "ي"}};
        s.reference.insert("INSERT INTO t (kholase, porsesh) VALUES (?1, ?2)", s.titles,
                           [](sqlite3_stmt *statement, int i) { sqlite3_bind_int(statement, 2, 10 - i); });
        s.query.setSql({statement});
        QString ourError, sqliteError;
        const QStringList ours = s.rows(statement, &ourError);
        const QStringList expected = s.reference.rows(statement, &sqliteError);
        // With an expected error, only our message is checked and SQLite's result is ignored.
        if (!error.isEmpty()) {
            QCOMPARE(ourError, error);
            return;
        }
        QCOMPARE(ourError, sqliteError);
        QCOMPARE(ours, expected);
        // A statement that succeeds must leave the query with its result's field names.
        if (sqliteError.isEmpty())
            QVERIFY(!s.query.fieldNames().isEmpty());
    }
};

// Runs the tests without a GUI application; the moc include builds the Q_OBJECT class declared in
// this file.
QTEST_GUILESS_MAIN(KeyedReadTest)
#include "tst_keyedread.moc"
