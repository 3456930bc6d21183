// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;

// The path of a file in tests/fixtures/jet (real Access 2000 files and
// their dumps, see the README there).
QString jetFixture(const QString &fileName);

// The exact content of one of those Access files, read from its dumps:
// structure and values from NAME.json, every value again from NAME.tsv.
struct JetDump {
    struct Table {
        QString name;
        QStringList columns;
        QList<QVariantList> rows; // a null QVariant is NULL; numbers are qint64, text QString
    };
    struct Field { // one line of the .tsv
        QString table;
        int row; // 1-based
        QString column;
        QVariant value; // null for NULL, else the text
    };
    QList<Table> tables;
    QList<Field> fields;

    static JetDump load(const QString &baseName); // "kalam-jet4" and the like
    const Table *table(const QString &name) const;
};

// Every way an SQLite database differs from the dump: tables, columns, row
// counts and order, and each value (NULL against empty text, text byte for byte).
QStringList differencesFromDump(sqlite3 *db, const JetDump &dump);
