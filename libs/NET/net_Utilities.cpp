/*
 * Splits, checks, encodes and joins URL texts, and judges by them what may be sent or opened. The
 * CrackUrl overload with a scheme and a port is the one parser: the shorter overloads, the
 * credential rule, both resolvers and the browser call all go through it. It cuts the wide text
 * into parts first and decodes the path afterwards, by way of UTF-8. The resolvers take the folder
 * it yields, walk the dots in ResolveDots and let CheckNamesFile reject the rest. No state is kept
 * between calls.
 */
#include "NET/net_Utilities.h"

#include "GLO/glo_String.h"
#include "NET/net_Exception.h"
#include "NET/net_PercentCoding.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves this declaration to the program. OpenBrowser hands it on so that the child runs
// with the same environment.
extern char** environ;

namespace net
{
namespace
{
// Plain ASCII ranges, whatever the locale. Narrow bytes of a UTF-8 sequence are passed in as well;
// signed or not, they fall outside both ranges and so count as no letter.
bool IsAlpha(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// RFC 2396: unreserved and reserved characters; "%" only in an escape (RFC 2732 adds the
// brackets of IPv6 hosts).
bool IsUrlCharacter(wchar_t c)
{
    // "%" and the brackets are left out on purpose: HasValidCharacters treats them separately, and
    // UrlEncodeString escapes whatever is refused here.
    return IsAlpha(c) || IsDigit(c) ||
           std::wstring_view(L"-_.!~*'();/?:@&=+$,#").find(c) != std::wstring_view::npos;
}

bool HasValidCharacters(const std::wstring& url)
{
    for (std::size_t i = 0; i < url.size(); ++i)
    {
        if (url[i] == L'%')
        {
            // Both digits must lie inside the text: "%41" passes, "%4" at the end fails before
            // url[i + 2] is read.
            if (i + 2 >= url.size() || HexValue(url[i + 1]) < 0 || HexValue(url[i + 2]) < 0)
                return false;
            i += 2;
        }
        else if (!IsUrlCharacter(url[i]) && url[i] != L'[' && url[i] != L']')
            return false;
    }
    return true;
}

// The scheme with its ":", or empty when the text has none.
std::wstring SchemeOf(const std::wstring& url)
{
    if (url.empty() || !IsAlpha(url[0]))
        return {};
    for (std::size_t i = 1; i < url.size(); ++i)
    {
        if (url[i] == L':')
            return url.substr(0, i);
        // A character that no scheme may hold ends the search, so the colon in "a/b:c" does not
        // turn "a/b" into a scheme.
        if (!IsAlpha(url[i]) && !IsDigit(url[i]) && url[i] != L'+' && url[i] != L'-' &&
            url[i] != L'.')
            return {};
    }
    return {};
}

bool EqualsNoCase(const std::wstring& a, const wchar_t* b)
{
    const std::wstring_view other(b);
    // Equal lengths are settled first, because the loop indexes both texts with one counter.
    if (a.size() != other.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(other[i]))
            return false;
    return true;
}

// Splits the host and port of an authority ("user@host:port", "[v6]:port").
bool SplitAuthority(std::wstring authority, std::wstring& host, std::wstring& portText)
{
    // The last "@" ends the user part, so "u@v@srv" still yields the host "srv".
    const std::size_t at = authority.rfind(L'@');
    if (at != std::wstring::npos)
        authority.erase(0, at + 1);
    std::size_t colon = std::wstring::npos;
    // Brackets go first because an IPv6 address holds colons of its own. In "[::1]:8080" the "]"
    // is at 4, the host becomes "::1" without brackets and the port text starts behind the colon
    // at 5.
    if (!authority.empty() && authority[0] == L'[')
    {
        const std::size_t close = authority.find(L']');
        if (close == std::wstring::npos)
            return false;
        host = authority.substr(1, close - 1);
        if (close + 1 < authority.size())
        {
            if (authority[close + 1] != L':')
                return false;
            colon = close + 1;
        }
    }
    else
    {
        colon = authority.find(L':');
        host = authority.substr(0, colon);
    }
    portText = colon == std::wstring::npos ? std::wstring() : authority.substr(colon + 1);
    return true;
}

// Changes both texts in place. With the folder "/a/b/" and "../c.txt", the slashes found are at 4
// and 2, so "b/" is erased and "/a/" and "c.txt" remain. Each pass shortens the relative text,
// which ends the loop.
void ResolveDots(std::wstring& folder, std::wstring& relative)
{
    while (relative.find(L"./") != std::wstring::npos || relative.find(L"..") != std::wstring::npos)
    {
        // "../" contains "./" too, so the absence of ".." has to be known before two characters
        // are cut as a "./".
        if (relative.find(L"..") == std::wstring::npos)
        {
            relative.erase(0, 2);
            continue;
        }
        const std::size_t last = folder.rfind(L'/');
        // The root folder "/" has its last slash at 0 and is left as it is; the "../" is still
        // used up.
        if (last != std::wstring::npos && last > 0)
        {
            const std::size_t previous = folder.rfind(L'/', last - 1);
            if (previous != std::wstring::npos)
                folder.erase(previous + 1, last - previous);
        }
        relative.erase(0, 3);
    }
}

// A literal address of this machine: 127.0.0.0/8 or ::1 (a name is none).
bool IsLoopbackAddress(const std::wstring& host)
{
    const std::string text = glo::Utf8(host);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1)
        return ntohl(v4.s_addr) >> 24 == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, text.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

void CheckNamesFile(const std::wstring& baseUrl, const std::wstring& relative)
{
    // The search starts at 1, so a leading dot makes no extension: "a.txt" passes, while ".txt"
    // and an empty text throw.
    if (relative.find(L'.', 1) == std::wstring::npos)
        throw InvalidFileUrl_t(__FILE__, __LINE__, baseUrl, L"Not a valid file url.");
}
} // namespace

bool CrackUrl(const std::wstring& url, std::wstring& scheme, std::wstring& host,
              std::uint16_t& port, std::wstring& path, std::wstring& file, std::wstring& query)
{
    // Just these two outputs are reset. After a "file:" URL the scheme is therefore empty, and a
    // port of 0 means that the URL named none.
    scheme.clear();
    port = 0;
    if (!HasValidCharacters(url))
        return false;
    const std::wstring urlScheme = SchemeOf(url);
    if (urlScheme.empty())
        return false;
    std::wstring rest = url.substr(urlScheme.size() + 1);
    // The fragment goes before the query is looked for, so a "?" behind "#" starts no query.
    const std::size_t hash = rest.find(L'#');
    if (hash != std::wstring::npos)
        rest.erase(hash);
    const std::size_t question = rest.find(L'?');
    std::wstring urlQuery;
    const bool hasQuery = question != std::wstring::npos;
    if (hasQuery)
    {
        urlQuery = rest.substr(question + 1);
        rest.erase(question);
    }
    std::wstring encodedPath = rest;
    std::wstring urlHost;
    std::wstring portText;
    if (rest.rfind(L"//", 0) == 0)
    {
        const std::size_t slash = rest.find(L'/', 2);
        if (!SplitAuthority(rest.substr(2, slash - 2), urlHost, portText))
            return false;
        encodedPath = slash == std::wstring::npos ? std::wstring() : rest.substr(slash);
    }
    const bool isFile = EqualsNoCase(urlScheme, L"file");
    if (!isFile)
    {
        if (urlHost.empty())
            return false;
        host = urlHost;
        if (!portText.empty())
        {
            unsigned long value = 0;
            // The limit is tested after each digit, so the value stays below 655360 and cannot
            // overflow however long the text is; "65536" fails.
            for (const wchar_t c : portText)
            {
                if (!IsDigit(c) ||
                    (value = value * 10 + static_cast<unsigned long>(c - L'0')) > 0xffff)
                    return false;
            }
            port = static_cast<std::uint16_t>(value);
        }
        scheme = urlScheme;
    }
    std::string decoded;
    // Decoding waits until the authority is cut off, so an escape cannot move the end of the host.
    // The bytes must be UTF-8 before they are widened.
    if (!PercentDecode(glo::Utf8(encodedPath), decoded) || !IsValidUtf8(decoded))
        return false;
    const std::wstring fullPath = glo::FromUtf8(decoded);
    const std::size_t last = fullPath.rfind(L'/');
    if (last == std::wstring::npos)
    {
        path = fullPath;
        file.clear();
    }
    else
    {
        path = fullPath.substr(0, last + 1);
        // The path stays decoded, but the file is escaped again: "/a%20b/c%20d" gives "/a b/" and
        // "c%20d". A decoded "?" or "#" in the name thus cannot begin a query or fragment.
        file = UrlEncodeString(fullPath.substr(last + 1));
    }
    if (hasQuery)
        query = urlQuery;
    return true;
}

bool MayCarryCredentials(const std::wstring& url)
{
    std::wstring scheme;
    std::wstring host;
    std::uint16_t port = 0;
    std::wstring path;
    std::wstring file;
    std::wstring query;
    // The host starts empty and a "file:" URL does not set it, so such URLs are refused here.
    if (!CrackUrl(url, scheme, host, port, path, file, query) || host.empty())
        return false;
    // A host comes only from an authority, which begins with the first "//".
    const std::size_t start = url.find(L"//") + 2;
    if (url.substr(start, url.find_first_of(L"/?#", start) - start).find(L'@') !=
        std::wstring::npos)
        return false;
    // Plain http needs a literal loopback address. A name such as "localhost" is refused, since
    // its address depends on name resolution.
    return EqualsNoCase(scheme, L"https") ||
           (EqualsNoCase(scheme, L"http") && IsLoopbackAddress(host));
}

bool CrackUrl(const std::wstring& url, std::wstring& host, std::wstring& path, std::wstring& file,
              std::wstring& query)
{
    std::wstring scheme;
    std::uint16_t port = 0;
    return CrackUrl(url, scheme, host, port, path, file, query);
}

bool CrackUrl(const std::wstring& url, std::wstring& host, std::wstring& path, std::wstring& file)
{
    std::wstring query;
    return CrackUrl(url, host, path, file, query);
}

std::string UrlEncodeString(const std::string& text)
{
    return PercentEncode(
        text, [](char c) { return IsAlpha(c) || IsDigit(c); }, false);
}

std::wstring UrlEncodeString(const std::wstring& text)
{
    const auto keep = [](char c)
    {
        // The cast keeps bytes from 0x80 up positive. None of them is a URL character, so a letter
        // such as "é" is escaped byte by byte.
        return c != '?' && c != '=' && c != '&' && c != '+' && c != '#' &&
               IsUrlCharacter(static_cast<unsigned char>(c));
    };
    return glo::FromUtf8(PercentEncode(glo::Utf8(text), keep, true));
}

std::string UrlDecodeString(const std::string& text)
{
    std::string decoded;
    // A failed decoding may have left part of a result, so the input is put back whole: "a%zz+b"
    // ends as "a%zz b".
    if (!PercentDecode(text, decoded) || !IsValidUtf8(decoded))
        decoded = text;
    for (char& c : decoded)
        if (c == '+')
            c = ' ';
    return decoded;
}

std::wstring UrlDecodeString(const std::wstring& text)
{
    return glo::FromUtf8(UrlDecodeString(glo::Utf8(text)));
}

void UrlDecodeString(const std::string& text, std::vector<std::uint8_t>& bytes)
{
    DecodeData(text, bytes);
}

std::wstring ResolveRelativePath(const std::wstring& baseUrl, const std::wstring& relativePath)
{
    if (baseUrl.find(L"file:///") != std::wstring::npos ||
        baseUrl.find(L"File:///") != std::wstring::npos)
        return ResolveLocalFileUrlRelativePath(baseUrl, relativePath);
    std::wstring host;
    std::wstring folder;
    std::wstring file;
    // The result is not looked at. For a base that cannot be split, such as "data/", host and
    // folder stay empty and the relative path comes back alone.
    CrackUrl(baseUrl, host, folder, file);
    const std::size_t hostAt = host.empty() ? std::wstring::npos : baseUrl.find(host);
    const std::wstring prefix = baseUrl.substr(0, hostAt == std::wstring::npos ? 0 : hostAt);
    std::wstring relative = relativePath;
    ResolveDots(folder, relative);
    CheckNamesFile(baseUrl, relative);
    return prefix + host + folder + relative;
}

std::wstring ResolveLocalFileUrlRelativePath(const std::wstring& baseUrl,
                                             const std::wstring& relativePath)
{
    std::wstring host;
    std::wstring path;
    std::wstring file;
    CrackUrl(baseUrl, host, path, file);
    // When the path has no slash, npos + 1 wraps to 0 and the folder is empty.
    std::wstring folder = path.substr(0, path.rfind(L'/') + 1);
    std::wstring relative = relativePath;
    ResolveDots(folder, relative);
    CheckNamesFile(baseUrl, relative);
    // The folder begins with "/", which the "file:///" prefix already holds.
    return L"file:///" + (folder.rfind(L'/', 0) == 0 ? folder.substr(1) : folder) + relative;
}

bool IsInternetAvailable()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool up = false;
    for (const ifaddrs* entry = list; entry != nullptr && !up; entry = entry->ifa_next)
    {
        const unsigned flags = entry->ifa_flags;
        // An interface may have no address at all, so the pointer is tested before its family is
        // read.
        up = entry->ifa_addr != nullptr && (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 &&
             (flags & IFF_LOOPBACK) == 0 &&
             (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
    }
    freeifaddrs(list);
    return up;
}

bool IsInternetConnectionAvailable()
{
    return IsInternetAvailable();
}

void OpenBrowser(const std::wstring& url)
{
    std::wstring scheme;
    std::wstring host;
    std::uint16_t port = 0;
    std::wstring path;
    std::wstring file;
    std::wstring query;
    // A "file:" URL leaves the scheme empty and falls out here with every other scheme that is not
    // http or https.
    if (!CrackUrl(url, scheme, host, port, path, file, query) ||
        !(EqualsNoCase(scheme, L"http") || EqualsNoCase(scheme, L"https")))
        return;
    std::string program = "xdg-open";
    std::string argument = glo::Utf8(url);
    // The URL travels as one argument with no shell in between, so "&" or ";" in it has no special
    // meaning. Both strings must live until the spawn returns.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return;
    // Somebody has to wait for the child, or it would remain as a zombie. A detached thread does
    // it so that the caller does not block; it holds a copy of the process id because the locals
    // are gone by then.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
}
} // namespace net
