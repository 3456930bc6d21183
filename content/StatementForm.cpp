// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/StatementForm.h"

namespace {

class Reader
{
public:
    explicit Reader(QByteArrayView text) : m_text(text) {}

    // The cursor stands at the end once every byte of the text has been taken.
    bool atEnd() const { return m_at == m_text.size(); }

    bool blanks()
    {
        const qsizetype from = m_at;
        while (!atEnd() && isBlank(m_text[m_at]))
            ++m_at;
        return m_at > from;
    }

    // `keyword` must be given in lower case, since only the text is folded. A name character right
    // after it refuses the match, so "fromage" is not taken as "from". On failure the cursor does
    // not move.
    bool word(QByteArrayView keyword)
    {
        if (m_text.size() - m_at < keyword.size())
            return false;
        for (qsizetype i = 0; i < keyword.size(); ++i)
            if (lower(m_text[m_at + i]) != keyword[i])
                return false;
        if (m_at + keyword.size() < m_text.size() && isNameCharacter(m_text[m_at + keyword.size()]))
            return false;
        m_at += keyword.size();
        return true;
    }

    bool character(char c)
    {
        if (atEnd() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }

    // Only a plain name is read: a letter or '_' first, then letters, digits and '_'. A quoted
    // name, or one with a byte outside ASCII, gives nothing and leaves the cursor where it was.
    std::optional<QByteArray> name()
    {
        const qsizetype from = m_at;
        if (atEnd() || !isNameStart(m_text[m_at]))
            return std::nullopt;
        while (!atEnd() && isNameCharacter(m_text[m_at]))
            ++m_at;
        return m_text.sliced(from, m_at - from).toByteArray();
    }

    // '...' with quotes doubled, or replace('...', '...', char(0)) as
    // patternLiteral() writes a text that holds a NUL.
    bool literal(QByteArray &written, QByteArray &value)
    {
        const qsizetype from = m_at;
        // The commas and the closing part must be exactly as patternLiteral() writes them, with no
        // other blanks, or the literal is refused.
        if (word("replace")) {
            QByteArray marker;
            if (!character('(') || !quoted(value) || !text(", ") || !quoted(marker) || !text(", char(0))"))
                return false;
            if (!marker.isEmpty()) // as SQLite's replace() has it
                value.replace(marker, QByteArrayView("\0", 1));
        } else if (!quoted(value)) {
            return false;
        }
        written = m_text.sliced(from, m_at - from).toByteArray();
        return true;
    }

private:
    // '...' with quotes doubled.
    bool quoted(QByteArray &value)
    {
        if (!character('\''))
            return false;
        for (;;) {
            if (atEnd())
                return false;
            const char c = m_text[m_at];
            // In 'it''s' the doubled quote gives one quote, so the value is it's and the cursor
            // ends after the closing quote.
            if (c != '\'') {
                value += c;
                ++m_at;
            } else if (m_at + 1 < m_text.size() && m_text[m_at + 1] == '\'') {
                value += '\'';
                m_at += 2;
            } else {
                ++m_at;
                return true;
            }
        }
    }

    bool text(QByteArrayView exact)
    {
        // The comparison is exact and case-sensitive, unlike word().
        if (!m_text.sliced(m_at).startsWith(exact))
            return false;
        m_at += exact.size();
        return true;
    }

    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
    // Only ASCII letters are folded; a byte of a UTF-8 sequence is left as it is and is never a
    // name character.
    static char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }
    static bool isNameStart(char c) { return (lower(c) >= 'a' && lower(c) <= 'z') || c == '_'; }
    static bool isNameCharacter(char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }

    QByteArrayView m_text;
    qsizetype m_at = 0;
};

} // namespace

std::optional<StatementForm> recogniseStatement(QByteArrayView utf8)
{
    // SQLite reads a statement only up to a NUL.
    if (utf8.contains('\0'))
        return std::nullopt;
    Reader read(utf8);
    StatementForm form;
    read.blanks();
    // Blanks are optional around '*', so "SELECT*FROM t" is recognised. At least one blank is
    // required after FROM, which keeps "fromt" from passing.
    if (!read.word("select") || !(read.blanks(), read.character('*')) || !(read.blanks(), read.word("from"))
        || !read.blanks())
        return std::nullopt;
    const auto table = read.name();
    if (!table)
        return std::nullopt;
    form.table = *table;
    // A condition needs a blank before "where". Without a blank, only ';' or the end may follow
    // the table name.
    const bool blank = read.blanks();
    // A blank not followed by "where" falls through to the end, so cancelStatement()'s "SELECT *
    // FROM t " with its trailing blank is recognised.
    if (blank && read.word("where")) {
        if (!read.blanks())
            return std::nullopt;
        const auto column = read.name();
        if (!column || !read.blanks() || !read.word("like") || !read.blanks()
            || !read.literal(form.literal, form.pattern))
            return std::nullopt;
        form.column = *column;
        read.blanks();
    }
    // At most one semicolon, which may be followed only by blanks.
    if (read.character(';'))
        read.blanks();
    if (!read.atEnd())
        return std::nullopt;
    return form;
}
