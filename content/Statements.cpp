// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/Statements.h"

#include <QSet>

QString titleField()
{
    return QStringLiteral("kholase");
}

namespace {

// A character that `text` does not hold.
QString absentCharacter(const QString &text)
{
    const QList<uint> held = text.toUcs4();
    const QSet<uint> used(held.begin(), held.end());
    char32_t c = 0xE000; // private use first
    while (used.contains(c))
        ++c;
    return QString::fromUcs4(&c, 1);
}

QString quoted(QString text)
{
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

QString patternLiteral(const QString &text)
{
    const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    if (!pattern.contains(QChar(0)))
        return quoted(pattern);
    // SQLite reads a statement only up to a NUL, so a NUL in the text would
    // cut the literal short. It is written as a character the text does not
    // hold and put back by one replace(): joining each NUL in with || would
    // nest the expression one level deeper for every NUL, and a few hundred
    // of them would pass SQLite's limit on the depth of an expression.
    const QString marker = absentCharacter(pattern);
    return QStringLiteral("replace(%1, %2, char(0))")
        .arg(quoted(QString(pattern).replace(QChar(0), marker)), quoted(marker));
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
