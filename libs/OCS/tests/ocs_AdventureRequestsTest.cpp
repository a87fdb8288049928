// The adventure service's requests as they go on the wire: the envelope, the metadata of a
// local adventure, searches with their criteria and summary texts, retrievals, reviews and
// state updates, and the service's time stamps.
#include "OCS/ocs_AdventureRequests.h"

#include "ADV/adv_Adventure.h"
#include "GLO/glo_String.h"
#include "OCS/ocs_SearchCriteria.h"
#include "OCS/ocs_ServerTime.h"
#include "OCS/tests/ocs_TestSupport.h"
#include "OCS/transaction.pb.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace pa = VIZ::Proto::Adventures;
using VIZ::Proto::TransactionRequest;

// The one adventure request of an envelope, which must hold nothing else.
const pa::AdventureRequest& AdventureRequestOf(const TransactionRequest& request)
{
    EXPECT_EQ(request.service_request_size(), 1);
    const VIZ::Proto::Service::ServiceRequest& service = request.service_request(0);
    EXPECT_FALSE(service.has_sequence_num() || service.has_country_code() ||
                 service.has_remove_markup());
    EXPECT_TRUE(service.has_adventures_request());
    EXPECT_FALSE(request.has_client_type_id() || request.has_transaction_count());
    return service.adventures_request();
}

// The fields set in a message, by number, in order.
std::vector<int> FieldsOf(const google::protobuf::Message& message)
{
    std::vector<const google::protobuf::FieldDescriptor*> fields;
    message.GetReflection()->ListFields(message, &fields);
    std::vector<int> numbers;
    for (const auto* field : fields)
        numbers.push_back(field->number());
    return numbers;
}

geo::Position_t At(std::int32_t lat, std::int32_t lon)
{
    return geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon));
}

// An adventure of one track of three points from (100, 200) north-east; timed ones are 1000 s
// apart and climb 50 m from one to the next.
glo::SmartPtr_t<adv::Adventure_t> TrackAdventure(const std::wstring& device = L"Trailhead 5",
                                                 bool timed = true)
{
    odb::Track_t track;
    for (int i = 0; i < 3; ++i)
    {
        odb::Trackpoint_t point(At(100 + 1000 * i, 200 + 2000 * i));
        if (timed)
        {
            point.mTime = glo::Time_t(1000000 + 1000L * i);
            point.mAltitude = 100.0 + 50 * i;
        }
        track.push_back(point);
    }
    return glo::SmartPtr_t<adv::Adventure_t>(new adv::Adventure_t(
        odb::TrackId_t(odb::Name_t(L"Main"), odb::TrackType_t::UserTrack), track, device, "adv-1"));
}

pa::MMetadata MetadataOf(const adv::Adventure_t& adventure)
{
    return AdventureRequestOf(ocs::MetadataCreateRequest_t(adventure).TransactionRequest())
        .metadata_create_request()
        .metadata();
}

TEST(AdventureRequests, CriteriaShowTheirOperatorAndValue)
{
    using namespace ocs;
    const struct
    {
        std::wstring text;
        std::wstring expected;
    } cases[] = {
        {LengthSearch_t{5000, eLessThan}.GetLengthStringWithOperator(), L"<5000"},
        {LengthSearch_t{0, eGreaterThan}.GetLengthStringWithOperator(), L">0"},
        {RatingSearch_t{4, eGreaterThanEqual}.GetRatingStringWithOperator(), L">=4"},
        {DifficultySearch_t{3, eEqual}.GetDifficultyStringWithOperator(), L"=3"},
        {DifficultySearch_t{3, static_cast<Operator_t>(9)}.GetDifficultyStringWithOperator(),
         L"=3"},
        // Whole hours, the fraction dropped.
        {DurationSearch_t{5399, eLessThanEqual}.GetDurationStringWithOperator(), L"<=1"},
        {DurationSearch_t{7200, eLessThan}.GetDurationStringWithOperator(), L"<2"},
        {DurationSearch_t{3599, eEqual}.GetDurationStringWithOperator(), L"=0"},
        {DateSearch_t{0, eEqual}.GetDateStringWithOperator(), L"='1970-01-01T00:00:00Z'"},
        {DateSearch_t{1373000703, eGreaterThan}.GetDateStringWithOperator(),
         L">'2013-07-05T05:05:03Z'"},
        {DateSearch_t{1372928703, eLessThanEqual}.GetDateStringWithOperator(),
         L"<='2013-07-04T09:05:03Z'"},
        {DateSearch_t{std::uint64_t(1) << 31, eLessThan}.GetDateStringWithOperator(), L"<''"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST(AdventureRequests, ServerTimeStampsBeyondThirtyOneBitsAreUnknown)
{
    const struct
    {
        std::uint64_t stamp;
        bool known;
    } cases[] = {{0, true},
                 {1300000000, true},
                 {2147483647, true},
                 {2147483648, false},
                 {std::uint64_t(std::numeric_limits<std::int64_t>::max()) - 1, false},
                 {std::uint64_t(std::numeric_limits<std::int64_t>::max()), false},
                 {std::numeric_limits<std::uint64_t>::max(), false}};
    for (const auto& c : cases)
    {
        const glo::Optional_t<glo::Time_t> time = ocs::GloTime(c.stamp);
        ASSERT_EQ(time.IsKnown(), c.known) << c.stamp;
        if (c.known)
        {
            EXPECT_EQ(std::uint64_t(time.Value().Get()), c.stamp);
        }
    }
}

struct Search_t
{
    std::wstring term{};
    std::wstring owner{};
    std::vector<ocs::LengthSearch_t> lengths{};
    std::vector<ocs::DurationSearch_t> durations{};
    std::vector<ocs::DateSearch_t> dates{};
    glo::Optional_t<ocs::RatingSearch_t> rating{};
    std::vector<ocs::DifficultySearch_t> difficulties{};

    ocs::SearchRequest_t Make(const geo::Box_t& area = geo::Box_t(),
                              const glo::Optional_t<ocs::PointRadius_t>& point = {}) const
    {
        return ocs::SearchRequest_t(term, owner, area, point, lengths, durations, dates, rating,
                                    difficulties, ocs::eOrderByRating, 15, 15);
    }
    std::unique_ptr<ocs::SearchRequest_t>
    New(const geo::Box_t& area, const glo::Optional_t<ocs::PointRadius_t>& point) const
    {
        return std::make_unique<ocs::SearchRequest_t>(term, owner, area, point, lengths, durations,
                                                      dates, rating, difficulties,
                                                      ocs::eOrderByRating, 15, 15);
    }
};

// The text with "NOW" standing for the date criterion "<=" the current time: true when it
// matches with the time before or after the text was made.
template <typename Make_t> bool MatchesAroundNow(const std::wstring& expected, Make_t make)
{
    auto fill = [&](const glo::Time_t& now)
    {
        const std::wstring date = ocs::DateSearch_t{std::uint64_t(now.Get()), ocs::eLessThanEqual}
                                      .GetDateStringWithOperator();
        std::wstring text = expected;
        const std::size_t at = text.find(L"NOW");
        return at == std::wstring::npos ? text : text.replace(at, 3, date);
    };
    const glo::Time_t before;
    const std::wstring made = make();
    const glo::Time_t after;
    return made == fill(before) || made == fill(after);
}

TEST(AdventureRequests, SearchSummaryTextHasElevenSlots)
{
    using namespace ocs;
    const struct
    {
        const char* what;
        Search_t search;
        bool criteria;
        std::wstring text;
    } cases[] = {
        {"nothing but sort and maxima", {}, false, L""},
        {"term, rating, one length",
         {L"lake", L"", {{5000, eLessThanEqual}}, {}, {}, RatingSearch_t{4, eGreaterThanEqual}},
         true,
         L"lake|>=4|<=5000||||1|5|||"},
        {"owner only", {L"", L"JANE"}, true, L"||||||1|5|||JANE"},
        {"three lengths show two",
         {L"", L"", {{1, eLessThan}, {2, eGreaterThan}, {3, eEqual}}},
         true,
         L"||<1|>2|||1|5|||"},
        {"durations and one difficulty",
         {L"", L"", {}, {{3600, eGreaterThan}, {5399, eLessThanEqual}}, {}, {}, {{2, eEqual}}},
         true,
         L"||||>1|<=1|=2||||"},
        {"one date: the second is up to now",
         {L"x", L"", {}, {}, {{0, eGreaterThanEqual}}},
         true,
         L"x||||||1|5|>='1970-01-01T00:00:00Z'|NOW|"},
        {"two dates",
         {L"", L"o", {}, {}, {{0, eGreaterThan}, {1372928703, eLessThan}}},
         true,
         L"||||||1|5|>'1970-01-01T00:00:00Z'|<'2013-07-04T09:05:03Z'|o"},
    };
    for (const auto& c : cases)
    {
        bool criteria = false;
        EXPECT_TRUE(MatchesAroundNow(c.text,
                                     [&]
                                     {
                                         const SearchRequest_t request = c.search.Make();
                                         criteria = request.HasCriteria();
                                         return request.SummaryText();
                                     }))
            << c.what;
        EXPECT_EQ(criteria, c.criteria) << c.what;
    }
}

TEST(AdventureRequests, SearchCarriesEveryCriterionAndAlwaysItsOrderAndMaxima)
{
    using namespace ocs;
    Search_t given{L"Lakes ü",
                   L"JANE",
                   {{1, eLessThan}, {2, eGreaterThan}, {3, eEqual}},
                   {{60, eGreaterThanEqual}},
                   {{1372928703, eLessThan}},
                   RatingSearch_t{4, eGreaterThanEqual},
                   {{5, eLessThanEqual}}};
    const geo::Box_t area(At(2000, -300), At(1000, -500));
    std::unique_ptr<SearchRequest_t> made;
    // The area and the point take no part in the summary.
    EXPECT_TRUE(MatchesAroundNow(L"Lakes ü|>=4|<1|>2|>=0||<=5||<'2013-07-04T09:05:03Z'|NOW|JANE",
                                 [&]
                                 {
                                     made = given.New(area, PointRadius_t{-7, 9, 250});
                                     return made->SummaryText();
                                 }));
    const SearchRequest_t& request = *made;
    const pa::SearchRequest search =
        AdventureRequestOf(request.TransactionRequest()).search_request();
    EXPECT_EQ(FieldsOf(search), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 20, 21}));
    EXPECT_EQ(search.search_term(), glo::Utf8(L"Lakes ü"));
    EXPECT_EQ(search.owner(), "JANE");
    EXPECT_EQ(search.bounding_box().nec().lat(), 2000);
    EXPECT_EQ(search.bounding_box().nec().lon(), -300);
    EXPECT_EQ(search.bounding_box().swc().lat(), 1000);
    EXPECT_EQ(search.bounding_box().swc().lon(), -500);
    EXPECT_EQ(search.point_radius().position().lat(), -7);
    EXPECT_EQ(search.point_radius().position().lon(), 9);
    EXPECT_EQ(search.point_radius().radius(), 250u);
    ASSERT_EQ(search.length_search_size(), 3);
    EXPECT_EQ(search.length_search(2).length(), 3u);
    EXPECT_EQ(search.length_search(2).operator_(), pa::EQUAL);
    EXPECT_EQ(search.duration_search(0).second(), 60u);
    EXPECT_EQ(search.date_search(0).timestamp(), 1372928703u);
    EXPECT_EQ(search.date_search(0).operator_(), pa::LESS_THAN);
    EXPECT_EQ(search.rating_search().rating(), 4);
    EXPECT_EQ(search.difficulty_search(0).difficulty(), 5);

    // Defaults of the protocol are written all the same; nothing empty goes.
    const pa::SearchRequest bare =
        AdventureRequestOf(Search_t{}.Make().TransactionRequest()).search_request();
    EXPECT_EQ(FieldsOf(bare), (std::vector<int>{15, 20, 21}));
    // Equal envelopes each time.
    EXPECT_EQ(request.TransactionRequest().SerializeAsString(),
              request.TransactionRequest().SerializeAsString());
}

TEST(AdventureRequests, RetrievalsReviewsAndStateUpdates)
{
    const pa::MetadataRetrieveRequest featured =
        AdventureRequestOf(ocs::MetadataRetrieveRequest_t().TransactionRequest())
            .metadata_retrieve_request();
    EXPECT_EQ(FieldsOf(featured), (std::vector<int>{21}));
    EXPECT_TRUE(featured.featured_only());

    const pa::MetadataRetrieveRequest one =
        AdventureRequestOf(ocs::MetadataRetrieveRequest_t("srv-9", 0).TransactionRequest())
            .metadata_retrieve_request();
    EXPECT_EQ(FieldsOf(one), (std::vector<int>{1, 20}));
    EXPECT_EQ(one.unique_ids(0), "srv-9");
    EXPECT_EQ(one.max_review(), 0u);

    const pa::MetadataReviewRequest bare =
        AdventureRequestOf(ocs::ReviewCreateRequest_t(L"", "srv-9", {}, {}).TransactionRequest())
            .metadata_review_request();
    EXPECT_EQ(bare.unique_id(), "srv-9");
    EXPECT_EQ(FieldsOf(bare.review()), (std::vector<int>{2}));

    adv::Comment_t comment;
    comment.Title(L"Grand");
    comment.Text(L"Schön");
    comment.Reviewer(L"not sent");
    comment.URL(L"not sent");
    comment.TimeStamp(glo::Time_t(5));
    const VIZ::Proto::Common::Review review =
        AdventureRequestOf(
            ocs::ReviewCreateRequest_t(L"JÖRG", "srv-9", comment, 4.5f).TransactionRequest())
            .metadata_review_request()
            .review();
    EXPECT_EQ(FieldsOf(review), (std::vector<int>{2, 4, 5, 7}));
    EXPECT_EQ(review.reviewer(), glo::Utf8(L"JÖRG"));
    EXPECT_EQ(review.text_short(), "Grand");
    EXPECT_EQ(review.text_long(), glo::Utf8(L"Schön"));
    EXPECT_FLOAT_EQ(review.rating(), 4.5f);

    const struct
    {
        std::uint32_t state;
        std::vector<int> fields;
        pa::State sent;
    } states[] = {{0, {11}, pa::DRAFT},
                  {1, {11}, pa::ACTIVE},
                  {2, {11}, pa::ARCHIVED},
                  {3, {}, pa::DRAFT},
                  {7, {}, pa::DRAFT}};
    for (const auto& s : states)
    {
        const pa::MetadataUpdateRequest update =
            AdventureRequestOf(
                ocs::MetadataUpdateRequest_t("srv-9", static_cast<adv::ServerState_t>(s.state))
                    .TransactionRequest())
                .metadata_update_request();
        EXPECT_EQ(update.unique_id(), "srv-9");
        ASSERT_TRUE(update.has_metadata());
        EXPECT_EQ(FieldsOf(update.metadata()), s.fields) << s.state;
        EXPECT_EQ(update.metadata().state(), s.sent) << s.state;
    }
}

TEST(AdventureRequests, MetadataOfAnAdventure)
{
    const glo::SmartPtr_t<adv::Adventure_t> adventure = TrackAdventure();
    adventure->AuthorId(L"jane");
    const pa::MMetadata metadata = MetadataOf(*adventure);
    // Neither group nor locale; no cover without a cover photo.
    EXPECT_EQ(FieldsOf(metadata),
              (std::vector<int>{1, 2, 3, 5, 6, 7, 9, 10, 11, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(metadata.name(), glo::Utf8(adventure->Title()));
    EXPECT_EQ(metadata.owner(), "JANE");
    EXPECT_EQ(metadata.state(), pa::DRAFT);
    EXPECT_EQ(metadata.guid(), "adv-1");
    EXPECT_EQ(metadata.device_name(), "Trailhead 5");
    EXPECT_EQ(metadata.length(), adventure->Length());
    EXPECT_EQ(metadata.duration(), 2000u);
    EXPECT_EQ(metadata.bounding_box().nec().lat(), 2100);
    EXPECT_EQ(metadata.bounding_box().nec().lon(), 4200);
    EXPECT_EQ(metadata.bounding_box().swc().lat(), 100);
    EXPECT_EQ(metadata.bounding_box().swc().lon(), 200);
    EXPECT_EQ(metadata.start_position().lat(), 100);
    EXPECT_EQ(metadata.start_position().lon(), 200);

    // The update carries the same metadata under the server id.
    const pa::MetadataUpdateRequest update =
        AdventureRequestOf(ocs::MetadataUpdateRequest_t(*adventure).TransactionRequest())
            .metadata_update_request();
    EXPECT_TRUE(update.has_unique_id());
    EXPECT_EQ(update.unique_id(), "");
    EXPECT_EQ(update.metadata().SerializeAsString(), metadata.SerializeAsString());

    EXPECT_DOUBLE_EQ(metadata.ascent(), adventure->Ascent().Value());
    EXPECT_DOUBLE_EQ(metadata.descent(), adventure->Descent().Value());

    // Without times and heights there is no duration, ascent or descent, and no device name
    // when it is empty.
    const pa::MMetadata untimed = MetadataOf(*TrackAdventure(L"", false));
    EXPECT_EQ(FieldsOf(untimed), (std::vector<int>{1, 2, 3, 5, 6, 7, 10, 11, 16, 18, 19}));
}

TEST(AdventureRequests, ServerStateGoesOutAsTheServiceNamesIt)
{
    const glo::SmartPtr_t<adv::Adventure_t> adventure = TrackAdventure();
    const struct
    {
        glo::Optional_t<adv::ServerState_t> state;
        bool sent;
        pa::State expected;
    } cases[] = {{{}, true, pa::DRAFT},
                 {adv::ServerState_t::Draft, true, pa::DRAFT},
                 {adv::ServerState_t::Active, true, pa::ACTIVE},
                 {adv::ServerState_t::Archived, true, pa::ARCHIVED},
                 {static_cast<adv::ServerState_t>(5), false, pa::DRAFT}};
    for (const auto& c : cases)
    {
        adventure->ServerState(c.state);
        const pa::MMetadata metadata = MetadataOf(*adventure);
        EXPECT_EQ(metadata.has_state(), c.sent);
        EXPECT_EQ(metadata.state(), c.expected);
    }
}

TEST(AdventureRequests, CoverArtOnlyForACoverWaypointWithAPhoto)
{
    const tst::ScratchFolder_t folder;
    const std::wstring photo = folder.Write("cover.jpg", "not decoded here");
    const glo::SmartPtr_t<adv::Adventure_t> adventure = TrackAdventure();
    odb::Waypoint_t withPhoto(At(500, 500));
    withPhoto.PhotoPath(photo);
    const odb::WaypointId_t photoKey(odb::Name_t(L"P"), odb::WaypointType_t::UserWaypoint);
    const odb::WaypointId_t plainKey(odb::Name_t(L"Q"), odb::WaypointType_t::UserWaypoint);
    adventure->Database().wpt_insert(photoKey, withPhoto);
    adventure->Database().wpt_insert(plainKey, odb::Waypoint_t(At(600, 600)));

    const struct
    {
        glo::Optional_t<odb::WaypointId_t> cover;
        std::string expected;
    } cases[] = {
        {photoKey, "cover.jpg"},
        {plainKey, ""},
        {odb::WaypointId_t(odb::Name_t(L"gone"), odb::WaypointType_t::UserWaypoint), ""},
        {{}, ""},
    };
    for (const auto& c : cases)
    {
        adventure->CoverPhotoId(c.cover);
        const pa::MMetadata metadata = MetadataOf(*adventure);
        EXPECT_EQ(metadata.has_cover_art(), !c.expected.empty());
        EXPECT_EQ(metadata.cover_art(), c.expected);
    }
    std::filesystem::remove(folder.Path("cover.jpg"));
    adventure->CoverPhotoId(photoKey);
    EXPECT_FALSE(MetadataOf(*adventure).has_cover_art());
}

TEST(AdventureRequests, AnAdventureWithoutDataHasNoBoxAndNoRequest)
{
    const tst::ScratchFolder_t folder;
    const adv::Adventure_t empty("adv-2", folder.W("adv-2"));
    EXPECT_THROW(ocs::MetadataCreateRequest_t{empty}, glo::OutOfRange_t);
    EXPECT_THROW(ocs::MetadataUpdateRequest_t{empty}, glo::OutOfRange_t);
}
} // namespace
