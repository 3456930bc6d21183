// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes to the Persian-aware like. The input is a separator byte,
// then text, separator, pattern and optionally separator and escape: "|متن|%ت_".
// The in-memory match and the like that SQLite calls must agree on every
// text, a text is always like itself, and on text our folding leaves alone
// (valid UTF-8 without Arabic letters or their presentation forms, the
// zero-width non-joiner or direction marks, or a NUL) the result is that of
// SQLite's own like. A pattern of the
// form '%' + text + '%' matches exactly the texts whose folded form holds
// that text folded, as the titles held in memory are searched.
#include "content/matching/LikePattern.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace {

void show(const char *name, std::string_view bytes)
{
    std::fprintf(stderr, "  %s (%zu bytes):", name, bytes.size());
    for (unsigned char b : bytes)
        std::fprintf(stderr, " %02x", b);
    std::fprintf(stderr, "\n");
}

[[noreturn]] void failure(const char *what, std::string_view text, std::string_view pattern)
{
    std::fprintf(stderr, "%s\n", what);
    show("text", text);
    show("pattern", pattern);
    std::abort();
}

// One statement on an in-memory database that compares three texts with one
// pattern (so the compiled pattern is reused from row to row), with our like
// registered or SQLite's own.
class LikeRows
{
public:
    LikeRows(bool ours, bool withEscape)
    {
        sqlite3_open(":memory:", &m_db);
        if (ours && registerLike(m_db) != SQLITE_OK)
            std::abort();
        const char *sql = withEscape
            ? "WITH t(i, x) AS (VALUES (1, ?2), (2, ?3), (3, ?4)) SELECT x LIKE ?1 ESCAPE ?5 FROM t ORDER BY i"
            : "WITH t(i, x) AS (VALUES (1, ?2), (2, ?3), (3, ?4)) SELECT x LIKE ?1 FROM t ORDER BY i";
        if (sqlite3_prepare_v2(m_db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            std::abort();
    }
    ~LikeRows()
    {
        sqlite3_finalize(m_statement);
        sqlite3_close(m_db);
    }

    // False when SQLite reports an error (an escape that is not one character).
    bool run(std::string_view pattern, const std::string_view (&texts)[3], std::string_view escape, bool (&matched)[3])
    {
        bind(1, pattern);
        for (int i = 0; i < 3; ++i)
            bind(2 + i, texts[i]);
        if (sqlite3_bind_parameter_count(m_statement) == 5)
            bind(5, escape);
        bool ok = true;
        for (int i = 0; i < 3 && ok; ++i) {
            ok = sqlite3_step(m_statement) == SQLITE_ROW;
            if (ok)
                matched[i] = sqlite3_column_int(m_statement, 0);
        }
        sqlite3_reset(m_statement);
        return ok;
    }

private:
    void bind(int parameter, std::string_view bytes)
    {
        sqlite3_bind_text(m_statement, parameter, bytes.data(), int(bytes.size()), SQLITE_STATIC);
    }

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
};

// Text that our like and SQLite's must treat alike.
bool leftAlone(std::string_view bytes)
{
    if (bytes.find('\0') != std::string_view::npos)
        return false; // SQLite's own like stops at a NUL
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    if (text.toUtf8() != QByteArray(bytes.data(), qsizetype(bytes.size())))
        return false; // not valid UTF-8
    for (QChar c : text)
        if ((c.unicode() >= 0x600 && c.unicode() <= 0x6FF) || c.unicode() == 0x200C || c.unicode() == 0x200E
            || c.unicode() == 0x200F || (c.unicode() >= 0xFB50 && c.unicode() <= 0xFDFF)
            || (c.unicode() >= 0xFE70 && c.unicode() <= 0xFEFF))
            return false;
    return true;
}

bool likeInMemory(std::string_view pattern, std::string_view text, LikePattern::Character escape)
{
    return LikePattern(pattern, escape).matches(text);
}

// The search of folded titles agrees with the match, where it applies.
void requireFoldedSearchAgrees(std::string_view pattern, std::string_view text, LikePattern::Character escape)
{
    const LikePattern compiled(pattern, escape);
    const std::optional<std::string> contained = compiled.containedText();
    if (!contained)
        return;
    std::string folded;
    LikePattern::foldText(text, folded);
    if (folded.find('\xFF') != std::string::npos)
        failure("a folded text holds the byte 0xFF", text, pattern);
    if ((folded.find(*contained) != std::string::npos) != compiled.matches(text))
        failure("the folded search and the match disagree", text, pattern);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char separator = char(data[0]);
    std::string_view rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    auto field = [&](bool &found) {
        const std::size_t cut = rest.find(separator);
        found = cut != std::string_view::npos;
        const std::string_view piece = rest.substr(0, cut);
        rest = found ? rest.substr(cut + 1) : std::string_view();
        return piece;
    };
    bool hasPattern = false, hasEscape = false;
    const std::string_view text = field(hasPattern);
    const std::string_view pattern = hasPattern ? field(hasEscape) : text;
    const std::string_view escape = rest;

    if (!likeInMemory(text, text, LikePattern::noEscape))
        failure("a text is not like itself", text, text);
    const std::string around = '%' + std::string(text) + '%';
    if (!likeInMemory(around, text, LikePattern::noEscape))
        failure("a text is not like itself between two %", text, around);

    LikePattern::Character escapeCharacter = LikePattern::noEscape;
    const bool escapeValid = !hasEscape || LikePattern::singleCharacter(escape, escapeCharacter);
    const std::string_view texts[3] = {text, text.substr(0, text.size() / 2), text.substr(text.size() / 2)};
    bool inMemory[3];
    for (int i = 0; i < 3; ++i)
        inMemory[i] = escapeValid && likeInMemory(pattern, texts[i], escapeCharacter);
    if (escapeValid) {
        requireFoldedSearchAgrees(pattern, text, escapeCharacter);
        requireFoldedSearchAgrees(around, texts[1], LikePattern::noEscape);
        requireFoldedSearchAgrees('%' + std::string(pattern) + '%', texts[2], escapeCharacter);
    }
    if (!hasEscape && inMemory[0]
        && !(likeInMemory('%' + std::string(pattern), text, escapeCharacter)
             && likeInMemory(std::string(pattern) + '%', text, escapeCharacter)))
        failure("a match is lost by putting % before or after the pattern", text, pattern);

    static LikeRows ours(true, false), oursEscaped(true, true), sqlites(false, false), sqlitesEscaped(false, true);
    bool matched[3];
    const bool ran = (hasEscape ? oursEscaped : ours).run(pattern, texts, escape, matched);
    if (ran != escapeValid)
        failure(ran ? "SQLite took an escape that is not one character" : "SQLite refused a valid escape", text,
                pattern);
    if (!ran)
        return 0;
    for (int i = 0; i < 3; ++i)
        if (matched[i] != inMemory[i])
            failure("the in-memory like and SQLite's call of it disagree", texts[i], pattern);

    if (leftAlone(text) && leftAlone(pattern) && (!hasEscape || leftAlone(escape))) {
        bool theirs[3];
        if (!(hasEscape ? sqlitesEscaped : sqlites).run(pattern, texts, escape, theirs))
            failure("SQLite's own like refused the pattern", text, pattern);
        // The halves may cut a character in two: only the whole text counts here.
        if (theirs[0] != inMemory[0])
            failure("our like and SQLite's own disagree on text without Arabic letters", text, pattern);
    }
    return 0;
}
