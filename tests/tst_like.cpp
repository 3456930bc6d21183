// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContentFixture.h"
#include "TestDatabase.h"

#include "content/Connection.h"
#include "content/Query.h"
#include "content/Statements.h"
#include "content/common/DataError.h"
#include "content/matching/LikePattern.h"

#include <QTest>
#include <random>
#include <sqlite3.h>

namespace {

// Returns the UTF-8 bytes of the text, which is the form SQLite and LikePattern receive; rows that
// must carry bytes that are not UTF-8 use the bytes helper in rules_data instead.
QByteArray u8(const QString &text) { return text.toUtf8(); }

// A statement with two or three parameters on an in-memory database, with
// SQLite's own like or with ours.
class LikeStatement
{
public:
    // ours selects whether registerLike is called on the fresh in-memory handle; withEscape
    // selects the SQL form. Registration comes before sqlite3_prepare_v2 so that the prepared
    // statement is compiled against whatever LIKE the handle has at that moment.
    LikeStatement(bool ours, bool withEscape)
    {
        sqlite3_open(":memory:", &m_db);
        if (ours)
            registerLike(m_db);
        // In the C literal '\\' is one backslash, so the SQL reads ESCAPE '\', the same escape
        // character the direct LikePattern check uses.
        const char *sql = withEscape ? "SELECT ?1 LIKE ?2 ESCAPE '\\'" : "SELECT ?1 LIKE ?2";
        sqlite3_prepare_v2(m_db, sql, -1, &m_statement, nullptr);
    }
    ~LikeStatement()
    {
        // The statement is finalized before the handle is closed, because sqlite3_close refuses a
        // connection that still has unfinalized statements.
        sqlite3_finalize(m_statement);
        sqlite3_close(m_db);
    }
    // Binds text to ?1 and pattern to ?2, steps once and returns whether LIKE gave a nonzero
    // integer. Any result other than a row aborts the whole test run with SQLite's message.
    bool operator()(const QByteArray &text, const QByteArray &pattern)
    {
        // SQLITE_STATIC means SQLite does not copy the bytes, so both arrays must outlive the
        // step; they are the caller's arguments, and the reset below ends the statement's use of
        // them before this call returns.
        sqlite3_bind_text(m_statement, 1, text.constData(), int(text.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_statement, 2, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
        if (sqlite3_step(m_statement) != SQLITE_ROW)
            qFatal("like failed: %s", sqlite3_errmsg(m_db));
        const bool matched = sqlite3_column_int(m_statement, 0);
        // The reset lets the next call bind new values to the same prepared statement.
        sqlite3_reset(m_statement);
        return matched;
    }

private:
    // Both handles are owned by this object and released in the destructor.
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
};

// Letters no folding rule touches, in one, two, three and four bytes, with
// ASCII of both cases (SQLite's like ignores the case of those too), a
// non-ASCII letter with case (which neither folds) and the escape character.
const QStringList plainAlphabet{"a", "b", "A", "B", "z", "1", " ", "[", "]", "'", "\\", "é", "É",
                                "ب", "ن", "ر", "پ", "ژ", "س", "ة", "آ", "ه", "€", "😀"};

// Draws a length from 0 to maxLength inclusive, then that many entries of plainAlphabet. The
// length counts entries, not bytes or UTF-16 units: with maxLength 14, "😀" counts as one entry
// though it is two UTF-16 units and four UTF-8 bytes.
QByteArray randomText(std::mt19937 &random, int maxLength)
{
    QString text;
    const int length = std::uniform_int_distribution<int>(0, maxLength)(random);
    for (int i = 0; i < length; ++i)
        text += plainAlphabet[std::uniform_int_distribution<int>(0, int(plainAlphabet.size()) - 1)(random)];
    return u8(text);
}

// Mostly a piece of the text with some letters turned into wildcards, so that
// about half the patterns match; sometimes unrelated letters.
QByteArray randomPattern(std::mt19937 &random, const QByteArray &textUtf8)
{
    // chance(p) is true for p of the 100 equally likely draws 0..99, so chance(20) is one time in
    // five.
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
    const QString text = QString::fromUtf8(textUtf8);
    // One pattern in five is built from an unrelated text of up to six entries, which keeps
    // non-matching patterns common.
    QString source = chance(20) ? QString::fromUtf8(randomText(random, 6)) : text;
    if (!source.isEmpty() && chance(70)) {
        // from lies in [0, size-1] and the kept length in [0, size-from], so the piece may be
        // empty. For a size of 5 and a from of 3, the piece keeps 0, 1 or 2 units.
        const qsizetype from = std::uniform_int_distribution<qsizetype>(0, source.size() - 1)(random);
        source = source.mid(from, std::uniform_int_distribution<qsizetype>(0, source.size() - from)(random));
    }
    QString pattern;
    if (chance(60))
        pattern += '%';
    // Each character of the piece becomes _ with chance 10%, otherwise % with chance 8% (7.2%
    // overall), otherwise itself (82.8%). A high surrogate is taken together with the unit after
    // it, so an emoji is copied or replaced as one character.
    for (int i = 0; i < source.size(); ++i) {
        const int cut = source[i].isHighSurrogate() ? 2 : 1;
        if (chance(10))
            pattern += '_';
        else if (chance(8))
            pattern += '%';
        else
            pattern += source.mid(i, cut);
        // Skips the low surrogate that was already consumed with its high surrogate.
        i += cut - 1;
        if (chance(5))
            pattern += '%';
    }
    if (chance(60))
        pattern += '%';
    return u8(pattern);
}

// A content database whose kolliyat holds the titles of the SQL test.
QString titlesSql(const QStringList &titles)
{
    // The fixture SQL is taken to end with "COMMIT;\n". That suffix is cut off, the inserts are
    // appended inside the same transaction, and the commit is then added back.
    QString sql = contentFixtureSql({}, 0);
    sql.chop(QStringLiteral("COMMIT;\n").size());
    for (const QString &title : titles)
        sql += QStringLiteral("INSERT INTO kolliyat (kholase) VALUES ('%1');\n").arg(QString(title).replace("'", "''"));
    return sql + QStringLiteral("COMMIT;\n");
}

// Uses the Arabic yeh throughout, while the filter row types the Persian yeh. Finding this title
// therefore needs folding along its whole length.
const QString longTitle = QStringLiteral("بي") + QStringLiteral("سلامي").repeated(12000); // 60,002 letters

// Each title is aimed at a row of filterStatementOnTheFile_data. One title has a quote, one has a
// percent sign for ESCAPE, one is alef followed by a combining madda, and one is written in
// presentation forms.
const QStringList sqlTitles{"امام علي (ع)", "كتاب نماز", "معنای 'صوم' در لغت", "آب", "100% مطمئن", longTitle,
                            "ا\u0653رامش دل", "ﺻﺒﺮ ﺟﻤﯿﻞ"};

} // namespace

// The Persian-aware `like`: the letters, the wildcards, the bytes.
class LikeTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives text, pattern, an escape string that is empty for no ESCAPE, and the expected
    // answer.
    void rules_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QString>("escape");
        QTest::addColumn<bool>("matches");
        auto row = [](const char *name, const QString &text, const QString &pattern, bool matches,
                      const QString &escape = {}) { QTest::newRow(name) << u8(text) << u8(pattern) << escape << matches; };
        auto bytes = [](const char *name, const QByteArray &text, const QByteArray &pattern, bool matches) {
            QTest::newRow(name) << text << pattern << QString() << matches;
        };

        // Letters that are the same
        row("Arabic yeh found by Persian yeh", "امام علي (ع)", "%علی%", true);
        row("Persian yeh found by Arabic yeh", "امام علی (ع)", "%علي%", true);
        row("alef maksura is yeh", "موسى", "موسی", true);
        row("Arabic kaf is Persian kaf", "كتاب", "کتاب", true);
        row("mixed title from a Persian layout", "كيفيت نماز روز یکشنبه", "%کیفیت%یکشنبه%", true);
        row("mixed title from an Arabic layout", "كيفيت نماز روز یکشنبه", "%كيفيت%يكشنبه%", true);
        row("heh with yeh above is heh", "خانۀ خدا", "%خانه خدا%", true);
        row("heh with hamza above is heh", "خانهٔ خدا", "خانه خدا", true);
        row("both forms of heh with hamza", "خانۀ", "خانهٔ", true);
        row("alef with hamza above", "أمر", "امر", true);
        row("alef with hamza below", "إمام", "امام", true);
        row("alef wasla", "ٱلله", "الله", true);
        row("waw with hamza", "مؤمن", "مومن", true);
        row("Persian digits found by ASCII", "سال ۱۴۰۲", "%1402%", true);
        row("ASCII digits found by Persian", "سال 1402", "%۱۴۰۲%", true);
        row("Arabic-Indic digits found by Persian", "سال ١٤٠٢", "%۱۴۰۲%", true);
        row("ASCII letters regardless of case", "Quran AND Hadith", "%quran and h_DITH", true);

        // A term between two %: found from any form of its first letter
        row("term whose first letter is in another form", "بر كتاب", "%کتاب%", true);
        row("first letter found, the rest not", "کتک کتا", "%کتاب%", false);
        row("term at the very end", "سلام علي", "%علی%", true);
        row("first letter as the last character", "سلام ع", "%عل%", false);
        row("term's first letter as letter + madda", "در ا\u0653رامش", "%آرامش%", true);
        row("term's first letter as a presentation form", "بر ﻛتاب", "%کتاب%", true);
        // The text starts with the lam-alef ligature, so the term's first letter, alef, is only
        // found as the second half of that ligature.
        row("term's first letter inside a ligature", "ﻻزم", "%ازم%", true);
        row("term inside a ligature and forms", "ﺍﻟﺴﻼﻡ", "%سلام%", true);
        row("hamza after the term's first letter", "ا\u0654مر", "%امر%", true);
        row("madda after the term's last letter", "با\u0653", "%با%", false);
        row("madda after a letter inside the term", "با\u0653ب", "%باب%", false);

        // Letters that stay apart
        row("alef with madda is not alef", "آب", "اب", false);
        row("alef is not alef with madda", "اب", "آب", false);
        row("teh marbuta is not heh", "فاطمة", "فاطمه", false);
        row("yeh with hamza is not yeh", "ئ", "ی", false);
        row("other digits stay apart", "۱۲", "%13%", false);
        row("case of non-ASCII letters counts", "É", "é", false);
        row("bracket is literal", "[ab]", "[ab]", true);
        row("bracket is no set", "a", "[ab]", false);

        // Marks left out on both sides
        row("harakat in the text", "عَلِيٌّ", "علی", true);
        row("harakat in the pattern", "علی", "عَلیّ", true);
        row("tatweel", "اللـــه", "الله", true);
        row("superscript alef", "رحمٰن", "رحمن", true);
        row("ZWNJ inside a word of the text", "چه می‌شود؟", "%میشود%", true);
        row("ZWNJ inside a word of the pattern", "چه میشود؟", "%می‌شود%", true);
        row("direction marks", "\u200Fسلام\u200E", "سلام", true);
        // Tatweel is left out, so the text folds to nothing and matches the empty pattern.
        row("a mark alone is no text", "ـــ", "", true);

        // A madda or hamza mark after its letter is the composed letter
        row("alef + madda is alef with madda", "ا\u0653رامش", "%آرامش%", true);
        row("typed alef + madda finds alef with madda", "آرامش", "ا\u0653رامش", true);
        row("alef + madda is not alef", "ا\u0653ب", "%اب%", false);
        row("alef + madda is not alef at a trailing %", "ا\u0653", "ا%", false);
        row("alef + madda matches where alef would not", "ا\u0653ب", "آب", true);
        row("alef + hamza above is alef", "ا\u0654مر", "امر", true);
        row("alef + hamza below is alef with hamza below", "ا\u0655مام", "إمام", true);
        row("waw + hamza is waw with hamza", "مو\u0654من", "مؤمن", true);
        row("Arabic yeh + hamza is yeh with hamza", "مسي\u0654له", "%مسئله%", true);
        row("Persian yeh + hamza is yeh with hamza", "مسی\u0654له", "مسئله", true);
        row("yeh + hamza is not yeh", "مسی\u0654له", "مسیله", false);
        row("heh + hamza is heh with yeh above", "خانه\u0654", "خانۀ", true);
        row("a haraka between letter and madda", "ا\u064E\u0653ب", "آب", true);
        // Tatweel sits between the alef and the madda, so they do not compose into alef with
        // madda.
        row("tatweel between letter and madda", "اـ\u0653", "آ", false);
        row("madda with no letter before it", "\u0653ب", "ب", true);
        row("_ takes alef with its madda", "ا\u0653", "_", true);
        // The madda after _ has no letter to join, so the pattern acts as a single _ and takes the
        // one letter آ.
        row("madda after _ joins nothing", "آ", "_\u0653", true);

        // Presentation forms are the letters they stand for
        row("forms in the text", "ﻋﻠﻰ", "%علی%", true);
        row("forms in the pattern", "امام علی", "%ﻋﻠﻰ", true);
        row("Persian yeh and keheh forms", "ﯾﮑﯽ", "یکی", true);
        row("lam-alef ligature is two letters", "ﻻ", "لا", true);
        // The ligature counts as the two letters lam and alef, so a single _ is too short.
        row("lam-alef ligature is not one character", "ﻻ", "_", false);
        row("Allah ligature", "ﷲ", "الله", true);
        row("form of alef with madda stays apart from alef", "ﺁب", "اب", false);
        row("form of alef with madda", "ﺁب", "آب", true);
        row("form of alef + madda", "ﺍ\u0653", "آ", true);
        row("isolated form of a haraka is a mark", "ب\uFE76", "ب", true);
        row("ornate parenthesis is itself", "(\uFD3E", "(\uFD3E", true);
        row("a noncharacter of the range is one character", "\uFDD0", "_", true);

        // Wildcards next to folded letters and marks
        row("_ is not a mark", "بَ", "__", false);
        row("_ takes a letter with its mark", "بَ", "_", true);
        row("_ skips tatweel", "ـبـ", "_", true);
        row("_ takes heh with its hamza", "هٔ", "_", true);
        row("_ before a folded letter", "كتاب", "_تاب", true);
        row("folded letter before _", "يكم", "%ک_", true);
        row("% before a folded letter", "امام علي", "%ی", true);
        row("folded letter before %", "يا علي", "ی%", true);
        row("_ needs a character", "", "_", false);
        row("% matches nothing too", "", "%", true);
        row("% at both ends only", "abc", "%b", false);
        // ب is two UTF-8 bytes but only one character.
        row("_ counts characters, not bytes", "ب", "__", false);

        // ESCAPE
        row("escaped % is a percent sign", "100% مطمئن", "100\\%%", true, "\\");
        row("escaped % needs one", "1000 مطمئن", "100\\%%", false, "\\");
        row("escaped _ is an underscore", "a_b", "a\\_b", true, "\\");
        row("escaped _ needs one", "axb", "a\\_b", false, "\\");
        row("escaped letter still folds", "علي", "عل\\ی", true, "\\");
        row("% as the escape", "50%", "50%%", true, "%");
        row("% as the escape is no wildcard", "50x", "50%", false, "%");
        // The escape may itself be a multi-byte letter; here ن makes the _ after it literal.
        row("a Persian letter as the escape", "a_b", "aن_b", true, "ن");
        row("escape at the end matches nothing", "a", "a\\", false, "\\");

        // Bytes that are not UTF-8 compare as themselves, one character each
        bytes("stray bytes before a word", "\xFF\xFE"
                                           "ab",
              "%ab", true);
        bytes("a stray byte is one character", "\xFF", "_", true);
        bytes("a stray byte equals itself", "a\xD9", "a\xD9", true);
        bytes("a cut letter is not the letter", "\xD9", u8("ن"), false);
        bytes("no match inside a letter", u8("ن"), "%\xD9%", false);
        // C0 80 is not valid UTF-8, so each of its bytes is one character: a, then two more,
        // giving a__.
        bytes("overlong form is two characters", "a\xC0\x80", "a__", true);
        bytes("surrogate is three characters", "\xED\xA0\x80", "___", true);
        // The text is a whole ن followed by a lone D9 byte; the lone byte is the one character
        // that _ takes.
        bytes("letter cut at the end", u8("ن") + "\xD9", u8("%ن_"), true);

        // Long patterns
        row("60,000 letters folded", QStringLiteral("بي") + QString("سلامي").repeated(12000) + "!",
            "%بی" + QString("سلامی").repeated(12000) + "%", true);
        row("60,000 letters, last one differs", QStringLiteral("بي") + QString("سلامي").repeated(12000),
            "%بی" + QString("سلامی").repeated(11999) + "سلامک%", false);
        // The text has no b, so the answer is false. A matcher that tried every placement of the
        // 500 a's before giving up would not finish in reasonable time, and this row requires that
        // it does.
        row("many % do not backtrack forever", QString("a").repeated(3000), QString("%a").repeated(500) + "%b", false);
    }
    // Converts the escape string to a LikePattern::Character, which must succeed for every row,
    // then compiles the pattern with that escape and checks the answer against the row.
    void rules()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, pattern);
        QFETCH(QString, escape);
        QFETCH(bool, matches);
        LikePattern::Character escapeCharacter = LikePattern::noEscape;
        if (!escape.isEmpty())
            QVERIFY(LikePattern::singleCharacter(u8(escape).toStdString(), escapeCharacter));
        // The pattern is passed with its explicit size, so bytes that are not UTF-8 reach the
        // compiler as they are.
        const LikePattern compiled(std::string_view(pattern.constData(), pattern.size()), escapeCharacter);
        QCOMPARE(compiled.matches(text.constData(), text.size()), matches);
    }

    // Pieces are the units the random texts and terms are glued from. FF, 80 and D8 are stray
    // bytes; D8 is a lead byte with no continuation of its own.
    void termMatchesWhereTheFoldedTextHoldsIt_data()
    {
        QTest::addColumn<QByteArrayList>("pieces");
        const QByteArrayList plain{u8("ی"), u8("ي"), u8("ى"), u8("ک"), u8("ك"), u8("ا"), u8("أ"), u8("ٱ"),
                                   u8("آ"), u8("ه"), u8("ۀ"), u8("ع"), u8("ل"), u8("َ"), u8("ـ"),
                                   u8("\u200C"), u8("۱"), u8("١"), "1", "a", "A", " ", "\xFF", "\x80", "\xD8"};
        QTest::newRow("letters that fold, marks, stray bytes") << plain;
        // A term's first letter may be written as letter + mark or inside a
        // presentation form, and a mark may follow any letter of the term.
        QTest::newRow("with madda and hamza marks and presentation forms")
            << plain + QByteArrayList{u8("\u0653"), u8("\u0654"), u8("\u0655"), u8("و"), u8("ﻋ"), u8("ﻰ"), u8("ﻻ"), u8("ﺁ"), u8("ﺍ"), u8("ﮐ"), u8("ﯾ"), u8("\uFE76"), "\xEF"};
    }
    // A term between two % matches exactly where the folded text holds the
    // folded term, in texts of letters that fold, marks that are left out or
    // compose and stray bytes, with the term often there in another form.
    void termMatchesWhereTheFoldedTextHoldsIt()
    {
        QFETCH(QByteArrayList, pieces);
        // The seed is fixed so that any failure repeats on the next run.
        std::mt19937 random(20261213);
        // below(n) is uniform in [0, n-1] and needs n of at least 1.
        auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        for (int i = 0; i < 20000; ++i) {
            QList<QByteArray> text;
            for (int length = below(24); length > 0; --length)
                text.append(pieces[below(int(pieces.size()))]);
            QByteArray term;
            // When the text has pieces, three terms in four (below(4) nonzero) are a run of 1 to 4
            // of its pieces, cut off at the text's end, with each piece kept two times in three.
            // The remaining terms are 1 to 3 random pieces.
            if (!text.isEmpty() && below(4)) {
                // A run of the text, each piece sometimes swapped for another.
                const int from = below(int(text.size()));
                for (int k = from; k < std::min<int>(int(text.size()), from + 1 + below(4)); ++k)
                    term += below(3) ? text[k] : pieces[below(int(pieces.size()))];
            } else {
                for (int length = 1 + below(3); length > 0; --length)
                    term += pieces[below(int(pieces.size()))];
            }
            // The pieces are joined as raw bytes, so a stray lead byte can combine with the next
            // piece into another sequence. The folded text below is made from the same joined
            // bytes, so the expected answer still matches what the matcher sees.
            const QByteArray joined = text.join();
            // The compiled pattern is "%term%" without escape, and containedText must give its
            // folded term. The expected answer is whether foldText's output of the whole text
            // contains that term, checked by a plain substring search.
            const LikePattern compiled(("%" + term + "%").toStdString());
            std::string folded;
            LikePattern::foldText(joined.toStdString(), folded);
            const std::optional<std::string> contained = compiled.containedText();
            QVERIFY(contained);
            const bool expected = folded.find(*contained) != std::string::npos;
            // On a mismatch the message shows both text and term as hex bytes, since they may not
            // be valid UTF-8.
            if (compiled.matches(joined.constData(), std::size_t(joined.size())) != expected)
                QFAIL(qPrintable(QStringLiteral("'%1' LIKE '%%2%': the folded text says %3")
                                     .arg(QString::fromLatin1(joined.toHex(' ')), QString::fromLatin1(term.toHex(' ')),
                                          expected ? "yes" : "no")));
        }
    }

    // Where no folding rule applies, ours answers as SQLite's own like does,
    // directly and as the connection's LIKE and LIKE ... ESCAPE.
    void agreesWithSqliteWhereNothingFolds()
    {
        // Runs two passes, without and with ESCAPE '\', each on 20,000 random pairs; the generator
        // is not reseeded between them. plainAlphabet includes the backslash, so escaped
        // characters and a trailing escape occur in the second pass.
        std::mt19937 random(20240611);
        for (bool withEscape : {false, true}) {
            LikeStatement builtIn(false, withEscape), ours(true, withEscape);
            for (int i = 0; i < 20000; ++i) {
                const QByteArray text = randomText(random, 14);
                const QByteArray pattern = randomPattern(random, text);
                const bool expected = builtIn(text, pattern);
                const LikePattern compiled(pattern.toStdString(), withEscape ? U'\\' : LikePattern::noEscape);
                // The same pair is checked both directly through LikePattern and through the
                // connection where registerLike was called; each must give SQLite's built-in
                // answer.
                if (compiled.matches(text.constData(), text.size()) != expected || ours(text, pattern) != expected)
                    QFAIL(qPrintable(QStringLiteral("'%1' LIKE '%2'%3: SQLite says %4")
                                         .arg(QString::fromUtf8(text), QString::fromUtf8(pattern),
                                              withEscape ? " ESCAPE '\\'" : "", expected ? "yes" : "no")));
            }
        }
    }

    // The filter's statement on a database file, through the connection.
    void filterStatementOnTheFile_data()
    {
        // typed is the user's filter text; found lists the titles expected back, in order.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("Persian letters find Arabic ones") << "علی" << QStringList{"امام علي (ع)"};
        QTest::newRow("Persian kaf finds Arabic kaf") << "کتاب" << QStringList{"كتاب نماز"};
        QTest::newRow("quote doubled in the literal") << "'صوم'" << QStringList{"معنای 'صوم' در لغت"};
        QTest::newRow("percent typed is a wildcard") << "0%م" << QStringList{"100% مطمئن"};
        // Only كتاب finds اب: the title آب has alef with madda, and آرامش begins with alef plus a
        // combining madda, and neither of those folds to plain alef.
        QTest::newRow("alef does not find alef with madda") << "اب" << QStringList{"كتاب نماز"};
        QTest::newRow("alef with madda finds alef + madda") << "آرامش" << QStringList{"ا\u0653رامش دل"};
        QTest::newRow("alef does not find alef + madda") << "ارامش" << QStringList{};
        QTest::newRow("letters find presentation forms") << "صبر جمیل" << QStringList{"ﺻﺒﺮ ﺟﻤﯿﻞ"};
        QTest::newRow("60,000 letters") << "بی" + QString("سلامی").repeated(12000) << QStringList{longTitle};
    }
    // Builds the titles database and loads filterStatement's SQL for the kolliyat slot into a
    // Query on kalam.mdb, then reads kholase from each row in row order.
    void filterStatementOnTheFile()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        // db lives until the end of the test, so it outlasts every read through the connection.
        TestDatabase db(titlesSql(sqlTitles));
        Connection connection;
        connection.setConnectionString("Data Source=kalam.mdb");
        Query query(&connection);
        query.setObjectName("Qkolliyat");
        query.replaceStatement(filterStatement(Slot::Kolliyat, typed));
        QStringList titles;
        for (int row = 0; row < query.rowCount(); ++row)
            titles << query.text(row, query.fieldIndex("kholase"));
        QCOMPARE(titles, found);
    }

    // Runs single SQL expressions on the opened connection's handle to check error text, NULL
    // handling and byte input.
    void escapeNullAndStrayBytesThroughSql()
    {
        TestDatabase db(titlesSql(sqlTitles));
        Connection connection;
        connection.setConnectionString("Data Source=kalam.mdb");
        connection.open();
        auto scalar = [&](const char *sql) {
            sqlite3_stmt *statement = nullptr;
            sqlite3_prepare_v2(connection.handle(), sql, -1, &statement, nullptr);
            // A step that yields no row returns "error: " followed by the connection's message, so
            // a raised error can be compared as a string.
            QString result = sqlite3_step(statement) == SQLITE_ROW
                ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)))
                : "error: " + QString::fromUtf8(sqlite3_errmsg(connection.handle()));
            sqlite3_finalize(statement);
            return result;
        };
        // The C string "\\%" is backslash-percent in SQL, so the pattern is 0, then a literal %,
        // then anything. Only "100% مطمئن" has that.
        QCOMPARE(scalar("SELECT count(*) FROM kolliyat WHERE kholase LIKE '%0\\%%' ESCAPE '\\'"), QString("1"));
        QCOMPARE(scalar("SELECT 'a' LIKE 'a' ESCAPE 'xy'"), QString("error: ESCAPE expression must be a single character"));
        // coalesce turns a NULL result into the text 'null', so sqlite3_column_text is never asked
        // for a NULL.
        QCOMPARE(scalar("SELECT coalesce(NULL LIKE 'a', 'null')"), QString("null"));
        QCOMPARE(scalar("SELECT coalesce('a' LIKE NULL, 'null')"), QString("null"));
        // The integer 12 is compared as the text "12", and the Persian digit ۱ folds to 1.
        QCOMPARE(scalar("SELECT 12 LIKE '۱_'"), QString("1"));
        // The blob's FF byte is a stray byte that counts as one character, so a_b matches a, FF,
        // b.
        QCOMPARE(scalar("SELECT CAST(x'61FF62' AS TEXT) LIKE 'a_b'"), QString("1"));
        // D9 alone is a cut letter and does not contain ن.
        QCOMPARE(scalar("SELECT x'D9' LIKE '%ن%'"), QString("0"));
    }
};

// The test uses no widgets, so no application object is created.
QTEST_APPLESS_MAIN(LikeTest)
#include "tst_like.moc"
