// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "content/common/Cell.h"

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement, finalized with the object. A statement that only
// reads is compiled under an authorizer that refuses anything else.
class Statement
{
public:
    enum Access {
        AnyAccess,
        ReadOnly,
    };

    Statement(sqlite3 *db, const QByteArray &utf8, Access access = AnyAccess);
    Statement(sqlite3 *db, const QString &text, Access access = AnyAccess)
        : Statement(db, text.toUtf8(), access) {}
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    int prepareResult() const { return m_rc; }
    sqlite3_stmt *get() const { return m_statement; }
    // Anything after the first statement but blanks and semicolons.
    bool hasMoreThanOne() const { return m_moreThanOne; }

private:
    sqlite3 *m_db;
    bool m_readOnly;
    sqlite3_stmt *m_statement = nullptr;
    int m_rc;
    bool m_moreThanOne = false;
};

// A column of the current row of a statement, and a value bound to a parameter.
Cell readCell(sqlite3_stmt *statement, int column);
void bindCell(sqlite3_stmt *statement, int parameter, const Cell &value);

// A name in double quotes, as SQL takes any table or column name.
QString quotedName(const QString &name);
