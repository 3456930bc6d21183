// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/Query.h"
#include "content/StatementForm.h"

void Query::clearSql()
{
    close();
    m_sql.clear();
}

void Query::setSql(const QStringList &lines)
{
    close();
    m_sql = lines;
}

// The bound controls hear once of the new result (or of the failure to open).
void Query::replaceStatement(const QString &statement)
{
    closeUntold(); // clearing the text closes the query
    m_sql.clear();
    closeUntold();
    addSql(statement);
    open();
}

// The table of the window's own statements; any other statement names itself.
QString Query::objectRead() const
{
    const QString statement = selectText();
    if (const auto form = recogniseStatement(statement.toUtf8()))
        return QString::fromUtf8(form->table);
    return statement.simplified();
}

QString TableDataset::selectText() const
{
    QString name = m_tableName;
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QStringLiteral("SELECT * FROM \"%1\"").arg(name);
}
