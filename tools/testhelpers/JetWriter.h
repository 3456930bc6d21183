// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>

// Writes the rows of one table of a Jet 4 (Access 2000) file taken as a
// template, for the speed test and for test files with cases no Access writer
// on Debian can make (deleted and moved rows, empty text, compressed text).
//
// The table's rows are replaced: the new rows go on data pages added at the
// end of the file, long values (over 64 bytes, as Access keeps them) on added
// long-value pages, and the table's usage map is pointed at the added pages.
// Indexes are left as they were: the result is for reading with libmdb, not
// for Access itself. Throws std::runtime_error when the template does not fit.
class JetWriter
{
public:
    JetWriter(const QString &templatePath, const QString &table);
    ~JetWriter();

    enum class Row {
        Normal,
        Deleted, // written, but flagged as deleted
        Moved,   // written on another page; its place holds where it went
    };
    // One value per column of the table, in order: a null QVariant is NULL,
    // numbers go into integer columns, text into TEXT and MEMO columns.
    void addRow(const QVariantList &values, Row kind = Row::Normal);
    // Text of characters below U+0100 in Access's one-byte-per-character form.
    void setCompressText(bool compress) { m_compress = compress; }

    QByteArray file() const; // the template with the rows written
    void save(const QString &path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    bool m_compress = false;
};
