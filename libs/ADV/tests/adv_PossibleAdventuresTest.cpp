// The candidate search: one recipe per track with the waypoints near it, in the recipe order.
#include "ADV/adv_PossibleAdventures.h"
#include "ADV/tests/adv_TestRecords.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace adv::test;
using Type = odb::WaypointType_t;

// Gathers the names into a set, so a comparison checks which waypoints were copied and ignores the
// order in which the database yields them.
std::set<std::wstring> RecipeWaypointNames(const odb::Database_t& db)
{
    std::set<std::wstring> names;
    for (auto entry = db.wpt_begin(); entry != db.wpt_end(); ++entry)
        names.insert(entry->first.Name());
    return names;
}

// Keeps the iteration order of the recipes, unlike the set of waypoint names above, because the
// order itself is what the callers compare.
std::vector<std::wstring> RecipeTrackNames(const adv::AdventureRecipes_t& recipes)
{
    std::vector<std::wstring> names;
    for (const adv::AdventureRecipe_t& recipe : recipes)
        names.push_back(recipe.MainTrackId().Name());
    return names;
}

TEST(PossibleAdventures, NoTracksAddNothing)
{
    // A waypoint alone must not yield a recipe: the search goes by tracks, and this database has
    // none.
    const auto db = EmptyDatabase();
    db->wpt_insert(WaypointKey(L"w"), WaypointAt(At(0, 0)));
    adv::AdventureRecipes_t recipes;
    adv::PossibleAdventures(*db, recipes);
    EXPECT_TRUE(recipes.empty());
}

TEST(PossibleAdventures, CopiesTheTrackAndTheWaypointsNearIt)
{
    // East 1000 m along the equator, then north 1000 m: its box has a far corner in the north
    // west, away from both legs.
    const auto db = EmptyDatabase();
    const odb::Track_t track = TrackThrough({At(0, 0), At(0, 1000), At(1000, 1000)});
    db->trk_insert(TrackKey(L"Ell"), track);
    // The near misses bracket the search distance: 95 m east of the second leg is copied, 110 m
    // south of the first is not. "by its corner" is 95 m off in both directions, so about 134 m
    // from the first point, and "inside the grown box" is 900 m from either leg; a test against
    // the box alone would wrongly take both. The last three lie on the track or 10 m from it and
    // are left out for their type.
    const struct
    {
        const wchar_t* name;
        Type::Type_t type;
        geo::Position_t position;
        bool copied;
    } waypoints[] = {
        {L"beside", Type::UserWaypoint, At(90, 500), true},
        {L"leg end", Type::GeotaggedPhoto, At(500, 1095), true},
        {L"past the end", Type::Video, At(1090, 1000), true},
        {L"outside the grown box", Type::UserWaypoint, At(-110, 500), false},
        {L"inside the grown box", Type::Annotation, At(900, 100), false},
        {L"by its corner", Type::UserWaypoint, At(-95, -95), false},
        {L"outside the box", Type::Geocache, At(3000, 3000), false},
        {L"airport", Type::Airport, At(0, 500), false},
        {L"poi", Type::Poi, At(10, 600), false},
        {L"map point", Type::MapPoint, At(500, 1000), false},
    };
    // Built from the same table as the database, so a new row needs only its flag set correctly.
    std::set<std::wstring> expected;
    for (const auto& w : waypoints)
    {
        db->wpt_insert(WaypointKey(w.name, w.type), WaypointAt(w.position));
        if (w.copied)
            expected.insert(w.name);
    }

    adv::AdventureRecipes_t recipes;
    adv::PossibleAdventures(*db, recipes);
    // Stops the test here if the set is empty, since the next line dereferences its first element.
    ASSERT_EQ(recipes.size(), 1u);
    const adv::AdventureRecipe_t& recipe = *recipes.begin();
    EXPECT_EQ(recipe.MainTrackId().Name(), L"Ell");
    EXPECT_EQ(recipe.Database().trk_size(), 1u);
    const auto copied = recipe.Database().trk_find(TrackKey(L"Ell"));
    ASSERT_NE(copied, recipe.Database().trk_end());
    EXPECT_TRUE(copied->second.equal(track));
    EXPECT_EQ(RecipeWaypointNames(recipe.Database()), expected);
    // The key is made with the default type UserWaypoint while the entry was stored as
    // GeotaggedPhoto. The lookup is thus expected to match by name, and the type is read from the
    // key found, which shows that the copy kept it.
    EXPECT_EQ(recipe.Database().wpt_find(WaypointKey(L"leg end"))->first.Type().Value(),
              Type::GeotaggedPhoto);
    // The score counts what was copied: 1 + 10 (first photo) + 11 and the area's 10.
    EXPECT_EQ(recipe.Score(), 32u);
    // The search must leave its source as it was, with all ten waypoints still there.
    EXPECT_EQ(db->wpt_size(), std::size(waypoints));
}

TEST(PossibleAdventures, ATrackAcross180DegreesFindsItsWaypoints)
{
    // Longitude in semicircles fills the whole 32-bit range, so the smallest and largest values
    // are neighbours on the ground, at 180 degrees. The track runs 500 m up to that meridian and
    // 500 m beyond it, while its numbers jump from one end of the range to the other.
    constexpr std::int64_t west = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t east = std::numeric_limits<std::int32_t>::max();
    const std::int32_t step = Semicircles(100);
    const auto db = EmptyDatabase();
    db->trk_insert(TrackKey(L"Dateline"),
                   TrackThrough({AtSemicircles(0, east - 5 * step), AtSemicircles(0, east),
                                 AtSemicircles(0, west + 5 * step)}));
    db->wpt_insert(WaypointKey(L"east side"),
                   WaypointAt(AtSemicircles(Semicircles(50), east - step)));
    db->wpt_insert(WaypointKey(L"west side"),
                   WaypointAt(AtSemicircles(Semicircles(-50), west + step)));
    // 2000 m past the meridian, so 1500 m beyond the track's last point. It shows that the wrap
    // does not widen the search to everything on that side.
    db->wpt_insert(WaypointKey(L"far west"),
                   WaypointAt(AtSemicircles(Semicircles(50), west + 20 * step)));
    adv::AdventureRecipes_t recipes;
    adv::PossibleAdventures(*db, recipes);
    ASSERT_EQ(recipes.size(), 1u);
    EXPECT_EQ(RecipeWaypointNames(recipes.begin()->Database()),
              (std::set<std::wstring>{L"east side", L"west side"}));
}

TEST(PossibleAdventures, EveryTrackFromLowestScoreToHighest)
{
    // The tracks lie 5000 m apart, so the photo counts for one of them only. Names and insertion
    // order both differ from the expected order, so neither can produce it by chance.
    const auto db = EmptyDatabase();
    db->trk_insert(TrackKey(L"b plain"), TrackThrough({At(0, 0), At(0, 10)}));
    db->trk_insert(TrackKey(L"a with photo"), TrackThrough({At(5000, 0), At(5000, 10)}));
    db->wpt_insert(WaypointKey(L"photo", Type::GeotaggedPhoto), WaypointAt(At(5000, 5)));
    // A track without points still gets a recipe, with score 0.
    db->trk_insert(TrackKey(L"c pointless"), odb::Track_t());
    // One leg of 3601 s, just over an hour; its length is the same 10 m as that of "b plain",
    // which scores 0, so the 30 points come from the time.
    db->trk_insert(TrackKey(L"d timed"),
                   TrackThrough({At(-5000, 0), At(-5000, 10)}, glo::Time_t(1000), 3601));

    adv::AdventureRecipes_t recipes;
    adv::PossibleAdventures(*db, recipes);
    // Score decides before name: "a with photo" follows "c pointless" because 10 is above 0. The
    // two tracks scoring 0 fall back to the order of their names.
    EXPECT_EQ(RecipeTrackNames(recipes),
              (std::vector<std::wstring>{L"b plain", L"c pointless", L"a with photo", L"d timed"}));
    std::vector<std::uint32_t> scores;
    for (const adv::AdventureRecipe_t& recipe : recipes)
        scores.push_back(recipe.Score());
    EXPECT_EQ(scores, (std::vector<std::uint32_t>{0, 0, 10, 30}));
}

TEST(PossibleAdventures, SearchesAddToTheSetAndKeepTheFirstOfEquals)
{
    // Tracks of one score in three databases; the two named "Walk" were recorded by different
    // devices.
    const auto first = EmptyDatabase();
    const auto second = EmptyDatabase();
    const auto third = EmptyDatabase();
    odb::Track_t walk = TrackThrough({At(0, 0), At(0, 10)});
    walk.RecordingDevName(std::wstring(L"first device"));
    first->trk_insert(TrackKey(L"Walk"), walk);
    walk.RecordingDevName(std::wstring(L"second device"));
    second->trk_insert(TrackKey(L"Walk"), walk);
    second->trk_insert(TrackKey(L"Other"), walk);
    third->trk_insert(TrackKey(L"walk"), walk);

    adv::AdventureRecipes_t recipes;
    // Put in before any search, to show that a search adds to the set it is given and does not
    // clear it.
    recipes.insert(adv::AdventureRecipe_t(TrackKey(L"Kept")));
    // The order of the databases matters: "Walk" from the first must be in the set before the
    // second offers its equal.
    for (const auto* db : {first.get(), second.get(), third.get()})
        adv::PossibleAdventures(*db, recipes);
    // "walk" differs from "Walk" by case only, which the order sees.
    EXPECT_EQ(RecipeTrackNames(recipes),
              (std::vector<std::wstring>{L"Kept", L"Other", L"Walk", L"walk"}));
    // Index 2 is "Walk" in the order just checked. The device name is what tells the two equal
    // recipes apart, and it shows that the later one was dropped, not swapped in.
    EXPECT_EQ(std::next(recipes.begin(), 2)->DeviceName(), L"first device");
}
} // namespace
