#pragma once
// What the synchronous and the asynchronous requests share on libcurl: the transfer options
// every handle gets, redirect and credential rules, and the proxy-password look-up.
#include "NET/net_HttpConnection.h"

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace net::detail
{
using HeaderList_t = std::vector<std::pair<std::string, std::string>>;

// A complete URL as it stands, else the path on the connection's server: https with ":443"
// on port 443, http without a port on 80, http with the port elsewhere.
std::wstring UrlOnServer(const HttpConnection_t& connection, const std::wstring& urlOrPath);

// Takes one line of an answer's header: a status line sets the status and clears the fields,
// the blank line completes the header of a final (not 1xx) answer, any other "name: value"
// line is a field. True for a status line.
bool ReadHeaderLine(const std::string& line, long& status, bool& complete, HeaderList_t& fields);
// The fields under their upper-cased names.
std::map<std::wstring, std::wstring> UpperCasedFields(const HeaderList_t& fields);

// The method of a command, or null outside eHead..eConnect.
const char* MethodName(int command);

// Sets or replaces (names compared without case) a request header.
void SetHeader(HeaderList_t& headers, const std::string& name, const std::string& value);
void EraseHeaders(HeaderList_t& headers, std::initializer_list<const char*> names);

// On a CURL easy handle: http and https only, no redirects of libcurl's own, no signals, the
// connection's certificate authorities and the proxy credentials it has found.
void ApplyConnectionOptions(void* easy, const HttpConnection_t& connection);

// Basic server credentials go only where net::MayCarryCredentials lets them: else
// net::HttpException_t, naming the URL's scheme and host.
void RequireSafeCredentials(const std::string& url);

// The answer's "Location" resolved against the URL it answers; empty without one.
std::string RedirectTarget(const std::string& url, const HeaderList_t& fields);

// Throws net::HttpCommError_t naming the target when it is not http(s) or leaves https for
// http; true when it leaves the server of `from` (another scheme, host or port: the
// credentials then stay behind).
bool CheckRedirect(const std::string& from, const std::string& to);

// Answers a proxy's 407 for the URL: the credentials of the proxy in use (from the
// environment, as libcurl takes it) are looked up in the connection's store and kept there.
void LookUpProxyCredentials(HttpConnection_t& connection, const std::string& url);
} // namespace net::detail
