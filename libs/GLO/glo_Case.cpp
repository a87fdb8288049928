#include "GLO/glo_Case.h"

#include "GLO/glo_IcuText.h"
#include "GLO/glo_String.h"
#include "WIN/win_DebugServer.h"

#include <array>
#include <cstdio>
#include <cstring>

#include <unicode/locid.h>

namespace glo
{
namespace
{
enum class Case_t
{
    Lower,
    Upper
};

// ASCII text maps letter by letter under the neutral locale; false, the text unchanged, when
// it holds any other character.
bool MapAscii(std::wstring& text, Case_t to)
{
    for (const wchar_t c : text)
        if (c < 0 || c >= 0x80)
            return false;
    const wchar_t from = to == Case_t::Lower ? L'A' : L'a';
    const wchar_t shift = to == Case_t::Lower ? L'a' - L'A' : L'A' - L'a';
    for (wchar_t& c : text)
        if (c >= from && c <= from + (L'z' - L'a'))
            c = static_cast<wchar_t>(c + shift);
    return true;
}

std::wstring Map(const std::wstring& text, Case_t to)
{
    std::wstring ascii = text;
    if (MapAscii(ascii, to))
        return ascii;
    icu::UnicodeString unicode;
    if (!detail::ToIcu(text, unicode))
        return text;
    const icu::Locale& neutral = icu::Locale::getRoot();
    return detail::FromIcu(to == Case_t::Lower ? unicode.toLower(neutral)
                                               : unicode.toUpper(neutral));
}

std::string Map(const std::string& text, const win::StringEncoding_t& encoding, Case_t to)
{
    const std::wstring wide = wstring(text, encoding);
    if (wide.empty())
        return text;
    return string(Map(wide, to), encoding);
}
} // namespace

std::string tolowerstr(const std::string& text, const win::StringEncoding_t& encoding)
{
    return Map(text, encoding, Case_t::Lower);
}

std::string toupperstr(const std::string& text, const win::StringEncoding_t& encoding)
{
    return Map(text, encoding, Case_t::Upper);
}

std::wstring tolowerstr(const std::wstring& text, const win::StringEncoding_t&)
{
    return Map(text, Case_t::Lower);
}

std::wstring toupperstr(const std::wstring& text, const win::StringEncoding_t&)
{
    std::wstring ascii = text;
    if (MapAscii(ascii, Case_t::Upper))
        return ascii;
    icu::UnicodeString unicode;
    if (!detail::ToIcu(text, unicode))
    {
        std::wstring line = L"glo::toupperstr failed to convert: ";
        for (const wchar_t c : text)
        {
            std::array<char, 16> hex{};
            std::snprintf(hex.data(), hex.size(), "%#0*x ", 10, static_cast<unsigned>(c));
            line += std::wstring(hex.data(), hex.data() + std::strlen(hex.data()));
        }
        win::Log(line);
        return text;
    }
    return Map(text, Case_t::Upper);
}

char to_lower(char c, const win::StringEncoding_t& encoding)
{
    const std::string lower = tolowerstr(std::string(1, c), encoding);
    return lower.empty() ? c : lower.front();
}

char to_upper(char c, const win::StringEncoding_t& encoding)
{
    const std::string upper = toupperstr(std::string(1, c), encoding);
    return upper.empty() ? '\0' : upper.front();
}

wchar_t to_lower(wchar_t c, const win::StringEncoding_t&)
{
    const std::wstring lower = Map(std::wstring(1, c), Case_t::Lower);
    return lower.empty() ? c : lower.front();
}

wchar_t to_upper(wchar_t c, const win::StringEncoding_t&)
{
    const std::wstring upper = Map(std::wstring(1, c), Case_t::Upper);
    return upper.empty() ? L'\0' : upper.front();
}
} // namespace glo
