/*
 * Turns adventures, reviews and search criteria into the protobuf envelopes that are sent to the
 * adventure service. Each constructor builds its whole message at once: NewAdventureRequest puts a
 * fresh envelope into mRequest, and the constructor fills the one sub-request it needs through the
 * reference it gets back. TransactionRequest() then hands out copies, so a request object can be
 * sent more than once. Both publication requests share AdventureMetadataToServerMetadata for the
 * adventure's fields. A search also derives a separator-joined summary text of its criteria, whose
 * slot positions are fixed.
 */
#include "OCS/ocs_AdventureRequests.h"

#include "ADV/adv_Adventure.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "OCS/ocs_Envelope.h"
#include "OCS/transaction.pb.h"
#include "USG/usg_Separator.h"
#include "WIN/win_FoundFile.h"

#include <cmath>

namespace ocs
{
namespace
{
namespace pa = VIZ::Proto::Adventures;

// A new envelope whose one service request holds only the adventure request returned.
pa::AdventureRequest& NewAdventureRequest(glo::AutoPtr<VIZ::Proto::TransactionRequest>& request)
{
    // The reset drops an envelope held before, and references into it with it. The reference
    // returned below points into the new envelope and is valid only while the request keeps that
    // one. Since the envelope is new, add_service_request makes its first and only entry.
    request.reset(new VIZ::Proto::TransactionRequest);
    return *request->add_service_request()->mutable_adventures_request();
}

VIZ::Proto::TransactionRequest CopyOf(const glo::AutoPtr<VIZ::Proto::TransactionRequest>& request)
{
    // The envelope is dereferenced next, so a request without one stops at this check. Returning
    // by value leaves the caller free to change its message without touching the request's own.
    glo::Assert(request.get() != nullptr, __FILE__, __LINE__);
    return *request;
}

void SetPoint(VIZ::Proto::Common::ScPoint& point, const geo::Semicircle_t& lat,
              const geo::Semicircle_t& lon)
{
    point.set_lat(lat.Value());
    point.set_lon(lon.Value());
}

void SetBox(VIZ::Proto::Common::Bbox& box, const geo::Box_t& from)
{
    // One corner takes north and east, the other south and west; exchanging a pair would describe
    // a different area.
    SetPoint(*box.mutable_nec(), from.North(), from.East());
    SetPoint(*box.mutable_swc(), from.South(), from.West());
}

// The service's state of a server state number; false for a number that names none.
bool ServiceState(adv::ServerState_t state, pa::State& service)
{
    // There is no default case: a value cast from a number outside the three falls out of the
    // switch, returns false and leaves the caller's variable as it was. A new enumerator needs its
    // own case here, or its state is left out of the messages.
    switch (state)
    {
    case adv::ServerState_t::Draft:
        service = pa::DRAFT;
        return true;
    case adv::ServerState_t::Active:
        service = pa::ACTIVE;
        return true;
    case adv::ServerState_t::Archived:
        service = pa::ARCHIVED;
        return true;
    }
    return false;
}

// The value is cast, not mapped, so the numbers of Operator_t have to agree with those of the
// service's Operator. The check catches a number the service's enum lacks, but not one that means
// something else there.
pa::Operator Checked(Operator_t op)
{
    // The generated setters check only in debug builds.
    glo::Assert(pa::Operator_IsValid(static_cast<int>(op)), __FILE__, __LINE__);
    return static_cast<pa::Operator>(op);
}

// The cover photo's file name as the folder holds it; empty without one.
std::wstring CoverArtName(const adv::Adventure_t& adventure)
{
    const glo::Optional_t<odb::WaypointId_t>& cover = adventure.Metadata().CoverPhotoId();
    if (!cover.IsKnown())
        return std::wstring();
    const odb::Database_t& database = adventure.Database();
    const auto waypoint = database.wpt_find(cover.Value());
    // The end test has to come first, since the iterator is dereferenced right after it. A cover
    // id whose waypoint is gone, or has no photo, counts as no cover.
    if (waypoint == database.wpt_end() || !waypoint->second.HasPhoto())
        return std::wstring();
    // The name comes from the file found at the photo path. When the database records a photo but
    // no file is found, the result is empty and the caller leaves cover_art unset.
    const win::FoundFile_t found(waypoint->second.PhotoPath());
    return found.IsValid() ? found.Name() : std::wstring();
}

// The display texts of the first two criteria, an empty text for each one missing.
template <class Criterion_t>
void AddFirstTwo(std::vector<std::wstring>& slots, const std::vector<Criterion_t>& criteria,
                 std::wstring (Criterion_t::*text)() const)
{
    // Pushes exactly two entries whatever the number of criteria, so the slots that follow keep
    // their positions. One length gives its text and an empty entry; with three, the third is left
    // out here although the request carries it.
    for (std::size_t i = 0; i < 2; ++i)
        slots.push_back(i < criteria.size() ? (criteria[i].*text)() : std::wstring());
}
} // namespace

// Fills the message in place and throws OutOfRange_t for an adventure without a bounding box, when
// the earlier fields are already set. Both callers are constructors, so the exception leaves no
// request object behind to be sent. Optional values that are unknown stay unset and are not sent
// as zero.
void AdventureMetadataToServerMetadata(const adv::Adventure_t& adventure, pa::MMetadata& metadata)
{
    const adv::AdventureMetadata_t& record = adventure.Metadata();
    metadata.set_name(WireText(adventure.Title()));
    metadata.set_description(WireText(record.Description()));
    metadata.set_owner(WireText(adventure.AuthorId()));
    metadata.set_activity_type(WireText(record.Type()));
    for (const std::wstring& tag : record.Tags())
        metadata.add_tags(WireText(tag));
    metadata.set_difficulty(record.Difficulty());
    pa::State state = pa::DRAFT;
    const glo::Optional_t<adv::ServerState_t>& serverState = adventure.ServerState();
    // Three outcomes: an unknown state is sent as DRAFT, the initial value; a known one is sent as
    // its counterpart; a known number that names no state leaves the field unset.
    if (!serverState.IsKnown() || ServiceState(serverState.Value(), state))
        metadata.set_state(state);
    metadata.set_guid(adventure.Id());
    if (!adventure.DeviceName().empty())
        metadata.set_device_name(WireText(adventure.DeviceName()));
    metadata.set_score(adventure.Score());
    metadata.set_length(adventure.Length());
    // Whole seconds, with the fraction dropped and not rounded: 89.7 seconds are sent as 89.
    if (adventure.Duration().IsKnown())
        metadata.set_duration(
            static_cast<std::uint32_t>(std::trunc(adventure.Duration().Value().Seconds())));
    if (adventure.Ascent().IsKnown())
        metadata.set_ascent(adventure.Ascent().Value());
    if (adventure.Descent().IsKnown())
        metadata.set_descent(adventure.Descent().Value());
    // An adventure without data has no extents, and no metadata the service takes.
    if (!adventure.BoundingBox().IsKnown())
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"The adventure has no bounding box.");
    SetBox(*metadata.mutable_bounding_box(), adventure.BoundingBox().Value());
    SetPoint(*metadata.mutable_start_position(), adventure.StartPosition().Lat(),
             adventure.StartPosition().Lon());
    const std::wstring cover = CoverArtName(adventure);
    if (!cover.empty())
        metadata.set_cover_art(WireText(cover));
}

MetadataCreateRequest_t::MetadataCreateRequest_t(const adv::Adventure_t& adventure)
{
    pa::AdventureRequest& request = NewAdventureRequest(mRequest);
    AdventureMetadataToServerMetadata(
        adventure, *request.mutable_metadata_create_request()->mutable_metadata());
}

// Defined here, where transaction.pb.h makes the envelope's type complete, as destroying the
// message held by mRequest requires.
MetadataCreateRequest_t::~MetadataCreateRequest_t() = default;

VIZ::Proto::TransactionRequest MetadataCreateRequest_t::TransactionRequest() const
{
    return CopyOf(mRequest);
}

MetadataUpdateRequest_t::MetadataUpdateRequest_t(const adv::Adventure_t& adventure)
{
    pa::MetadataUpdateRequest& update =
        *NewAdventureRequest(mRequest).mutable_metadata_update_request();
    // The server id tells the service which adventure to change; the metadata's guid is the
    // adventure's own id, a different value.
    update.set_unique_id(adventure.ServerId());
    AdventureMetadataToServerMetadata(adventure, *update.mutable_metadata());
}

// A change of the server state alone: no other metadata field is set, and no adventure is needed,
// just its server id.
MetadataUpdateRequest_t::MetadataUpdateRequest_t(const std::string& serverId,
                                                 adv::ServerState_t state)
{
    pa::MetadataUpdateRequest& update =
        *NewAdventureRequest(mRequest).mutable_metadata_update_request();
    update.set_unique_id(serverId);
    // The mutable call already makes the metadata present, so a state number that names none still
    // yields an update, with empty metadata.
    pa::MMetadata& metadata = *update.mutable_metadata();
    pa::State service = pa::DRAFT;
    if (ServiceState(state, service))
        metadata.set_state(service);
}

MetadataUpdateRequest_t::~MetadataUpdateRequest_t() = default;

VIZ::Proto::TransactionRequest MetadataUpdateRequest_t::TransactionRequest() const
{
    return CopyOf(mRequest);
}

// The featured adventures are asked for with the same message as a single adventure, but with the
// flag in place of ids and without a limit on reviews.
MetadataRetrieveRequest_t::MetadataRetrieveRequest_t()
{
    NewAdventureRequest(mRequest).mutable_metadata_retrieve_request()->set_featured_only(true);
}

MetadataRetrieveRequest_t::MetadataRetrieveRequest_t(const std::string& serverId,
                                                     std::uint32_t maxReviews)
{
    pa::MetadataRetrieveRequest& retrieve =
        *NewAdventureRequest(mRequest).mutable_metadata_retrieve_request();
    retrieve.add_unique_ids(serverId);
    retrieve.set_max_review(maxReviews);
}

MetadataRetrieveRequest_t::~MetadataRetrieveRequest_t() = default;

VIZ::Proto::TransactionRequest MetadataRetrieveRequest_t::TransactionRequest() const
{
    return CopyOf(mRequest);
}

// Checks nothing itself: with neither comment nor rating the message holds just the id and the
// reviewer. Whoever builds it has to make sure that there is something to post.
ReviewCreateRequest_t::ReviewCreateRequest_t(const std::wstring& reviewer,
                                             const std::string& serverId,
                                             const glo::Optional_t<adv::Comment_t>& comment,
                                             const glo::Optional_t<float>& rating)
{
    pa::MetadataReviewRequest& request =
        *NewAdventureRequest(mRequest).mutable_metadata_review_request();
    request.set_unique_id(serverId);
    VIZ::Proto::Common::Review& review = *request.mutable_review();
    review.set_reviewer(WireText(reviewer));
    if (comment.IsKnown())
    {
        review.set_text_short(WireText(comment.Value().Title()));
        review.set_text_long(WireText(comment.Value().Text()));
    }
    if (rating.IsKnown())
        review.set_rating(rating.Value());
}

ReviewCreateRequest_t::~ReviewCreateRequest_t() = default;

VIZ::Proto::TransactionRequest ReviewCreateRequest_t::TransactionRequest() const
{
    return CopyOf(mRequest);
}

SearchRequest_t::SearchRequest_t(
    const std::wstring& searchTerm, const std::wstring& owner, const geo::Box_t& area,
    const glo::Optional_t<PointRadius_t>& pointRadius, const std::vector<LengthSearch_t>& lengths,
    const std::vector<DurationSearch_t>& durations, const std::vector<DateSearch_t>& dates,
    const glo::Optional_t<RatingSearch_t>& rating,
    const std::vector<DifficultySearch_t>& difficulties, OrderByMetadata_t sortBy,
    std::uint32_t maxResults, std::uint32_t maxReviews)
{
    pa::SearchRequest& search = *NewAdventureRequest(mRequest).mutable_search_request();
    // An empty text, an empty area or an unknown option leaves its field unset, so the message
    // carries no such condition.
    if (!searchTerm.empty())
        search.set_search_term(WireText(searchTerm));
    if (!owner.empty())
        search.set_owner(WireText(owner));
    if (!area.IsEmpty())
        SetBox(*search.mutable_bounding_box(), area);
    if (pointRadius.IsKnown())
    {
        pa::PointRadius& point = *search.mutable_point_radius();
        point.mutable_position()->set_lat(pointRadius.Value().mLatitude);
        point.mutable_position()->set_lon(pointRadius.Value().mLongitude);
        point.set_radius(pointRadius.Value().mRadius);
    }
    // All entries of each list are sent, unlike in the summary text below, which has room for two
    // of each kind.
    for (const LengthSearch_t& length : lengths)
    {
        pa::LengthSearch& entry = *search.add_length_search();
        entry.set_length(length.mLength);
        entry.set_operator_(Checked(length.mOperator));
    }
    for (const DurationSearch_t& duration : durations)
    {
        pa::DurationSearch& entry = *search.add_duration_search();
        entry.set_second(duration.mSeconds);
        entry.set_operator_(Checked(duration.mOperator));
    }
    for (const DateSearch_t& date : dates)
    {
        pa::DateSearch& entry = *search.add_date_search();
        entry.set_timestamp(date.mTimestamp);
        entry.set_operator_(Checked(date.mOperator));
    }
    if (rating.IsKnown())
    {
        pa::RatingSearch& entry = *search.mutable_rating_search();
        entry.set_rating(static_cast<std::int32_t>(rating.Value().mRating));
        entry.set_operator_(Checked(rating.Value().mOperator));
    }
    for (const DifficultySearch_t& difficulty : difficulties)
    {
        pa::DifficultySearch& entry = *search.add_difficulty_search();
        entry.set_difficulty(static_cast<std::int32_t>(difficulty.mDifficulty));
        entry.set_operator_(Checked(difficulty.mOperator));
    }
    // As with the operators, the sort order is cast by number and has to be a value the service's
    // enum knows.
    glo::Assert(pa::OrderByMetadata_IsValid(static_cast<int>(sortBy)), __FILE__, __LINE__);
    search.set_sort_by(static_cast<pa::OrderByMetadata>(sortBy));
    search.set_max_result(maxResults);
    search.set_max_review(maxReviews);

    // The area and the point with radius do not count: a search by place alone has no criteria and
    // ends below without a summary text, though its request is complete by then.
    mHasCriteria = !searchTerm.empty() || !owner.empty() || rating.IsKnown() || !lengths.empty() ||
                   !durations.empty() || !dates.empty() || !difficulties.empty();
    if (!mHasCriteria)
        return;
    // The slots are: 0 search term, 1 rating, 2 and 3 lengths, 4 and 5 durations, 6 and 7
    // difficulties, 8 and 9 dates, 10 owner. The numbered assignments below rely on this order, so
    // a slot added or moved means changing them too.
    std::vector<std::wstring> slots{searchTerm, rating.IsKnown()
                                                    ? rating.Value().GetRatingStringWithOperator()
                                                    : std::wstring()};
    AddFirstTwo(slots, lengths, &LengthSearch_t::GetLengthStringWithOperator);
    AddFirstTwo(slots, durations, &DurationSearch_t::GetDurationStringWithOperator);
    AddFirstTwo(slots, difficulties, &DifficultySearch_t::GetDifficultyStringWithOperator);
    // Without a difficulty the text shows the range 1 to 5, while the request itself carries no
    // difficulty condition. A single difficulty leaves slot 7 empty.
    if (difficulties.empty())
    {
        slots[6] = L"1";
        slots[7] = L"5";
    }
    AddFirstTwo(slots, dates, &DateSearch_t::GetDateStringWithOperator);
    // A single date gets the current time as its upper end, whatever its own operator, and in the
    // text only. With no dates both slots stay empty; with two or more the first two stand. This
    // has to follow AddFirstTwo, which creates slot 9.
    if (dates.size() == 1)
        slots[9] = DateSearch_t{static_cast<std::uint64_t>(glo::Time_t().Get()), eLessThanEqual}
                       .GetDateStringWithOperator();
    slots.push_back(owner);
    // Empty slots keep their separators, so the text always has 11 fields and 10 separators. With
    // | standing for the separator, a search for just "lake" gives lake||||||1|5|||.
    for (std::size_t i = 0; i < slots.size(); ++i)
        mSummaryText += (i == 0 ? L"" : usg::gcSeparator) + slots[i];
}

SearchRequest_t::~SearchRequest_t() = default;

VIZ::Proto::TransactionRequest SearchRequest_t::TransactionRequest() const
{
    return CopyOf(mRequest);
}
} // namespace ocs
