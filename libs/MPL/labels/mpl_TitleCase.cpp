#include "MPL/labels/mpl_TitleCase.h"

#include "GLO/glo_String.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace mpl
{
namespace
{
// The rules read per UTF-16 unit. A wide text is read per character instead, which gives the
// same words and the same result: a character beyond the BMP is two surrogate units, and
// surrogates are neither letters, marks nor digits, so it separates words either way; every
// other character is one unit, and the case maps below keep such a unit one unit.
constexpr std::uint32_t gcTitleCaseUnits = 0x10000;
constexpr std::uint8_t gcTitleCaseWordUnit = 1;
constexpr std::uint8_t gcTitleCaseLetter = 2;
// The longest word of either list.
constexpr std::size_t gcTitleCaseLongestListed = 6;

struct TitleCaseTables_t
{
    std::array<std::uint8_t, gcTitleCaseUnits> classes{};
    std::array<char16_t, gcTitleCaseUnits> upper{};
    std::array<char16_t, gcTitleCaseUnits> lower{};
    // The small words and acronyms by length.
    std::array<std::vector<std::string_view>, gcTitleCaseLongestListed + 1> trivial;
    std::array<std::vector<std::string_view>, gcTitleCaseLongestListed + 1> acronyms;
};

// A case map of one unit that stays one unit (another BMP character, not a surrogate).
char16_t TitleCaseOneUnit(UChar32 unit, UChar32 mapped)
{
    const bool single = mapped < 0xD800 || (mapped > 0xDFFF && mapped < 0x10000);
    return static_cast<char16_t>(single ? mapped : unit);
}

std::unique_ptr<TitleCaseTables_t> TitleCaseBuild()
{
    auto tables = std::make_unique<TitleCaseTables_t>();
    const std::uint32_t wordMask = U_GC_L_MASK | U_GC_M_MASK | U_GC_ND_MASK;
    const std::uint32_t letterMask = U_GC_L_MASK | U_GC_M_MASK;
    for (UChar32 unit = 0; unit < static_cast<UChar32>(gcTitleCaseUnits); ++unit)
    {
        const std::uint32_t category = U_MASK(u_charType(unit));
        std::uint8_t flags = 0;
        if ((category & wordMask) != 0 || unit == u'\'')
            flags |= gcTitleCaseWordUnit;
        if ((category & letterMask) != 0)
            flags |= gcTitleCaseLetter;
        tables->classes[unit] = flags;
        tables->upper[unit] = TitleCaseOneUnit(unit, u_toupper(unit));
        tables->lower[unit] = TitleCaseOneUnit(unit, u_tolower(unit));
    }
    for (const std::string_view word : {"A", "AND", "OF", "THE", "TO", "O", "AT", "DE", "LE", "LA"})
        tables->trivial[word.size()].push_back(word);
    for (const std::string_view word :
         {"AAA", "AMC", "KFC",  "AFB", "AAF",  "NAS",  "NW",  "NE",  "SW",  "SE",
          "US",  "USA", "MCAS", "AF",  "EAFF", "NAWS", "TGI", "NAF", "EAF", "MCAGCC"})
        tables->acronyms[word.size()].push_back(word);
    return tables;
}

const TitleCaseTables_t& TitleCaseTables()
{
    static std::once_flag built;
    static std::unique_ptr<TitleCaseTables_t> tables;
    std::call_once(built, [] { tables = TitleCaseBuild(); });
    return *tables;
}

// The unit as a table index; a value beyond the BMP has none.
template <typename Unit_t> std::uint32_t TitleCaseValue(Unit_t unit)
{
    if constexpr (sizeof(Unit_t) == 1)
        return static_cast<unsigned char>(unit);
    else
        return static_cast<std::uint32_t>(unit);
}

template <typename Unit_t> bool TitleCaseIsWordUnit(const TitleCaseTables_t& t, Unit_t unit)
{
    const std::uint32_t value = TitleCaseValue(unit);
    return value < gcTitleCaseUnits && (t.classes[value] & gcTitleCaseWordUnit) != 0;
}

// Word units are BMP units: every map below has an entry for them.
template <typename Unit_t>
void TitleCaseLower(const TitleCaseTables_t& t, Unit_t* word, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        word[i] = static_cast<Unit_t>(t.lower[TitleCaseValue(word[i])]);
}

template <typename Unit_t>
void TitleCaseCapitalize(const TitleCaseTables_t& t, Unit_t* word, std::size_t n)
{
    if (n == 0)
        return;
    word[0] = static_cast<Unit_t>(t.upper[TitleCaseValue(word[0])]);
    TitleCaseLower(t, word + 1, n - 1);
}

template <typename Unit_t>
bool TitleCaseListed(
    const std::array<std::vector<std::string_view>, gcTitleCaseLongestListed + 1>& list,
    const Unit_t* word, std::size_t n)
{
    if (n > gcTitleCaseLongestListed)
        return false;
    return std::any_of(list[n].begin(), list[n].end(),
                       [&](std::string_view listed)
                       {
                           return std::equal(
                               listed.begin(), listed.end(), word,
                               [](char a, Unit_t b)
                               { return TitleCaseValue(b) == static_cast<std::uint32_t>(a); });
                       });
}

template <typename Unit_t> void TitleCaseUnits(Unit_t* text, std::size_t length)
{
    const TitleCaseTables_t& t = TitleCaseTables();
    bool longWordMet = false;
    std::size_t j = 0;
    std::size_t i = 0;
    while (i < length)
    {
        if (!TitleCaseIsWordUnit(t, text[i]))
        {
            ++i;
            continue;
        }
        Unit_t* word = text + i;
        const std::size_t start = i;
        while (i < length && TitleCaseIsWordUnit(t, text[i]))
            ++i;
        const std::size_t n = i - start;
        const std::size_t index = j++;
        if (!longWordMet)
        {
            if (n == 1)
                continue;
            longWordMet = true;
        }
        if (index > 0 && TitleCaseListed(t.trivial, word, n))
            TitleCaseLower(t, word, n);
        else if (TitleCaseListed(t.acronyms, word, n))
            continue;
        else if (n >= 2 && TitleCaseValue(word[0]) == 'M' && TitleCaseValue(word[1]) == 'C')
        {
            word[1] = static_cast<Unit_t>('c');
            TitleCaseCapitalize(t, word + 2, n - 2);
        }
        else if ((t.classes[TitleCaseValue(word[0])] & gcTitleCaseLetter) != 0)
            TitleCaseCapitalize(t, word, n);
        else
            TitleCaseLower(t, word, n);
    }
}

// A wide text that UTF-16 can carry: Unicode scalar values only.
bool TitleCaseConvertible(const wchar_t* text, std::size_t length)
{
    return std::all_of(text, text + length,
                       [](wchar_t c)
                       {
                           const auto value = static_cast<std::uint32_t>(c);
                           return value < 0xD800 || (value > 0xDFFF && value <= 0x10FFFF);
                       });
}

// The length of `bytes` cut to at most `room` bytes after a whole UTF-8 character.
std::size_t TitleCaseUtf8Cut(const std::string& bytes, std::size_t room)
{
    if (bytes.size() <= room)
        return bytes.size();
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

void TitleCaseNarrow(char* text, std::size_t length, const win::StringEncoding_t& encoding)
{
    const bool utf8 = encoding == win::Utf8Encoding();
    if (length == 0 || (!utf8 && encoding != win::EncodingOfWindowsCodePage(1252)))
        return;
    // ASCII reads the same in both encodings, and its case maps stay ASCII.
    if (std::all_of(text, text + length,
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    {
        TitleCaseUnits(text, length);
        return;
    }
    const std::string original(text, length);
    std::wstring wide = glo::wstring(original, encoding);
    if (wide.empty())
        return;
    TitleCaseUnits(wide.data(), wide.size());
    const std::string result = glo::string(wide, encoding);
    // glo::string replaces what the encoding cannot hold: such a result is a failure here.
    if (result.empty() || (!utf8 && glo::wstring(result, encoding) != wide))
        return;
    const std::size_t kept =
        utf8 ? TitleCaseUtf8Cut(result, length) : std::min(result.size(), length);
    std::memcpy(text, result.data(), kept);
    std::memset(text + kept, 0, length - kept);
}
} // namespace

void TitleCase(std::wstring& text, const win::StringEncoding_t&)
{
    if (!text.empty() && TitleCaseConvertible(text.data(), text.size()))
        TitleCaseUnits(text.data(), text.size());
}

void TitleCase(wchar_t* text, const win::StringEncoding_t&)
{
    if (text == nullptr)
        return;
    const std::size_t length = std::wcslen(text);
    if (TitleCaseConvertible(text, length))
        TitleCaseUnits(text, length);
}

void TitleCase(char* text, const win::StringEncoding_t& encoding)
{
    if (text != nullptr)
        TitleCaseNarrow(text, std::strlen(text), encoding);
}

void TitleCase(char* text, const win::StringEncoding_t& encoding, unsigned capacity)
{
    if (text != nullptr)
        TitleCaseNarrow(text, strnlen(text, capacity), encoding);
}

void InitializeStringTables()
{
    static_cast<void>(TitleCaseTables());
}
} // namespace mpl
