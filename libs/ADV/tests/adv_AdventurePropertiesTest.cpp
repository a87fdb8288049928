// The adventure's metadata setters, recorded or plain, its description text and the figures
// it derives from its main track.
#include "ADV/adv_Actions.h"
#include "ADV/adv_Adventure.h"
#include "ADV/adv_WaypointOrder.h"
#include "ADV/tests/adv_ItemTestSupport.h"
#include "ADV/tests/adv_PackageTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace adv::test;
using Kind = adv::MetadataType_t;
using Kinds = std::vector<Kind>;

class AdventureProperties : public ::testing::Test
{
protected:
    adv::Adventure_t mAdventure{"trip", L"/nonexistent/trip.adb"};
    NoticeRecorder_t mNotices;
    AdventureProperties()
    {
        // Made from an id alone, the adventure records nothing until journaling is on.
        mAdventure.JournalingEnabled(true);
        mAdventure.Attach(mNotices);
    }
    ~AdventureProperties() override { mAdventure.Detach(mNotices); }
};

TEST_F(AdventureProperties, RecordedSettersRecordTheMetadataBeforeAndDoNothingForTheSameValue)
{
    const struct
    {
        const char* name;
        Kind kind;
        std::function<void(adv::Adventure_t&)> set;
    } cases[] = {
        {"description", Kind::Description, [](auto& a) { a.Description(L"d"); }},
        {"title", Kind::Title, [](auto& a) { a.Title(L"x"); }},
        {"type", Kind::Type, [](auto& a) { a.Type(L"Hiking"); }},
        {"tags", Kind::Tags,
         [](auto& a) {
             a.Tags({L"a", L"b"});
         }},
        {"tags reordered", Kind::Tags,
         [](auto& a) {
             a.Tags({L"b", L"a"});
         }},
        {"difficulty", Kind::Difficulty, [](auto& a) { a.Difficulty(3); }},
    };
    for (const auto& c : cases)
    {
        mNotices.mKinds.clear();
        mAdventure.ClearUndoJournal();
        const adv::AdventureMetadata_t before = mAdventure.Metadata();
        c.set(mAdventure);
        EXPECT_EQ(mNotices.mKinds, Kinds{c.kind}) << c.name;
        const auto* recorded =
            dynamic_cast<const adv::MetadataChanged_t*>(mAdventure.UndoJournal().back());
        ASSERT_NE(recorded, nullptr) << c.name;
        EXPECT_EQ(recorded->AdventureId(), "trip");
        EXPECT_EQ(recorded->Kind(), c.kind);
        EXPECT_EQ(recorded->Metadata().Title(), before.Title()) << c.name;
        EXPECT_EQ(recorded->Metadata().Tags(), before.Tags()) << c.name;
        EXPECT_EQ(recorded->Metadata().Difficulty(), before.Difficulty()) << c.name;

        // The value held: nothing announced, nothing recorded.
        mAdventure.ClearUndoJournal();
        c.set(mAdventure);
        EXPECT_EQ(mNotices.mKinds.size(), 1u) << c.name;
        EXPECT_TRUE(mAdventure.IsUndoEmpty()) << c.name;
    }
    EXPECT_EQ(mAdventure.Title(), L"x");
    EXPECT_EQ(mAdventure.Tags(), (std::vector<std::wstring>{L"b", L"a"}));
    EXPECT_EQ(mAdventure.Difficulty(), 3u);
    EXPECT_FALSE(mAdventure.Dirty());
}

TEST_F(AdventureProperties, WithoutARecordingJournalASetterOnlyStoresAndAnnounces)
{
    mAdventure.ClearUndoJournal();
    mAdventure.Database().record_to(nullptr);
    mAdventure.Title(L"x");
    mAdventure.Description(L"quiet");
    mAdventure.Database().record_to(&mAdventure.UndoJournal());
    EXPECT_EQ(mAdventure.Description(), L"quiet");
    EXPECT_EQ(mNotices.mKinds, (Kinds{Kind::Title, Kind::Description}));
    EXPECT_TRUE(mAdventure.IsUndoEmpty());
}

TEST_F(AdventureProperties, PlainSettersAnnounceTheirKindOnceAndSetNothingUnsaved)
{
    const struct
    {
        const char* name;
        Kinds kinds;
        std::function<void(adv::Adventure_t&)> set;
    } cases[] = {
        {"server id of an unpublished adventure",
         {Kind::ServerId, Kind::PublishedState},
         [](auto& a) { a.ServerId("s-1"); }},
        {"another server id", {Kind::ServerId}, [](auto& a) { a.ServerId("s-2"); }},
        {"no server id", {Kind::ServerId, Kind::PublishedState}, [](auto& a) { a.ServerId(""); }},
        {"server state",
         {Kind::ServerState},
         [](auto& a) { a.ServerState(adv::ServerState_t::Active); }},
        {"server state unknown",
         {Kind::ServerState},
         [](auto& a) { a.ServerState(glo::Optional_t<adv::ServerState_t>()); }},
        {"web preview", {Kind::WebPreviewUrl}, [](auto& a) { a.WebPreviewUrl(L"w"); }},
        {"branded icon", {Kind::BrandedLinks}, [](auto& a) { a.BrandedIconUrl(L"i"); }},
        {"branded link", {Kind::BrandedLinks}, [](auto& a) { a.BrandedLinkUrl(L"l"); }},
        {"device name", {Kind::DeviceName}, [](auto& a) { a.DeviceName(L"Unit"); }},
    };
    // The id constructor starts with the server state Draft.
    mAdventure.ServerState(adv::ServerState_t::Draft);
    for (const auto& c : cases)
    {
        mNotices.mKinds.clear();
        c.set(mAdventure);
        c.set(mAdventure);
        EXPECT_EQ(mNotices.mKinds, c.kinds) << c.name;
    }
    EXPECT_FALSE(mAdventure.IsPublished());
    EXPECT_EQ(mAdventure.BrandedLinkUrl(), L"l");
    EXPECT_TRUE(mAdventure.IsUndoEmpty());
    EXPECT_FALSE(mAdventure.Dirty());
}

TEST_F(AdventureProperties, TheActivityTypeIsTakenFromItsDisplayNameInAnyCase)
{
    mAdventure.SetTypeForLocalizedString(L"tREKKING");
    EXPECT_EQ(mAdventure.Type(), L"Trekking");
    mAdventure.SetTypeForLocalizedString(L"Paddling");
    EXPECT_EQ(mAdventure.Type(), L"Paddling");
    mAdventure.SetTypeForLocalizedString(L"All Activities");
    EXPECT_EQ(mAdventure.Type(), L"All Activities");
    EXPECT_EQ(mAdventure.TypeImageName(), L"Adv Activity Default.png");
    mAdventure.Type(L"Hiking");
    EXPECT_EQ(mAdventure.TypeImageName(), L"Adv Activity Hiking.png");
    EXPECT_EQ(mAdventure.TypeSmallImageName(), L"Adv Activity Hiking Template");
}

TEST_F(AdventureProperties, TheDescriptionTextHasOneLinePerValue)
{
    EXPECT_EQ(mAdventure.Str(), L"Title: " + mAdventure.Title() +
                                    L"\nDescription: \nMainTrackId: \nType: \nDifficulty: 1\n"
                                    L"DeviceName: none\nAuthor: none\nTags: none\n");
    mAdventure.Title(L"Ridge");
    mAdventure.Description(L"Up");
    mAdventure.Type(L"Hiking");
    mAdventure.Tags({L"a", L"b"});
    mAdventure.Difficulty(4);
    mAdventure.DeviceName(L"Unit");
    mAdventure.AuthorId(L"ann");
    mAdventure.MainTrackId(TrackKey(L"Main"));
    EXPECT_EQ(mAdventure.Str(), L"Title: Ridge\nDescription: Up\nMainTrackId: Main\nType: Hiking\n"
                                L"Difficulty: 4\nDeviceName: Unit\nAuthor: ANN\nTags: a, b\n");
    mAdventure.AuthorDisplayName(L"Ann B");
    EXPECT_EQ(mAdventure.Author(), L"Ann B");

    // The date posted comes from a package's document.
    const PackageFolder_t package;
    mAdventure.ReadAdvFileImpl(
        package.Write("in.adv", MinimalDocument("trip", "N", "T",
                                                "<DatePosted>2013-07-04T09:05:03Z</DatePosted>")));
    const std::wstring text = mAdventure.Str();
    EXPECT_NE(text.find(L"\nDatePosted: " + glo::Time_t(1372928703).ToStringLocal(1, 0) + L"\n"),
              std::wstring::npos);
    EXPECT_EQ(text.back(), L'\n');
}

TEST_F(AdventureProperties, TheMainTrackLengthIsRoundedAndTheOrderTakesOnlyTheUsersWaypoints)
{
    odb::Database_t& db = mAdventure.Database();
    // The first track along the equator at least 1234.5 m long, and the one a semicircle
    // shorter: half a metre rounds up, less rounds down.
    auto track = [](int semicircles) {
        return TrackThrough({At(0, 0), AtSemicircles(0, semicircles)});
    };
    int end = 132290;
    while (track(end).Length() < 1234.5)
        ++end;
    ASSERT_LT(track(end).Length(), 1234.51);
    db.trk_insert(TrackKey(L"Main"), track(end));
    db.trk_insert(TrackKey(L"Short"), track(end - 1));
    mAdventure.MainTrackId(TrackKey(L"Main"));
    EXPECT_EQ(mAdventure.Length(), 1235u);
    mAdventure.MainTrackId(TrackKey(L"Short"));
    EXPECT_EQ(mAdventure.Length(), 1234u);

    // Route-only waypoints (types 1 to 13) enter no order, as an insertion enters none.
    db.wpt_insert(WaypointKey(L"Airport", odb::WaypointType_t::Airport), WaypointAt(At(0, 600)));
    db.wpt_insert(WaypointKey(L"Point", odb::WaypointType_t::MapPoint), WaypointAt(At(0, 600)));
    db.wpt_insert(WaypointKey(L"Mid"), WaypointAt(At(0, 600)));
    const adv::WaypointOrder_t order =
        mAdventure.CalculateWaypointOrder(db.trk_find(TrackKey(L"Short"))->second);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order.begin()->mWptId, WaypointKey(L"Mid"));
    mAdventure.MainTrackId(TrackKey(L"Main"));
    EXPECT_EQ(mAdventure.WaypointOrder().size(), 1u);
    EXPECT_EQ(mAdventure.Synopsis().rfind(L"Distance:", 0), 0u);
}
} // namespace
