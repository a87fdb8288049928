// The service's record of a published adventure, read as a search result and synchronised
// into a local adventure.
#include "OCS/ocs_SearchResponse.h"

#include "ADV/adv_Adventure.h"
#include "ADV/adv_Observer.h"
#include "GLO/glo_String.h"
#include "OCS/adventure.pb.h"
#include "OCS/ocs_MetadataSync.h"
#include "OCS/tests/ocs_TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
namespace pa = VIZ::Proto::Adventures;

// A record with exactly the fields every result needs.
pa::Metadata RequiredOnly()
{
    // The corrupted-record test clears one of these fields at a time. If a required one were
    // missing here, every case of that test would throw for the wrong reason and prove nothing
    // about the field it names.
    pa::Metadata metadata;
    metadata.set_unique_id("srv-1");
    metadata.set_web_preview_url("https://s.example/view/srv-1");
    metadata.set_baseurl("https://s.example/files/srv-1");
    pa::MMetadata& editable = *metadata.mutable_mod_metadata();
    editable.set_owner("JANE");
    // North-east and south-west corners. The start position set below lies inside the box:
    // latitude 1500 is between 1000 and 2000, longitude 10 between -3000 and 3000.
    editable.mutable_bounding_box()->mutable_nec()->set_lat(2000);
    editable.mutable_bounding_box()->mutable_nec()->set_lon(3000);
    editable.mutable_bounding_box()->mutable_swc()->set_lat(1000);
    editable.mutable_bounding_box()->mutable_swc()->set_lon(-3000);
    editable.mutable_start_position()->set_lat(1500);
    editable.mutable_start_position()->set_lon(10);
    return metadata;
}

glo::SmartPtr_t<adv::AdventureSummary_t> SummaryOf(const pa::Metadata& metadata)
{
    // The response is a temporary that is destroyed when this statement ends, so the tests read a
    // summary whose source object is already gone.
    return ocs::SearchResponse_t(metadata).AdventureSummary();
}

TEST(SearchResponse, ARecordWithTheRequiredFieldsAloneTakesTheDefaults)
{
    const glo::SmartPtr_t<adv::AdventureSummary_t> summary = SummaryOf(RequiredOnly());
    EXPECT_EQ(summary->ServerId(), "srv-1");
    EXPECT_EQ(summary->AuthorId(), L"JANE");
    EXPECT_EQ(summary->WebPreviewUrl(), L"https://s.example/view/srv-1");
    EXPECT_EQ(summary->BaseUrl(), L"https://s.example/files/srv-1");
    // Absent texts read as empty strings. They have no unknown state, unlike the duration, rating
    // and date checked below.
    EXPECT_TRUE(summary->Title().empty() && summary->Description().empty() &&
                summary->Type().empty() && summary->AuthorDisplayName().empty() &&
                summary->CoverArtImageName().empty());
    // The default difficulty is 1, not 0. The next test sends an explicit 0 and gets 0 back, so
    // the default must follow from the field being absent and not from its value.
    EXPECT_EQ(summary->Difficulty(), 1u);
    EXPECT_EQ(summary->Length(), 0u);
    EXPECT_EQ(summary->RatingsCount(), 0u);
    // An absent number here must stay unknown instead of turning into 0, since a date stamp of 0
    // is itself a known value, as the stamp table of the next test shows.
    EXPECT_FALSE(summary->Duration().IsKnown() || summary->OverallRating().IsKnown() ||
                 summary->DatePosted().IsKnown());
}

TEST(SearchResponse, EveryFieldOfTheSummaryIsTakenAndDecoded)
{
    pa::Metadata metadata = RequiredOnly();
    pa::MMetadata& editable = *metadata.mutable_mod_metadata();
    // Names go into the record as UTF-8 and come out of the summary as wide strings. The umlaut
    // shows that bytes are decoded and not merely widened one by one.
    editable.set_name(glo::Utf8(L"Seen from the Söderberg"));
    editable.set_description("D");
    editable.set_activity_type("Hiking");
    editable.set_difficulty(0);
    editable.set_length(12000);
    editable.set_duration(5400);
    editable.set_cover_art("cover.jpg");
    // Unused for a summary.
    editable.set_state(pa::ARCHIVED);
    editable.add_tags("t");
    metadata.set_display_name(glo::Utf8(L"Jäne"));
    metadata.set_rating(4.5f);
    metadata.set_rating_count(7);
    metadata.set_create_timestamp(1300000000);
    // A box whose corners are given the wrong way round is still a box.
    editable.mutable_bounding_box()->mutable_nec()->set_lat(-1000);

    const glo::SmartPtr_t<adv::AdventureSummary_t> summary = SummaryOf(metadata);
    EXPECT_EQ(summary->Title(), L"Seen from the Söderberg");
    EXPECT_EQ(summary->Description(), L"D");
    EXPECT_EQ(summary->Type(), L"Hiking");
    EXPECT_EQ(summary->Difficulty(), 0u);
    EXPECT_EQ(summary->Length(), 12000u);
    EXPECT_DOUBLE_EQ(summary->Duration().Value().Seconds(), 5400);
    EXPECT_EQ(summary->CoverArtImageName(), L"cover.jpg");
    EXPECT_EQ(summary->AuthorDisplayName(), L"Jäne");
    EXPECT_FLOAT_EQ(summary->OverallRating().Value(), 4.5f);
    EXPECT_EQ(summary->RatingsCount(), 7u);
    EXPECT_EQ(summary->DatePosted().Value().Get(), 1300000000);

    // The date takes stamps up to 2147483647, which is 2^31 - 1. The next value, 2147483648,
    // leaves the date unknown and does not make the record corrupted: the summary is still built.
    const struct
    {
        std::uint64_t stamp;
        bool known;
    } stamps[] = {{0, true}, {2147483647, true}, {2147483648, false}};
    for (const auto& s : stamps)
    {
        // Only the stamp changes between passes. Each pass builds a new summary from the otherwise
        // complete record, swapped corners included.
        metadata.set_create_timestamp(s.stamp);
        EXPECT_EQ(SummaryOf(metadata)->DatePosted().IsKnown(), s.known) << s.stamp;
    }
}

TEST(SearchResponse, ARecordLackingARequiredFieldIsCorrupted)
{
    // Each case names a field and removes it. The last three clear a field inside the nested
    // message and leave that message present, so they test its own fields and not the mod_metadata
    // case again.
    const struct
    {
        const char* what;
        std::function<void(pa::Metadata&)> drop;
    } cases[] = {
        {"unique_id", [](pa::Metadata& m) { m.clear_unique_id(); }},
        {"web_preview_url", [](pa::Metadata& m) { m.clear_web_preview_url(); }},
        {"baseurl", [](pa::Metadata& m) { m.clear_baseurl(); }},
        {"mod_metadata", [](pa::Metadata& m) { m.clear_mod_metadata(); }},
        {"owner", [](pa::Metadata& m) { m.mutable_mod_metadata()->clear_owner(); }},
        {"bounding_box", [](pa::Metadata& m) { m.mutable_mod_metadata()->clear_bounding_box(); }},
        {"start_position",
         [](pa::Metadata& m) { m.mutable_mod_metadata()->clear_start_position(); }},
    };
    for (const auto& c : cases)
    {
        // A new record for each case keeps exactly one field missing at a time.
        pa::Metadata metadata = RequiredOnly();
        c.drop(metadata);
        try
        {
            // The braces matter: with parentheses this statement would declare a variable named
            // metadata instead of constructing a response from the record.
            ocs::SearchResponse_t{metadata};
            // Reached only when the constructor accepts the record. An exception of another type
            // is not caught below; it leaves the loop and fails the test with the later cases
            // unrun.
            ADD_FAILURE() << c.what;
        }
        catch (const ocs::BadMetaData_t& e)
        {
            EXPECT_EQ(e.Reason(), L"This adventure is corrupted.") << c.what;
        }
    }
    // A latitude beyond the pole is out of range.
    pa::Metadata polar = RequiredOnly();
    // In semicircles 2^31 is 180 degrees, so 2^30 is 90 degrees, the pole, and this is one unit
    // more. The field is present, so the error is a range error and not the one for a missing
    // field.
    polar.mutable_mod_metadata()->mutable_start_position()->set_lat((1 << 30) + 1);
    EXPECT_THROW(ocs::SearchResponse_t{polar}, glo::OutOfRange_t);
}

// An adventure of one track with a title, tags, a base address and a date posted, saved and
// with nothing to undo.
glo::SmartPtr_t<adv::Adventure_t> SyncTarget()
{
    odb::Track_t track;
    track.push_back(odb::Trackpoint_t(geo::Position_t(geo::Semicircle_t(0), geo::Semicircle_t(0))));
    glo::SmartPtr_t<adv::Adventure_t> adventure(
        new adv::Adventure_t(odb::TrackId_t(odb::Name_t(L"Main"), odb::TrackType_t::UserTrack),
                             track, L"Dev", "sync-1"));
    adventure->Title(L"Local title");
    adventure->Tags({L"local"});
    adventure->BaseUrl(L"https://old.example/");
    adventure->DatePosted(glo::Time_t(5));
    // These two calls must follow the setters. Whatever mark or undo step the setters leave is
    // cleared, so a dirty flag or journal entry found later comes from the synchronisation under
    // test.
    adventure->Dirty(false);
    adventure->ClearUndoJournal();
    return adventure;
}

TEST(MetadataSync, OnlyTheFieldsPresentAreApplied)
{
    const glo::SmartPtr_t<adv::Adventure_t> adventure = SyncTarget();
    // The record lacks nearly all the fields a search result insists on, even the nested message.
    // Synchronising accepts it and skips what is absent.
    pa::Metadata metadata;
    metadata.set_unique_id("srv-77");
    ocs::SyncAdventureWithMetadata(metadata, *adventure);
    EXPECT_EQ(adventure->ServerId(), "srv-77");
    EXPECT_EQ(adventure->Title(), L"Local title");
    EXPECT_EQ(adventure->BaseUrl(), L"https://old.example/");
    EXPECT_EQ(adventure->DatePosted().Value().Get(), 5);
    // An absent state must not be read as the first value of the enumeration.
    EXPECT_FALSE(adventure->ServerState().IsKnown());
    EXPECT_TRUE(adventure->Dirty());
    EXPECT_TRUE(adventure->JournalingEnabled());
    // The line names the adventure by its local id, the last constructor argument, and not by the
    // server id just applied. The blank before the line end belongs to the text.
    EXPECT_NE(ocs::test::DebugLog().find("Enter SyncAdventureWithMetadata: sync-1 \n"),
              std::string::npos);
}

TEST(MetadataSync, TheServiceValuesReplaceTheLocalOnes)
{
    const glo::SmartPtr_t<adv::Adventure_t> adventure = SyncTarget();
    pa::Metadata metadata = RequiredOnly();
    metadata.set_rating(3.5f);
    metadata.set_rating_count(4);
    metadata.set_download_count(12);
    metadata.set_display_name(glo::Utf8(L"Jäne"));
    metadata.set_create_timestamp(1300000000);
    pa::MMetadata& editable = *metadata.mutable_mod_metadata();
    editable.set_name("Remote title");
    editable.set_description("Remote description");
    editable.set_activity_type("Cycling");
    editable.set_difficulty(4);
    editable.set_device_name("Remote device");
    editable.set_cover_art("c.jpg");
    editable.add_tags("a");
    editable.add_tags(glo::Utf8(L"ü"));
    editable.set_state(pa::DRAFT);
    ocs::SyncAdventureWithMetadata(metadata, *adventure);

    EXPECT_EQ(adventure->ServerId(), "srv-1");
    EXPECT_EQ(adventure->WebPreviewUrl(), L"https://s.example/view/srv-1");
    EXPECT_EQ(adventure->BaseUrl(), L"https://s.example/files/srv-1");
    EXPECT_EQ(adventure->DatePosted().Value().Get(), 1300000000);
    EXPECT_FLOAT_EQ(adventure->OverallRating().Value(), 3.5f);
    EXPECT_EQ(adventure->RatingsCount(), 4u);
    EXPECT_EQ(adventure->DownloadCount().Value(), 12u);
    EXPECT_EQ(adventure->AuthorDisplayName(), L"Jäne");
    EXPECT_EQ(adventure->Title(), L"Remote title");
    EXPECT_EQ(adventure->Description(), L"Remote description");
    EXPECT_EQ(adventure->AuthorId(), L"JANE");
    EXPECT_EQ(adventure->Type(), L"Cycling");
    // The received list replaces the local one as a whole: "local" is gone, not merged with the
    // new tags.
    EXPECT_EQ(adventure->Tags(), (std::vector<std::wstring>{L"a", L"ü"}));
    EXPECT_EQ(adventure->Difficulty(), 4u);
    EXPECT_EQ(adventure->DeviceName(), L"Remote device");
    EXPECT_EQ(adventure->CoverArtImageName(), L"c.jpg");
    EXPECT_TRUE(adventure->ServerState().Value() == adv::ServerState_t::Draft);
    // Nothing of it can be undone.
    EXPECT_TRUE(adventure->IsUndoEmpty());

    // An empty tag list keeps the tags; a stamp no time holds keeps the date; the other
    // states.
    const struct
    {
        pa::State state;
        adv::ServerState_t expected;
    } states[] = {{pa::ARCHIVED, adv::ServerState_t::Archived},
                  {pa::ACTIVE, adv::ServerState_t::Active},
                  {pa::DRAFT, adv::ServerState_t::Draft}};
    for (const auto& s : states)
    {
        pa::Metadata next;
        // 2^31 is one past the last stamp a date can hold. The call returns normally, and the date
        // stays at the 1300000000 of the first synchronisation.
        next.set_create_timestamp(std::uint64_t(1) << 31);
        next.mutable_mod_metadata()->set_state(s.state);
        ocs::SyncAdventureWithMetadata(next, *adventure);
        EXPECT_TRUE(adventure->ServerState().Value() == s.expected) << s.state;
        EXPECT_EQ(adventure->Tags(), (std::vector<std::wstring>{L"a", L"ü"}));
        EXPECT_EQ(adventure->DatePosted().Value().Get(), 1300000000);
    }
}

// Refuses every change of the title.
class TitleRefused_t : public adv::Observer_t
{
public:
    void MetadataUpdated(const adv::Adventure_t&, adv::MetadataType_t kind) override
    {
        // Only the title is refused, so the failure comes in the middle of the synchronisation,
        // after the server id has been set and before the difficulty.
        if (kind == adv::MetadataType_t::Title)
            throw glo::Exception_t(__FILE__, __LINE__, L"refused", "", false);
    }
};

TEST(MetadataSync, JournalingIsAsBeforeAlsoWhenASetterThrows)
{
    const glo::SmartPtr_t<adv::Adventure_t> adventure = SyncTarget();
    TitleRefused_t refusing;
    adventure->Attach(refusing);
    pa::Metadata metadata;
    metadata.set_unique_id("srv-5");
    metadata.mutable_mod_metadata()->set_name("Refused");
    metadata.mutable_mod_metadata()->set_difficulty(5);
    // The observer's exception passes through the title setter and out of the synchronisation,
    // which must restore journaling on that way too.
    EXPECT_THROW(ocs::SyncAdventureWithMetadata(metadata, *adventure), glo::Exception_t);
    EXPECT_TRUE(adventure->JournalingEnabled());
    // Not atomic: what went in before the failure stays.
    EXPECT_EQ(adventure->ServerId(), "srv-5");
    // The title is applied before the difficulty, so the 5 was never reached.
    EXPECT_NE(adventure->Difficulty(), 5u);
    adventure->Detach(refusing);

    // Starting with journaling off shows that the earlier setting is put back, not that journaling
    // is simply switched on at the end. With the observer detached, the same record now goes
    // through.
    adventure->JournalingEnabled(false);
    ocs::SyncAdventureWithMetadata(metadata, *adventure);
    EXPECT_FALSE(adventure->JournalingEnabled());
}
} // namespace
