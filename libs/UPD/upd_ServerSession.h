#pragma once
// The update client's session with the update web server: posts the request document of
// the PC or the unit update protocol to its servlet (upd_Utilities.h) and hands back the
// answer, validated against the protocol's schema.
//
// Answers are outside input: one larger than gcMaxAnswerSize, or one that declares a
// document type, is refused unread with upd::InvalidResponse_t.

#include "NET/net_ServerSession.h"
#include "UPD/UPDPC2/updpc2_Requests.h"
#include "UPD/UPDPC2/updpc2_Responses.h"
#include "UPD/UPDUNIT3/updunit3_Requests.h"
#include "UPD/UPDUNIT3/updunit3_Responses.h"

#include <cstddef>
#include <string>

namespace thr
{
class CancelRequested_t;
}

namespace upd
{
inline constexpr std::size_t gcMaxAnswerSize = 1024 * 1024;

class ServerSession_t
{
public:
    // On the update web server and port of the network settings (net::Registry()).
    ServerSession_t();
    // On the given server.
    ServerSession_t(const std::wstring& server, int port);

    // Each blocks until the answer is read. An answer whose root is not the protocol's
    // Responses throws upd::InvalidResponse_t: for the PC post with the first request's part
    // number and both documents' texts, for the unit post with nothing. Answers that do not
    // validate throw what net::ServerSession_t::PostXmlRequest throws for them
    // (net::InvalidRequest_t, net::InvalidResponse_t); network failures pass through.
    updpc2::Responses_t PostUpdateRequestsNoProgress(const updpc2::Requests_t& requests,
                                                     const thr::CancelRequested_t& cancel);
    updunit3::Responses_t PostUpdateRequestsNoProgress(const updunit3::Requests_t& requests,
                                                       const thr::CancelRequested_t& cancel);

private:
    net::ServerSession_t mSession;
};
} // namespace upd
