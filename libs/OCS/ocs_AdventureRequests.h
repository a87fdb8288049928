#pragma once
// The requests of the adventure service: each object builds, in its constructor, one whole
// transaction request holding one service request with one adventure request, and hands out
// copies of it. The service session adds the key, the client type, the version and the count
// when it sends. Wide texts go out as UTF-8; adventure ids and server ids byte for byte.
#include "ADV/adv_Comment.h"
#include "ADV/adv_ServerState.h"
#include "GEO/geo_Box.h"
#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Optional.h"
#include "OCS/ocs_SearchCriteria.h"

#include <cstdint>
#include <string>
#include <vector>

namespace adv
{
class Adventure_t;
}

namespace VIZ::Proto
{
class TransactionRequest;
namespace Adventures
{
class MMetadata;
}
} // namespace VIZ::Proto

namespace ocs
{
// The service's metadata of a local adventure: title, description, owner (the author id),
// activity type, tags, difficulty, state (DRAFT for an unknown state or 0, ACTIVE for 1,
// ARCHIVED for 2, none for any other number), the own id as guid, the device name when there
// is one, score, length, duration (whole seconds), ascent and descent when known, the bounding
// box and the start position always, and the cover photo's file name when the cover names a
// waypoint of the adventure that has a photo. The box of an adventure without data throws
// glo::OutOfRange_t.
void AdventureMetadataToServerMetadata(const adv::Adventure_t& adventure,
                                       VIZ::Proto::Adventures::MMetadata& metadata);

// Publishes an adventure.
class MetadataCreateRequest_t
{
public:
    explicit MetadataCreateRequest_t(const adv::Adventure_t& adventure);
    ~MetadataCreateRequest_t();
    VIZ::Proto::TransactionRequest TransactionRequest() const;

private:
    glo::AutoPtr<VIZ::Proto::TransactionRequest> mRequest;
};

class MetadataUpdateRequest_t
{
public:
    // The adventure's metadata under its server id.
    explicit MetadataUpdateRequest_t(const adv::Adventure_t& adventure);
    // Only the state under the server id (no state at all for a number that names none).
    MetadataUpdateRequest_t(const std::string& serverId, adv::ServerState_t state);
    ~MetadataUpdateRequest_t();
    VIZ::Proto::TransactionRequest TransactionRequest() const;

private:
    glo::AutoPtr<VIZ::Proto::TransactionRequest> mRequest;
};

class MetadataRetrieveRequest_t
{
public:
    // The featured adventures.
    MetadataRetrieveRequest_t();
    // One adventure with at most that many reviews.
    MetadataRetrieveRequest_t(const std::string& serverId, std::uint32_t maxReviews);
    ~MetadataRetrieveRequest_t();
    VIZ::Proto::TransactionRequest TransactionRequest() const;

private:
    glo::AutoPtr<VIZ::Proto::TransactionRequest> mRequest;
};

class ReviewCreateRequest_t
{
public:
    // The review always carries the reviewer; the comment's title and text and the rating
    // when known (the comment's own reviewer, time stamp and address are not sent).
    ReviewCreateRequest_t(const std::wstring& reviewer, const std::string& serverId,
                          const glo::Optional_t<adv::Comment_t>& comment,
                          const glo::Optional_t<float>& rating);
    ~ReviewCreateRequest_t();
    VIZ::Proto::TransactionRequest TransactionRequest() const;

private:
    glo::AutoPtr<VIZ::Proto::TransactionRequest> mRequest;
};

class SearchRequest_t
{
public:
    // An empty term, owner or area is left out; every criterion goes in, in order; the sort
    // order and both maxima always go.
    SearchRequest_t(const std::wstring& searchTerm, const std::wstring& owner,
                    const geo::Box_t& area, const glo::Optional_t<PointRadius_t>& pointRadius,
                    const std::vector<LengthSearch_t>& lengths,
                    const std::vector<DurationSearch_t>& durations,
                    const std::vector<DateSearch_t>& dates,
                    const glo::Optional_t<RatingSearch_t>& rating,
                    const std::vector<DifficultySearch_t>& difficulties, OrderByMetadata_t sortBy,
                    std::uint32_t maxResults, std::uint32_t maxReviews);
    ~SearchRequest_t();
    VIZ::Proto::TransactionRequest TransactionRequest() const;

    // A term, an owner or any criterion but the area and the point was given.
    bool HasCriteria() const { return mHasCriteria; }
    // With criteria, eleven slots joined by usg::gcSeparator: the term, the rating, two
    // lengths, two durations, two difficulties ("1" and "5" when there is none), two dates
    // (the second, for a single date, "<=" the current time) and the owner; else empty.
    const std::wstring& SummaryText() const { return mSummaryText; }

private:
    glo::AutoPtr<VIZ::Proto::TransactionRequest> mRequest;
    std::wstring mSummaryText;
    bool mHasCriteria = false;
};
} // namespace ocs
