// The owner check, the usage line, the counts of the collection, the trimming of old tracks,
// where a photo was taken and the main track's date.
#include "ADV/adv_AdventureUtilities.h"
#include "ADV/adv_Adventure.h"
#include "ADV/adv_DisplayStrings.h"
#include "ADV/adv_Manager.h"
#include "ADV/adv_SignedInUser.h"
#include "ADV/tests/adv_CollectionTestSupport.h"
#include "ADV/tests/adv_ItemTestSupport.h"
#include "ADV/tests/adv_TestRecords.h"
#include "ADV/tests/adv_TestSettings.h"
#include "ODB/waypoints/odb_WaypointType.h"
#include "XIF/xif_Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace adv::test;
using Type = odb::WaypointType_t;

glo::Optional_t<std::wstring> SignedInAnnUpper()
{
    return std::wstring(L"ANN.B");
}

glo::Optional_t<std::wstring> SignedInAnnLower()
{
    return std::wstring(L"ann.b");
}

glo::Optional_t<std::wstring> NobodySignedIn()
{
    return {};
}

TEST(AdventureUtilities, OwnerIsTheSignedInUserOfExactlyTheAuthorsName)
{
    // The adventure keeps its author id upper-cased; the user name is compared as it stands.
    adv::Adventure_t adventure("a", L"/nonexistent/a.adb");
    const struct
    {
        const wchar_t* author;
        adv::SignedInUserHook_t hook;
        bool owner;
    } cases[] = {
        {L"ann.b", &SignedInAnnUpper, true},  {L"Ann.B", &SignedInAnnUpper, true},
        {L"ann.b", &SignedInAnnLower, false}, {L"ann.bb", &SignedInAnnUpper, false},
        {L"ann.b", &NobodySignedIn, false},   {L"ann.b", nullptr, false},
        {L"", &NobodySignedIn, false},
    };
    for (const auto& c : cases)
    {
        adventure.AuthorId(c.author);
        const adv::SignedInUserHook_t before = adv::SetSignedInUserHook(c.hook);
        EXPECT_EQ(adv::IsAdventureOwnerLoggedIn(adventure), c.owner) << c.author;
        adv::SetSignedInUserHook(before);
    }
}

TEST(AdventureUtilities, UsageLineCountsMediaAndKeepsItsSevenFields)
{
    const auto adventureWith = [](const std::string& id, const std::wstring& type)
    {
        adv::Adventure_t adventure(id, L"/nonexistent/u.adb");
        odb::Database_t& database = adventure.Database();
        for (const wchar_t* name : {L"p1", L"p2", L"p3"})
            database.wpt_insert(WaypointKey(name, Type::GeotaggedPhoto), WaypointAt(At(0, 0)));
        database.wpt_insert(WaypointKey(L"v", Type::Video), WaypointAt(At(0, 0)));
        database.wpt_insert(WaypointKey(L"w"), WaypointAt(At(0, 0)));
        adventure.Type(type);
        adventure.Difficulty(2);
        return adventure;
    };
    {
        adv::Adventure_t adventure = adventureWith("abc", L"Hiking");
        adventure.OverallRating(4.5f);
        EXPECT_EQ(adv::UsageHistoryInfoField(adventure), L"3|1|0|4.5|2|abc|Hiking");
        adventure.Database().wpt_insert(WaypointKey(L"n", Type::Annotation), WaypointAt(At(0, 0)));
        adventure.OverallRating(glo::Optional_t<float>());
        EXPECT_EQ(adv::UsageHistoryInfoField(adventure), L"3|1|1|0|2|abc|Hiking");
    }
    // A separator inside the free texts would shift the fields.
    EXPECT_EQ(adv::UsageHistoryInfoField(adventureWith("a|b", L"Up|Down")),
              L"3|1|0|0|2|a/b|Up/Down");
}

class AdventureCountsTest : public CollectionTest_t
{
};

TEST_F(AdventureCountsTest, CountsCompleteActiveAdventuresByPublication)
{
    long long unpublished = -1;
    long long published = -1;
    adv::AdventureCounts(unpublished, published);
    EXPECT_EQ(unpublished, 0);
    EXPECT_EQ(published, 0);

    const auto add = [](const std::string& id, bool complete, const std::string& serverId)
    {
        const glo::SmartPtr_t<adv::Adventure_t> adventure = NewAdventure(id);
        if (complete)
        {
            adventure->Title(L"Ridge");
            adventure->Description(L"Up");
            adventure->Type(L"Hiking");
        }
        adventure->ServerId(serverId);
        adv::Manager().Add(id, adventure);
    };
    add("a", true, "");
    add("b", true, "");
    add("c", true, "srv-1");
    add("d", false, "");
    add("e", true, "srv-2");
    adv::Manager().Remove("e");
    const glo::SmartPtr_t<adv::Adventure_t> noDescription = NewAdventure("f");
    noDescription->Title(L"Ridge");
    noDescription->Type(L"Hiking");
    adv::Manager().Add("f", noDescription);

    adv::AdventureCounts(unpublished, published);
    EXPECT_EQ(unpublished, 2);
    EXPECT_EQ(published, 1);
}

TEST(AdventureUtilities, TrimOldTracksErasesEarlierAndTimelessTracks)
{
    const glo::Time_t before(1'400'000'000);
    const auto endingAt = [](long end) { return EquatorTrack(2, 10, glo::Time_t(end - 10)); };
    const auto database = EmptyDatabase();
    database->trk_insert(TrackKey(L"earlier"), endingAt(before.Get() - 1));
    database->trk_insert(TrackKey(L"at"), endingAt(before.Get()));
    database->trk_insert(TrackKey(L"later"), endingAt(before.Get() + 100));
    database->trk_insert(TrackKey(L"timeless"), EquatorTrack(2, 10));
    database->trk_insert(TrackKey(L"empty"), odb::Track_t());
    database->transaction_complete();

    adv::TrimOldTracks(*database, before);

    std::vector<std::wstring> kept;
    for (auto entry = database->trk_begin(); entry != database->trk_end(); ++entry)
        kept.push_back(entry->first.Name());
    EXPECT_EQ(kept, (std::vector<std::wstring>{L"at", L"later"}));
}

TEST(AdventureUtilities, PhotoPositionComesFromTheMainTrackAtCaptureTime)
{
    const win::test::ScratchFolder_t folder;
    const std::wstring photo = WriteJpeg(folder.Path("p.jpg"), "2013:07:04 09:05:03");
    const std::wstring text = folder.Write("notes.txt", "not a photo");
    UseTestVersionFolder();
    // Both points at one place, a day either side of the capture time.
    odb::Track_t track =
        TrackThrough({At(100, 200), At(100, 200)}, glo::Time_t(1372928703 - 86400), 2 * 86400);
    adv::Adventure_t adventure(TrackKey(L"Main"), track, L"", "m");

    glo::Optional_t<geo::Position_t> position;
    glo::Optional_t<double> altitude = 12.0;
    adv::GetPhotoPosition(photo, adventure, position, altitude);
    ASSERT_TRUE(position.IsKnown());
    EXPECT_EQ(position.Value(), At(100, 200));
    EXPECT_FALSE(altitude.IsKnown());

    // Without the main track the outputs stay as they are, but the photo is still opened.
    adv::Adventure_t bare("b", L"/nonexistent/b.adb");
    position = At(1, 1);
    altitude = 3.0;
    adv::GetPhotoPosition(photo, bare, position, altitude);
    EXPECT_EQ(position.Value(), At(1, 1));
    EXPECT_EQ(altitude.Value(), 3.0);
    EXPECT_THROW(adv::GetPhotoPosition(text, bare, position, altitude), xif::UnknownImage_t);
    EXPECT_THROW(adv::GetPhotoPosition(text, adventure, position, altitude), xif::UnknownImage_t);
}

TEST(AdventureUtilities, DateStringIsTheMainTracksStartDate)
{
    UseTestVersionFolder();
    const glo::Time_t start(1372928703);
    const adv::Adventure_t timed(TrackKey(L"Main"), EquatorTrack(2, 10, start), L"", "t");
    EXPECT_EQ(adv::DateString(timed), adv::DatePostedString(start));
    EXPECT_FALSE(adv::DateString(timed).empty());
    const adv::Adventure_t timeless(TrackKey(L"Main"), EquatorTrack(2, 10), L"", "u");
    EXPECT_EQ(adv::DateString(timeless), L"");
    const adv::Adventure_t bare("b", L"/nonexistent/b.adb");
    EXPECT_EQ(adv::DateString(bare), L"");
}
} // namespace
