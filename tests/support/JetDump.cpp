// SPDX-License-Identifier: GPL-3.0-or-later
#include "JetDump.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <sqlite3.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // Any fixture that cannot be read ends the whole run, so load() never works on a partial dump.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

QVariant fromJson(const QJsonValue &value)
{
    if (value.isNull())
        return {};
    // JSON numbers arrive as doubles and become qint64 to compare with SQLite integers, so 2.5
    // would become 2; any other non-null value goes through toString.
    if (value.isDouble())
        return QVariant(qint64(value.toDouble()));
    return QVariant(value.toString());
}

// A .tsv value: \\ \t \n \r escaped, exactly \N for NULL.
QVariant fromTsv(const QByteArray &text)
{
    // Only these exact two bytes mean NULL; backslash, backslash, N decodes to the text backslash
    // N.
    if (text == "\\N")
        return {};
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash that is the last byte is kept as it is; otherwise it and the byte after it
        // make one escape.
        if (text[i] != '\\' || i + 1 == text.size()) {
            bytes += text[i];
            continue;
        }
        const char next = text[++i];
        // t, n and r stand for tab, LF and CR; any other escaped byte, a backslash included,
        // stands for itself.
        bytes += next == 't' ? '\t' : next == 'n' ? '\n'
            : next == 'r'                         ? '\r'
                                                  : next;
    }
    // The bytes are decoded as UTF-8 only once every escape is resolved.
    return QVariant(QString::fromUtf8(bytes));
}

QString describe(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    const QString text = value.toString();
    // At most 40 characters are shown, but the byte count covers the whole text: a 100-character
    // ASCII value shows 40 characters and 100 bytes.
    return QStringLiteral("'%1' (%2 UTF-8 bytes)").arg(text.left(40)).arg(text.toUtf8().size());
}

// NULL only equals NULL; text equals text byte for byte; a number its value.
bool same(const QVariant &read, const QVariant &expected)
{
    if (read.isNull() || expected.isNull())
        return read.isNull() == expected.isNull();
    // An expected integer needs an integer read: the text '5' read against 5 is a difference.
    if (expected.typeId() == QMetaType::LongLong)
        return read.typeId() == QMetaType::LongLong && read.toLongLong() == expected.toLongLong();
    // Anything else must be read as text, so an integer read against expected text differs.
    return read.typeId() == QMetaType::QString && read.toString().toUtf8() == expected.toString().toUtf8();
}

QList<QVariantList> readRows(sqlite3 *db, const QString &table, QStringList *columns, QString *error)
{
    QList<QVariantList> rows;
    sqlite3_stmt *statement = nullptr;
    // ORDER BY rowid gives the stored order, so the r-th row read pairs with the r-th row of the
    // dump.
    const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table).toUtf8();
    // On a failed prepare the message goes out through *error, and the columns and the rows stay
    // empty.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return rows;
    }
    // Names are appended, so *columns must come in empty for its positions to match the row
    // values.
    for (int c = 0; c < sqlite3_column_count(statement); ++c)
        *columns << QString::fromUtf8(sqlite3_column_name(statement, c));
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < columns->size(); ++c) {
            // Each value keeps the type SQLite stored it with; REAL and BLOB values become a text
            // naming their type, so they show up in a difference.
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_NULL:
                row << QVariant();
                break;
            case SQLITE_INTEGER:
                row << QVariant(qint64(sqlite3_column_int64(statement, c)));
                break;
            case SQLITE_TEXT:
                // Text is read with its byte length, so an embedded NUL does not cut it short.
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)),
                                                  sqlite3_column_bytes(statement, c)));
                break;
            default:
                row << QVariant(QStringLiteral("<a value of SQLite type %1>").arg(sqlite3_column_type(statement, c)));
            }
        }
        rows << row;
    }
    sqlite3_finalize(statement);
    return rows;
}

} // namespace

QString jetFixture(const QString &fileName)
{
    // SOURCE_DIR is a string literal joined at compile time; fileName is appended as given.
    return QStringLiteral(SOURCE_DIR "/tests/fixtures/jet/") + fileName;
}

JetDump JetDump::load(const QString &baseName)
{
    JetDump dump;
    // Malformed JSON gives an empty object and so a dump with no tables; only an unreadable file
    // stops the run.
    const QJsonObject root = QJsonDocument::fromJson(readFile(jetFixture(baseName + ".json"))).object();
    for (const QJsonValue &t : root.value("tables").toArray()) {
        Table table;
        table.name = t["name"].toString();
        for (const QJsonValue &c : t["columns"].toArray())
            table.columns << c["name"].toString();
        for (const QJsonValue &r : t["rows"].toArray()) {
            QVariantList row;
            // Values are taken in the order of the column list, so each row lines up with
            // `columns`.
            for (const QString &column : std::as_const(table.columns))
                row << fromJson(r.toObject().value(column));
            table.rows << row;
        }
        dump.tables << table;
    }
    const QList<QByteArray> lines = readFile(jetFixture(baseName + ".tsv")).split('\n');
    // Index 0 is the header line and is skipped; empty lines, such as the one after a final
    // newline, are skipped too.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QList<QByteArray> parts = lines[i].split('\t');
        // A line must split into exactly four fields: table, row, column and value; tabs inside a
        // value are escaped, so a fifth field marks a bad line.
        if (parts.size() != 4)
            qFatal("%s.tsv line %lld has %lld fields", qPrintable(baseName), i + 1, parts.size());
        dump.fields << Field{QString::fromUtf8(parts[0]), parts[1].toInt(), QString::fromUtf8(parts[2]),
                             fromTsv(parts[3])};
    }
    return dump;
}

const JetDump::Table *JetDump::table(const QString &name) const
{
    // Returns the first table of that name; the pointer points into `tables` and holds only while
    // that list is unchanged.
    for (const Table &t : tables)
        if (t.name == name)
            return &t;
    return nullptr;
}

QStringList differencesFromDump(sqlite3 *db, const JetDump &dump)
{
    QStringList differences;
    QStringList expectedTables, tables;
    for (const JetDump::Table &t : dump.tables)
        expectedTables << t.name;
    sqlite3_stmt *list = nullptr;
    // Every table SQLite lists is counted, sqlite_sequence included, so such a table is an extra
    // one unless the dump has it.
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &list, nullptr);
    while (sqlite3_step(list) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list, 0)));
    sqlite3_finalize(list);
    // Both lists are sorted, so only the set of names is compared, not their order.
    expectedTables.sort();
    tables.sort();
    if (tables != expectedTables)
        differences << QStringLiteral("tables %1, expected %2").arg(tables.join(','), expectedTables.join(','));

    QHash<QString, QStringList> columnsOf;
    QHash<QString, QList<QVariantList>> rowsOf;
    for (const JetDump::Table &t : dump.tables) {
        QString error;
        // The entries are filled in place and kept for the .tsv checks below.
        QStringList &columns = columnsOf[t.name];
        QList<QVariantList> &rows = rowsOf[t.name];
        rows = readRows(db, t.name, &columns, &error);
        if (!error.isEmpty()) {
            differences << QStringLiteral("%1: %2").arg(t.name, error);
            // A table that cannot be read adds one line and skips its column and value checks.
            continue;
        }
        if (columns != t.columns)
            differences << QStringLiteral("%1: columns %2, expected %3").arg(t.name, columns.join(','), t.columns.join(','));
        if (rows.size() != t.rows.size())
            differences << QStringLiteral("%1: %2 rows, expected %3").arg(t.name).arg(rows.size()).arg(t.rows.size());
        // Only the rows and columns both sides have are compared: with 5 rows read and 4 expected,
        // rows 1 to 4 are checked and the count mismatch is reported above.
        for (int r = 0; r < std::min(rows.size(), t.rows.size()); ++r)
            for (int c = 0; c < std::min(columns.size(), t.columns.size()); ++c)
                if (!same(rows[r][c], t.rows[r][c]))
                    differences << QStringLiteral("%1 row %2 %3: %4, expected %5 (json)")
                                       .arg(t.name)
                                       .arg(r + 1)
                                       .arg(t.columns[c], describe(rows[r][c]),
                                            describe(t.rows[r][c]));
    }
    for (const JetDump::Field &f : dump.fields) {
        // A table the JSON does not list, or one that failed to read, has no columns here, so
        // indexOf gives -1 and the field is reported missing.
        const int column = columnsOf.value(f.table).indexOf(f.column);
        const QList<QVariantList> &rows = rowsOf[f.table];
        // Field rows are 1-based: row 1 is rows[0], and row 0 or a row past the end counts as
        // missing.
        if (column < 0 || f.row < 1 || f.row > rows.size()) {
            differences << QStringLiteral("%1 row %2 %3: missing (tsv)").arg(f.table).arg(f.row).arg(f.column);
            continue;
        }
        const QVariant &read = rows[f.row - 1][column];
        // The .tsv holds only text, so when SQLite read an integer the expected text is turned
        // into one: '42' becomes 42, and text that is no number becomes 0.
        const QVariant expected = read.typeId() == QMetaType::LongLong && !f.value.isNull()
            ? QVariant(f.value.toString().toLongLong())
            : f.value;
        if (!same(read, expected))
            differences << QStringLiteral("%1 row %2 %3: %4, expected %5 (tsv)")
                               .arg(f.table)
                               .arg(f.row)
                               .arg(f.column, describe(read), describe(f.value));
    }
    return differences;
}
