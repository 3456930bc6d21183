// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/Statement.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

// Statements that reach a dataset may only read: the authorizer refuses
// anything else while they are compiled and run.
int readOnlyAuthorizer(void *, int action, const char *, const char *, const char *, const char *)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

} // namespace

Statement::Statement(sqlite3 *db, const QByteArray &utf8, Access access) : m_db(db),
                                                                           m_readOnly(access == ReadOnly)
{
    const char *tail = nullptr;
    // The authorizer is set on the whole connection before compiling. It also governs stepping,
    // and any other statement prepared on the handle, until the destructor removes it.
    if (m_readOnly)
        sqlite3_set_authorizer(m_db, readOnlyAuthorizer, nullptr);
    m_rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &m_statement, &tail);
    // Anything after the first statement other than whitespace and semicolons sets m_moreThanOne.
    // For example, "SELECT 1; SELECT 2" sets it, but "SELECT 1; ;" does not.
    if (m_rc == SQLITE_OK && tail) {
        const QString rest = QString::fromUtf8(tail); // SQLite reads no further than a NUL either
        m_moreThanOne = std::any_of(rest.begin(), rest.end(), [](QChar c) {
            return !c.isSpace() && c != QLatin1Char(';');
        });
    }
}

Statement::~Statement()
{
    // Finalizing a null statement does nothing in SQLite, so a failed prepare needs no test here.
    sqlite3_finalize(m_statement);
    if (m_readOnly)
        sqlite3_set_authorizer(m_db, nullptr, nullptr);
}

Cell readCell(sqlite3_stmt *statement, int column)
{
    Cell cell;
    // A NULL column leaves the Cell as default-constructed.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        cell.type = Cell::Integer;
        cell.integer = sqlite3_column_int64(statement, column);
        break;
    case SQLITE_FLOAT:
        cell.type = Cell::Real;
        cell.real = sqlite3_column_double(statement, column);
        break;
    case SQLITE_TEXT:
        cell.type = Cell::Text;
        // Text is copied by its byte length, so bytes after an embedded NUL are kept.
        cell.bytes = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                sqlite3_column_bytes(statement, column));
        break;
    case SQLITE_BLOB:
        cell.type = Cell::Blob;
        cell.bytes = QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                                sqlite3_column_bytes(statement, column));
        break;
    default:
        break;
    }
    return cell;
}

void bindCell(sqlite3_stmt *statement, int parameter, const Cell &value)
{
    switch (value.type) {
    case Cell::Null:
        sqlite3_bind_null(statement, parameter);
        break;
    case Cell::Integer:
        sqlite3_bind_int64(statement, parameter, value.integer);
        break;
    case Cell::Real:
        sqlite3_bind_double(statement, parameter, value.real);
        break;
    case Cell::Blob:
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the Cell may go away before the
        // statement is stepped.
        sqlite3_bind_blob(statement, parameter, value.bytes.constData(), int(value.bytes.size()), SQLITE_TRANSIENT);
        break;
    case Cell::Text:
        sqlite3_bind_text(statement, parameter, value.bytes.constData(), int(value.bytes.size()), SQLITE_TRANSIENT);
        break;
    }
}

QString quotedName(const QString &name)
{
    QString quoted = name;
    // Doubling each double quote keeps a name one identifier: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
