/*
 * Checks how Database_t groups photos and videos that lie close together into stacks, each with
 * one top and otherwise children. A stack distance is set with WptStackDist, waypoints are then
 * inserted, moved or erased, and the helpers read back each waypoint's role and the number of
 * stacks. One test sets the distance after the inserts instead, and the last one works on the
 * stack table directly with a stack built by hand.
 */
#include "ODB/database/odb_Database.h"

#include "ODB/database/tests/odb_TestDatabase.h"

#include <gtest/gtest.h>

namespace odb
{
namespace
{
using test::Arc;
using test::At;
using test::Key;

// In semicircle units, of which 2^31 make 180 degrees, so 1000 are a little over 9 m on the
// ground: waypoints 5 m apart stack, those 10 m apart do not.
const geo::Semicircle_t scDistance(1000);

WaypointId_t PhotoKey(const std::wstring& name)
{
    return Key(name, WaypointType_t::GeotaggedPhoto);
}

// 0 none, 1 top, 2 child.
int Role(const Database_t& db, const std::wstring& name)
{
    // The lookup goes by name without regard to type, so a plain Key finds photos and videos too.
    // The name must exist, since the iterator is dereferenced unchecked.
    const Waypoint_t& wpt = db.wpt_find(Key(name))->second;
    return wpt.IsStackTop() ? 1 : wpt.IsStackChild() ? 2 : 0;
}

std::size_t StackCount(const Database_t& db)
{
    // Counts the stacks of all distances in the table, not just those of the distance now set.
    return static_cast<std::size_t>(std::distance(db.stk_begin(), db.stk_end()));
}

TEST(WaypointStacks, ASecondPhotoCloseByStartsAStackWithItAsTop)
{
    Database_t db(Name_t(L"Photos"), 32);
    db.WptStackDist(scDistance);
    db.wpt_insert(PhotoKey(L"A"), Waypoint_t(At(0, 0)));
    EXPECT_EQ(0, Role(db, L"A"));
    // The later arrival becomes the top, and A, until now without a role, turns into its child.
    db.wpt_insert(PhotoKey(L"B"), Waypoint_t(At(0, Arc(5))));
    EXPECT_EQ(2, Role(db, L"A"));
    EXPECT_EQ(1, Role(db, L"B"));
    ASSERT_EQ(1u, StackCount(db));
    EXPECT_EQ(2u, db.stk_begin()->second.Members().size());

    // 10 m away is beyond 9.33 m.
    Database_t apart(Name_t(L"Photos"), 32);
    apart.WptStackDist(scDistance);
    apart.wpt_insert(PhotoKey(L"A"), Waypoint_t(At(0, 0)));
    apart.wpt_insert(PhotoKey(L"B"), Waypoint_t(At(0, Arc(10))));
    EXPECT_EQ(0, Role(apart, L"A"));
    EXPECT_EQ(0, Role(apart, L"B"));
    EXPECT_EQ(0u, StackCount(apart));
}

TEST(WaypointStacks, OnlyPhotosAndVideosWithoutProximityAreStacked)
{
    Database_t db(Name_t(L"Photos"), 32);
    db.WptStackDist(scDistance);
    Waypoint_t alarm(At(0, 0));
    alarm.Proximity(50.0);
    db.wpt_insert(PhotoKey(L"Alarm"), alarm);
    db.wpt_insert(Key(L"User"), Waypoint_t(At(0, 1)));
    db.wpt_insert(PhotoKey(L"PhotoKey"), Waypoint_t(At(0, 2)));
    EXPECT_EQ(0u, StackCount(db));
    // The video is the first partner the photo can have: Alarm is a photo but has a proximity, and
    // User has the wrong type, though both lie within a few units.
    db.wpt_insert(Key(L"Video", WaypointType_t::Video), Waypoint_t(At(0, 3)));
    EXPECT_EQ(1u, StackCount(db));
    EXPECT_EQ(0, Role(db, L"Alarm"));
    EXPECT_EQ(0, Role(db, L"User"));
    EXPECT_EQ(2, Role(db, L"PhotoKey"));
    EXPECT_EQ(1, Role(db, L"Video"));
}

TEST(WaypointStacks, UpdatesKeepTheRoleUnlessTheWaypointMoves)
{
    Database_t db(Name_t(L"Photos"), 32);
    db.WptStackDist(scDistance);
    db.wpt_insert(PhotoKey(L"A"), Waypoint_t(At(0, 0)));
    db.wpt_insert(PhotoKey(L"B"), Waypoint_t(At(0, Arc(5))));
    const std::uint32_t id = db.stk_begin()->first;

    Waypoint_t described(At(0, 0));
    described.Description(L"sunset");
    // Only the description differs and the position is the same, so A must stay a child of the
    // very same stack, not of a rebuilt one with a new id.
    db.wpt_update(PhotoKey(L"A"), described, true);
    EXPECT_EQ(2, Role(db, L"A"));
    EXPECT_TRUE(db.wpt_find(Key(L"A"))->second.StackId().Equal(id));

    // Moved far away: out of the stack, which then has one member and goes.
    db.wpt_update(PhotoKey(L"A"), Waypoint_t(At(0, Arc(1000))), true);
    EXPECT_EQ(0, Role(db, L"A"));
    EXPECT_EQ(0, Role(db, L"B"));
    EXPECT_EQ(0u, StackCount(db));

    // Moved back close by: stacked again.
    db.wpt_update(PhotoKey(L"A"), Waypoint_t(At(0, 1)), true);
    EXPECT_EQ(1u, StackCount(db));
    // Which of the two is the top is left open here; both just need a role again.
    EXPECT_NE(0, Role(db, L"A"));
    EXPECT_NE(0, Role(db, L"B"));
}

TEST(WaypointStacks, ErasingOneOfTwoMembersErasesTheStack)
{
    Database_t db(Name_t(L"Photos"), 32);
    db.WptStackDist(scDistance);
    db.wpt_insert(PhotoKey(L"A"), Waypoint_t(At(0, 0)));
    db.wpt_insert(PhotoKey(L"B"), Waypoint_t(At(0, Arc(5))));
    db.wpt_insert(PhotoKey(L"C"), Waypoint_t(At(0, Arc(2))));
    ASSERT_EQ(1u, StackCount(db));
    EXPECT_EQ(3u, db.stk_begin()->second.Members().size());
    db.wpt_erase(Key(L"C"));
    ASSERT_EQ(1u, StackCount(db));
    EXPECT_EQ(2u, db.stk_begin()->second.Members().size());
    // With B gone, A would be alone. A stack needs two members, so it is erased and A loses its
    // role.
    db.wpt_erase(Key(L"B"));
    EXPECT_EQ(0u, StackCount(db));
    EXPECT_EQ(0, Role(db, L"A"));
}

TEST(WaypointStacks, ADistanceSetAgainReusesItsStacks)
{
    Database_t db(Name_t(L"Photos"), 32);
    for (int i = 0; i < 12; ++i)
        db.wpt_insert(PhotoKey(L"P" + std::to_wstring(i)), Waypoint_t(At(0, i * Arc(1))));
    db.wpt_insert(PhotoKey(L"Far"), Waypoint_t(At(Arc(5000), 0)));
    db.wpt_insert(Key(L"User"), Waypoint_t(At(0, Arc(3))));

    // The waypoints are already in the table, so this call has to build the stacks. Twelve photos
    // 1 m apart span 11 m, more than the distance, so the test fixes no number of stacks, only
    // that each photo has a role and each stack one top.
    db.WptStackDist(scDistance);
    const std::size_t stacks = StackCount(db);
    ASSERT_GT(stacks, 0u);
    int tops = 0;
    for (int i = 0; i < 12; ++i)
    {
        const int role = Role(db, L"P" + std::to_wstring(i));
        EXPECT_NE(0, role);
        tops += role == 1;
    }
    EXPECT_EQ(static_cast<int>(stacks), tops);
    EXPECT_EQ(0, Role(db, L"Far"));
    EXPECT_EQ(0, Role(db, L"User"));

    // One unit is about a centimetre, so no photos stack. The roles go, but the stacks built for
    // the former distance stay in the table, which is why the count is unchanged and setting that
    // distance again adds none.
    db.WptStackDist(geo::Semicircle_t(1));
    EXPECT_EQ(0, Role(db, L"P0"));
    const std::size_t both = StackCount(db);
    EXPECT_EQ(stacks, both);
    EXPECT_TRUE(db.HasWptStacksForStackDist(scDistance));

    db.WptStackDist(scDistance);
    EXPECT_EQ(both, StackCount(db));
    for (int i = 0; i < 12; ++i)
        EXPECT_NE(0, Role(db, L"P" + std::to_wstring(i)));

    // Clearing drops the stacks and roles and also forgets which distance was built.
    db.stk_clear();
    EXPECT_EQ(0u, StackCount(db));
    EXPECT_EQ(0, Role(db, L"P0"));
    EXPECT_FALSE(db.BuiltStackDist().IsKnown());
}

TEST(WaypointStacks, StackIdsAndTheirErrors)
{
    Database_t db(Name_t(L"Photos"), 32);
    EXPECT_EQ(0u, db.NextWptStackId());
    WaypointStack_t stack(scDistance);
    stack.AddWaypoint(PhotoKey(L"A"), Waypoint_t(At(10, 10)));
    // A is already a member, so its second position is ignored and the box stays at (10, 10).
    stack.AddWaypoint(PhotoKey(L"A"), Waypoint_t(At(20, 20)));
    EXPECT_EQ(At(10, 10), stack.Box().NE());
    db.stk_insert(0, stack);
    EXPECT_EQ(1u, db.NextWptStackId());
    try
    {
        db.stk_insert(0, stack);
        ADD_FAILURE();
    }
    catch (const KeyExists_t& error)
    {
        EXPECT_STREQ("key already exists.", error.what());
    }
    try
    {
        db.stk_update(7, stack);
        ADD_FAILURE();
    }
    catch (const KeyNotFound_t& error)
    {
        EXPECT_STREQ("Waypoint stack does not exist.", error.what());
    }
    stack.AddWaypoint(PhotoKey(L"B"), Waypoint_t(At(30, 30)));
    db.stk_update(0, stack);
    EXPECT_EQ(std::set<std::uint32_t>({0}),
              db.stk_find(geo::Circle_t(At(20, 20), geo::Semidiff_t(100u)), scDistance));
    // The circle is the same, but the stack was made for a distance of 1000 and is not found under
    // 5.
    EXPECT_TRUE(db.stk_find(geo::Circle_t(At(20, 20), geo::Semidiff_t(100u)), geo::Semicircle_t(5))
                    .empty());
    EXPECT_EQ(1u, db.stk_erase(0));
    // Erasing a missing id returns 0, whereas updating one throws.
    EXPECT_EQ(0u, db.stk_erase(0));
}
} // namespace
} // namespace odb
