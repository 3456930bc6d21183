// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersianText.h"

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

using Words = std::vector<std::string_view>;

// The small words that glue every Persian sentence together.
const Words glue{"و", "در", "به", "از", "که", "این", "را", "با", "است", "آن", "برای", "یک", "خود", "تا", "بر",
                 "هم", "نیز", "می‌شود", "شده", "کرده", "دارد", "بود", "باشد", "او", "ما", "هر", "اگر", "پس",
                 "چون", "زیرا", "همه", "بلکه", "نه", "یا", "ایشان", "می‌کند", "می‌دهد", "نمی‌شود", "آن‌ها"};

// Words of theology, most frequent first: drawn with falling frequency.
const Words topics{
    "خدا", "خداوند", "پیامبر", "امام", "قرآن", "آیه", "روایت", "انسان", "ایمان", "عقل", "حدیث", "دین",
    "توحید", "عدل", "نبوت", "امامت", "معاد", "قیامت", "جهان", "آفرینش", "حکمت", "علم", "قدرت", "رحمت",
    "هدایت", "حقیقت", "معرفت", "دلیل", "پرسش", "پاسخ", "معنای", "اهل", "بیت", "نماز", "روزه", "دعا",
    "عبادت", "اطاعت", "گناه", "توبه", "بهشت", "دوزخ", "دنیا", "آخرت", "روح", "نفس", "مرگ", "زندگی",
    "وحی", "معجزه", "شفاعت", "توسل", "اخلاق", "تقوا", "صبر", "شکر", "اراده", "اختیار", "قضا", "قدر",
    "سرنوشت", "عدالت", "ظلم", "حق", "باطل", "شیطان", "فرشته", "برزخ", "مؤمنان", "کافران", "امت",
    "پیامبران", "امامان", "دانشمندان", "برهان", "استدلال", "مفهوم", "یقین", "تردید", "باور", "اعتقاد",
    "صفات", "ذات", "کمال", "آزادی", "مسئولیت", "جامعه", "خانواده", "محبت", "دوستی", "جهاد", "صلح",
    "ولایت", "غدیر", "عاشورا", "کربلا", "مهدی", "ظهور", "انتظار", "غیبت", "رجعت", "حج", "زکات", "خمس",
    "فقه", "احکام", "واجب", "مستحب", "حرام", "حلال", "تفسیر", "آسمان", "زمین", "نور", "فطرت", "کرامت",
    "عزت", "ذلت", "فقر", "ثروت", "سختی", "آرامش", "امید", "ترس", "نیکی", "بدی", "پاداش", "کیفر",
    "شریعت", "طریقت", "عرفان", "فلسفه", "کلام", "منطق", "تاریخ", "سیره", "سنت", "بدعت", "مسجد", "کعبه",
    "رمضان", "شب", "جوان", "پدر", "مادر", "فرزند", "همسایه", "یتیم", "مسافر", "بیمار", "زندان", "هجرت"};

// Words a searcher looks for: each is in two or three answers of a hundred.
const Words rareTerms{"عصمت", "بشارت", "تقیه", "بداء", "استدراج", "مباهله", "اعتکاف", "تولی", "تبری", "طینت"};

// Lists used by title(), question() and footnotes(); each is picked from uniformly with below().
const Words titleOpenings{"آیا", "چرا", "چگونه", "فلسفه", "معنای", "رابطه", "حکم", "دلیل", "نظر اسلام درباره",
                          "تفاوت", "جایگاه", "نقش"};
const Words titleEndings{"چیست؟", "کدام است؟", "چه معنایی دارد؟", "درست است؟", "چگونه است؟", "؟"};
const Words questionOpenings{"می‌خواستم بدانم", "شنیده‌ام که", "برخی می‌گویند", "در کتابی خواندم که",
                             "دوستی از من پرسید", "لطفا توضیح دهید"};
const Words honorifics{"(ع)", "(ص)", "(س)", "(ره)"};
const Words suras{"بقره", "آل عمران", "نساء", "مائده", "انعام", "اعراف", "انفال", "توبه", "یونس", "هود",
                  "یوسف", "رعد", "ابراهیم", "نحل", "اسراء", "کهف", "مریم", "طه", "انبیا", "نور"};
const Words books{"کلینی، کافی", "شیخ صدوق، توحید", "علامه مجلسی، بحارالانوار", "علامه طباطبایی، المیزان",
                  "شیخ طوسی، تهذیب الاحکام", "شهید مطهری، عدل الهی", "شیخ مفید، الارشاد",
                  "علامه حلی، کشف المراد"};

// Index into `topics` with a Zipf-like falling frequency, looked up from a
// table so that drawing a word costs one random number.
const std::array<std::uint16_t, 4096> &topicTable()
{
    // Built once, on the first call. Word i has weight 1/(i+1)^0.9. Slot k holds the first word
    // whose running share of the total reaches the slot's midpoint, (k+0.5)/4096, so word i fills
    // about 4096·weight/total slots.
    static const std::array<std::uint16_t, 4096> table = [] {
        std::vector<double> weights;
        double total = 0;
        for (std::size_t i = 0; i < topics.size(); ++i)
            total += weights.emplace_back(1.0 / std::pow(double(i + 1), 0.9));
        std::array<std::uint16_t, 4096> t{};
        std::size_t word = 0;
        double reached = weights[0] / total;
        for (std::size_t k = 0; k < t.size(); ++k) {
            // The word + 1 bound keeps the index in range when rounding leaves `reached` just
            // below the last midpoint.
            while ((k + 0.5) / t.size() > reached && word + 1 < topics.size())
                reached += weights[++word] / total;
            t[k] = std::uint16_t(word);
        }
        return t;
    }();
    return table;
}

// Counts code points, not bytes: UTF-8 continuation bytes (10xxxxxx) are skipped, so "خدا" is 6
// bytes but 3 characters.
std::size_t characters(const std::string &utf8)
{
    std::size_t n = 0;
    for (unsigned char c : utf8)
        n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace

// Each call advances the state by a fixed constant and mixes it. The top 32 bits, multiplied by
// bound and shifted right by 32, scale into [0, bound): for example, 0x80000000 with bound 12
// gives 6. A bound of 0 gives 0.
std::uint32_t PersianText::below(std::uint32_t bound)
{
    // splitmix64: small, fast and the same everywhere.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return std::uint32_t((z >> 32) * bound >> 32);
}

void PersianText::persianNumber(std::string &out, int value)
{
    // Each ASCII digit maps to the Extended Arabic-Indic digit of the same value; for example, 12
    // becomes DB B1 DB B2. Callers here pass only positive values.
    const std::string digits = std::to_string(value);
    for (char d : digits) {
        out += "\xDB"; // U+06F0..U+06F9 are DB B0..DB B9
        out += char(0xB0 + (d - '0'));
    }
}

void PersianText::sentence(std::string &out, int minWords, int maxWords)
{
    // Word count is uniform between the bounds inclusive; for example, (10, 24) gives 10 +
    // below(15).
    const int words = minWords + int(below(std::uint32_t(maxWords - minWords + 1)));
    for (int i = 0; i < words; ++i) {
        if (i > 0)
            out += i % 7 == 6 && below(3) == 0 ? "، " : " ";
        // Two words in five are glue words; the rest are drawn from the Zipf-like topic table.
        if (below(5) < 2) {
            out += glue[below(std::uint32_t(glue.size()))];
        } else {
            const std::string_view word = topics[topicTable()[below(4096)]];
            out += word;
            if ((word == "امام" || word == "پیامبر") && below(2) == 0) {
                out += ' ';
                out += honorifics[below(std::uint32_t(honorifics.size()))];
            }
        }
    }
}

void PersianText::title(std::string &out)
{
    out.clear();
    out += titleOpenings[below(std::uint32_t(titleOpenings.size()))];
    const std::string_view ending = titleEndings[below(std::uint32_t(titleEndings.size()))];
    // The target is 30 to 41 characters less the ending's length. For example, "چیست؟" has 5
    // characters, so below(12) = 6 gives 31. Words are added until that is reached, so the last
    // word may overshoot.
    const std::size_t target = 30 + below(12) - characters(std::string(ending));
    while (characters(out) < target) {
        out += ' ';
        out += below(4) == 0 ? glue[below(std::uint32_t(glue.size()))] : topics[topicTable()[below(4096)]];
    }
    // A bare question mark attaches to the last word; longer endings get a space first.
    if (ending != "؟")
        out += ' ';
    out += ending;
}

void PersianText::question(std::string &out)
{
    out.clear();
    out += questionOpenings[below(std::uint32_t(questionOpenings.size()))];
    out += ' ';
    const int sentences = 2 + int(below(3));
    for (int s = 0; s < sentences; ++s) {
        if (s > 0)
            out += below(2) == 0 ? "\r\n" : " ";
        sentence(out, 10, 24);
        out += s + 1 == sentences ? "؟" : ".";
    }
}

void PersianText::answer(std::string &out)
{
    out.clear();
    // The target is counted in bytes, 1536 to 3735. The inner loop stops at the target even in the
    // middle of a paragraph, so the last sentence is what overshoots.
    const std::size_t target = 1536 + below(2200); // the last sentence brings it to about 4 KB at most
    bool rareTermUsed = false;
    while (out.size() < target) {
        if (!out.empty())
            out += "\r\n";
        const int sentences = 2 + int(below(4));
        for (int s = 0; s < sentences && out.size() < target; ++s) {
            if (s > 0)
                out += ' ';
            // At most one rare term per answer, drawn with chance 1/60 per sentence until one has
            // been used.
            if (!rareTermUsed && below(60) == 0) {
                out += rareTerms[below(std::uint32_t(rareTerms.size()))];
                out += ' ';
                rareTermUsed = true;
            }
            // One sentence in six is preceded by a short quotation in guillemets.
            if (below(6) == 0) {
                out += "«";
                sentence(out, 6, 12);
                out += "» ";
            }
            sentence(out, 8, 22);
            out += below(8) == 0 ? "؛" : ".";
        }
    }
}

void PersianText::footnotes(std::string &out)
{
    out.clear();
    // One to four lines, numbered in Persian digits from 1.
    const int lines = 1 + int(below(4));
    for (int i = 1; i <= lines; ++i) {
        if (i > 1)
            out += "\r\n";
        persianNumber(out, i);
        out += ". ";
        // Half the lines cite a sura and verse, half a book with its volume and page.
        if (below(2) == 0) {
            out += "سوره ";
            out += suras[below(std::uint32_t(suras.size()))];
            out += "، آیه ";
            persianNumber(out, 1 + int(below(200)));
        } else {
            out += books[below(std::uint32_t(books.size()))];
            out += "، ج ";
            persianNumber(out, 1 + int(below(30)));
            out += "، ص ";
            persianNumber(out, 1 + int(below(500)));
        }
        out += '.';
    }
}

void PersianText::useArabicYehAndKaf(std::string &text)
{
    // Persian yeh U+06CC (DB 8C) and keheh U+06A9 (DA A9) become Arabic yeh
    // U+064A (D9 8A) and kaf U+0643 (D9 83).
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        // Only byte pairs are compared. In valid UTF-8, DB and DA are lead bytes and never
        // continuation bytes, and the replacement trail bytes 8A and 83 cannot start a new match,
        // so one step forward after each change is enough.
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto trail = static_cast<unsigned char>(text[i + 1]);
        if (lead == 0xDB && trail == 0x8C) {
            text[i] = char(0xD9);
            text[i + 1] = char(0x8A);
        } else if (lead == 0xDA && trail == 0xA9) {
            text[i] = char(0xD9);
            text[i + 1] = char(0x83);
        }
    }
}
