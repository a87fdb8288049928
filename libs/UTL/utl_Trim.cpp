#include "UTL/utl_Trim.h"

#include "GLO/glo_CharClass.h"

#include <algorithm>

namespace utl
{
namespace
{
bool IsSpace(wchar_t c)
{
    return glo::IsWhitespace(c, win::gcEncodingUtf8);
}
} // namespace

void TrimEndSpace(std::wstring& text, const win::StringEncoding_t&)
{
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsSpace);
    text.erase(last.base(), text.end());
}

void TrimBeginSpace(std::wstring& text, const win::StringEncoding_t&)
{
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), IsSpace));
}

void TrimBeginEndSpace(std::wstring& text, const win::StringEncoding_t& encoding)
{
    TrimEndSpace(text, encoding);
    TrimBeginSpace(text, encoding);
}
} // namespace utl
