/*
 * Asks the update server about a list of part numbers and returns the updates in the first
 * response. A query opens a session, builds its requests and posts them with a deadline as the
 * cancel test. A post ended by cancelling becomes a timeout exception; other failures pass through
 * to the caller.
 */
#include "app_UpdateQuery.h"

#include "NET/net_Exception.h"
#include "THR/thr_CancelRequested.h"
#include "UPD/upd_ServerSession.h"
#include "UPD/upd_Update.h"

#include "GLO/glo_Exception.h"

#include <optional>
#include <utility>

namespace app
{
namespace
{
// Cancels the post once the time has passed.
class Deadline_t : public thr::CancelRequestedFunctor_t
{
public:
    // The time runs from construction. The steady clock keeps a change of the system time from
    // shortening or stretching the wait.
    explicit Deadline_t(std::chrono::milliseconds wait)
        : thr::CancelRequestedFunctor_t(nullptr), mEnd(std::chrono::steady_clock::now() + wait)
    {
    }
    bool operator()() const override { return std::chrono::steady_clock::now() >= mEnd; }

private:
    std::chrono::steady_clock::time_point mEnd;
};

updpc2::Requests_t ReleaseRequests(const std::vector<std::wstring>& partNumbers,
                                   const win::Version_t& version)
{
    updpc2::Version_t asked;
    asked.VersionMajor = upd::UnsignedShort_t(version.Major());
    asked.VersionMinor = upd::UnsignedShort_t(version.Minor());
    asked.BuildMajor = upd::UnsignedShort_t(version.Build());
    asked.BuildMinor = upd::UnsignedShort_t(version.Revision());
    asked.BuildType = updpc2::BuildType_t(L"Release");
    xml::Vector_t<updpc2::Request_t> requests;
    for (const std::wstring& partNumber : partNumbers)
        requests.emplace_back(updpc2::PartNumber_t(partNumber), asked, upd::UnsignedShort_t(0));
    return updpc2::Requests_t(requests, {}, {});
}
} // namespace

// Leaves mServer empty, which makes the query open a default session; mPort is then not used.
UpdateQuery_t::UpdateQuery_t() : mWait(gcUpdateQueryWait) {}

UpdateQuery_t::UpdateQuery_t(std::wstring server, int port, std::chrono::milliseconds wait)
    : mServer(std::move(server)), mPort(port), mWait(wait)
{
}

std::optional<std::vector<pv::AvailableUpdate_t>>
UpdateQuery_t::FirstResponseUpdates(const std::vector<std::wstring>& partNumbers,
                                    const win::Version_t& version)
{
    // Made before the session, so that the time spent opening it counts against the wait.
    const Deadline_t deadline(mWait);
    // Optional, so that either constructor can build the session in place.
    std::optional<upd::ServerSession_t> session;
    if (mServer.empty())
        session.emplace();
    else
        session.emplace(mServer, mPort);
    try
    {
        const updpc2::Responses_t answer =
            session->PostUpdateRequestsNoProgress(ReleaseRequests(partNumbers, version), deadline);
        // No response at all gives nullopt, while a first response without updates gives an empty
        // list. With three part numbers, only the updates of the first response are returned.
        if (answer.Response.empty())
            return std::nullopt;
        std::vector<pv::AvailableUpdate_t> updates;
        for (const updpc2::Update_t& update : answer.Response.front().Update)
        {
            const upd::UpdateFile_t file(update);
            updates.push_back({file.Version(), file.BuildType()});
        }
        return updates;
    }
    catch (const glo::Terminate_t&)
    {
        // The deadline is the only cancel test given to the post, so a termination is taken to
        // mean that the wait has passed.
        throw net::ConnectionTimeout_t(__FILE__, __LINE__, L"No answer of the update service");
    }
}
} // namespace app
