#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

struct AccessCopyOptions {
    // Stored queries of the file become views that give no rows, so that an
    // object opened by name but never read (a companion object) opens.
    bool storedQueriesAsEmptyViews = false;
};

// Takes what readAccessTables reads, in the order it reads it: a table, then
// its rows, each row as one value per column in column order.
class AccessTableSink
{
public:
    enum class Type { Integer, Real, Text, Blob };
    struct Column {
        QByteArray name;  // UTF-8
        Type type;
    };
    virtual ~AccessTableSink() = default;

    virtual void table(const QByteArray &name, const std::vector<Column> &columns) = 0;
    virtual void null() = 0;
    virtual void integer(qint64 value) = 0;
    virtual void real(double value) = 0;
    virtual void utf8(const char *text, qsizetype size) = 0;
    virtual void utf16(const char *text, qsizetype size) = 0;  // UTF-16LE bytes, at any alignment
    virtual void blob(const char *data, qsizetype size) = 0;
    virtual void emptyView(const QByteArray &name) = 0;
};

// Reads every table of an Access file (Jet 3, Jet 4 or ACE) through libmdb:
// the tables and their columns, the rows in the file's order and every value
// as stored: NULL stays NULL, long texts come whole. Deleted rows are left
// out; a row that Access moved to another page is read where it went.
//
// libmdb trusts the file it reads: a damaged file can make it crash or loop,
// so this runs in a process of its own (readAccessFile). Throws DataError with
// the reason in words when the file cannot be read whole.
void readAccessTables(const QString &path, AccessTableSink &sink, const AccessCopyOptions &options);
