#pragma once
// URL texts: splitting, percent-encoding and decoding, relative references, the network test
// and the user's browser. Narrow texts hold UTF-8.
#include <cstdint>
#include <string>
#include <vector>

namespace net
{
// Splits a complete URL (RFC 2396 syntax: scheme, "//" host, optional port). The path keeps
// its last "/", the file is the rest, percent-encoded again; the query is taken without "?"
// and left as it was when the URL has none. False for anything that is no complete URL (a
// bare path, a host-less URL other than "file:", a bad escape or character); the outputs set
// before the failure keep their values. For a "file:" URL the host stays as it was.
bool CrackUrl(const std::wstring& url, std::wstring& scheme, std::wstring& host,
              std::uint16_t& port, std::wstring& path, std::wstring& file, std::wstring& query);
bool CrackUrl(const std::wstring& url, std::wstring& host, std::wstring& path, std::wstring& file,
              std::wstring& query);
bool CrackUrl(const std::wstring& url, std::wstring& host, std::wstring& path, std::wstring& file);

// The one rule for where credentials may go (HTTP Basic authentication, the account's
// password and tokens, and the files of a signed-in account): an https URL with a host, or an
// http URL to a loopback address (127.0.0.0/8, [::1]); never one with a user name or password
// in it. The settings and every request that carries credentials are checked by it.
bool MayCarryCredentials(const std::wstring& url);

// Every byte but an ASCII letter or digit becomes "%" and two lower-case hexadecimal digits.
std::string UrlEncodeString(const std::string& text);
// Escapes in UTF-8 what RFC 2396 does not allow in a URL, and "?", "=", "&" and "+".
std::wstring UrlEncodeString(const std::wstring& text);

// Decodes the escapes (kept all as they are when one is bad or the bytes are no UTF-8), then
// turns every "+" into a space.
std::string UrlDecodeString(const std::string& text);
std::wstring UrlDecodeString(const std::wstring& text);
// White space skipped; "%" takes the next two characters as far as they are hexadecimal
// digits (0 when none is); "+" stays.
void UrlDecodeString(const std::string& text, std::vector<std::uint8_t>& bytes);

// Joins the base URL's scheme, host and folder with the relative path after walking its "./"
// and "../" (never above "/"); a base holding "file:///" is resolved as a file URL. Throws
// net::InvalidFileUrl_t when the relative path names no file with an extension.
std::wstring ResolveRelativePath(const std::wstring& baseUrl, const std::wstring& relativePath);
std::wstring ResolveLocalFileUrlRelativePath(const std::wstring& baseUrl,
                                             const std::wstring& relativePath);

// True when a network interface other than loopback is up with an address; sends nothing.
bool IsInternetAvailable();
bool IsInternetConnectionAvailable();

// Opens an http or https URL with xdg-open; anything else is ignored.
void OpenBrowser(const std::wstring& url);
} // namespace net
