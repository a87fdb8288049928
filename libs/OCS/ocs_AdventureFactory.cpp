#include "OCS/ocs_AdventureFactory.h"

#include "ADV/adv_Exception.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_ReportError.h"
#include "GLO/glo_String.h"
#include "GLO/glo_Text.h"
#include "NET/net_ThreadedBinaryDownloader.h"
#include "NET/net_Utilities.h"
#include "OCS/ocs_Envelope.h"
#include "OCS/ocs_MetadataSync.h"
#include "OCS/ocs_Registry.h"
#include "OCS/ocs_SearchResponse.h"
#include "OCS/ocs_Utilities.h"
#include "OCS/transaction.pb.h"
#include "THR/thr_ProgressReporter.h"
#include "WIN/win_ResourceString.h"

#include <exception>
#include <limits>

namespace ocs
{
namespace
{
namespace pa = VIZ::Proto::Adventures;

// The download queue's number for an outline and the attempts it gets.
constexpr std::uint32_t gcOutlineDownloadNumber = 10;
constexpr std::uint32_t gcOutlineDownloadAttempts = 3;
// The reviews asked for with an adventure's metadata and with its community data.
constexpr std::uint32_t gcMetadataReviews = 0;
constexpr std::uint32_t gcCommunityReviews = 100;

// A transaction request whose one service request holds the adventure request that fill
// completes.
template <typename Fill_t> VIZ::Proto::TransactionRequest InlineRequest(Fill_t fill)
{
    VIZ::Proto::TransactionRequest request;
    fill(*request.add_service_request()->mutable_adventures_request());
    return request;
}

// The server state of the service's state in community data; unknown for one it has no
// number for.
glo::Optional_t<adv::ServerState_t> ServerStateOf(pa::State state)
{
    switch (state)
    {
    case pa::ACTIVE:
        return adv::ServerState_t::Active;
    case pa::ARCHIVED:
        return adv::ServerState_t::Archived;
    case pa::DRAFT:
        return adv::ServerState_t::Draft;
    }
    return {};
}

// The review's time: milliseconds since 1970, kept when the seconds fit 32 bits.
glo::Optional_t<glo::Time_t> ReviewTime(const VIZ::Proto::Common::Review& review)
{
    if (!review.has_timestamp_ms_epoch())
        return {};
    const std::int64_t seconds = static_cast<std::int64_t>(review.timestamp_ms_epoch()) / 1000;
    if (seconds < std::numeric_limits<std::int32_t>::min() ||
        seconds > std::numeric_limits<std::int32_t>::max())
        return {};
    return glo::Time_t(static_cast<long>(seconds));
}

// The service's ratings, reviews, author and links of a published adventure.
void ApplyCommunityData(const pa::Metadata& metadata, adv::Adventure_t& adventure)
{
    if (metadata.has_mod_metadata())
    {
        const pa::MMetadata& editable = metadata.mod_metadata();
        adventure.ServerState(ServerStateOf(editable.state()));
        if (editable.has_owner())
            adventure.AuthorId(WideText(editable.owner()));
    }
    if (metadata.has_web_preview_url())
        adventure.WebPreviewUrl(WideText(metadata.web_preview_url()));
    if (metadata.has_rating())
        adventure.OverallRating(glo::Optional_t<float>(metadata.rating()));
    if (metadata.has_rating_count())
        adventure.RatingsCount(metadata.rating_count());
    if (metadata.has_display_name())
        adventure.AuthorDisplayName(WideText(metadata.display_name()));
    std::vector<adv::Comment_t> comments;
    for (const VIZ::Proto::Common::Review& review : metadata.reviews())
    {
        if (review.text_short().empty() && review.text_long().empty())
            continue;
        adv::Comment_t comment;
        comment.Reviewer(WideText(review.reviewer()));
        comment.TimeStamp(ReviewTime(review));
        comment.Title(WideText(review.text_short()));
        comment.Text(WideText(review.text_long()));
        comment.URL(WideText(review.url()));
        comments.push_back(comment);
    }
    adventure.Comments(comments);
    if (metadata.has_attribution())
    {
        const pa::Attribution& attribution = metadata.attribution();
        if (attribution.has_icon_url())
            adventure.BrandedIconUrl(WideText(attribution.icon_url()));
        if (attribution.has_url())
            adventure.BrandedLinkUrl(WideText(attribution.url()));
    }
    adventure.Dirty(true);
}

} // namespace

AdventureFactory_t::AdventureFactory_t()
    : AdventureFactory_t(Registry().AdventuresURL(), Registry().AdventuresSearchURL())
{
}

AdventureFactory_t::AdventureFactory_t(const std::wstring& adventuresUrl,
                                       const std::wstring& searchUrl)
    : mAdventuresUrl(adventuresUrl), mSearchUrl(searchUrl), mSession(adventuresUrl),
      mProgress(new thr::DummyProgressReporter_t)
{
    mSession.SetClient(*this);
}

AdventureFactory_t::~AdventureFactory_t()
{
    // The queue's end serves the run loop: nothing of the session may arrive meanwhile.
    mClient = nullptr;
    mSession.EndSession();
    if (mDownloader.get() != nullptr)
    {
        try
        {
            mDownloader->Shutdown();
            mDownloader.reset();
        }
        catch (...)
        {
            glo::ReportCaughtException(__FILE__, __LINE__);
        }
    }
}

void AdventureFactory_t::StartSession(AdventureFactoryClientIntf_t* client,
                                      const glo::Optional_t<Credentials_t>& credentials)
{
    mSession.EndSession();
    mClient = client;
    mState = eReady;
    mCredentials.Assign(credentials);
    if (credentials.IsKnown())
    {
        mSession.SetServerUrl(mAdventuresUrl);
        mSession.StartSession(credentials.Value().mTokenUserName,
                              credentials.Value().mTokenPassword);
    }
    else
    {
        mSession.SetServerUrl(mSearchUrl);
        mSession.StartSession();
    }
}

void AdventureFactory_t::EndSession()
{
    mState = eNoSession;
    mClient = nullptr;
    mSession.EndSession();
}

glo::Optional_t<std::wstring> AdventureFactory_t::Username() const
{
    if (!mCredentials.IsKnown())
        return {};
    return mCredentials.Value().mUserName;
}

std::wstring AdventureFactory_t::LocalizedErrorMessage(int code)
{
    const wchar_t* text = L"Unknown adventure error.";
    switch (code)
    {
    case pa::DUPLICATE_ADVENTURE_EXCEPTION:
        text = L"User has already published an adventure with this title.";
        break;
    case pa::VALIDATION_EXCEPTION:
        text = L"User input field has exceeded the limit.";
        break;
    case pa::INVALID_ADVENTURE_ID_EXCEPTION:
        text = L"User has tried to update an adventure that does not exist.";
        break;
    case pa::MISSING_PARAMETER_EXCEPTION:
        text = L"Required user input fields missing.";
        break;
    case pa::INVALID_OWNER_EXCEPTION:
        text = L"Adventure does not belong to this user.";
        break;
    case pa::INVALID_REVIEW_ID:
        text = L"Invalid review Id specified.";
        break;
    default:
        break;
    }
    return win::WResourceString_t(win::ResourceId_t(text, L"OCS"), __FILE__, __LINE__).Str();
}

net::HttpConnection_t& AdventureFactory_t::Connection()
{
    return mSession.Connection();
}

// ---- Starting, sending and cancelling ----

bool AdventureFactory_t::IsReady() const
{
    return mState == eReady && !mCancelPending;
}

template <typename Send_t> bool AdventureFactory_t::Start(State_t pending, Send_t send)
{
    mState = pending;
    bool sent = false;
    try
    {
        sent = send();
    }
    catch (...)
    {
        // Nothing is in flight: the next request may start.
        mState = eReady;
        throw;
    }
    if (!sent)
        mState = eReady;
    return sent;
}

bool AdventureFactory_t::Cancel(State_t pending)
{
    if (mState != pending || mCancelPending)
        return false;
    mCancelPending = true;
    mSession.CancelRequest();
    return true;
}

void AdventureFactory_t::Post(VIZ::Proto::TransactionRequest request)
{
    mSession.StartRequest(request);
}

bool AdventureFactory_t::IsAuthor() const
{
    return mCredentials.IsKnown() && mAdventure.Get() != nullptr &&
           mCredentials.Value().mUserName == mAdventure->AuthorId();
}

bool AdventureFactory_t::StartRequestMetadataCreate(
    const glo::SmartPtr_t<adv::Adventure_t>& adventure)
{
    if (!IsReady())
        return false;
    mAdventure = adventure;
    return Start(eMetadataCreate, [this] { return SendRequestMetadataCreate(); });
}

bool AdventureFactory_t::SendRequestMetadataCreate()
{
    if (mAdventure.Get() == nullptr || !mCredentials.IsKnown())
        return false;
    Post(MetadataCreateRequest_t(*mAdventure).TransactionRequest());
    return true;
}

bool AdventureFactory_t::CancelRequestMetadataCreate()
{
    return Cancel(eMetadataCreate);
}

bool AdventureFactory_t::StartRequestMetadataUpdate(
    const glo::SmartPtr_t<adv::Adventure_t>& adventure)
{
    if (!IsReady())
        return false;
    mAdventure = adventure;
    return Start(eMetadataUpdate, [this] { return SendRequestMetadataUpdate(); });
}

bool AdventureFactory_t::SendRequestMetadataUpdate()
{
    if (!IsAuthor())
        return false;
    Post(MetadataUpdateRequest_t(*mAdventure).TransactionRequest());
    return true;
}

bool AdventureFactory_t::CancelRequestMetadataUpdate()
{
    return Cancel(eMetadataUpdate);
}

bool AdventureFactory_t::StartRequestSearch(const SearchRequest_t& search)
{
    return IsReady() && Start(eSearch, [&] { return SendRequestSearch(search); });
}

bool AdventureFactory_t::SendRequestSearch(const SearchRequest_t& search)
{
    Post(search.TransactionRequest());
    return true;
}

bool AdventureFactory_t::CancelRequestSearch()
{
    return Cancel(eSearch);
}

bool AdventureFactory_t::StartRequestFeatured(const MetadataRetrieveRequest_t& featured)
{
    return IsReady() && Start(eFeatured, [&] { return SendRequestFeatured(featured); });
}

bool AdventureFactory_t::SendRequestFeatured(const MetadataRetrieveRequest_t& featured)
{
    Post(featured.TransactionRequest());
    return true;
}

bool AdventureFactory_t::CancelRequestFeatured()
{
    return Cancel(eFeatured);
}

bool AdventureFactory_t::StartRequestMetadataRetrieve(
    const glo::SmartPtr_t<adv::Adventure_t>& adventure)
{
    if (!IsReady())
        return false;
    mAdventure = adventure;
    return Start(eMetadataRetrieve, [this] { return SendRequestMetadataRetrieve(); });
}

bool AdventureFactory_t::SendRequestMetadataRetrieve()
{
    if (mAdventure.Get() == nullptr || !mAdventure->IsPublished())
        return false;
    Post(MetadataRetrieveRequest_t(mAdventure->ServerId(), gcMetadataReviews).TransactionRequest());
    return true;
}

bool AdventureFactory_t::CancelRequestMetadataRetrieve()
{
    return Cancel(eMetadataRetrieve);
}

bool AdventureFactory_t::StartRequestCommunityDataRetrieve(
    const glo::SmartPtr_t<adv::Adventure_t>& adventure)
{
    if (!IsReady())
        return false;
    mAdventure = adventure;
    return Start(eCommunityDataRetrieve, [this] { return SendRequestCommunityDataRetrieve(); });
}

bool AdventureFactory_t::SendRequestCommunityDataRetrieve()
{
    if (mAdventure.Get() == nullptr || !mAdventure->IsPublished())
        return false;
    Post(
        MetadataRetrieveRequest_t(mAdventure->ServerId(), gcCommunityReviews).TransactionRequest());
    return true;
}

bool AdventureFactory_t::CancelRequestCommunityDataRetrieve()
{
    return Cancel(eCommunityDataRetrieve);
}

bool AdventureFactory_t::StartRequestReviewCreate(
    const glo::SmartPtr_t<adv::Adventure_t>& adventure,
    const glo::Optional_t<adv::Comment_t>& comment, const glo::Optional_t<float>& rating)
{
    if (!IsReady())
        return false;
    mAdventure = adventure;
    return Start(eReviewCreate, [&] { return SendRequestReviewCreate(comment, rating); });
}

bool AdventureFactory_t::SendRequestReviewCreate(const glo::Optional_t<adv::Comment_t>& comment,
                                                 const glo::Optional_t<float>& rating)
{
    if (mAdventure.Get() == nullptr || !mAdventure->IsPublished())
        return false;
    if (!comment.IsKnown() && !rating.IsKnown())
        return false;
    if (!mCredentials.IsKnown() || mAdventure->AuthorId().empty())
        return false;
    // The author may comment but not rate; a rating lies from 1 to 5 (NaN is none).
    if (rating.IsKnown() && (IsAuthor() || !(rating.Value() >= 1.0f && rating.Value() <= 5.0f)))
        return false;
    glo::Optional_t<adv::Comment_t> sent;
    if (comment.IsKnown())
    {
        adv::Comment_t cut = comment.Value();
        cut.Text(
            glo::TrimToByteLength(cut.Text(), win::Utf8Encoding(), adv::gcMaxCommentByteLength));
        sent.Value(cut);
    }
    Post(ReviewCreateRequest_t(mCredentials.Value().mUserName, mAdventure->ServerId(), sent, rating)
             .TransactionRequest());
    return true;
}

bool AdventureFactory_t::CancelRequestReviewCreate()
{
    return Cancel(eReviewCreate);
}

bool AdventureFactory_t::StartRequestServerStateUpdate(
    const glo::SmartPtr_t<adv::Adventure_t>& adventure, const adv::ServerState_t& state)
{
    if (!IsReady())
        return false;
    mAdventure = adventure;
    mPendingServerState = state;
    return Start(eServerStateUpdate, [&] { return SendRequestServerStateUpdate(state); });
}

bool AdventureFactory_t::SendRequestServerStateUpdate(const adv::ServerState_t& state)
{
    if (!IsAuthor())
        return false;
    Post(MetadataUpdateRequest_t(mAdventure->ServerId(), state).TransactionRequest());
    return true;
}

bool AdventureFactory_t::CancelRequestServerStateUpdate()
{
    return Cancel(eServerStateUpdate);
}

bool AdventureFactory_t::StartRequestIncDownloadCount(
    const glo::SmartPtr_t<adv::Adventure_t>& adventure)
{
    if (!IsReady())
        return false;
    mAdventure = adventure;
    return Start(eIncDownloadCount, [this] { return SendRequestIncDownloadCount(); });
}

bool AdventureFactory_t::SendRequestIncDownloadCount()
{
    if (mAdventure.Get() == nullptr)
        return false;
    Post(InlineRequest(
        [&](pa::AdventureRequest& request)
        { request.mutable_download_count_request()->set_unique_id(mAdventure->ServerId()); }));
    return true;
}

bool AdventureFactory_t::CancelRequestIncDownloadCount()
{
    return Cancel(eIncDownloadCount);
}

bool AdventureFactory_t::StartRequestUserRatingRetrieve(
    const glo::SmartPtr_t<adv::Adventure_t>& adventure)
{
    glo::Assert(adventure.Get() != nullptr, __FILE__, __LINE__);
    if (!IsReady())
        return false;
    mAdventure = adventure;
    return Start(eUserRatingRetrieve, [this] { return SendRequestUserRatingRetrieve(); });
}

bool AdventureFactory_t::SendRequestUserRatingRetrieve()
{
    if (mAdventure.Get() == nullptr || !mCredentials.IsKnown() || !mAdventure->IsPublished())
        return false;
    Post(InlineRequest(
        [&](pa::AdventureRequest& request)
        {
            pa::RetrieveUserRatingRequest& rating = *request.mutable_retrieve_user_rating_request();
            rating.set_owner(WireText(mCredentials.Value().mUserName));
            rating.set_unique_id(mAdventure->ServerId());
        }));
    return true;
}

bool AdventureFactory_t::CancelRequestUserRatingRetrieve()
{
    return Cancel(eUserRatingRetrieve);
}

bool AdventureFactory_t::StartRequestDisplayNameCreate(const std::wstring& displayName)
{
    return IsReady() &&
           Start(eDisplayNameCreate, [&] { return SendRequestDisplayNameCreate(displayName); });
}

bool AdventureFactory_t::SendRequestDisplayNameCreate(const std::wstring& displayName)
{
    Post(InlineRequest(
        [&](pa::AdventureRequest& request)
        { request.mutable_set_display_name_request()->set_displayname(WireText(displayName)); }));
    return true;
}

bool AdventureFactory_t::CancelRequestDisplayNameCreate()
{
    return Cancel(eDisplayNameCreate);
}

bool AdventureFactory_t::StartRequestDisplayNameRetrieve()
{
    return IsReady() &&
           Start(eDisplayNameRetrieve, [this] { return SendRequestDisplayNameRetrieve(); });
}

bool AdventureFactory_t::SendRequestDisplayNameRetrieve()
{
    Post(InlineRequest([](pa::AdventureRequest& request)
                       { request.mutable_get_display_name_request(); }));
    return true;
}

bool AdventureFactory_t::CancelRequestDisplayNameRetrieve()
{
    return Cancel(eDisplayNameRetrieve);
}

// ---- Outcomes ----

void AdventureFactory_t::SessionStarted(bool, TransactionStatus_t, ActivityStatus_t) {}

void AdventureFactory_t::ResponseReceived(bool decoded,
                                          const VIZ::Proto::TransactionResponse& response,
                                          TransactionStatus_t, ActivityStatus_t)
{
    if (mCancelPending)
    {
        RequestCancelled();
        return;
    }
    if (mState == eReady || mState == eNoSession)
        return;
    const VIZ::Proto::Service::ServiceResponse* first = FirstServiceResponse(response);
    if (first == nullptr)
    {
        RequestFailed(gcStatusNoServiceResponse);
        return;
    }
    const ServiceStatus_t status = first->service_status();
    if (!first->has_adventures_response())
    {
        RequestFailed(status);
        return;
    }
    const pa::AdventureResponse& answer = first->adventures_response();
    mLastStatus = status;
    const State_t ended = mState;
    mState = eReady;
    switch (ended)
    {
    case eMetadataCreate:
        decoded ? ProcessCreate(answer) : Complete(ended, status);
        break;
    case eCreateRetry:
        decoded ? ProcessCreateRetry(answer) : Complete(ended, status);
        break;
    case eMetadataUpdate:
        decoded ? ProcessUpdate(answer) : Complete(ended, status);
        break;
    case eUpdateRetry:
        decoded ? ProcessUpdateRetry(answer) : Complete(ended, status);
        break;
    case eMetadataRetrieve:
        if (decoded && mAdventure.Get() != nullptr &&
            answer.metadata_retrieve_response().metadata_size() > 0)
        {
            try
            {
                SyncAdventureWithMetadata(answer.metadata_retrieve_response().metadata(0),
                                          *mAdventure);
            }
            catch (const std::exception&)
            {
                glo::ReportCaughtException(__FILE__, __LINE__);
            }
        }
        Complete(ended, status);
        break;
    case eSearch:
    case eFeatured:
        if (decoded)
        {
            for (const pa::Metadata& metadata :
                 ended == eSearch ? answer.search_response().metadata()
                                  : answer.metadata_retrieve_response().metadata())
            {
                // A result that cannot be made, or that its client refuses, is left out.
                try
                {
                    const SearchResponse_t result(metadata);
                    if (mClient != nullptr)
                        mClient->SearchResultFound(result);
                }
                catch (const std::exception&)
                {
                }
            }
        }
        Complete(ended, status);
        break;
    case eCommunityDataRetrieve:
        if (decoded && mAdventure.Get() != nullptr &&
            answer.metadata_retrieve_response().metadata_size() > 0)
        {
            try
            {
                ApplyCommunityData(answer.metadata_retrieve_response().metadata(0), *mAdventure);
            }
            catch (const std::exception&)
            {
                glo::ReportCaughtException(__FILE__, __LINE__);
            }
        }
        Complete(ended, status);
        break;
    case eReviewCreate:
        if (answer.metadata_review_response().has_error_code())
            ReportError(LocalizedErrorMessage(answer.metadata_review_response().error_code()));
        else
            Complete(ended, status);
        break;
    case eServerStateUpdate:
        if (mClient == nullptr)
            break;
        if (mAdventure.Get() != nullptr)
        {
            mAdventure->ServerState(mPendingServerState);
            Complete(ended, status);
        }
        else
        {
            mLastStatus = gcStatusFailed;
            Complete(ended, gcStatusFailed);
        }
        break;
    case eIncDownloadCount:
        if (decoded && answer.has_download_count_response() && mAdventure.Get() != nullptr &&
            answer.download_count_response().has_download_count())
            mAdventure->DownloadCount(answer.download_count_response().download_count());
        Complete(ended, status);
        break;
    case eUserRatingRetrieve:
        if (decoded && answer.has_retrieve_user_rating_response() && mAdventure.Get() != nullptr)
        {
            const pa::RetrieveUserRatingResponse& rating = answer.retrieve_user_rating_response();
            mAdventure->UserRating(rating.has_rating() ? glo::Optional_t<float>(rating.rating())
                                                       : glo::Optional_t<float>());
        }
        Complete(ended, status);
        break;
    case eDisplayNameCreate:
        if (mClient != nullptr)
        {
            DisplayNameStatus_t outcome = eDisplayNameNotSet;
            if (decoded && answer.has_set_display_name_response())
            {
                switch (answer.set_display_name_response().result())
                {
                case pa::SUCCESS:
                    outcome = eDisplayNameSet;
                    break;
                case pa::INVALID_DISPLAYNAME:
                    outcome = eDisplayNameInvalid;
                    break;
                case pa::DISPLAYNAME_ALREADY_TAKEN:
                    outcome = eDisplayNameTaken;
                    break;
                default:
                    break;
                }
            }
            mClient->DisplayNameCreateRequestComplete(outcome);
        }
        break;
    case eDisplayNameRetrieve:
        if (mClient != nullptr)
            mClient->DisplayNameRetrieveRequestComplete(
                decoded && answer.has_get_display_name_response()
                    ? WideText(answer.get_display_name_response().displayname())
                    : std::wstring());
        break;
    case eNoSession:
    case eReady:
        break;
    }
}

AdventureFactory_t::State_t AdventureFactory_t::EndRequest(ServiceStatus_t status)
{
    mLastStatus = status == 0 ? gcStatusFailed : status;
    const State_t ended = mState;
    if (mState != eNoSession)
        mState = eReady;
    // A publication whose retry failed is not on the service under this adventure.
    if ((ended == eCreateRetry || ended == eUpdateRetry) && mAdventure.Get() != nullptr)
        mAdventure->ServerId(std::string());
    return ended;
}

void AdventureFactory_t::RequestFailed(ServiceStatus_t status)
{
    const State_t ended = EndRequest(status);
    Complete(ended, mLastStatus);
}

void AdventureFactory_t::Complete(State_t ended, ServiceStatus_t status)
{
    if (mClient == nullptr)
        return;
    switch (ended)
    {
    case eMetadataCreate:
    case eCreateRetry:
        mClient->MetadataCreateRequestComplete(status);
        break;
    case eMetadataUpdate:
    case eUpdateRetry:
        mClient->MetadataUpdateRequestComplete(status);
        break;
    case eMetadataRetrieve:
        mClient->MetadataRetrieveRequestComplete(status);
        break;
    case eSearch:
    case eFeatured:
        mClient->SearchRequestComplete(status);
        break;
    case eCommunityDataRetrieve:
        mClient->CommunityDataRetrieveRequestComplete(status);
        break;
    case eReviewCreate:
        mClient->ReviewCreateRequestComplete(status);
        break;
    case eServerStateUpdate:
        mClient->ServerStateUpdateRequestComplete(status);
        break;
    case eIncDownloadCount:
        mClient->IncDownloadCountRequestComplete(status);
        break;
    case eUserRatingRetrieve:
        mClient->UserRatingRetrieveRequestComplete(status);
        break;
    case eDisplayNameCreate:
        mClient->DisplayNameCreateRequestComplete(eDisplayNameNotSet);
        break;
    case eDisplayNameRetrieve:
        mClient->DisplayNameRetrieveRequestComplete(std::wstring());
        break;
    case eNoSession:
    case eReady:
        break;
    }
}

void AdventureFactory_t::AuthenticationFailed()
{
    if (mCancelPending)
    {
        RequestCancelled();
        return;
    }
    // This report ends the request: no completion follows it.
    EndRequest(gcStatusAuthenticationFailed);
    if (mClient != nullptr)
        mClient->AuthenticationFailed();
}

void AdventureFactory_t::ConnectionFailed()
{
    if (mCancelPending)
    {
        RequestCancelled();
        return;
    }
    EndRequest(gcStatusConnectionFailed);
    if (mClient != nullptr)
        mClient->ConnectionFailed();
}

void AdventureFactory_t::ConnectionTimedOut()
{
    if (mCancelPending)
    {
        RequestCancelled();
        return;
    }
    // The request stays pending until its Cancel operation or a new session.
    if (mClient != nullptr)
        mClient->ConnectionTimedOut();
}

void AdventureFactory_t::RequestCancelled()
{
    if (mState != eNoSession)
        mState = eReady;
    mCancelPending = false;
    if (mClient != nullptr)
        mClient->RequestCancelled();
}

// ---- Publishing ----

void AdventureFactory_t::Retry(State_t retry)
{
    mState = retry;
    bool sent = false;
    try
    {
        sent = retry == eCreateRetry ? SendRequestMetadataUpdate() : SendRequestMetadataCreate();
    }
    catch (const std::exception&)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
    // The client hears how the publication ended, also when its retry could not go out.
    if (!sent)
        RequestFailed(gcStatusFailed);
}

void AdventureFactory_t::ProcessCreate(const pa::AdventureResponse& response)
{
    if (mAdventure.Get() == nullptr)
        return;
    adv::Adventure_t& adventure = *mAdventure;
    const pa::MetadataCreateResponse& create = response.metadata_create_response();
    if (response.has_metadata_create_response() && !create.has_error_code())
    {
        adventure.ServerId(create.unique_id());
        adventure.ServerState(adv::ServerState_t::Draft);
        WriteAdvFile();
        Complete(eMetadataCreate, mLastStatus);
    }
    else if (response.has_metadata_create_response() &&
             create.error_code() != pa::DUPLICATE_ADVENTURE_EXCEPTION)
    {
        adventure.ServerId(std::string());
        WriteAdvFile();
        ReportError(LocalizedErrorMessage(create.error_code()));
    }
    else
    {
        // Taken to be on the service already, under the adventure's own id.
        adventure.ServerId(adventure.Id());
        Retry(eCreateRetry);
    }
}

void AdventureFactory_t::ProcessCreateRetry(const pa::AdventureResponse& response)
{
    if (mAdventure.Get() == nullptr)
        return;
    adv::Adventure_t& adventure = *mAdventure;
    adventure.ServerId(std::string());
    const pa::MetadataUpdateResponse& update = response.metadata_update_response();
    const bool present = response.has_metadata_update_response();
    std::wstring error;
    if (present && update.has_error_code())
        // Another adventure of this user holds the title.
        error = LocalizedErrorMessage(update.error_code() == pa::INVALID_ADVENTURE_ID_EXCEPTION
                                          ? pa::DUPLICATE_ADVENTURE_EXCEPTION
                                          : update.error_code());
    else if (present && update.result())
    {
        adventure.ServerId(adventure.Id());
        adventure.ServerState(adv::ServerState_t::Draft);
    }
    else
        error = LocalizedErrorMessage(pa::UNKNOWN_EXCEPTION);
    WriteAdvFile();
    if (error.empty())
        Complete(eMetadataCreate, mLastStatus);
    else
        ReportError(error);
}

void AdventureFactory_t::ProcessUpdate(const pa::AdventureResponse& response)
{
    if (mAdventure.Get() == nullptr)
        return;
    adv::Adventure_t& adventure = *mAdventure;
    const pa::MetadataUpdateResponse& update = response.metadata_update_response();
    const bool present = response.has_metadata_update_response();
    if (present && !update.has_error_code() && update.result())
    {
        adventure.ServerId(adventure.Id());
        adventure.ServerState(adv::ServerState_t::Draft);
        WriteAdvFile();
        Complete(eMetadataUpdate, mLastStatus);
    }
    else if (present && !update.has_error_code())
        ReportError(LocalizedErrorMessage(pa::UNKNOWN_EXCEPTION));
    else if (present && update.error_code() != pa::INVALID_ADVENTURE_ID_EXCEPTION)
    {
        adventure.ServerId(std::string());
        WriteAdvFile();
        ReportError(LocalizedErrorMessage(update.error_code()));
    }
    else
    {
        // Taken to be missing on the service: published anew.
        adventure.ServerId(std::string());
        Retry(eUpdateRetry);
    }
}

void AdventureFactory_t::ProcessUpdateRetry(const pa::AdventureResponse& response)
{
    if (mAdventure.Get() == nullptr)
        return;
    adv::Adventure_t& adventure = *mAdventure;
    adventure.ServerId(std::string());
    const pa::MetadataCreateResponse& create = response.metadata_create_response();
    const bool present = response.has_metadata_create_response();
    std::wstring error;
    if (present && create.has_error_code())
        error = LocalizedErrorMessage(create.error_code() == pa::DUPLICATE_ADVENTURE_EXCEPTION
                                          ? pa::INVALID_ADVENTURE_ID_EXCEPTION
                                          : create.error_code());
    else if (present)
    {
        adventure.ServerId(create.unique_id());
        adventure.ServerState(adv::ServerState_t::Draft);
    }
    else
        error = LocalizedErrorMessage(pa::UNKNOWN_EXCEPTION);
    WriteAdvFile();
    if (error.empty())
        Complete(eMetadataUpdate, mLastStatus);
    else
        ReportError(error);
}

void AdventureFactory_t::WriteAdvFile()
{
    try
    {
        mAdventure->WriteAdvFile();
    }
    catch (const adv::FailedWrite_t&)
    {
        // The collection writes it back later; the client still hears the service's answer.
        glo::ReportCaughtException(__FILE__, __LINE__);
        mAdventure->Dirty(true);
    }
}

void AdventureFactory_t::ReportError(const std::wstring& message)
{
    if (mClient != nullptr)
        mClient->RequestErrorReceived(message);
}

// ---- Outline downloads ----

bool AdventureFactory_t::StartAdventureOutlineDownload(
    const glo::SmartPtr_t<adv::AdventureSummary_t>& summary)
{
    // The address comes from the service: only https, or http to this machine.
    if (!net::MayCarryCredentials(summary->BaseUrl()))
        return false;
    std::wstring path;
    try
    {
        path = summary->PreviewTrackFilePath();
    }
    catch (const glo::Exception_t&)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        return false;
    }
    if (path.empty())
        return false;
    if (mDownloader.get() == nullptr)
    {
        mDownloader.reset(new net::ThreadedBinaryDownloader_t(1));
        mDownloader->AddListener(*this);
    }
    net::Download_t download(gcOutlineDownloadNumber, summary->PreviewTrackUrl(), path, {},
                             gcOutlineDownloadAttempts, {}, {}, {}, {}, {});
    // A longer answer is broken off as it passes the cap, and the cached file stays.
    download.mMaxBytes.Value(gcMaxPreviewTrackBytes);
    mDownloader->QueueDownloads({download}, mProgress);
    mOutlineDownloads.emplace(download, summary);
    return true;
}

void AdventureFactory_t::FinishedDownload(const net::Download_t& download)
{
    const auto entry = mOutlineDownloads.find(download);
    if (entry == mOutlineDownloads.end())
        return;
    const glo::SmartPtr_t<adv::AdventureSummary_t> summary = entry->second;
    mOutlineDownloads.erase(entry);
    // The queue replaced the cached file with the complete answer, within the cap.
    summary->SetPreviewTrackFromFile();
    if (mClient != nullptr)
        mClient->AdventureOutlineDownloaded(summary->ServerId(), true);
}

void AdventureFactory_t::FinishedDownloadWithError(const net::Download_t& download, unsigned int)
{
    const auto entry = mOutlineDownloads.find(download);
    if (entry == mOutlineDownloads.end())
        return;
    const std::string serverId = entry->second->ServerId();
    mOutlineDownloads.erase(entry);
    if (mClient != nullptr)
        mClient->AdventureOutlineDownloaded(serverId, false);
}

void AdventureFactory_t::StartedDownload(const net::Download_t&) {}

void AdventureFactory_t::CancelledDownloads(const std::vector<net::Download_t>&) {}
} // namespace ocs
