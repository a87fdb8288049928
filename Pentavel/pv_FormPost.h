#pragma once
// A form post (application/x-www-form-urlencoded) to one of the maker's services: https, or
// plain http to the loopback address for tests. Certificates are checked.

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace pv
{
// The form fields in order, each name and value percent-encoded as UTF-8 and joined by "="
// and "&".
std::string FormBody(const std::vector<std::pair<std::string, std::wstring>>& fields);

// True for an https URL, or an http URL of 127.0.0.1.
bool IsAllowedServiceUrl(const std::wstring& url);

struct FormAnswer_t
{
    unsigned long mStatus = 0;
    std::string mBody;
};

// Posts the body and waits for the whole answer, at most `limit` for each stage (opening, the
// first answer, silence, the whole answer). Throws net exceptions for a URL that is not
// allowed, a transport failure or a missing status.
FormAnswer_t PostForm(const std::wstring& url, const std::string& body,
                      std::chrono::milliseconds silence, std::chrono::milliseconds answerWait);
} // namespace pv
