// Recipes: their own database, the device name kept once known, copies that copy the
// database, and the order of score and case-sensitive track name.
#include "ADV/adv_AdventureRecipe.h"
#include "ADV/adv_DatabaseScore.h"
#include "ADV/adv_Synopsis.h"
#include "ADV/tests/adv_TestRecords.h"
#include "ODB/settings/odb_Registry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
using namespace adv::test;

odb::Track_t RecordedBy(const glo::Optional_t<std::wstring>& device)
{
    odb::Track_t track = TrackThrough({At(0, 0), At(0, 10)});
    track.RecordingDevName(device);
    return track;
}

TEST(AdventureRecipe, ANewRecipeHasAnEmptyDatabaseOfTheWaypointSettings)
{
    const adv::AdventureRecipe_t recipe;
    EXPECT_TRUE(recipe.Database().empty());
    EXPECT_EQ(recipe.Database().Name().Str(), odb::Registry().WaypointPreferences().Name());
    EXPECT_EQ(recipe.Database().MaxWaypointNameLength(),
              odb::Registry().WaypointPreferences().WptNameLength());
    EXPECT_TRUE(recipe.MainTrackId().Name().empty());
    EXPECT_TRUE(recipe.MainTrackId().Type().IsUser());
    EXPECT_EQ(recipe.DeviceName(), L"");
}

TEST(AdventureRecipe, DeviceNameKnownAtOnceOrComputedOnFirstUse)
{
    const auto db = EmptyDatabase();
    db->trk_insert(TrackKey(L"Unnamed"), RecordedBy({}));
    db->trk_insert(TrackKey(L"Named"), RecordedBy(std::wstring(L"eTrail 30")));

    EXPECT_EQ(adv::AdventureRecipe_t(*db, TrackKey(L"Named")).DeviceName(), L"eTrail 30");
    EXPECT_EQ(adv::AdventureRecipe_t(*db, TrackKey(L"Missing")).DeviceName(), L"");

    // Known (empty) from the start: a device named later is not seen.
    adv::AdventureRecipe_t known(*db, TrackKey(L"Unnamed"));
    known.Database().trk_update(TrackKey(L"Unnamed"), RecordedBy(std::wstring(L"later")));
    EXPECT_EQ(known.DeviceName(), L"");
    // Setting the key computes it again.
    known.MainTrackId(TrackKey(L"Unnamed"));
    EXPECT_EQ(known.DeviceName(), L"later");

    // From a key alone: computed on the first call, from the database filled by then, and kept.
    adv::AdventureRecipe_t keyOnly(TrackKey(L"Named"));
    keyOnly.Database().trk_insert(TrackKey(L"Named"), RecordedBy(std::wstring(L"eTrail 30")));
    EXPECT_EQ(keyOnly.DeviceName(), L"eTrail 30");
    keyOnly.Database().trk_update(TrackKey(L"Named"), RecordedBy(std::wstring(L"other")));
    EXPECT_EQ(keyOnly.DeviceName(), L"eTrail 30");
}

TEST(AdventureRecipe, CopiesOwnTheirDatabase)
{
    adv::AdventureRecipe_t original(TrackKey(L"T"));
    original.Database().trk_insert(TrackKey(L"T"), RecordedBy(std::wstring(L"device")));

    adv::AdventureRecipe_t copy(original);
    copy.Database().wpt_insert(WaypointKey(L"w"), WaypointAt(At(0, 0)));
    EXPECT_TRUE(original.Database().wpt_empty());
    EXPECT_EQ(copy.Database().trk_size(), 1u);
    EXPECT_EQ(copy.DeviceName(), L"device");

    adv::AdventureRecipe_t assigned(TrackKey(L"Other"));
    assigned = copy;
    EXPECT_EQ(assigned.MainTrackId().Name(), L"T");
    EXPECT_EQ(assigned.Database().wpt_size(), 1u);
    assigned.Database().wpt_erase(WaypointKey(L"w"));
    EXPECT_EQ(copy.Database().wpt_size(), 1u);

    const adv::AdventureRecipe_t& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.MainTrackId().Name(), L"T");
    EXPECT_EQ(assigned.Database().trk_size(), 1u);
}

TEST(AdventureRecipe, ScoreAndSynopsisFollowTheDatabase)
{
    adv::AdventureRecipe_t recipe(TrackKey(L"T"));
    recipe.Database().trk_insert(TrackKey(L"T"), RecordedBy({}));
    EXPECT_EQ(recipe.Score(), 0u);
    recipe.Database().wpt_insert(WaypointKey(L"v", odb::WaypointType_t::Video),
                                 WaypointAt(At(0, 0)));
    EXPECT_EQ(recipe.Score(), 11u);
    EXPECT_EQ(recipe.Score(), adv::DatabaseScore(recipe.Database(), TrackKey(L"T")));
    EXPECT_EQ(recipe.Synopsis(), adv::DatabaseSynopsis(recipe.Database(), TrackKey(L"T")));
}

TEST(AdventureRecipe, OrderedByScoreThenTrackNameWithCase)
{
    // Recipes of the named track with as many plain waypoints as their score.
    const auto recipe = [](const std::wstring& name, int score)
    {
        adv::AdventureRecipe_t made(TrackKey(name));
        made.Database().trk_insert(TrackKey(name), RecordedBy({}));
        for (int i = 0; i < score; ++i)
            made.Database().wpt_insert(WaypointKey(L"w" + std::to_wstring(i)),
                                       WaypointAt(At(0, i)));
        return made;
    };
    const struct
    {
        std::wstring a;
        int scoreA;
        std::wstring b;
        int scoreB;
        bool less;
    } cases[] = {
        {L"Abc", 3, L"abc", 3, true},  {L"abc", 3, L"Abc", 3, false},
        {L"Ab", 3, L"Abc", 3, true},   {L"Abc", 3, L"Ab", 3, false},
        {L"zzz", 2, L"Abc", 3, true},  {L"Abc", 3, L"zzz", 2, false},
        {L"Abc", 3, L"Abc", 3, false}, {L"\u00e9t\u00e9", 3, L"\u00e9t\u00e9s", 3, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recipe(c.a, c.scoreA) < recipe(c.b, c.scoreB), c.less)
            << c.a << " " << c.scoreA << " " << c.b << " " << c.scoreB;

    std::set<adv::AdventureRecipe_t> set;
    EXPECT_TRUE(set.insert(recipe(L"Same", 3)).second);
    EXPECT_FALSE(set.insert(recipe(L"Same", 3)).second);
    EXPECT_TRUE(set.insert(recipe(L"same", 3)).second);
    EXPECT_EQ(set.size(), 2u);
}
} // namespace
