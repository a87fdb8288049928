#include "GLO/glo_CharClass.h"

#include "GLO/glo_String.h"

#include <cstdint>
#include <string>
#include <unicode/uchar.h>

namespace glo
{
namespace
{
bool InCategories(wchar_t c, std::uint32_t mask)
{
    const auto u = static_cast<std::uint32_t>(c);
    if (u > 0x10FFFF)
        return false;
    return (U_GET_GC_MASK(static_cast<UChar32>(u)) & mask) != 0;
}

bool Whitespace(wchar_t c)
{
    return (c >= L'\t' && c <= L'\r') || c == L'\u0085' || InCategories(c, U_GC_Z_MASK);
}

bool Alpha(wchar_t c)
{
    return InCategories(c, U_GC_L_MASK | U_GC_M_MASK);
}

bool Numeric(wchar_t c)
{
    return InCategories(c, U_GC_ND_MASK);
}

bool AlphaNumeric(wchar_t c)
{
    return InCategories(c, U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK);
}

bool Printable(wchar_t c)
{
    return InCategories(c, U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK | U_GC_P_MASK);
}

// Decodes the byte on its own and tests the character it gives.
bool Test(char c, const win::StringEncoding_t& encoding, bool (*test)(wchar_t))
{
    const std::wstring wide = wstring(std::string(1, c), encoding);
    return !wide.empty() && test(wide.front());
}
} // namespace

bool IsPrintable(char c, const win::StringEncoding_t& encoding)
{
    return Test(c, encoding, Printable);
}

bool IsPrintable(wchar_t c, const win::StringEncoding_t&)
{
    return Printable(c);
}

bool IsWhitespace(char c, const win::StringEncoding_t& encoding)
{
    return Test(c, encoding, Whitespace);
}

bool IsWhitespace(wchar_t c, const win::StringEncoding_t&)
{
    return Whitespace(c);
}

bool IsAlpha(char c, const win::StringEncoding_t& encoding)
{
    return Test(c, encoding, Alpha);
}

bool IsAlpha(wchar_t c, const win::StringEncoding_t&)
{
    return Alpha(c);
}

bool IsNumeric(char c, const win::StringEncoding_t& encoding)
{
    return Test(c, encoding, Numeric);
}

bool IsNumeric(wchar_t c, const win::StringEncoding_t&)
{
    return Numeric(c);
}

bool IsAlphaNumeric(char c, const win::StringEncoding_t& encoding)
{
    return Test(c, encoding, AlphaNumeric);
}

bool IsAlphaNumeric(wchar_t c, const win::StringEncoding_t&)
{
    return AlphaNumeric(c);
}
} // namespace glo
