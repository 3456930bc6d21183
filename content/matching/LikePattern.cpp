// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/matching/LikePattern.h"

#include <QString>
#include <array>
#include <cstring>
#include <new>
#include <sqlite3.h>

namespace {

using Character = LikePattern::Character;

// Values no code point takes.
constexpr Character invalidByte = 0x110000; // + the byte: a byte outside valid UTF-8
constexpr Character composing = 0xFFFFFFFB; // a character the careful path must see
constexpr Character skipped = 0xFFFFFFFC;   // a mark that both sides leave out
constexpr Character any = 0xFFFFFFFD;       // % in the compiled pattern
constexpr Character one = 0xFFFFFFFE;       // _ in the compiled pattern

// The Arabic block, U+0600 to U+06FF, folded.
constexpr std::array<Character, 256> arabicBlock = [] {
    std::array<Character, 256> fold{};
    for (Character c = 0; c < 256; ++c)
        fold[c] = 0x600 + c;
    auto set = [&](Character from, Character to) { fold[from - 0x600] = to; };
    for (Character yeh : {0x64A, 0x649})
        set(yeh, 0x6CC);
    set(0x643, 0x6A9); // kaf
    set(0x6C0, 0x647); // heh with yeh above; heh + U+0654 loses its mark below
    for (Character alef : {0x623, 0x625, 0x671})
        set(alef, 0x627); // alef with madda, U+0622, stays itself
    set(0x624, 0x648);    // waw with hamza
    for (Character d = 0; d < 10; ++d) {
        set(0x660 + d, '0' + d);
        set(0x6F0 + d, '0' + d);
    }
    for (Character mark = 0x64B; mark <= 0x65F; ++mark)
        set(mark, skipped);
    set(0x670, skipped); // superscript alef
    set(0x640, skipped); // tatweel
    for (Character mark = 0x653; mark <= 0x655; ++mark)
        set(mark, composing); // madda, hamza above, hamza below
    return fold;
}();

inline bool isPresentationForm(Character c) { return c - 0xFB50 < 0x2B0 || c - 0xFE70 < 0x90; }

// A character folded alone. A madda or hamza mark and a presentation form
// come out as `composing`: what they stand for depends on what lies around them.
inline Character fold(Character c)
{
    if (c < 0x80)
        return c - 'A' < 26 ? c | 0x20 : c;
    if (c - 0x600 < 0x100)
        return arabicBlock[c - 0x600];
    if (c == 0x200C || c == 0x200E || c == 0x200F)
        return skipped;
    if (isPresentationForm(c))
        return composing;
    return c;
}

inline bool isArabicMark(Character c) { return (c >= 0x64B && c <= 0x65F) || c == 0x670; }

struct Composition {
    Character letter, mark, composed;
};

// The letters a madda or hamza mark joins: Unicode's canonical compositions
// within the Arabic block, and the ones Persian writers type for heh with yeh
// above and for yeh with hamza on any of the three yehs.
const std::vector<Composition> &compositions()
{
    static const std::vector<Composition> table = [] {
        std::vector<Composition> list;
        for (Character letter = 0x620; letter < 0x700; ++letter) {
            for (Character mark = 0x653; mark <= 0x655; ++mark) {
                const QString pair = QString(QChar(char16_t(letter))) + QChar(char16_t(mark));
                const QString composed = pair.normalized(QString::NormalizationForm_C);
                if (composed.size() == 1)
                    list.push_back({letter, mark, composed.at(0).unicode()});
            }
        }
        list.push_back({0x647, 0x654, 0x6C0});
        list.push_back({0x6CC, 0x654, 0x626});
        list.push_back({0x649, 0x654, 0x626});
        return list;
    }();
    return table;
}

Character composed(Character letter, Character mark)
{
    for (const Composition &c : compositions())
        if (c.letter == letter && c.mark == mark)
            return c.composed;
    return 0;
}

// The letters a presentation form stands for (its compatibility
// decomposition). A mark's isolated form, a blank and the mark, is the mark.
const std::vector<Character> &lettersOf(Character form)
{
    static const std::vector<std::vector<Character>> table = [] {
        std::vector<std::vector<Character>> forms(0x2B0 + 0x90);
        auto fill = [&](Character first, Character end, std::size_t at) {
            for (Character c = first; c < end; ++c, ++at) {
                const QString letters = QString(QChar(char16_t(c))).normalized(QString::NormalizationForm_KC);
                for (QChar letter : letters)
                    forms[at].push_back(letter.unicode());
                if (forms[at].size() > 1 && forms[at][0] == ' ' && isArabicMark(forms[at][1]))
                    forms[at].erase(forms[at].begin());
            }
        };
        fill(0xFB50, 0xFE00, 0);
        fill(0xFE70, 0xFF00, 0x2B0);
        return forms;
    }();
    return table[form < 0xFE00 ? form - 0xFB50 : form - 0xFE70 + 0x2B0];
}

// Folds characters as if the text were first composed: every presentation
// form becomes its letters, and a madda or hamza mark joins the letter before
// it when only other marks lie between them. Text that holds neither folds
// character by character; this is the careful way for text that does.
class Composer
{
public:
    explicit Composer(std::vector<Character> &folded) : m_folded(folded) {}

    void add(Character c)
    {
        if (isPresentationForm(c)) {
            const std::vector<Character> &letters = lettersOf(c);
            if (letters.size() != 1 || letters[0] != c) {
                for (Character letter : letters)
                    add(letter);
                return;
            }
            // A code point of the range that stands for no letters is itself.
            m_letter = m_folded.size();
            m_raw = c;
            m_folded.push_back(c);
            return;
        }
        if (c - 0x653 < 3) {
            if (m_letter != none) {
                if (const Character joined = composed(m_raw, c)) {
                    m_raw = joined;
                    m_folded[m_letter] = fold(joined);
                }
            }
            return;
        }
        const Character f = fold(c);
        if (f == skipped) {
            if (!isArabicMark(c))
                m_letter = none;
            return;
        }
        m_letter = m_folded.size();
        m_raw = c;
        m_folded.push_back(f);
    }
    // A wildcard: a mark after it joins nothing before it.
    void interrupt() { m_letter = none; }

private:
    static constexpr std::size_t none = std::size_t(-1);
    std::vector<Character> &m_folded;
    std::size_t m_letter = none; // where the last letter's folded form lies
    Character m_raw = 0;         // that letter as written
};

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

// The next character of the text that counts, folded, from byte i on;
// `composing` when the text must be read the careful way.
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
    } else { // up to invalidByte + 0xFF: lead byte 0xF4 at most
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

// Whether the text holds a madda or hamza mark (U+0653 to U+0655: 0xD9 then
// 0x93 to 0x95) or a presentation form (all led by 0xEF), the characters that
// make the text read differently composed. A stray 0xEF says yes too, which
// costs only time. This runs over every text a term is looked for in, so
// blocks are scanned whole for the bytes 0x93 to 0x95 and 0xEF, each byte on
// its own and without a branch, which the compiler turns into vector
// instructions; those bytes are rare in Persian text, and only a block that
// holds one is looked at byte by byte.
bool holdsComposing(const unsigned char *s, std::size_t n)
{
    auto maybe = [](unsigned char b) { return std::uint8_t(std::uint8_t(b - 0x93) < 3) | std::uint8_t(b == 0xEF); };
    auto is = [&](std::size_t i) { return s[i] == 0xEF || (i > 0 && s[i - 1] == 0xD9 && std::uint8_t(s[i] - 0x93) < 3); };
    constexpr std::size_t block = 64;
    std::size_t i = 0;
    for (; i + block <= n; i += block) {
        std::uint8_t found = 0;
        for (std::size_t k = 0; k < block; ++k)
            found |= maybe(s[i + k]);
        if (found)
            for (std::size_t k = 0; k < block; ++k)
                if (is(i + k))
                    return true;
    }
    for (; i < n; ++i)
        if (is(i))
            return true;
    return false;
}

// Text in UTF-8, read as it comes: fast, and right as long as no madda or
// hamza mark and no presentation form turns up.
struct Utf8Text {
    const unsigned char *s;
    std::size_t n;

    bool next(std::size_t &i, Character &c) const { return nextFolded(s, n, i, c); }
    // Whether a mark at byte i (after other marks) may join the letter before it.
    bool joinsAt(std::size_t i) const
    {
        while (i + 1 < n && s[i] == 0xD9) {
            const unsigned char b = s[i + 1];
            if (b >= 0x93 && b <= 0x95)
                return true;
            if (!((b >= 0x8B && b <= 0x9F) || b == 0xB0))
                return false;
            i += 2;
        }
        return false;
    }
};

// Text already composed and folded, one character each.
struct FoldedText {
    const Character *c;
    std::size_t n;

    bool next(std::size_t &i, Character &out) const
    {
        if (i == n)
            return false;
        out = c[i++];
        return true;
    }
    bool joinsAt(std::size_t) const { return false; }
};

enum class Match {
    No,
    Yes,
    Careful,
};

// Wildcard matching that backtracks only to the last `%`: when a later
// character fails, the last `%` takes one more character and matching goes
// on from there. Earlier `%` never need to take more, since the last one can
// take anything they would, so the time stays within text length times
// pattern length. Wherever the answer could depend on a character that must
// be read the careful way, the answer is Careful.
template <class Text>
Match matchTokens(const std::vector<Character> &pattern, const Text &text)
{
    const Character *tokens = pattern.data();
    const std::size_t m = pattern.size();
    constexpr std::size_t none = std::size_t(-1);
    std::size_t p = 0, t = 0;            // next token, next position in the text
    std::size_t starP = none, starT = 0; // after the last %, and where its run ends
    for (;;) {
        while (p < m && tokens[p] == any) {
            if (++p == m)
                return text.joinsAt(t) ? Match::Careful : Match::Yes;
            starP = p;
            starT = t;
        }
        std::size_t after = t;
        Character c;
        if (!text.next(after, c))
            return p == m ? Match::Yes : Match::No;
        if (c == composing)
            return Match::Careful;
        if (p < m && (tokens[p] == c || tokens[p] == one)) {
            ++p;
            t = after;
            continue;
        }
        if (starP == none)
            return text.joinsAt(after) ? Match::Careful : Match::No;
        if (t == starT) {
            // Still at the last %'s first token, a letter: skip to that letter.
            const Character wanted = tokens[p];
            do {
                t = after;
                if (!text.next(after, c))
                    return Match::No;
                if (c == composing)
                    return Match::Careful;
            } while (c != wanted);
            starT = t;
            p = starP + 1;
            t = after;
        } else {
            text.next(starT, c);
            p = starP;
            t = starT;
        }
    }
}

// The text composed and folded, each character that counts once.
void compose(const unsigned char *s, std::size_t n, std::vector<Character> &folded)
{
    folded.clear();
    Composer composer(folded);
    for (std::size_t i = 0; i < n;)
        composer.add(decode(s, n, i));
}

} // namespace

LikePattern::LikePattern(std::string_view pattern, Character escape) : m_escape(escape)
{
    m_tokens.reserve(pattern.size());
    Composer composer(m_tokens);
    const auto *s = reinterpret_cast<const unsigned char *>(pattern.data());
    const std::size_t n = pattern.size();
    std::size_t i = 0;
    while (i < n) {
        const Character c = decode(s, n, i);
        if (c == escape) {
            if (i == n) {
                m_matchesNothing = true;
                break;
            }
            composer.add(decode(s, n, i));
        } else if (c == '%') {
            composer.interrupt();
            if (m_tokens.empty() || m_tokens.back() != any)
                m_tokens.push_back(any);
        } else if (c == '_') {
            composer.interrupt();
            m_tokens.push_back(one);
        } else {
            composer.add(c);
        }
    }
    m_tokens.shrink_to_fit();
    if (const Character first = m_tokens.size() > 2 ? m_tokens[1] : any;
        first < invalidByte && containedText()) {
        // Only ASCII letters and the Arabic block fold to another character
        // (presentation forms compose, and containsFolded() never sees them).
        for (Character c = 0; c < 0x700; c = c == 0x7F ? 0x600 : c + 1)
            if (c != first && fold(c) == first)
                appendFolded(c, m_firstForms.emplace_back());
        appendFolded(first, m_firstForms.emplace_back());
    }
}

bool LikePattern::matches(const char *utf8, std::size_t bytes) const
{
    if (m_matchesNothing)
        return false;
    const auto *s = reinterpret_cast<const unsigned char *>(utf8);
    // A term looked for byte by byte would miss its first letter written as
    // letter + mark or as a presentation form, and would take a letter for
    // itself where a mark after it makes it another: such text goes the
    // way that composes.
    if (!m_firstForms.empty() && !holdsComposing(s, bytes))
        return containsFolded(utf8, bytes);
    const Match fast = matchTokens(m_tokens, Utf8Text{s, bytes});
    if (fast != Match::Careful)
        return fast == Match::Yes;
    thread_local std::vector<Character> folded;
    compose(s, bytes, folded);
    return matchTokens(m_tokens, FoldedText{folded.data(), folded.size()}) == Match::Yes;
}

namespace {

// The Arabic block folded and written in UTF-8 once: most of a Persian title.
struct FoldedUtf8 {
    unsigned char length; // 0 for a skipped mark
    bool careful;         // a madda or hamza mark: the text is folded the careful way
    char bytes[2];
};
constexpr std::array<FoldedUtf8, 256> arabicUtf8 = [] {
    std::array<FoldedUtf8, 256> table{};
    for (Character c = 0; c < 256; ++c) {
        const Character f = arabicBlock[c];
        if (f == skipped)
            table[c] = {0, false, {0, 0}};
        else if (f == composing)
            table[c] = {0, true, {0, 0}};
        else if (f < 0x80)
            table[c] = {1, false, {char(f), 0}};
        else
            table[c] = {2, false, {char(0xC0 | f >> 6), char(0x80 | (f & 0x3F))}};
    }
    return table;
}();

// A presentation form may stand for many letters: the folded text is written
// as it grows.
void foldCarefully(const unsigned char *s, std::size_t n, std::string &folded)
{
    thread_local std::vector<Character> characters;
    compose(s, n, characters);
    for (Character c : characters)
        appendFolded(c, folded);
}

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
    bool careful = false;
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
            careful |= f.careful;
            i += 2;
        } else if (const Character c = fold(decode(s, n, i)); c == composing) {
            careful = true;
        } else if (c != skipped) {
            out = writeFolded(c, out);
        }
    }
    if (careful)
        return foldCarefully(s, n, folded);
    folded.append(begin, std::size_t(out - begin));
}

namespace {

// Where `form` (a character's one to four bytes) next stands in s[from, n), or
// n: memchr, which runs through many bytes at once, finds its last byte, and
// the bytes before it are compared there. (memmem compares a needle of a
// character or two byte by byte.)
std::size_t findForm(const unsigned char *s, std::size_t from, std::size_t n, const std::string &form)
{
    const std::size_t before = form.size() - 1;
    const auto last = static_cast<unsigned char>(form.back());
    for (std::size_t i = from + before; i < n;) {
        const auto *hit = static_cast<const unsigned char *>(std::memchr(s + i, last, n - i));
        if (!hit)
            break;
        const std::size_t at = std::size_t(hit - s) - before;
        if (std::memcmp(s + at, form.data(), before) == 0)
            return at;
        i = std::size_t(hit - s) + 1;
    }
    return n;
}

} // namespace

// For text that holds nothing to compose. Each place where a form of the
// first character stands starts a character (a lead byte or ASCII), and the
// rest is compared from there as matches() would: the few places are found
// quickly, and nothing is folded elsewhere.
bool LikePattern::containsFolded(const char *utf8, std::size_t bytes) const
{
    const auto *s = reinterpret_cast<const unsigned char *>(utf8);
    const Character *rest = m_tokens.data() + 2;
    const Character *const end = m_tokens.data() + m_tokens.size() - 1;
    for (const std::string &form : m_firstForms) {
        std::size_t from = 0;
        for (std::size_t found; (found = findForm(s, from, bytes, form)) < bytes;) {
            std::size_t i = found + form.size();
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
