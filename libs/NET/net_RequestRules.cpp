#include "NET/net_RequestRules.h"

#include "GLO/glo_Case.h"
#include "GLO/glo_String.h"
#include "NET/net_Exception.h"
#include "NET/net_Utilities.h"
#include "WIN/win_Encoding.h"

#include <algorithm>
#include <cstdlib>
#include <curl/curl.h>
#include <strings.h>

namespace net::detail
{
namespace
{
constexpr const char* gcMethods[] = {"HEAD",   "GET",   "POST",    "PUT",
                                     "DELETE", "TRACE", "OPTIONS", "CONNECT"};

bool SameNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

void Crack(const std::string& url, std::wstring& scheme, std::wstring& host, std::uint16_t& port)
{
    std::wstring path;
    std::wstring file;
    std::wstring query;
    if (!CrackUrl(glo::FromUtf8(url), scheme, host, port, path, file, query))
        scheme.clear();
    scheme = glo::tolowerstr(scheme, win::AsciiEncoding());
    host = glo::tolowerstr(host, win::AsciiEncoding());
}

// The proxy libcurl takes from the environment for the scheme: host and port, or none.
std::pair<std::string, std::uint16_t> EnvironmentProxy(const std::wstring& scheme)
{
    const char* names[] = {scheme == L"https" ? "https_proxy" : "http_proxy",
                           scheme == L"https" ? "HTTPS_PROXY" : nullptr, "all_proxy", "ALL_PROXY"};
    for (const char* name : names)
    {
        const char* value = name != nullptr ? std::getenv(name) : nullptr;
        if (value == nullptr || *value == '\0')
            continue;
        std::string proxy = value;
        if (proxy.find("://") == std::string::npos)
            proxy = "http://" + proxy;
        std::wstring proxyScheme;
        std::wstring host;
        std::uint16_t port = 0;
        Crack(proxy, proxyScheme, host, port);
        if (host.empty())
            return {};
        return {glo::Utf8(host), port != 0 ? port : 1080};
    }
    return {};
}
} // namespace

std::wstring UrlOnServer(const HttpConnection_t& connection, const std::wstring& urlOrPath)
{
    std::wstring host;
    std::wstring path;
    std::wstring file;
    if (CrackUrl(urlOrPath, host, path, file))
        return urlOrPath;
    const int port = connection.GetServerPort();
    std::wstring url;
    if (port == 443)
        url = L"https://" + connection.Server() + L":443";
    else if (port == 80)
        url = L"http://" + connection.Server();
    else
        url = L"http://" + connection.Server() + L":" + std::to_wstring(port);
    if (urlOrPath.empty() || urlOrPath[0] != L'/')
        url += L"/";
    return url + urlOrPath;
}

bool ReadHeaderLine(const std::string& line, long& status, bool& complete, HeaderList_t& fields)
{
    if (line.rfind("HTTP/", 0) == 0)
    {
        const std::size_t space = line.find(' ');
        status =
            space == std::string::npos ? 0 : std::strtol(line.c_str() + space + 1, nullptr, 10);
        fields.clear();
        complete = false;
        return true;
    }
    if (line == "\r\n" || line == "\n")
    {
        complete = complete || status >= 200 || status < 100;
        return false;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos)
        return false;
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(" \t"));
    value.erase(value.find_last_not_of("\r\n \t") + 1);
    fields.emplace_back(line.substr(0, colon), value);
    return false;
}

std::map<std::wstring, std::wstring> UpperCasedFields(const HeaderList_t& fields)
{
    const auto latin1 = [](const std::string& text)
    { return std::wstring(text.begin(), text.end()); };
    std::map<std::wstring, std::wstring> headers;
    for (const auto& [name, value] : fields)
        headers[glo::toupperstr(latin1(name), win::AsciiEncoding())] = latin1(value);
    return headers;
}

const char* MethodName(int command)
{
    return command >= 0 && command < static_cast<int>(std::size(gcMethods)) ? gcMethods[command]
                                                                            : nullptr;
}

void SetHeader(HeaderList_t& headers, const std::string& name, const std::string& value)
{
    for (auto& header : headers)
    {
        if (SameNoCase(header.first, name))
        {
            header.second = value;
            return;
        }
    }
    headers.emplace_back(name, value);
}

void EraseHeaders(HeaderList_t& headers, std::initializer_list<const char*> names)
{
    std::erase_if(headers,
                  [&](const auto& header)
                  {
                      return std::any_of(names.begin(), names.end(),
                                         [&](const char* name)
                                         { return SameNoCase(header.first, name); });
                  });
}

void ApplyConnectionOptions(void* handle, const HttpConnection_t& connection)
{
    CURL* easy = handle;
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    if (!connection.CertificateAuthorities().empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, connection.CertificateAuthorities().c_str());
    if (connection.ProxyCredentials())
    {
        curl_easy_setopt(easy, CURLOPT_PROXYAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME,
                         connection.ProxyCredentials()->mUserName.c_str());
        curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD,
                         connection.ProxyCredentials()->mPassword.c_str());
    }
}

void RequireSafeCredentials(const std::string& url)
{
    if (MayCarryCredentials(glo::FromUtf8(url)))
        return;
    // Scheme and host only: a user name and password in the URL stay out of the log.
    std::wstring scheme;
    std::wstring host;
    std::uint16_t port = 0;
    Crack(url, scheme, host, port);
    throw HttpException_t(__FILE__, __LINE__, scheme + L"://" + host,
                          L"Credentials go over https only, or over http to a loopback address.");
}

std::string RedirectTarget(const std::string& url, const HeaderList_t& fields)
{
    const auto location =
        std::find_if(fields.begin(), fields.end(),
                     [](const auto& field) { return SameNoCase(field.first, "Location"); });
    if (location == fields.end() || location->second.empty())
        return std::string();
    CURLU* resolver = curl_url();
    std::string target;
    char* resolved = nullptr;
    if (resolver != nullptr && curl_url_set(resolver, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_set(resolver, CURLUPART_URL, location->second.c_str(), 0) == CURLUE_OK &&
        curl_url_get(resolver, CURLUPART_URL, &resolved, 0) == CURLUE_OK)
        target = resolved;
    curl_free(resolved);
    curl_url_cleanup(resolver);
    return target;
}

bool CheckRedirect(const std::string& from, const std::string& to)
{
    std::wstring oldScheme;
    std::wstring oldHost;
    std::uint16_t oldPort = 0;
    std::wstring newScheme;
    std::wstring newHost;
    std::uint16_t newPort = 0;
    Crack(from, oldScheme, oldHost, oldPort);
    Crack(to, newScheme, newHost, newPort);
    if ((newScheme != L"http" && newScheme != L"https") ||
        (oldScheme == L"https" && newScheme == L"http"))
        throw HttpCommError_t(__FILE__, __LINE__, glo::FromUtf8(to));
    const auto portOf = [](const std::wstring& scheme, std::uint16_t port) -> std::uint16_t {
        return port != 0 ? port : scheme == L"https" ? 443 : 80;
    };
    return newScheme != oldScheme || newHost != oldHost ||
           portOf(newScheme, newPort) != portOf(oldScheme, oldPort);
}

void LookUpProxyCredentials(HttpConnection_t& connection, const std::string& url)
{
    std::wstring scheme;
    std::wstring host;
    std::uint16_t port = 0;
    Crack(url, scheme, host, port);
    const auto [proxyHost, proxyPort] = EnvironmentProxy(scheme);
    if (proxyHost.empty())
        return;
    const std::optional<ProxyCredentials_t> found =
        connection.ProxyCredentialStore().Find(proxyHost, proxyPort);
    if (found)
        connection.ProxyCredentials(*found);
}
} // namespace net::detail
