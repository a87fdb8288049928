#include "NET/net_CommonUtilities.h"

#include "GLO/glo_Markup.h"
#include "GLO/glo_String.h"
#include "GLO/glo_StringReplace.h"
#include "GLO/glo_Uri.h"
#include "NET/net_Exception.h"
#include "NET/net_PercentCoding.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"

#include <algorithm>

namespace net
{
namespace
{
std::wstring Setting(const wchar_t* name, const wchar_t* fallback)
{
    const win::ConstRegValue_t<std::wstring> value(win::RegKey_t(win::SettingsKey(), L"NET"), name);
    return value.IsKnown() ? value.Get() : std::wstring(fallback);
}
} // namespace

std::map<std::wstring, std::wstring> ParseQuery(const std::wstring& query)
{
    std::map<std::wstring, std::wstring> pairs;
    std::wstring text = query;
    if (!text.empty() && text.back() == L'\n')
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find(L'&', start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring segment = text.substr(start, end - start);
        const std::size_t equals = segment.find(L'=');
        if (equals == 0)
            throw Exception_t(__FILE__, __LINE__, std::wstring());
        if (equals == std::wstring::npos)
            pairs.emplace(segment, std::wstring());
        else
            pairs.emplace(segment.substr(0, equals), segment.substr(equals + 1));
        start = end + 1;
    }
    return pairs;
}

std::string UriEncodeParam(const std::string& text)
{
    const auto keep = [](char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '.' || c == '_' || c == '~';
    };
    return PercentEncode(text, keep, true);
}

std::wstring UriEncodeParam(const std::wstring& text)
{
    // The conversion to UTF-8 ends at a NUL: each piece between them is converted on its own,
    // so that a NUL is encoded as any other character, never taken as the end of the text. A
    // piece that cannot be converted (gives nothing) gives nothing for the whole text, as the
    // text converted at once would.
    std::string bytes;
    for (std::size_t start = 0;;)
    {
        const std::size_t nul = text.find(L'\0', start);
        const std::wstring piece = text.substr(start, nul - start);
        const std::string converted = glo::string(piece, win::Utf8Encoding());
        if (converted.empty() && !piece.empty())
            return std::wstring();
        bytes += converted;
        if (nul == std::wstring::npos)
            break;
        bytes += '\0';
        start = nul + 1;
    }
    return glo::FromUtf8(UriEncodeParam(bytes));
}

std::string UriDecodeParam(const std::string& text)
{
    // "+" is replaced before the escapes are decoded, so that "%2B" stays a "+".
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), '+', ' ');
    std::string decoded;
    if (!PercentDecode(spaced, decoded) || decoded.find('\0') != std::string::npos)
        return std::string();
    return decoded;
}

std::wstring UriDecodeParam(const std::wstring& text, Controls_t controls)
{
    // A NUL would end the text's conversion and so cut it; decoded it would be a byte 0.
    if (text.find(L'\0') != std::wstring::npos)
        return std::wstring();
    const std::string bytes = UriDecodeParam(glo::string(text, win::Utf8Encoding()));
    if (!IsValidUtf8(bytes))
        return std::wstring();
    std::wstring decoded = glo::wstring(bytes, win::Utf8Encoding());
    const auto refused = [controls](wchar_t c)
    {
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        const bool lineBreak = c == L'\n' || c == L'\r' || c == L'\t';
        return control && !(lineBreak && controls == Controls_t::eLineBreaksKept);
    };
    if (std::any_of(decoded.begin(), decoded.end(), refused))
        return std::wstring();
    return decoded;
}

void UriDecodeData(const std::string& text, std::vector<std::uint8_t>& bytes)
{
    DecodeData(text, bytes);
}

SharingSettings_t SharingSettings()
{
    return {Setting(L"ShareEndpoint", L"https://share.orvelt.example"),
            Setting(L"ShareIconSource", L"https://share.orvelt.example/images/"),
            Setting(L"ShareSecondIconSource", L"https://share.orvelt.example/icons/"),
            Setting(L"SharePco", L"kelvane-1.0"), Setting(L"SharePubId", L"kelvane")};
}

std::wstring SocialSharingWidgetHtmlString(const std::wstring& link, bool largeIcons)
{
    return SocialSharingWidgetHtmlString(link, largeIcons, SharingSettings());
}

std::wstring SocialSharingWidgetHtmlString(const std::wstring& link, bool largeIcons,
                                           const SharingSettings_t& settings)
{
    struct Target_t
    {
        const wchar_t* mLabel;
        const wchar_t* mWord;
    };
    static constexpr Target_t scTargets[] = {{L"Facebook", L"facebook"},
                                             {L"Twitter", L"twitter"},
                                             {L"Google Plus", L"google_plusone_share"},
                                             {L"Email", L"email"}};
    const std::wstring size = largeIcons ? L"32" : L"16";
    std::wstring html = L"<!-- Sharing bar -->          <div style=\"white-space: nowrap;\">\n";
    bool first = true;
    for (const Target_t& target : scTargets)
    {
        const std::wstring word = target.mWord;
        std::wstring icon;
        if (word == L"google_plusone_share")
            icon = settings.mSecondIconSource + L"gplus-" + size + L".png";
        else
            icon = settings.mIconSource + word + (largeIcons ? L"-32.png" : L"-16.gif");
        if (!first)
            html += L"              ";
        first = false;
        html += L"<a href=\"" + glo::EscapeMarkup(settings.mEndpoint) + L"/oexchange/0.8/forward/" +
                word + L"/offer?pco=" + glo::EscapeMarkup(settings.mPco) + L"&url=%1$@&pubid=" +
                glo::EscapeMarkup(settings.mPubId) + L"\" target=\"_blank\"><img src=\"" +
                glo::EscapeMarkup(icon) + L"\" width=\"" + size + L"\" height=\"" + size +
                L"\" border=\"0\" alt=\"" + target.mLabel + L"\" title=\"" + target.mLabel +
                L"\"/></a>";
    }
    html += L"\n</div>          <!-- End of sharing bar -->";
    glo::StringReplace(html, glo::EscapeMarkup(glo::EncodeUri(link)), __FILE__, __LINE__);
    return html;
}
} // namespace net
