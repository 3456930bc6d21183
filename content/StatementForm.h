// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// The forms of the statements the window sends (Statements.h), recognised in
// the text as SQLite receives it:
//   SELECT * FROM <table> [where <column> like <literal>] [;]
// with plain names, any blanks between the words, and the literal exactly as
// patternLiteral() writes one. Anything else is not recognised.
struct StatementForm {
    QByteArray table;
    QByteArray column;  // empty when every row is selected
    QByteArray literal; // as written, quotes included
    QByteArray pattern; // what the literal means: the like pattern, in UTF-8

    bool hasCondition() const { return !column.isEmpty(); }
};

std::optional<StatementForm> recogniseStatement(QByteArrayView utf8);
