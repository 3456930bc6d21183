// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

// The `like` comparison of every connection of ours, for text in UTF-8.
//
// Text is compared as if composed first: a madda or hamza mark written after
// its letter is that letter's composed form (alef + madda is alef with madda,
// yeh + hamza above is yeh with hamza), and a presentation form (U+FB50 to
// U+FDFF, U+FE70 to U+FEFF, from old PDFs) is the letters it stands for.
// Then letters that Persian and Arabic writers type with different code points
// compare equal: the three yehs, the two kafs, heh with hamza and heh, alef
// with hamza or wasla and alef (alef with madda stays apart), waw with hamza
// and waw, and the digits of the Persian, Arabic-Indic and ASCII scripts.
// Harakat and the other Arabic combining marks, tatweel, the zero-width
// non-joiner and the direction marks are skipped on both sides. ASCII letters
// compare regardless of case, as SQLite's own like does; every other
// character is itself. `%` matches any run of characters and `_` exactly one,
// a skipped mark not counting as one. Matching works on characters: a byte
// that is not part of valid UTF-8 is a character of its own.
//
// The pattern is folded once; matches() takes at worst time proportional to
// the text's length times the pattern's, however many `%` the pattern holds,
// and allocates nothing unless the text holds a madda or hamza mark or a
// presentation form (then it composes the text first, in a buffer of its
// thread). There is no length limit on the pattern.
class LikePattern
{
public:
    using Character = std::uint32_t;
    static constexpr Character noEscape = 0xFFFFFFFF;

    // `escape` makes the character after it literal, as LIKE ... ESCAPE does;
    // it takes precedence over `%` and `_`. A pattern ending in the escape
    // matches nothing.
    explicit LikePattern(std::string_view pattern, Character escape = noEscape);

    bool matches(const char *utf8, std::size_t bytes) const;
    bool matches(std::string_view text) const { return matches(text.data(), text.size()); }

    Character escape() const { return m_escape; }

    // Texts folded once can be searched as bytes. foldText() appends the
    // characters of `utf8` that count, folded, to `folded`, each in UTF-8 (a
    // byte that is not part of valid UTF-8 in a four-byte form of its own
    // that no valid character takes, so that no byte 0xFF ever occurs).
    // For a pattern that is '%' + characters + '%' (no '_'), containedText()
    // is those characters folded the same way: the pattern matches a text
    // exactly when its folded form contains them. Otherwise it is empty.
    static void foldText(std::string_view utf8, std::string &folded);
    std::optional<std::string> containedText() const;

    // The only character of `utf8`; false when it holds none or several.
    static bool singleCharacter(std::string_view utf8, Character &character);

private:
    bool containsFolded(const char *utf8, std::size_t bytes) const;

    std::vector<Character> m_tokens; // folded characters, Any and One
    Character m_escape;
    bool m_matchesNothing = false;
    // For '%' + characters + '%' whose first character is a valid one: every
    // character's UTF-8 that folds to it. In text that holds nothing to
    // compose, a match starts at one of them.
    std::vector<std::string> m_firstForms;
};

// Makes LikePattern the connection's like(pattern, text) and
// like(pattern, text, escape), which LIKE and LIKE ... ESCAPE call.
// Returns SQLite's result code.
int registerLike(sqlite3 *db);
