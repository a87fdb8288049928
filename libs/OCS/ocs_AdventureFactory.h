#pragma once
// The client of the adventure service: publishing an adventure's metadata (create, update and
// a change of its server state, each publication retried once in the other direction),
// searches and the featured adventures, an adventure's metadata and community data, reviews,
// download counts, the user's own rating, and the account's display name; one request at a
// time over one service session, outcomes to one client. Results are written into the
// adventure of the request. Separately, the preview tracks (outlines) of search results are
// downloaded into the cache on a download queue of its own.
//
// Used from one thread, whose run loop carries the session's HTTP callbacks and the download
// queue's reports (the queue is made by the first outline download, on that thread).
#include "ADV/adv_Adventure.h"
#include "ADV/adv_AdventureSummary.h"
#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_SmartPtr.h"
#include "NET/net_Download.h"
#include "NET/net_DownloadObserver.h"
#include "OCS/ocs_AdventureFactoryClient.h"
#include "OCS/ocs_AdventureRequests.h"
#include "OCS/ocs_Credentials.h"
#include "OCS/ocs_ServerSession.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace net
{
class HttpConnection_t;
class ThreadedBinaryDownloader_t;
} // namespace net

namespace thr
{
class ProgressReporterIntf_t;
}

namespace VIZ::Proto::Adventures
{
class AdventureResponse;
}

namespace ocs
{
// The most bytes of a preview track file that are downloaded: the transfer of a longer one
// is broken off, and the cached file stays as it was.
inline constexpr std::uint32_t gcMaxPreviewTrackBytes = 16u << 20;

class AdventureFactory_t : public ServerSessionClientIntf_t, public net::DownloadObserver_t
{
public:
    enum State_t
    {
        eNoSession,
        eReady,
        eMetadataCreate,
        eMetadataUpdate,
        eSearch,
        eFeatured,
        eMetadataRetrieve,
        eCommunityDataRetrieve,
        eReviewCreate,
        eServerStateUpdate,
        eIncDownloadCount,
        eUserRatingRetrieve,
        eDisplayNameCreate,
        eDisplayNameRetrieve,
        // The update that follows a create the service took for a duplicate, and the create
        // that follows an update of an adventure the service does not know.
        eCreateRetry,
        eUpdateRetry
    };

    // On the endpoints of the service settings (ocs::Registry()).
    AdventureFactory_t();
    // Signed-in requests go to the first address, anonymous ones to the second.
    AdventureFactory_t(const std::wstring& adventuresUrl, const std::wstring& searchUrl);
    // Shuts the download queue down first; nothing reaches the client afterwards.
    ~AdventureFactory_t() override;
    AdventureFactory_t(const AdventureFactory_t&) = delete;
    AdventureFactory_t& operator=(const AdventureFactory_t&) = delete;

    // Ends any session and request, then opens a session for the client: with credentials on
    // the signed-in address with the token pair as Basic authentication, else anonymously on
    // the search address. Nothing is sent.
    void StartSession(AdventureFactoryClientIntf_t* client,
                      const glo::Optional_t<Credentials_t>& credentials);
    // No session and no client; nothing of the request in flight reaches anyone.
    void EndSession();
    // The account name of the session's credentials; unknown without.
    glo::Optional_t<std::wstring> Username() const;
    // The text of an error code of the adventure service (table "OCS").
    static std::wstring LocalizedErrorMessage(int code);

    State_t State() const { return mState; }
    // The connection of the session's requests (certificate authorities, time limits).
    net::HttpConnection_t& Connection();

    // Each Start operation returns false and sends nothing unless the factory is ready (a
    // session, no request and no cancel pending) and the request's conditions hold; an
    // adventure given is held from then on, an empty one included. An exception of the
    // session while sending leaves the factory ready and passes to the caller. Each Cancel
    // operation returns false unless that kind's request is pending and no cancel is; the
    // client then hears RequestCancelled.
    //
    // Needs credentials. Success stores the service's server id and server state Draft and
    // writes the adventure's metadata file.
    bool StartRequestMetadataCreate(const glo::SmartPtr_t<adv::Adventure_t>& adventure);
    bool CancelRequestMetadataCreate();
    // Needs credentials whose user is the adventure's author.
    bool StartRequestMetadataUpdate(const glo::SmartPtr_t<adv::Adventure_t>& adventure);
    bool CancelRequestMetadataUpdate();
    bool StartRequestSearch(const SearchRequest_t& search);
    bool CancelRequestSearch();
    bool StartRequestFeatured(const MetadataRetrieveRequest_t& featured);
    bool CancelRequestFeatured();
    // A published adventure: the service's metadata is synchronised into it.
    bool StartRequestMetadataRetrieve(const glo::SmartPtr_t<adv::Adventure_t>& adventure);
    bool CancelRequestMetadataRetrieve();
    // A published adventure: its ratings, reviews, author and links.
    bool StartRequestCommunityDataRetrieve(const glo::SmartPtr_t<adv::Adventure_t>& adventure);
    bool CancelRequestCommunityDataRetrieve();
    // A published adventure with an author, a comment or a rating from 1 to 5 (the author may
    // comment but not rate), and credentials; the comment's text is cut to
    // adv::gcMaxCommentByteLength bytes of UTF-8.
    bool StartRequestReviewCreate(const glo::SmartPtr_t<adv::Adventure_t>& adventure,
                                  const glo::Optional_t<adv::Comment_t>& comment,
                                  const glo::Optional_t<float>& rating);
    bool CancelRequestReviewCreate();
    // Needs credentials whose user is the author; the state is stored once the service
    // answered.
    bool StartRequestServerStateUpdate(const glo::SmartPtr_t<adv::Adventure_t>& adventure,
                                       const adv::ServerState_t& state);
    bool CancelRequestServerStateUpdate();
    bool StartRequestIncDownloadCount(const glo::SmartPtr_t<adv::Adventure_t>& adventure);
    bool CancelRequestIncDownloadCount();
    // A published adventure (an empty pointer halts) and credentials.
    bool StartRequestUserRatingRetrieve(const glo::SmartPtr_t<adv::Adventure_t>& adventure);
    bool CancelRequestUserRatingRetrieve();
    // The display name of the session's account, set or fetched.
    bool StartRequestDisplayNameCreate(const std::wstring& displayName);
    bool CancelRequestDisplayNameCreate();
    bool StartRequestDisplayNameRetrieve();
    bool CancelRequestDisplayNameRetrieve();

    // Downloads the summary's preview track into its cache file and loads it, whatever the
    // request state and the session; AdventureOutlineDownloaded tells the client how it ended.
    // False, with nothing downloaded, for a summary whose base address is neither https nor
    // http to the loopback address, or that has no cache path. A second download of the same
    // file while the first runs keeps the first one's summary.
    bool StartAdventureOutlineDownload(const glo::SmartPtr_t<adv::AdventureSummary_t>& summary);

    // The session's reports.
    void SessionStarted(bool started, TransactionStatus_t transaction,
                        ActivityStatus_t activity) override;
    void ResponseReceived(bool decoded, const VIZ::Proto::TransactionResponse& response,
                          TransactionStatus_t transaction, ActivityStatus_t activity) override;
    void AuthenticationFailed() override;
    void ConnectionFailed() override;
    void ConnectionTimedOut() override;
    void RequestCancelled() override;

    // The download queue's reports.
    void FinishedDownload(const net::Download_t& download) override;
    void FinishedDownloadWithError(const net::Download_t& download, unsigned int status) override;
    void StartedDownload(const net::Download_t& download) override;
    void CancelledDownloads(const std::vector<net::Download_t>& downloads) override;

private:
    struct DownloadLess_t
    {
        bool operator()(const net::Download_t& a, const net::Download_t& b) const
        {
            return a.LessThan(b);
        }
    };

    // Ready and no cancel pending.
    bool IsReady() const;
    // Makes the state pending and sends; back to ready when nothing was sent.
    template <typename Send_t> bool Start(State_t pending, Send_t send);
    bool Cancel(State_t pending);
    void Post(VIZ::Proto::TransactionRequest request);
    bool IsAuthor() const;

    bool SendRequestMetadataCreate();
    bool SendRequestMetadataUpdate();
    bool SendRequestSearch(const SearchRequest_t& search);
    bool SendRequestFeatured(const MetadataRetrieveRequest_t& featured);
    bool SendRequestMetadataRetrieve();
    bool SendRequestCommunityDataRetrieve();
    bool SendRequestReviewCreate(const glo::Optional_t<adv::Comment_t>& comment,
                                 const glo::Optional_t<float>& rating);
    bool SendRequestServerStateUpdate(const adv::ServerState_t& state);
    bool SendRequestIncDownloadCount();
    bool SendRequestUserRatingRetrieve();
    bool SendRequestDisplayNameCreate(const std::wstring& displayName);
    bool SendRequestDisplayNameRetrieve();

    // The request ends: the state becomes ready; a failed retry of a publication clears the
    // server id. Returns the state that ended.
    State_t EndRequest(ServiceStatus_t status);
    // EndRequest, then the completion of the ended request with the status.
    void RequestFailed(ServiceStatus_t status);
    void Complete(State_t ended, ServiceStatus_t status);
    // The retry of a publication in the other direction; when it cannot be sent the request
    // ends with gcStatusFailed.
    void Retry(State_t retry);
    void ProcessCreate(const VIZ::Proto::Adventures::AdventureResponse& response);
    void ProcessCreateRetry(const VIZ::Proto::Adventures::AdventureResponse& response);
    void ProcessUpdate(const VIZ::Proto::Adventures::AdventureResponse& response);
    void ProcessUpdateRetry(const VIZ::Proto::Adventures::AdventureResponse& response);
    // The adventure's metadata file; a failed write is logged and leaves the adventure dirty.
    void WriteAdvFile();
    void ReportError(const std::wstring& message);

    AdventureFactoryClientIntf_t* mClient = nullptr;
    const std::wstring mAdventuresUrl;
    const std::wstring mSearchUrl;
    ServerSession_t mSession;
    State_t mState = eNoSession;
    bool mCancelPending = false;
    ServiceStatus_t mLastStatus = gcStatusNoServiceResponse;
    glo::SmartPtr_t<adv::Adventure_t> mAdventure;
    adv::ServerState_t mPendingServerState = adv::ServerState_t::Draft;
    glo::Optional_t<Credentials_t> mCredentials;
    glo::AutoPtr<net::ThreadedBinaryDownloader_t> mDownloader;
    std::map<net::Download_t, glo::SmartPtr_t<adv::AdventureSummary_t>, DownloadLess_t>
        mOutlineDownloads;
    glo::SmartPtr_t<thr::ProgressReporterIntf_t> mProgress;
};
} // namespace ocs
