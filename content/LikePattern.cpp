#include "content/LikePattern.h"

#include <array>
#include <cstring>
#include <new>
#include <sqlite3.h>

namespace {

using Character = LikePattern::Character;

// Values no code point takes.
constexpr Character invalidByte = 0x110000;  // + the byte: a byte outside valid UTF-8
constexpr Character skipped = 0xFFFFFFFC;     // a mark that both sides leave out
constexpr Character any = 0xFFFFFFFD;         // % in the compiled pattern
constexpr Character one = 0xFFFFFFFE;         // _ in the compiled pattern

// The Arabic block, U+0600 to U+06FF, folded.
constexpr std::array<Character, 256> arabicBlock = [] {
    std::array<Character, 256> fold{};
    for (Character c = 0; c < 256; ++c)
        fold[c] = 0x600 + c;
    auto set = [&](Character from, Character to) { fold[from - 0x600] = to; };
    for (Character yeh : {0x64A, 0x649})
        set(yeh, 0x6CC);
    set(0x643, 0x6A9);                       // kaf
    set(0x6C0, 0x647);                       // heh with yeh above; heh + U+0654 loses its mark below
    for (Character alef : {0x623, 0x625, 0x671})
        set(alef, 0x627);                    // alef with madda, U+0622, stays itself
    set(0x624, 0x648);                       // waw with hamza
    for (Character d = 0; d < 10; ++d) {
        set(0x660 + d, '0' + d);
        set(0x6F0 + d, '0' + d);
    }
    for (Character mark = 0x64B; mark <= 0x65F; ++mark)
        set(mark, skipped);
    set(0x670, skipped);                     // superscript alef
    set(0x640, skipped);                     // tatweel
    return fold;
}();

inline Character fold(Character c)
{
    if (c < 0x80)
        return c - 'A' < 26 ? c | 0x20 : c;
    if (c - 0x600 < 0x100)
        return arabicBlock[c - 0x600];
    if (c == 0x200C || c == 0x200E || c == 0x200F)
        return skipped;
    return c;
}

inline bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The character at s[i], advancing i past it. Overlong forms, surrogates and
// stray or cut bytes are taken one byte at a time, each as invalidByte + byte.
inline Character decode(const unsigned char *s, std::size_t n, std::size_t &i)
{
    const unsigned b = s[i];
    if (b < 0x80) {
        ++i;
        return b;
    }
    const std::size_t left = n - i - 1;
    if (b >= 0xC2 && b <= 0xDF) {
        if (left >= 1 && continuation(s[i + 1])) {
            i += 2;
            return (b & 0x1F) << 6 | (s[i - 1] & 0x3F);
        }
    } else if (b >= 0xE0 && b <= 0xEF) {
        if (left >= 2 && continuation(s[i + 1]) && continuation(s[i + 2])) {
            const Character c = (b & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F);
            if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) {
                i += 3;
                return c;
            }
        }
    } else if (b >= 0xF0 && b <= 0xF4) {
        if (left >= 3 && continuation(s[i + 1]) && continuation(s[i + 2]) && continuation(s[i + 3])) {
            const Character c = (b & 0x07) << 18 | (s[i + 1] & 0x3F) << 12 | (s[i + 2] & 0x3F) << 6
                | (s[i + 3] & 0x3F);
            if (c >= 0x10000 && c <= 0x10FFFF) {
                i += 4;
                return c;
            }
        }
    }
    ++i;
    return invalidByte + b;
}

// The next character of the text that counts, folded, from byte i on.
inline bool nextFolded(const unsigned char *s, std::size_t n, std::size_t &i, Character &c)
{
    while (i < n) {
        c = fold(decode(s, n, i));
        if (c != skipped)
            return true;
    }
    return false;
}

// A valid character in UTF-8.
std::string utf8Of(Character c)
{
    std::string bytes;
    if (c < 0x80) {
        bytes += char(c);
    } else if (c < 0x800) {
        bytes += char(0xC0 | c >> 6);
        bytes += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes += char(0xE0 | c >> 12);
        bytes += char(0x80 | (c >> 6 & 0x3F));
        bytes += char(0x80 | (c & 0x3F));
    } else {
        bytes += char(0xF0 | c >> 18);
        bytes += char(0x80 | (c >> 12 & 0x3F));
        bytes += char(0x80 | (c >> 6 & 0x3F));
        bytes += char(0x80 | (c & 0x3F));
    }
    return bytes;
}

} // namespace

LikePattern::LikePattern(std::string_view pattern, Character escape) : m_escape(escape)
{
    m_tokens.reserve(pattern.size());
    const auto *s = reinterpret_cast<const unsigned char *>(pattern.data());
    const std::size_t n = pattern.size();
    std::size_t i = 0;
    while (i < n) {
        Character c = decode(s, n, i);
        if (c == escape) {
            if (i == n) {
                m_matchesNothing = true;
                break;
            }
            c = fold(decode(s, n, i));
        } else if (c == '%') {
            if (m_tokens.empty() || m_tokens.back() != any)
                m_tokens.push_back(any);
            continue;
        } else if (c == '_') {
            c = one;
        } else {
            c = fold(c);
        }
        if (c != skipped)
            m_tokens.push_back(c);
    }
    m_tokens.shrink_to_fit();
    if (const Character first = m_tokens.size() > 2 ? m_tokens[1] : any;
        first < invalidByte && containedText()) {
        // Only ASCII letters and the Arabic block fold to another character.
        for (Character c = 0; c < 0x700; c = c == 0x7F ? 0x600 : c + 1)
            if (c != first && fold(c) == first)
                m_firstForms.push_back(utf8Of(c));
        m_firstForms.push_back(utf8Of(first));
    }
}

// Wildcard matching that backtracks only to the last `%`: when a later
// character fails, the last `%` takes one more character and matching goes
// on from there. Earlier `%` never need to take more, since the last one can
// take anything they would, so the time stays within text length times
// pattern length.
bool LikePattern::matches(const char *utf8, std::size_t bytes) const
{
    if (m_matchesNothing)
        return false;
    if (!m_firstForms.empty())
        return containsFolded(utf8, bytes);
    const auto *s = reinterpret_cast<const unsigned char *>(utf8);
    const Character *tokens = m_tokens.data();
    const std::size_t m = m_tokens.size();
    constexpr std::size_t none = std::size_t(-1);
    std::size_t p = 0, t = 0;           // next token, next byte of the text
    std::size_t starP = none, starT = 0; // after the last %, and where its run ends
    for (;;) {
        while (p < m && tokens[p] == any) {
            if (++p == m)
                return true;
            starP = p;
            starT = t;
        }
        std::size_t after = t;
        Character c;
        if (!nextFolded(s, bytes, after, c))
            return p == m;
        if (p < m && (tokens[p] == c || tokens[p] == one)) {
            ++p;
            t = after;
            continue;
        }
        if (starP == none)
            return false;
        if (t == starT) {
            // Still at the last %'s first token, a letter: skip to that letter.
            const Character wanted = tokens[p];
            do {
                t = after;
                if (!nextFolded(s, bytes, after, c))
                    return false;
            } while (c != wanted);
            starT = t;
            p = starP + 1;
            t = after;
        } else {
            nextFolded(s, bytes, starT, c);
            p = starP;
            t = starT;
        }
    }
}

namespace {

// Writes a folded character in UTF-8; returns the end of what it wrote.
char *writeFolded(Character c, char *out)
{
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | c >> 6);
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | c >> 12);
        *out++ = char(0x80 | (c >> 6 & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {  // up to invalidByte + 0xFF: lead byte 0xF4 at most
        *out++ = char(0xF0 | c >> 18);
        *out++ = char(0x80 | (c >> 12 & 0x3F));
        *out++ = char(0x80 | (c >> 6 & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

void appendFolded(Character c, std::string &out)
{
    char bytes[4];
    out.append(bytes, std::size_t(writeFolded(c, bytes) - bytes));
}

} // namespace

namespace {

// The Arabic block folded and written in UTF-8 once: most of a Persian title.
struct FoldedUtf8 {
    unsigned char length;  // 0 for a skipped mark
    char bytes[2];
};
constexpr std::array<FoldedUtf8, 256> arabicUtf8 = [] {
    std::array<FoldedUtf8, 256> table{};
    for (Character c = 0; c < 256; ++c) {
        const Character f = arabicBlock[c];
        if (f == skipped)
            table[c] = {0, {0, 0}};
        else if (f < 0x80)
            table[c] = {1, {char(f), 0}};
        else
            table[c] = {2, {char(0xC0 | f >> 6), char(0x80 | (f & 0x3F))}};
    }
    return table;
}();

} // namespace

void LikePattern::foldText(std::string_view utf8, std::string &folded)
{
    const auto *s = reinterpret_cast<const unsigned char *>(utf8.data());
    const std::size_t n = utf8.size();
    // Never longer than four bytes for each byte read (an invalid byte).
    char local[1024];
    std::string large;
    char *const begin = 4 * n <= sizeof local ? local : (large.resize(4 * n), large.data());
    char *out = begin;
    std::size_t i = 0;
    while (i < n) {
        const unsigned b = s[i];
        if (b < 0x80) {
            *out++ = char(b - 'A' < 26 ? b | 0x20 : b);
            ++i;
        } else if (b >= 0xD8 && b <= 0xDB && i + 1 < n && continuation(s[i + 1])) {
            const FoldedUtf8 &f = arabicUtf8[(b & 0x03) << 6 | (s[i + 1] & 0x3F)];
            out[0] = f.bytes[0];
            out[1] = f.bytes[1];
            out += f.length;
            i += 2;
        } else if (const Character c = fold(decode(s, n, i)); c != skipped) {
            out = writeFolded(c, out);
        }
    }
    folded.append(begin, std::size_t(out - begin));
}

// Each place where a form of the first character stands starts a character
// (a lead byte or ASCII), and the rest is compared from there as matches()
// would: memmem finds the few places, and nothing is folded elsewhere.
bool LikePattern::containsFolded(const char *utf8, std::size_t bytes) const
{
    const auto *s = reinterpret_cast<const unsigned char *>(utf8);
    const Character *rest = m_tokens.data() + 2;
    const Character *const end = m_tokens.data() + m_tokens.size() - 1;
    for (const std::string &form : m_firstForms) {
        std::size_t from = 0;
        while (const void *found = memmem(s + from, bytes - from, form.data(), form.size())) {
            std::size_t i = std::size_t(static_cast<const unsigned char *>(found) - s) + form.size();
            from = i;
            const Character *t = rest;
            Character c;
            while (t != end && nextFolded(s, bytes, i, c) && c == *t)
                ++t;
            if (t == end)
                return true;
        }
    }
    return false;
}

std::optional<std::string> LikePattern::containedText() const
{
    const std::size_t m = m_tokens.size();
    if (m_matchesNothing || m == 0 || m_tokens.front() != any || m_tokens.back() != any)
        return std::nullopt;
    std::string text;
    for (std::size_t t = 1; t + 1 < m; ++t) {
        if (m_tokens[t] == one || m_tokens[t] == any)
            return std::nullopt;
        appendFolded(m_tokens[t], text);
    }
    return text;
}

bool LikePattern::singleCharacter(std::string_view utf8, Character &character)
{
    std::size_t i = 0;
    if (utf8.empty())
        return false;
    character = decode(reinterpret_cast<const unsigned char *>(utf8.data()), utf8.size(), i);
    return i == utf8.size();
}

namespace {

void deletePattern(void *pattern) { delete static_cast<LikePattern *>(pattern); }

std::string_view textOf(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return text ? std::string_view(text, std::size_t(sqlite3_value_bytes(value))) : std::string_view();
}

// like(pattern, text [, escape]); NULL when any argument is NULL. The pattern
// is compiled once per statement and kept with it.
void likeFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    for (int a = 0; a < argc; ++a)
        if (sqlite3_value_type(argv[a]) == SQLITE_NULL)
            return;
    Character escape = LikePattern::noEscape;
    if (argc == 3 && !LikePattern::singleCharacter(textOf(argv[2]), escape)) {
        sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
        return;
    }
    auto *pattern = static_cast<LikePattern *>(sqlite3_get_auxdata(context, 0));
    const bool compiled = !pattern || pattern->escape() != escape;
    if (compiled) {
        try {
            pattern = new LikePattern(textOf(argv[0]), escape);
        } catch (const std::bad_alloc &) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    const std::string_view text = textOf(argv[1]);
    sqlite3_result_int(context, pattern->matches(text.data(), text.size()));
    // Last: SQLite may free the pattern before this call returns.
    if (compiled)
        sqlite3_set_auxdata(context, 0, pattern, deletePattern);
}

} // namespace

int registerLike(sqlite3 *db)
{
    // Innocuous: views and triggers of a database file may use LIKE.
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (int arguments : {2, 3}) {
        const int rc = sqlite3_create_function_v2(db, "like", arguments, flags, nullptr, likeFunction, nullptr,
                                                  nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}
