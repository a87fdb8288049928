/*
 * Converts house numbers between typed text and the stored pair of format and value, in both
 * directions, and interpolates a number along a link. For decoding, one scan splits the text into
 * prefix, first number, separator and second number, and a fixed series of rules then adds each
 * format that fits to a bounded list, so the order of the rules is the order of the candidates.
 * The display switch undoes the same packing, so the multipliers, digit widths and class tables of
 * the two sides must change together. No state is kept between calls.
 */
#include "UNT/MDB/tile/mdb_AddressNumber.h"

#include "UNT/MDB/core/mdb_SearchWindow.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace
{
// The display text is built here first, then copied cut to the caller's size.
constexpr std::uint32_t gcAdrNumberWork = 152;
// The index is the class, so this order has to agree with AdrNumberCompassClass.
constexpr char gcAdrNumberCompass[4] = {'N', 'S', 'E', 'W'};
// The letter pairs of the grid kinds 8-10, by class.
constexpr char gcAdrNumberGridFirst[8] = {'N', 'N', 'S', 'S', 'E', 'E', 'W', 'W'};
// Read together with the table above at the same index: class 0 is N with W, class 4 is E with S.
// Parser and display both use the pair, so entries must move in both tables at once.
constexpr char gcAdrNumberGridSecond[8] = {'W', 'E', 'W', 'E', 'S', 'N', 'N', 'S'};

// What one pass over a typed number collects.
struct AdrNumberParse_t
{
    // Holds the first four characters, while prefix_count goes on counting. A longer prefix thus
    // has a count that matches no rule, instead of passing for a four-character one.
    char prefix[4] = {};
    std::uint32_t prefix_count = 0;
    std::int64_t n1 = 0;
    std::uint32_t d1 = 0;
    // The separator after the first number; zero means none yet, and digits still go to n1.
    char m = 0;
    std::int64_t n2 = 0;
    std::uint32_t d2 = 0;
    // Leading zeros of the second number, needed because n2 alone cannot tell 45 from 045.
    std::uint32_t z = 0;
    char t = 0;
};

bool AdrNumberUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool AdrNumberDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits beyond nine are counted but no longer added, so that a long run cannot overflow.
void AdrNumberAddDigit(std::int64_t* number, std::uint32_t* digits, char c)
{
    if (*digits < 9)
        *number = *number * 10 + (c - '0');
    ++*digits;
}

// Splits the text in one pass; characters that are neither digits, capitals nor hyphens are
// skipped, lower-case letters included. "12N045" gives n1 12, m N, n2 45, d2 3 and z 1.
AdrNumberParse_t AdrNumberScan(const char* text)
{
    AdrNumberParse_t p;
    if (!text)
        return p;
    for (const char* c = text; *c; ++c)
    {
        const char ch = *c;
        const bool letter = AdrNumberUpper(ch) || ch == '-';
        if (AdrNumberDigit(ch))
        {
            if (p.m == 0)
                AdrNumberAddDigit(&p.n1, &p.d1, ch);
            else
            {
                // The two counts are equal just as long as all digits so far were zeros, so a zero
                // further on, as in 405, is not counted.
                if (p.d2 == p.z && ch == '0')
                    ++p.z;
                AdrNumberAddDigit(&p.n2, &p.d2, ch);
            }
        }
        else if (letter && p.d1 == 0)
        {
            if (p.prefix_count < 4)
                p.prefix[p.prefix_count] = ch;
            ++p.prefix_count;
        }
        else if (letter && p.m == 0)
            p.m = ch;
        else if (letter && AdrNumberUpper(ch))
        {
            // A letter after the second number (or right after M) ends the pass.
            p.t = ch;
            break;
        }
    }
    return p;
}

bool AdrNumberCompass(char c)
{
    return c == 'N' || c == 'S' || c == 'E' || c == 'W';
}

std::uint8_t AdrNumberCompassClass(char c)
{
    return c == 'N' ? 0 : c == 'S' ? 1 : c == 'E' ? 2 : 3;
}

// The grid class of a letter pair, or 8 when the pair is not one.
std::uint8_t AdrNumberGridClass(char first, char second)
{
    for (std::uint8_t c = 0; c < 8; ++c)
        if (gcAdrNumberGridFirst[c] == first && gcAdrNumberGridSecond[c] == second)
            return c;
    return 8;
}

// Ten to the power w; 1 when w is 0.
std::int64_t AdrNumberPow10(std::uint32_t w)
{
    std::int64_t p = 1;
    while (w-- > 0)
        p *= 10;
    return p;
}

class AdrNumberOut_t
{
public:
    AdrNumberOut_t(mdb_adr_fmt_nmbr_type* out, std::uint32_t capacity)
        : mOut(out), mCapacity(capacity)
    {
    }
    bool Room() const { return mCount < mCapacity; }
    void Add(std::uint8_t kind, std::uint8_t cls, std::int64_t value)
    {
        // A full list drops the candidate silently, so with a small capacity the later rules lose
        // out.
        if (!Room())
            return;
        mOut[mCount++] = {mdb_adr_fmt(kind, cls), static_cast<std::int32_t>(value)};
    }
    std::uint32_t Count() const { return mCount; }

private:
    mdb_adr_fmt_nmbr_type* mOut;
    std::uint32_t mCapacity;
    std::uint32_t mCount = 0;
};

// Packs the letters as base-26 digits above a number field of 1000. Each spelling adds two
// candidates, with and without hyphen, and the form that was typed comes first.
void AdrNumberLetterPrefix(const AdrNumberParse_t& p, AdrNumberOut_t* out)
{
    const char* l = p.prefix;
    if (p.prefix_count < 2 || !AdrNumberUpper(l[0]) || !AdrNumberUpper(l[1]))
        return;
    // "AB12" gives 0 * 26000 + 1 * 1000 + 12 = 1012.
    const std::int64_t two = (l[0] - 'A') * 26000 + (l[1] - 'A') * 1000 + p.n1;
    // Evaluated only after l[2] has been checked to be a capital. "ABC5" gives 0 + 26000 + 2000 +
    // 5 = 28005.
    const auto three = [&] {
        return std::int64_t{l[0] - 'A'} * 676000 + (l[1] - 'A') * 26000 + (l[2] - 'A') * 1000 +
               p.n1;
    };
    if (p.prefix_count == 2)
    {
        out->Add(16, 0, two);
        out->Add(16, 1, two);
    }
    else if (p.prefix_count == 3 && AdrNumberUpper(l[2]))
    {
        out->Add(16, 2, three());
        out->Add(16, 3, three());
    }
    else if (p.prefix_count == 3 && l[2] == '-')
    {
        out->Add(16, 1, two);
        out->Add(16, 0, two);
    }
    else if (p.prefix_count == 4 && AdrNumberUpper(l[2]) && l[3] == '-')
    {
        out->Add(16, 3, three());
        out->Add(16, 2, three());
    }
}

int AdrNumberPrint(char* work, const char* format, std::int64_t a)
{
    return std::snprintf(work, gcAdrNumberWork, format, static_cast<long long>(a));
}

// The display text of a number into the work buffer.
void AdrNumberDisplay(char* w, std::int32_t value, std::uint8_t format, std::int32_t second_value,
                      std::uint8_t second_format, const char* suffix)
{
    const std::int64_t v = value;
    const std::uint8_t kind = mdb_adr_fmt_kind(format);
    const std::uint8_t c = mdb_adr_fmt_class(format);
    const char compass = c < 4 ? gcAdrNumberCompass[c] : ' ';
    const auto letter = [](std::int64_t index) { return static_cast<char>('A' + index); };
    const auto ll = [](std::int64_t x) { return static_cast<long long>(x); };
    const std::size_t n = gcAdrNumberWork;
    // Kinds and classes that print nothing below leave an empty string.
    w[0] = '\0';
    switch (kind)
    {
    case 0:
        AdrNumberPrint(w, "%lld", v);
        break;
    case 1:
    case 2:
    case 3:
    case 4:
        // Kinds 1 to 4 hold the letter in steps of eight: kind 2 class 4 is index 12, the letter
        // M.
        std::snprintf(w, n, "%c%lld", letter((kind - 1) * 8 + c), ll(v));
        break;
    case 5:
        std::snprintf(w, n, "%c%lld", compass, ll(v));
        break;
    case 6:
        std::snprintf(w, n, "%lld%c", ll(v), c == 0 ? 'E' : c == 1 ? 'W' : ' ');
        break;
    case 7:
        // The second part is padded to three digits: 12045 with class 0 prints as 12N045.
        std::snprintf(w, n, "%lld%c%03lld", ll(v / 1000), compass, ll(v % 1000));
        break;
    case 8:
    case 9:
    case 10:
    {
        const char* shapes[3] = {"%c%lld%c%03lld", "%c%lld%c%04lld", "%c%lld%c%05lld"};
        // Kinds 8, 9 and 10 keep 3, 4 and 5 digits for the second number, matching the padding in
        // shapes. 123045 with kind 8 class 0 prints as N123W045.
        const std::int64_t p = AdrNumberPow10(kind - 5);
        std::snprintf(w, n, shapes[kind - 8], gcAdrNumberGridFirst[c], ll(v / p),
                      gcAdrNumberGridSecond[c], ll(v % p));
        break;
    }
    case 11:
    case 12:
    case 13:
    {
        const char* shapes[3] = {"%lld-%02lld", "%lld-%03lld", "%lld-%04lld"};
        // Two to four digits follow the hyphen: 1205 with kind 11 prints as 12-05.
        const std::int64_t p = AdrNumberPow10(kind - 9);
        std::snprintf(w, n, shapes[kind - 11], ll(v / p), ll(v % p));
        break;
    }
    case 14:
        // Puts back the leading zero that the value cannot hold: 7 becomes 007, 150 becomes 0150
        // and 1500 becomes 01500.
        AdrNumberPrint(w, v < 100 ? "%03lld" : v >= 1000 ? "%05lld" : "%04lld", v);
        break;
    case 15:
        // 314034 is 12 * 26000 + 2 * 1000 + 34 and prints as 12C34.
        std::snprintf(w, n, "%lld%c%lld", ll(v / 26000), letter(v % 26000 / 1000),
                      ll(v % 26000 % 1000));
        break;
    case 16:
        if (c == 0 || c == 1)
            std::snprintf(w, n, c == 0 ? "%c%c%lld" : "%c%c-%lld", letter(v / 26000),
                          letter(v % 26000 / 1000), ll(v % 1000));
        else if (c == 2 || c == 3)
            std::snprintf(w, n, c == 2 ? "%c%c%c%lld" : "%c%c%c-%lld", letter(v / 676000),
                          letter(v % 676000 / 26000), letter(v % 26000 / 1000), ll(v % 1000));
        break;
    case gcMdbAdrKindPoint:
        if (c == 0 && mdb_adr_fmt_kind(second_format) == gcMdbAdrKindPoint)
        {
            // The class of the second format decides how the unit is written. With class 3 a
            // second value of 53 is 2 * 26 + 1, so 12 prints as 12/2B; other classes than 1, 2 and
            // 3 leave the text empty.
            const std::uint8_t c2 = mdb_adr_fmt_class(second_format);
            const std::int64_t s = second_value;
            if (c2 == 3)
                std::snprintf(w, n, "%lld/%lld%c", ll(v), ll(s / 26), letter(s % 26));
            else if (c2 == 1 || c2 == 2)
                std::snprintf(w, n, "%lld/%lld", ll(v), ll(s));
        }
        else if (c == 4)
            std::snprintf(w, n, "%lld%c", ll(v / 26), letter(v % 26));
        else if (c == 5)
            AdrNumberPrint(w, "%lld", v);
        else if (c == 6)
            std::snprintf(w, n, "%lld%.*s", ll(v), static_cast<int>(n), suffix ? suffix : "");
        break;
    default:
        break;
    }
}
} // namespace

std::uint32_t mdb_decode_address_number(const char* text, mdb_adr_fmt_nmbr_type* candidates,
                                        std::uint32_t capacity)
{
    AdrNumberOut_t out(candidates, capacity);
    const AdrNumberParse_t p = AdrNumberScan(text);
    const bool no_prefix = p.prefix_count == 0;
    const bool one_letter = p.prefix_count == 1 && AdrNumberUpper(p.prefix[0]);
    const bool m_letter = AdrNumberUpper(p.m);

    // 1. Plain, and zero-padded when the text starts with 0.
    if (no_prefix && p.d1 >= 1 && p.m == 0)
    {
        out.Add(0, 0, p.n1);
        if (text && text[0] == '0')
            out.Add(14, 0, p.n1);
    }
    // 2. One letter before the number, and a compass letter as such.
    if (one_letter && p.d2 == 0 && p.m == 0)
    {
        const int i = p.prefix[0] - 'A';
        // The reverse of the display's letter index: M is 12, so kind 12 / 8 + 1 = 2 and class 4.
        // N also fits the compass format and gets a second candidate from the next line.
        out.Add(static_cast<std::uint8_t>(i / 8 + 1), static_cast<std::uint8_t>(i % 8), p.n1);
        if (AdrNumberCompass(p.prefix[0]))
            out.Add(5, AdrNumberCompassClass(p.prefix[0]), p.n1);
    }
    // 3. Two or three letters, optionally hyphenated.
    if (p.m == 0 && p.d2 == 0)
        AdrNumberLetterPrefix(p, &out);
    // 4. A number and E or W.
    if (no_prefix && p.d2 == 0 && (p.m == 'E' || p.m == 'W'))
        out.Add(6, p.m == 'E' ? 0 : 1, p.n1);
    // Three digits are the most that fit below the factor of 1000 in rules 5 and 6. "12N045" meets
    // both and gives 325045 as kind 15, then 12045 as kind 7.
    const bool short_second = p.d1 >= 1 && p.d2 >= 1 && p.d2 <= 3 && p.t == 0;
    // 5. Number, letter, number.
    if (no_prefix && short_second && m_letter)
        out.Add(15, 0, p.n1 * 26000 + (p.m - 'A') * 1000 + p.n2);
    // 6. Number, compass letter, number.
    if (no_prefix && short_second && AdrNumberCompass(p.m))
        out.Add(7, AdrNumberCompassClass(p.m), p.n1 * 1000 + p.n2);
    // 7. Grid numbers: the second number's width from its significant digits up to 5.
    const std::uint32_t s = p.d2 - p.z;
    if (one_letter && p.d2 >= 1 && p.d2 <= 5 && p.t == 0 && s <= 5)
    {
        // A pair outside the tables gives 8, which ends the loop below before its first pass.
        const std::uint8_t cls = AdrNumberGridClass(p.prefix[0], p.m);
        for (std::uint32_t w = s > 3 ? s : 3; cls < 8 && w <= 5 && out.Room(); ++w)
            out.Add(static_cast<std::uint8_t>(5 + w), cls, p.n1 * AdrNumberPow10(w) + p.n2);
    }
    // 8. Hyphenated numbers.
    if (no_prefix && p.m == '-' && p.d2 >= 1 && p.d2 <= 4 && p.t == 0)
        for (std::uint32_t w = s > 2 ? s : 2; w <= 4 && out.Room(); ++w)
            out.Add(static_cast<std::uint8_t>(9 + w), 0, p.n1 * AdrNumberPow10(w) + p.n2);
    // 9. Nothing fitted: the first number as it is.
    if (out.Count() == 0)
        out.Add(0, 0, p.n1);
    return out.Count();
}

void MDB_bld_adr_nmbr_str_ex(char* text, std::uint32_t size, std::int32_t value,
                             std::uint8_t format, std::int32_t second_value,
                             std::uint8_t second_format, const char* suffix)
{
    if (!text || size == 0)
        return;
    // When the allocation fails, the caller's text is left unchanged.
    std::unique_ptr<char[]> work(new (std::nothrow) char[gcAdrNumberWork]);
    if (!work)
        return;
    AdrNumberDisplay(work.get(), value, format, second_value, second_format, suffix);
    work[gcAdrNumberWork - 1] = '\0';
    const std::size_t length = std::strlen(work.get());
    // One byte is kept for the terminator: with size 4, "12N045" is cut to "12N".
    const std::size_t kept = length < size - 1 ? length : size - 1;
    std::memcpy(text, work.get(), kept);
    text[kept] = '\0';
}

void MDB_bld_adr_nmbr_str(char* text, std::uint32_t size, std::int32_t value, std::uint8_t format)
{
    // With a zero second format, a number of kind 17 class 0 gives an empty text.
    MDB_bld_adr_nmbr_str_ex(text, size, value, format, 0, 0, nullptr);
}

std::int32_t est_adr(std::int32_t start, std::int32_t end, std::uint8_t parity, std::int32_t length,
                     std::int32_t position)
{
    // The range is put in ascending order, and a descending one is handled by measuring from the
    // other end. For 20 down to 10 with parity 1, length 100 and position 40, along is 60, the
    // span of 5 steps scales to 3, and the result is 10 + 6 = 16.
    std::int32_t lo = start < end ? start : end;
    std::int32_t hi = start < end ? end : start;
    // Shift for the step between numbers: even and odd ranges move in twos, so the result keeps
    // the parity of lo.
    int e = 0;
    if (parity == 1 || parity == 2)
        e = 1;
    else if (parity != 3)
        lo = hi = 0;
    // Keeps a zero length out of the scaling below.
    if (length == 0)
        return lo;
    const std::int32_t along = end >= start ? position : length - position;
    // Subtracting in 64 bits avoids an overflow when the two ends lie far apart.
    const auto span = static_cast<std::int32_t>((std::int64_t{hi} - lo) >> e);
    return static_cast<std::int32_t>(lo + (std::int64_t{MDB_scale_s32(span, along, length)} << e));
}
