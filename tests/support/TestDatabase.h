// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

struct sqlite3;

// The bytes of a database file, for instance a copy of an Access file.
struct FileContent {
    QByteArray bytes;
};

// A scratch working folder with a database file made from SQL text (or given
// as bytes); the process works in that folder while the object lives.
class TestDatabase
{
public:
    // The kalam sample content, after the schema every sample shares.
    static QString sampleSql();

    explicit TestDatabase(const QString &sql = sampleSql(), const QString &fileName = QStringLiteral("kalam.mdb"));
    explicit TestDatabase(const FileContent &file, const QString &fileName = QStringLiteral("kalam.mdb"));
    ~TestDatabase();

    QString folder() const { return m_dir.path(); }
    QString path() const;
    QString fileName() const { return m_fileName; }

    // Runs SQL on the file through a connection of its own, as another program would.
    void exec(const QString &sql) const;
    // A single text value read straight from the file.
    QString scalar(const QString &sql) const;
    int count(const QString &sql) const { return scalar(sql).toInt(); }

    // Makes the file read-only, for root as well (through the immutable
    // attribute); false where that cannot be done. Undone with the object.
    bool makeReadOnly();

private:
    QTemporaryDir m_dir;
    QString m_fileName;
    QString m_previousFolder;
    bool m_immutable = false;
};
