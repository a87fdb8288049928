#pragma once
// What the client of the adventure service hears, and the statuses it hears them with.
#include <cstdint>
#include <string>

namespace ocs
{
class SearchResponse_t;

// The status a request ends with: the service status of the first service response as
// received (0 OK to 11), or one of the values the client itself sets.
using ServiceStatus_t = std::int32_t;
// The connection failed.
inline constexpr ServiceStatus_t gcStatusConnectionFailed = 1;
// A failure arrived with status 0, a retry of a publication could not be sent, or a
// server-state update ended without an adventure.
inline constexpr ServiceStatus_t gcStatusFailed = 7;
// The session reported an authentication failure.
inline constexpr ServiceStatus_t gcStatusAuthenticationFailed = 8;
// The answer held no service response; also the status before the first request.
inline constexpr ServiceStatus_t gcStatusNoServiceResponse = 20;

// The outcome of setting a display name.
enum DisplayNameStatus_t : std::uint32_t
{
    eDisplayNameSet = 0,
    eDisplayNameInvalid = 1,
    eDisplayNameTaken = 2,
    // Any other outcome, every failure of the request included.
    eDisplayNameNotSet = 3
};

// Each request that was started ends with exactly one of: its completion (or, for a
// publication or a review the service refused, RequestErrorReceived), AuthenticationFailed,
// ConnectionFailed or RequestCancelled. ConnectionTimedOut leaves the request pending until
// its Cancel operation is called (or a new session starts). The client may start the next
// request from inside any of these.
class AdventureFactoryClientIntf_t
{
public:
    virtual ~AdventureFactoryClientIntf_t() = default;
    virtual void MetadataCreateRequestComplete(ServiceStatus_t status) = 0;
    virtual void MetadataUpdateRequestComplete(ServiceStatus_t status) = 0;
    virtual void MetadataRetrieveRequestComplete(ServiceStatus_t status) = 0;
    // Ends a search and a featured request.
    virtual void SearchRequestComplete(ServiceStatus_t status) = 0;
    // One result of a search or featured request, before its completion.
    virtual void SearchResultFound(const SearchResponse_t& result) = 0;
    // An outline download of the summary with that server id ended: loaded is true when its
    // preview track was downloaded and read from the file, false when the download failed.
    virtual void AdventureOutlineDownloaded(const std::string& serverId, bool loaded) = 0;
    virtual void CommunityDataRetrieveRequestComplete(ServiceStatus_t status) = 0;
    virtual void ReviewCreateRequestComplete(ServiceStatus_t status) = 0;
    virtual void ServerStateUpdateRequestComplete(ServiceStatus_t status) = 0;
    virtual void IncDownloadCountRequestComplete(ServiceStatus_t) {}
    virtual void UserRatingRetrieveRequestComplete(ServiceStatus_t) {}
    virtual void DisplayNameCreateRequestComplete(DisplayNameStatus_t status) = 0;
    // The display name; empty when the account has none or the request failed.
    virtual void DisplayNameRetrieveRequestComplete(const std::wstring& displayName) = 0;
    // The service refused a publication or a review; the text of LocalizedErrorMessage.
    virtual void RequestErrorReceived(const std::wstring& message) = 0;
    virtual void AuthenticationFailed() = 0;
    virtual void ConnectionFailed() = 0;
    virtual void ConnectionTimedOut() = 0;
    virtual void RequestCancelled() = 0;
};
} // namespace ocs
