// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <vector>

// What the reader of a whole Access file and the copier of its tables both
// speak; the copier sees nothing else of the reader.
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
    enum class Type {
        Integer,
        Real,
        Text,
        Blob,
    };
    struct Column {
        QByteArray name; // UTF-8
        Type type;
    };
    virtual ~AccessTableSink() = default;

    virtual void table(const QByteArray &name, const std::vector<Column> &columns) = 0;
    virtual void null() = 0;
    virtual void integer(qint64 value) = 0;
    virtual void real(double value) = 0;
    virtual void utf8(const char *text, qsizetype size) = 0;
    virtual void utf16(const char *text, qsizetype size) = 0; // UTF-16LE bytes, at any alignment
    virtual void blob(const char *data, qsizetype size) = 0;
    virtual void emptyView(const QByteArray &name) = 0;
};
