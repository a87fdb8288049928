#include "GLO/glo_TextAdditions.h"

#include "GLO/glo_String.h"
#include "GLO/glo_Text.h"
#include "GLO/glo_Uri.h"
#include "WIN/win_Guid.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace glo
{
namespace
{
// The tags that become a line break, compared without regard to ASCII case.
bool IsLineBreakTag(std::wstring tag)
{
    std::transform(tag.begin(), tag.end(), tag.begin(),
                   [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; });
    return tag == L"</p>" || tag == L"<br>" || tag == L"<br/>";
}

bool IsHexDigit(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f');
}

// Printable ASCII without the characters a URL never holds as they stand; "%" only as the
// start of an escape.
bool IsUrlText(const std::wstring& url)
{
    static const std::wstring forbidden = L" \"<>\\^`{|}";
    for (std::size_t i = 0; i < url.size(); ++i)
    {
        const wchar_t c = url[i];
        if (c <= L' ' || c > L'~' || forbidden.find(c) != std::wstring::npos)
            return false;
        if (c == L'%' && !(i + 2 < url.size() && IsHexDigit(url[i + 1]) && IsHexDigit(url[i + 2])))
            return false;
    }
    return !url.empty();
}
} // namespace

std::wstring stringWithUUID()
{
    const std::string guid = win::CreateGUID();
    return std::wstring(guid.begin(), guid.end());
}

std::wstring stringByTrimmingNewlineCharactersFromString(const std::wstring& text)
{
    return Trim(text, L"\n\v\f\r\u0085");
}

std::wstring stringByStrippingHtml(const std::wstring& text)
{
    // The leftmost match of "<[^>]+>" each time. Text before a match holds none, and what
    // replaces a match makes none there, so the search goes on from the match.
    std::wstring out = text;
    std::size_t from = 0;
    for (;;)
    {
        const std::size_t open = out.find(L'<', from);
        if (open == std::wstring::npos)
            return out;
        const std::size_t close = out.find(L'>', open + 1);
        if (close == std::wstring::npos)
            return out;
        if (close == open + 1)
        {
            from = open + 1;
            continue;
        }
        const bool lineBreak = IsLineBreakTag(out.substr(open, close - open + 1));
        out.replace(open, close - open + 1, lineBreak ? L"\n" : L"");
        from = lineBreak ? open + 1 : open;
    }
}

std::wstring urlWithFreeformString(const std::wstring& text)
{
    namespace fs = std::filesystem;
    const fs::path path(string(text, win::gcEncodingUtf8));
    std::error_code error;
    if (!path.empty() && fs::exists(path, error))
    {
        const fs::path absolute = fs::absolute(path, error);
        if (!error)
            return EncodeUri(L"file://" + wstring(absolute.string(), win::gcEncodingUtf8));
    }
    const std::wstring url = text.find(L"://") == std::wstring::npos ? L"http://" + text : text;
    return IsUrlText(url) ? url : std::wstring();
}
} // namespace glo
