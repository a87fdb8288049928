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

std::wstring Map(const std::wstring& text, Case_t to)
{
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
