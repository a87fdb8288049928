/*
 * Turns named fields into one form body and posts it to a service, handing back the status and the
 * text of the answer. PostForm passes the URL through IsAllowedServiceUrl before it opens a
 * connection, so a refused address sees no traffic. A status such as 500 is an answer like any
 * other and is returned, not thrown; callers must look at mStatus themselves.
 */
#include "Pentavel/pv_FormPost.h"

#include "NET/net_Exception.h"
#include "NET/net_HttpConnection.h"
#include "NET/net_HttpFile.h"
#include "NET/net_Utilities.h"

#include "GLO/glo_String.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_Encoding.h"

#include <cstdint>

namespace pv
{
std::string FormBody(const std::vector<std::pair<std::string, std::wstring>>& fields)
{
    std::string body;
    for (const auto& [name, value] : fields)
    {
        // The separator goes before each pair but the first: {a, 1}, {b, 2} gives "a=1&b=2", and
        // no fields give an empty body.
        if (!body.empty())
            body += '&';
        body += net::UrlEncodeString(name) + '=' +
                net::UrlEncodeString(glo::string(value, win::Utf8Encoding()));
    }
    return body;
}

bool IsAllowedServiceUrl(const std::wstring& url)
{
    std::wstring scheme, host, path, file, query;
    std::uint16_t port = 0;
    if (!net::CrackUrl(url, scheme, host, port, path, file, query))
        return false;
    return scheme == L"https" || (scheme == L"http" && host == L"127.0.0.1");
}

FormAnswer_t PostForm(const std::wstring& url, const std::string& body,
                      std::chrono::milliseconds silence, std::chrono::milliseconds answerWait)
{
    if (!IsAllowedServiceUrl(url))
        throw net::HttpException_t(__FILE__, __LINE__, url,
                                   L"The service must be reached over https");
    std::wstring scheme, host, folder, name, query;
    std::uint16_t port = 0;
    net::CrackUrl(url, scheme, host, port, folder, name, query);
    net::HttpConnection_t connection(host, port);
    net::Limits_t limits;
    // One value bounds three stages, so a caller that raises answerWait for a slow service also
    // waits longer for the connection to open.
    limits.mOpenWait = answerWait;
    limits.mSilence = silence;
    limits.mAnswerWait = answerWait;
    limits.mWholeAnswer = answerWait;
    connection.Limits(limits);
    net::HttpFile_t request(connection);
    request.OpenURL(url);
    request.SetVerb(net::ePost);
    request.SetBodyData(L"application/x-www-form-urlencoded", body.data(),
                        static_cast<int>(body.size()), {});
    request.SendRequest(thr::CancelRequestedFunctor_t(nullptr), {});
    FormAnswer_t answer;
    if (!request.QueryInfoStatusCode(answer.mStatus))
        throw net::HttpCommError_t(__FILE__, __LINE__, url);
    answer.mBody = request.Response();
    return answer;
}
} // namespace pv
