#include "VID/vid_Video.h"

#include "GLO/glo_String.h"
#include "NET/net_CommonUtilities.h"
#include "NET/net_HttpConnection.h"
#include "NET/net_ServerSession.h"
#include "NET/net_Utilities.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_Locale.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"
#include "WIN/win_SafeReplace.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace vid
{
namespace
{
constexpr std::uint64_t gcMaxThumbnailBytes = 1024 * 1024;
constexpr std::size_t gcMaxIdLength = 64;

std::wstring Setting(const wchar_t* name, const wchar_t* fallback)
{
    const win::ConstRegValue_t<std::wstring> value(win::RegKey_t(win::SettingsKey(), L"VID"), name);
    return value.IsKnown() ? value.Get() : std::wstring(fallback);
}

std::wstring EmbedHost()
{
    return Setting(L"EmbedHost", L"video.orvelt.example");
}
std::wstring ImageHost()
{
    return Setting(L"ImageHost", L"img.video.orvelt.example");
}

// The host is the domain or lies under it.
bool IsUnder(const std::wstring& host, const std::wstring& domain)
{
    if (domain.empty() || host.size() < domain.size())
        return false;
    if (host == domain)
        return true;
    return host.size() > domain.size() &&
           host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
           host[host.size() - domain.size() - 1] == L'.';
}

bool IsValidId(const std::wstring& id)
{
    if (id.empty() || id.size() > gcMaxIdLength)
        return false;
    for (const wchar_t c : id)
        if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
              c == L'_' || c == L'-'))
            return false;
    return true;
}

bool IsPicture(const std::string& bytes)
{
    static const std::string png("\x89PNG\r\n\x1a\n", 8);
    return (bytes.size() >= 3 && bytes.compare(0, 3, "\xff\xd8\xff") == 0) ||
           bytes.compare(0, png.size(), png) == 0;
}

void Fetch(const std::wstring& path, const std::wstring& url, std::chrono::milliseconds time)
{
    std::wstring scheme, host, folder, file, query;
    std::uint16_t port = 0;
    if (!net::CrackUrl(url, scheme, host, port, folder, file, query))
        throw std::runtime_error("no thumbnail address");
    const win::AppMetaData_t& app = win::AppMetaData();
    net::ServerSession_t session(app.ProductName(), app.FormattedVersion(), host, port);
    net::Limits_t limits = session.Connection().Limits();
    // The wait for the answer and the wait for its end follow each other.
    const std::chrono::milliseconds half = time / 2;
    limits.mMaxDownload = gcMaxThumbnailBytes;
    limits.mSilence = half;
    limits.mAnswerWait = half;
    limits.mWholeAnswer = half;
    session.Connection().Limits(limits);
    const std::wstring authorities = Setting(L"CertificateAuthorities", L"");
    if (!authorities.empty())
        session.Connection().CertificateAuthorities(glo::Utf8(authorities));

    // Into a name of its own beside the target, which is replaced only by a picture.
    const std::wstring partial = path + L".download";
    try
    {
        session.DownloadBinaryFile(url, partial);
        std::ifstream input(glo::Utf8(partial), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(input)),
                                std::istreambuf_iterator<char>());
        if (bytes.size() > gcMaxThumbnailBytes || !IsPicture(bytes))
            throw std::runtime_error("not a picture");
        win::SafeReplaceBytes(path, bytes);
    }
    catch (...)
    {
        win::RemoveFile(partial);
        throw;
    }
    win::RemoveFile(partial);
}
} // namespace

std::wstring YouTubeEmbedUrl(const std::wstring& videoId)
{
    return L"https://" + EmbedHost() + L"/embed/" + videoId;
}

std::wstring YouTubeVideoId(const std::wstring& link)
{
    if (link.empty())
        return {};
    std::wstring host, folder, file, query;
    if (!net::CrackUrl(link, host, folder, file, query))
        return {};
    if (!IsUnder(host, Setting(L"ShortLinkDomain", L"vid.orvelt.example")) &&
        !IsUnder(host, Setting(L"MainDomain", L"video.orvelt.example")))
        return {};
    std::wstring id;
    if (!query.empty())
    {
        const auto pairs = net::ParseQuery(query);
        const auto found = pairs.find(L"v");
        if (found != pairs.end())
            id = found->second;
    }
    else
    {
        // The last segment as the link writes it: an escaped "/" stays inside the segment.
        const std::wstring raw = link.substr(0, link.find_first_of(L"?#"));
        id = raw.substr(raw.rfind(L'/') + 1);
    }
    return IsValidId(id) ? id : std::wstring();
}

std::wstring YouTubeThumbnailUrl(const std::wstring& link)
{
    const std::wstring id = YouTubeVideoId(link);
    return id.empty() ? std::wstring() : L"https://" + ImageHost() + L"/vi/" + id + L"/default.jpg";
}

void DownloadYouTubeVideoThumbnail(const std::wstring& path, const std::wstring& link,
                                   std::chrono::milliseconds time)
{
    const std::wstring url = YouTubeThumbnailUrl(link);
    if (url.empty())
        return;
    try
    {
        Fetch(path, url, time);
    }
    catch (...)
    {
        try
        {
            win::RemoveFile(path);
        }
        catch (const std::exception&)
        {
        }
    }
}

std::wstring YouTubeVideoCategoryLangId()
{
    return YouTubeVideoCategoryLangId(win::AppISOLangID());
}

std::wstring YouTubeVideoCategoryLangId(const std::wstring& language)
{
    static const std::array<std::pair<const wchar_t*, const wchar_t*>, 23> scLangsArray = {{
        {L"en", L"en-US"}, {L"cs", L"cs-CZ"}, {L"da", L"da-DK"}, {L"de", L"de-DE"},
        {L"el", L"el-GR"}, {L"es", L"es-ES"}, {L"fi", L"fi-FI"}, {L"fr", L"fr-FR"},
        {L"hr", L"hr-HR"}, {L"hu", L"hu-HU"}, {L"it", L"it-IT"}, {L"ja", L"ja-JP"},
        {L"nb", L"nb-NO"}, {L"nl", L"nl-NL"}, {L"pl", L"pl-PL"}, {L"ru", L"ru-RU"},
        {L"sk", L"sk-SK"}, {L"sl", L"sl-SI"}, {L"sv", L"sv-SE"}, {L"zh", L"zh-TW"},
        {L"ko", L"ko-KR"}, {L"th", L"th-TH"}, {L"pt", L"pt-BR"},
    }};
    static const std::map<std::wstring, std::wstring> scLangsToCountryCodes(scLangsArray.begin(),
                                                                            scLangsArray.end());
    const auto found = scLangsToCountryCodes.find(language);
    return found != scLangsToCountryCodes.end() ? found->second : L"en-US";
}
} // namespace vid
