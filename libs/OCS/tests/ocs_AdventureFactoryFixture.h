#pragma once
// The adventure service's client against a loopback server in the tests: a client that notes
// what it hears, the factory on the server's two addresses, the service's answers built with
// the generated classes, and adventures to publish.
#include "ADV/adv_Adventure.h"
#include "GLO/glo_String.h"
#include "NET/net_HttpConnection.h"
#include "OCS/ocs_AdventureFactory.h"
#include "OCS/ocs_SearchResponse.h"
#include "OCS/tests/ocs_TestSupport.h"
#include "OCS/transaction.pb.h"
#include "THR/thr_RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace ocs::test
{
namespace pa = VIZ::Proto::Adventures;

// Notes each report as a line: "create 0", "found srv-1", "outline srv-1 1", "error <text>",
// "display name <name>", "name set 2", "connection failed", "cancelled", ...
class FactoryClient_t : public AdventureFactoryClientIntf_t
{
public:
    void MetadataCreateRequestComplete(ServiceStatus_t s) override { Note("create", s); }
    void MetadataUpdateRequestComplete(ServiceStatus_t s) override { Note("update", s); }
    void MetadataRetrieveRequestComplete(ServiceStatus_t s) override { Note("retrieve", s); }
    void SearchRequestComplete(ServiceStatus_t s) override { Note("search", s); }
    void SearchResultFound(const SearchResponse_t& result) override
    {
        mResults.push_back(result.AdventureSummary());
        Note("found " + result.AdventureSummary()->ServerId());
    }
    void AdventureOutlineDownloaded(const std::string& serverId, bool loaded) override
    {
        Note("outline " + serverId + " " + std::to_string(loaded));
    }
    void CommunityDataRetrieveRequestComplete(ServiceStatus_t s) override { Note("community", s); }
    void ReviewCreateRequestComplete(ServiceStatus_t s) override { Note("review", s); }
    void ServerStateUpdateRequestComplete(ServiceStatus_t s) override { Note("state", s); }
    void IncDownloadCountRequestComplete(ServiceStatus_t s) override { Note("count", s); }
    void UserRatingRetrieveRequestComplete(ServiceStatus_t s) override { Note("rating", s); }
    void DisplayNameCreateRequestComplete(DisplayNameStatus_t s) override
    {
        Note("name set", static_cast<int>(s));
    }
    void DisplayNameRetrieveRequestComplete(const std::wstring& name) override
    {
        Note("display name " + glo::Utf8(name));
    }
    void RequestErrorReceived(const std::wstring& message) override
    {
        Note("error " + glo::Utf8(message));
    }
    void AuthenticationFailed() override { Note("authentication failed"); }
    void ConnectionFailed() override { Note("connection failed"); }
    void ConnectionTimedOut() override { Note("timed out"); }
    void RequestCancelled() override { Note("cancelled"); }

    std::vector<std::string> mEvents;
    std::vector<glo::SmartPtr_t<adv::AdventureSummary_t>> mResults;
    // Called after each report.
    std::function<void()> mOnReport;

private:
    void Note(const std::string& event, int status) { Note(event + " " + std::to_string(status)); }
    void Note(const std::string& event)
    {
        mEvents.push_back(event);
        if (mOnReport)
            mOnReport();
    }
};

// The signed-in account of the tests.
inline Credentials_t Account(const std::wstring& user = L"JANE")
{
    Credentials_t account;
    account.mUserName = user;
    account.mPassword = L"typed";
    account.mTokenUserName = L"token-user";
    account.mTokenPassword = L"token-secret";
    return account;
}

// Serves the run loop until the condition holds, 5 s at most, then `after` longer.
inline bool AwaitFactory(const std::function<bool()>& done,
                         std::chrono::milliseconds after = std::chrono::milliseconds(0))
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < limit)
        thr::ProcessMessageUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
    const auto end = std::chrono::steady_clock::now() + after;
    while (std::chrono::steady_clock::now() < end)
        thr::ProcessMessageUntil(end);
    return done();
}

// The factory on a server's signed-in address "/protected/create" and search address
// "/search", trusting the test authority.
struct Factory_t
{
    explicit Factory_t(const tst::HttpServer_t& server)
        : mFactory(glo::FromUtf8(server.Url("/protected/create")),
                   glo::FromUtf8(server.Url("/search")))
    {
        TrustTestAuthority(mFactory.Connection());
    }
    void SignIn(const std::wstring& user = L"JANE")
    {
        mFactory.StartSession(&mClient, Account(user));
    }
    void Anonymous() { mFactory.StartSession(&mClient, {}); }
    // Serves the run loop until the client has heard that many reports in all.
    bool Await(std::size_t reports, std::chrono::milliseconds after = std::chrono::milliseconds(0))
    {
        return AwaitFactory([&] { return mClient.mEvents.size() >= reports; }, after);
    }

    FactoryClient_t mClient;
    AdventureFactory_t mFactory;
};

// A status 200 answer: one service response of the status holding the adventure response
// that fill makes.
template <typename Fill_t> tst::HttpAnswer_t Answer(Fill_t fill, int status = 0)
{
    VIZ::Proto::TransactionResponse response;
    VIZ::Proto::Service::ServiceResponse& service = *response.add_service_response();
    service.set_service_status(static_cast<VIZ::Proto::Service::ServiceStatus>(status));
    fill(*service.mutable_adventures_response());
    return {200, {}, response.SerializeAsString()};
}

// The adventure request the server received.
inline pa::AdventureRequest Received(const tst::HttpRequest_t& request)
{
    VIZ::Proto::TransactionRequest posted;
    EXPECT_TRUE(posted.ParseFromString(request.mBody));
    if (posted.service_request_size() != 1)
        return {};
    return posted.service_request(0).adventures_request();
}

// A record of the service with every field a search result needs.
inline pa::Metadata Record(const std::string& id,
                           const std::string& baseUrl = "https://s.example/files")
{
    pa::Metadata metadata;
    metadata.set_unique_id(id);
    metadata.set_web_preview_url("https://s.example/view/" + id);
    metadata.set_baseurl(baseUrl);
    pa::MMetadata& editable = *metadata.mutable_mod_metadata();
    editable.set_owner("JANE");
    editable.mutable_bounding_box()->mutable_nec()->set_lat(20);
    editable.mutable_bounding_box()->mutable_nec()->set_lon(20);
    editable.mutable_bounding_box()->mutable_swc()->set_lat(10);
    editable.mutable_bounding_box()->mutable_swc()->set_lon(10);
    editable.mutable_start_position()->set_lat(15);
    editable.mutable_start_position()->set_lon(15);
    return metadata;
}

// An adventure of one short track by the author, in its bundle folder below the test tree's
// version folder; published under the server id when one is given.
inline glo::SmartPtr_t<adv::Adventure_t> Adventure(const std::string& id,
                                                   const std::wstring& author = L"JANE",
                                                   const std::string& serverId = std::string())
{
    odb::Track_t track;
    for (int i = 0; i < 2; ++i)
        track.push_back(odb::Trackpoint_t(
            geo::Position_t(geo::Semicircle_t(1000 * i), geo::Semicircle_t(2000 * i))));
    glo::SmartPtr_t<adv::Adventure_t> adventure(new adv::Adventure_t(
        odb::TrackId_t(odb::Name_t(L"Main"), odb::TrackType_t::UserTrack), track, L"", id));
    adventure->AuthorId(author);
    adventure->ServerId(serverId);
    return adventure;
}
} // namespace ocs::test
