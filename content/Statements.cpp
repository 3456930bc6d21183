#include "content/Statements.h"

QString titleField()
{
    return QStringLiteral("kholase");
}

QString patternLiteral(const QString &text)
{
    QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    pattern.replace(QLatin1Char('\''), QLatin1String("''"));
    // SQLite reads a statement only up to a NUL, so a NUL in the text would
    // cut the literal short; it is joined in as char(0) and stays in the pattern.
    pattern.replace(QChar(0), QLatin1String("' || char(0) || '"));
    return QLatin1Char('\'') + pattern + QLatin1Char('\'');
}

QStringList initialStatement(Slot slot)
{
    return {QStringLiteral("SELECT *"),
            QStringLiteral("FROM %1;").arg(QLatin1String(slotInfo(slot).contentTable))};
}

QString filterPrefix(Slot slot)
{
    return QStringLiteral("SELECT * FROM %1 where %2 like ")
        .arg(QLatin1String(slotInfo(slot).contentTable), titleField());
}

QString filterStatement(Slot slot, const QString &text)
{
    return filterPrefix(slot) + patternLiteral(text);
}

QString cancelStatement(Slot slot)
{
    return QStringLiteral("SELECT * FROM %1 ").arg(QLatin1String(slotInfo(slot).contentTable));
}

QString searchPrefix(SearchField field)
{
    return field == SearchField::Question
        ? QStringLiteral("SELECT * FROM pnabovat where porsesh like ")
        : QStringLiteral("SELECT * FROM pnabovat where pasokh like ");
}

QString searchStatement(SearchField field, const QString &text)
{
    return searchPrefix(field) + patternLiteral(text);
}
