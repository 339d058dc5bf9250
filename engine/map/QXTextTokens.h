// QXTextTokens.h: the words of a small text file, for the map library's
// text readers: camera scripts, MSP visibility records and MDN lists (local
// header, not part of the library's interface).
//
// The file is read whole through the bounded byte reader and cut at the
// blanks of a "%s" scan; a word keeps at most its first 63 characters (the
// readers' 64-byte word buffer), the rest of a longer word is passed over
// with it. Every read past the last word fails, so a file that ends inside
// a block ends the reading there.
#ifndef QX_TEXT_TOKENS_H
#define QX_TEXT_TOKENS_H

#include <charconv>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "QXByteReader.h"

class CQXTextTokens {
public:
    // Longest word kept.
    static const size_t WORD_MAX = 63;

    // Cuts everything the reader holds into words.
    explicit CQXTextTokens(CQXByteReader& r) : m_uiNext(0), m_uiBase(r.Tell()), m_bPointIsDot(PointIsDot())
    {
        // The bytes in one read, then each word made from its first bytes.
        std::string text(r.Remaining(), '\0');
        if (!text.empty())
            r.Read(&text[0], (uint32_t)text.size());
        const char* p = text.data();
        const char* end = p + text.size();
        // Room for every word at once (counted first): a camera script of
        // thousands of words would otherwise be moved again and again.
        size_t words = 0;
        for (const char* q = p; q < end; q++)
            words += !IsBlank((uint8_t)*q) && (q == p || IsBlank((uint8_t)q[-1]));
        m_words.reserve(words);
        m_offsets.reserve(words);
        while (p < end) {
            while (p < end && IsBlank((uint8_t)*p))
                p++;
            if (p == end)
                break;
            const char* start = p;
            while (p < end && !IsBlank((uint8_t)*p))
                p++;
            const size_t n = (size_t)(p - start);
            m_words.emplace_back(start, n < WORD_MAX ? n : size_t(WORD_MAX));
            m_offsets.push_back(m_uiBase + (uint32_t)(start - text.data()));
        }
    }

    // The next word; false at the end of the file.
    bool Next(std::string& out)
    {
        if (m_uiNext >= m_words.size())
            return false;
        out = m_words[m_uiNext++];
        return true;
    }

    // Where the next word starts in the file; false when all are read.
    bool NextOffset(uint32_t& offset) const
    {
        if (m_uiNext >= m_words.size())
            return false;
        offset = m_offsets[m_uiNext];
        return true;
    }

    // Total number of words and those not read yet.
    size_t Count() const { return m_words.size(); }
    size_t Left() const { return m_words.size() - m_uiNext; }

    // How many of the words not read yet are word.
    size_t CountLeft(const char* word) const
    {
        size_t n = 0;
        for (size_t i = m_uiNext; i < m_words.size(); i++)
            if (m_words[i] == word)
                n++;
        return n;
    }

    // Passes over n words; false (at the end of the file) when it ends first.
    bool Skip(size_t n)
    {
        if (Left() < n) {
            m_uiNext = m_words.size();
            return false;
        }
        m_uiNext += n;
        return true;
    }

    // Passes over words up to and including word; false when it never comes.
    bool SkipTo(const char* word)
    {
        std::string w;
        while (Next(w))
            if (w == word)
                return true;
        return false;
    }

    // The next word as an integer / a float (the C library's conversions:
    // a word that is no number gives 0; integers are held to the int range).
    bool NextInt(int& v)
    {
        if (m_uiNext >= m_words.size())
            return false;
        long l = std::strtol(m_words[m_uiNext++].c_str(), nullptr, 10);
        v = l > INT_MAX ? INT_MAX : (l < INT_MIN ? INT_MIN : static_cast<int>(l));
        return true;
    }
    bool NextFloat(float& v)
    {
        if (m_uiNext >= m_words.size())
            return false;
        v = static_cast<float>(ToDouble(m_words[m_uiNext++], m_bPointIsDot));
        return true;
    }

private:
    // strtod's value of a word. A plain decimal number (an optional minus,
    // digits with at most one point, an optional exponent), which is what
    // the files hold, is converted by std::from_chars: the same correctly
    // rounded value at a fraction of the cost. Anything else (a sign
    // plus, hexadecimal, inf and nan, trailing letters), a value out of
    // range, and any word under a locale whose decimal point is not '.'
    // (pointIsDot false), goes to strtod itself.
    static double ToDouble(const std::string& w, bool pointIsDot)
    {
        const char* p = w.c_str();
        const char* end = p + w.size();
        const char* q = p;
        if (q < end && *q == '-')
            q++;
        size_t digits = 0;
        while (q < end && *q >= '0' && *q <= '9')
            q++, digits++;
        if (q < end && *q == '.')
            for (q++; q < end && *q >= '0' && *q <= '9'; q++)
                digits++;
        bool plain = digits > 0;
        if (plain && q < end && (*q == 'e' || *q == 'E')) {
            q++;
            if (q < end && (*q == '+' || *q == '-'))
                q++;
            size_t exponent = 0;
            while (q < end && *q >= '0' && *q <= '9')
                q++, exponent++;
            plain = exponent > 0;
        }
        if (plain && q == end && pointIsDot) {
            double v = 0.0;
            const std::from_chars_result r = std::from_chars(p, end, v);
            if (r.ec == std::errc() && r.ptr == end)
                return v;
        }
        return std::strtod(p, nullptr);
    }

    // True when strtod's decimal point is '.' (the C locale's).
    static bool PointIsDot()
    {
        const char* point = std::localeconv()->decimal_point;
        return point != nullptr && point[0] == '.' && point[1] == '\0';
    }

    // The blanks of a "%s" scan in the C locale.
    static bool IsBlank(uint8_t c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

    std::vector<std::string> m_words;
    std::vector<uint32_t> m_offsets;   // where each word starts in the file
    size_t m_uiNext;
    uint32_t m_uiBase;   // the file offset the words were read from
    bool m_bPointIsDot;   // strtod's decimal point is '.', as the files write it
};

#endif
