// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// Made-up Persian text of the lengths a question-and-answer collection holds,
// as UTF-8 bytes. The same seed always gives the same text, on any machine.
class PersianText
{
public:
    explicit PersianText(std::uint64_t seed) : m_state(seed) {}

    // Each call replaces `out`.
    void title(std::string &out);     // one line of about 40 characters, ending in a question mark
    void question(std::string &out);  // two to four sentences, sometimes on separate lines
    void answer(std::string &out);    // paragraphs between 1.5 and 4 KB, CR LF between them
    void footnotes(std::string &out); // one to four numbered sources, CR LF between them

    // Older files were typed on Arabic keyboards: yeh and kaf as the Arabic
    // letters instead of the Persian ones. Same length in bytes.
    static void useArabicYehAndKaf(std::string &text);

    std::uint32_t below(std::uint32_t bound); // uniform in [0, bound)

private:
    void sentence(std::string &out, int minWords, int maxWords);
    void persianNumber(std::string &out, int value);

    std::uint64_t m_state;
};
