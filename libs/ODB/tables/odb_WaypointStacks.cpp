/*
 * Groups waypoints that lie close together into stacks. mStacks can hold stacks for several
 * distances at once, while the top or child role and the stack id on a waypoint belong to the one
 * distance in mBuiltStackDist. WptStackDist switches that distance: it reuses stacks already built
 * for it, or else groups the waypoints, combines neighbouring stacks and places the leftovers.
 * Single insertions, moves and erasures keep the stacks current through StackForWaypoint, Restack
 * and RemoveWaypointFromStacks. The stack methods make no undo records and send no notifications
 * of their own.
 */
#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_Line.h"
#include "GEO/geo_Vector.h"
#include "ODB/core/odb_SearchBox.h"
#include "ODB/database/odb_Database.h"
#include "WIN/win_DebugServer.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace odb
{
namespace
{
// The great-circle angle between two positions, in semicircles.
std::uint32_t Separation(const geo::Position_t& a, const geo::Position_t& b)
{
    return geo::Semidiff_t(a, b).Value();
}

// The cast lets distances be compared with Separation without mixing signs; a value of -2147483648
// becomes 2147483648.
std::uint32_t Unsigned(const geo::Semicircle_t& distance)
{
    return static_cast<std::uint32_t>(distance.Value());
}

// Twice the distance, which may pass 32 bits.
std::uint64_t Twice(const geo::Semicircle_t& distance)
{
    return 2 * std::uint64_t(Unsigned(distance));
}
} // namespace

void Database_t::ClearStackRoles()
{
    for (auto entry = mWaypoints.begin(); entry != mWaypoints.end(); ++entry)
        if (entry->second.StackId().IsKnown())
            Modifiable(entry).ClearStackInfo();
}

// The role must be cleared first, because StackForWaypoint returns at once for a waypoint that
// still has one. mBuiltStackDist must be known here; wpt_update checks that before calling.
void Database_t::Restack(wpt_const_iterator entry)
{
    Modifiable(entry).ClearStackInfo();
    RemoveWaypointFromStacks(entry->first);
    StackForWaypoint(entry, mBuiltStackDist.Value());
}

// A waypoint with a known proximity stays out of the stacks whatever its type.
bool Database_t::WptIsStackedType(const WaypointId_t& key, const Waypoint_t& wpt) const
{
    return !wpt.Proximity().IsKnown() && mStackedTypes.count(key.Type().Value()) != 0;
}

void Database_t::WptStackDist(const geo::Semicircle_t& distance)
{
    if (mBuiltStackDist.Equal(distance))
        return;
    mBuiltStackDist = distance;
    // Stacks from an earlier build are reused and just the roles are rewritten. A distance at
    // which nothing was stacked leaves no trace in mStacks, so switching to it again repeats the
    // build.
    if (HasWptStacksForStackDist(distance))
    {
        UpdateWptsForBuiltStackDist(distance);
        return;
    }
    // Roles left from another distance would make StackUnstackedWpts pass over their waypoints, as
    // it looks for those without a stack id.
    ClearStackRoles();
    // Grouping uses twice the distance, held within 32 signed bits: a distance of 1200000000
    // doubles to 2400000000 and is cut to 2147483647.
    const auto extent = static_cast<std::int32_t>(
        std::min<std::uint64_t>(Twice(distance), std::uint64_t(INT32_MAX)));
    const auto groups = mWaypoints.GroupByMinDistance(extent);
    // The groups hold the index's entries; a waypoint is changed through the table's own.
    const auto modifiable = [this](WaypointTable_t::Entry_t entry) -> Waypoint_t&
    { return Modifiable(mWaypoints.find(entry->first)); };
    for (const auto& group : *groups)
    {
        if (group.size() < 2)
            continue;
        // The top is sought among all entries but the last. If none of those is of a stacked type,
        // the last could at best stand alone, so the group is dropped.
        const auto last = std::prev(group.end());
        auto top = std::find_if(group.begin(), last,
                                [this](const WaypointTable_t::Entry_t entry)
                                { return WptIsStackedType(entry->first, entry->second); });
        if (top == last)
            continue;
        // The id isn't taken until stk_insert runs, so a group given up below leaves it for the
        // next group.
        const std::uint32_t id = NextWptStackId();
        WaypointStack_t stack(distance);
        modifiable(*top).MakeStackTop(id);
        stack.AddWaypoint((*top)->first, (*top)->second);
        for (auto member = std::next(top); member != group.end(); ++member)
        {
            if (!WptIsStackedType((*member)->first, (*member)->second))
                continue;
            modifiable(*member).MakeStackChild(id);
            stack.AddWaypoint((*member)->first, (*member)->second);
        }
        // The other entries of the group may all be of types that don't stack. A stack of one
        // isn't kept, so the role already given to its top is withdrawn.
        if (stack.Members().size() < 2)
            modifiable(*top).ClearStackInfo();
        else
            stk_insert(id, stack);
    }
    CombineWptStacks(distance);
    StackUnstackedWpts(distance);
}

bool Database_t::HasWptStacksForStackDist(const geo::Semicircle_t& distance) const
{
    return std::any_of(mStacks.begin(), mStacks.end(),
                       [&distance](const StackTable_t::value_type& stack)
                       { return stack.second.Distance() == distance; });
}

void Database_t::UpdateWptsForBuiltStackDist(const geo::Semicircle_t& distance)
{
    for (auto entry = mWaypoints.begin(); entry != mWaypoints.end(); ++entry)
        if (WptIsStackedType(entry->first, entry->second))
            Modifiable(entry).ClearStackInfo();
    for (const auto& [id, stack] : mStacks)
    {
        if (!(stack.Distance() == distance))
            continue;
        // The first member that still exists becomes the top. The flag is cleared after a role has
        // been given, so a missing first member passes the place on to the next.
        bool top = true;
        for (const auto& [key, position] : stack.Members())
        {
            const wpt_const_iterator member = mWaypoints.find(key);
            if (member == mWaypoints.end())
            {
                win::Log(L"WARNING: found a nonexistent wpt ID in UpdateWptsForBuiltStackDist().");
                continue;
            }
            if (top)
                Modifiable(member).MakeStackTop(id);
            else
                Modifiable(member).MakeStackChild(id);
            top = false;
        }
    }
}

// Each pass takes the first stack not yet combined and merges into it the later open ones whose
// centres lie within the distance. The centre is fixed before merging, so merges don't chain: at
// distance 100 with centres at 0, 80 and 150, the second joins the first, while the third is left
// for the next pass and stays alone. Marking the parent as combined is what ends the loop.
void Database_t::CombineWptStacks(const geo::Semicircle_t& distance)
{
    if (mStacks.empty())
        return;
    const auto open = [&distance](const StackTable_t::value_type& stack)
    { return stack.second.Distance() == distance && !stack.second.Combined(); };
    for (bool unmerged = true; unmerged;)
    {
        unmerged = false;
        const auto parent = std::find_if(mStacks.begin(), mStacks.end(), open);
        if (parent == mStacks.end())
            return;
        const std::uint32_t parentId = parent->first;
        const geo::Position_t centre = parent->second.Box().Center();
        std::vector<WaypointId_t> merging;
        // Erasing waits until the walk over mStacks is over, since it would invalidate the
        // iterators in use.
        std::vector<std::uint32_t> erasing;
        for (auto candidate = std::next(parent); candidate != mStacks.end(); ++candidate)
        {
            if (!open(*candidate))
                continue;
            if (Separation(centre, candidate->second.Box().Center()) <= Unsigned(distance))
            {
                for (const auto& [key, position] : candidate->second.Members())
                    merging.push_back(key);
                erasing.push_back(candidate->first);
            }
            else
            {
                unmerged = true;
            }
        }
        // The parent is copied before stk_update, which may erase and reinsert its entry; from
        // then on it is reached by parentId.
        WaypointStack_t merged(parent->second);
        for (const WaypointId_t& key : merging)
        {
            const wpt_const_iterator member = mWaypoints.find(key);
            if (member == mWaypoints.end())
                continue;
            merged.AddWaypoint(member->first, member->second);
            Modifiable(member).MakeStackChild(parentId);
        }
        merged.Combined(true);
        stk_update(parentId, merged);
        for (const std::uint32_t id : erasing)
            stk_erase(id);
    }
}

// Returns the stack id and whether the waypoint is in a stack. The flag has to be read, because 0
// is also a valid id: NextWptStackId starts there.
std::pair<std::uint32_t, bool> Database_t::StackForWaypoint(wpt_const_iterator entry,
                                                            const geo::Semicircle_t& distance)
{
    const Waypoint_t& wpt = entry->second;
    if ((wpt.IsStackTop() || wpt.IsStackChild()) && wpt.StackId().IsKnown())
        return {wpt.StackId().Value(), true};
    if (!WptIsStackedType(entry->first, wpt))
        return {0, false};
    const geo::Position_t position = wpt.Position();
    const geo::Circle_t circle(position, geo::Semidiff_t(Unsigned(distance)));

    glo::Optional_t<std::uint32_t> chosen;
    // The ids come in ascending order and a later hit replaces an earlier one, so with stacks 2
    // and 5 in reach the waypoint joins 5, both in its role and in chosen.
    for (const std::uint32_t id : stk_find(circle, distance))
    {
        if (Separation(mStacks.find(id)->second.Box().Center(), position) < Twice(distance))
        {
            chosen = id;
            Modifiable(entry).MakeStackChild(id);
        }
    }
    if (chosen.IsKnown())
    {
        WaypointStack_t stack(mStacks.find(chosen.Value())->second);
        stack.AddWaypoint(entry->first, entry->second);
        stk_update(chosen.Value(), stack);
        return {chosen.Value(), true};
    }

    // With no stack in reach, a new one is formed from nearby waypoints that have no stack yet. It
    // is created at the first such neighbour, so a lone waypoint gets no role and uses up no id.
    std::uint32_t id = 0;
    std::optional<WaypointStack_t> stack;
    for (const WaypointId_t& key : wpt_find(circle, {}, Filter_t()))
    {
        const wpt_const_iterator neighbour = mWaypoints.find(key);
        if (neighbour == mWaypoints.end() || neighbour == entry ||
            !WptIsStackedType(neighbour->first, neighbour->second) ||
            neighbour->second.StackId().IsKnown())
            continue;
        if (!stack)
        {
            id = NextWptStackId();
            stack.emplace(distance);
            stack->AddWaypoint(entry->first, entry->second);
            Modifiable(entry).MakeStackTop(id);
        }
        stack->AddWaypoint(neighbour->first, neighbour->second);
        Modifiable(neighbour).MakeStackChild(id);
    }
    if (!stack)
        return {0, false};
    stk_insert(id, *stack);
    return {id, true};
}

void Database_t::StackUnstackedWpts(const geo::Semicircle_t& distance)
{
    for (auto entry = mWaypoints.begin(); entry != mWaypoints.end(); ++entry)
        if (WptIsStackedType(entry->first, entry->second) && !entry->second.StackId().IsKnown())
            StackForWaypoint(entry, distance);
}

void Database_t::RemoveWaypointFromStacks(const WaypointId_t& key)
{
    // The ids are collected first because the updates and erasures below alter mStacks. Stacks of
    // all distances are covered, not just those of the built one.
    std::vector<std::uint32_t> changed;
    for (const auto& [id, stack] : mStacks)
        if (stack.Members().count(key) != 0)
            changed.push_back(id);
    for (const std::uint32_t id : changed)
    {
        WaypointStack_t stack(mStacks.find(id)->second);
        stack.RemoveWaypoint(key);
        // One remaining member is no stack. Its role is cleared just if it names this stack, since
        // the waypoint may hold a role in a stack of the built distance while this one belongs to
        // another.
        if (stack.Members().size() == 1)
        {
            const wpt_const_iterator last = mWaypoints.find(stack.Members().begin()->first);
            if (last != mWaypoints.end() && last->second.StackId().Equal(id))
                Modifiable(last).ClearStackInfo();
            stk_erase(id);
        }
        else
        {
            stk_update(id, stack);
        }
    }
}

// One above the highest id in use: 0, 1 and 4 give 5. Once 4 is erased the next id is 2, so ids
// are reused.
std::uint32_t Database_t::NextWptStackId() const
{
    return mStacks.empty() ? 0 : std::prev(mStacks.end())->first + 1;
}

void Database_t::stk_insert(const std::uint32_t& id, const WaypointStack_t& stack)
{
    if (!mStacks.insert(id, stack).second)
        throw KeyExists_t(static_cast<long long>(id), __FILE__, __LINE__);
}

// Neither argument may refer to the stored entry, because a changed box means erasing it before
// the new value is inserted. The callers pass copies.
void Database_t::stk_update(const std::uint32_t& id, const WaypointStack_t& stack)
{
    const stk_const_iterator entry = mStacks.find(id);
    if (entry == mStacks.end())
        throw KeyNotFound_t(L"Waypoint stack", __FILE__, __LINE__);
    const geo::Box_t& stored = entry->second.Box();
    // Emptiness is compared separately, so two empty boxes count as the same and the stack is
    // replaced in place. A different box needs a new place in the spatial index.
    const bool sameBox = stored.IsEmpty() ? stack.Box().IsEmpty() : stored.Equals(stack.Box());
    if (sameBox)
    {
        mStacks.Modifiable(entry) = stack;
        return;
    }
    mStacks.erase(entry);
    mStacks.insert(id, stack);
}

std::size_t Database_t::stk_erase(const std::uint32_t& id)
{
    return mStacks.erase(id);
}

// A stack is found by the centre of its box, not by its members, and that centre must lie strictly
// inside the circle. The index just supplies candidates.
std::set<std::uint32_t> Database_t::stk_find(const geo::Circle_t& circle,
                                             const geo::Semicircle_t& distance) const
{
    std::set<std::uint32_t> found;
    const double metres = circle.Radius().Value() * geo::gcMetresPerSemicircle;
    const geo::Box_t candidates = MetricSearchBox(circle.Centre(), circle.Radius().Value());
    const auto candidateEntries = mStacks.Index().Find(candidates);
    for (const StackTable_t::Entry_t entry : *candidateEntries)
    {
        const WaypointStack_t& stack = entry->second;
        if (!(stack.Distance() == distance) || stack.Box().IsEmpty())
            continue;
        if (geo::Vector_t(geo::Line_t(circle.Centre(), stack.Box().Center())).Distance() < metres)
            found.insert(entry->first);
    }
    return found;
}

void Database_t::stk_clear()
{
    ClearStackRoles();
    mStacks.clear();
    // With the distance unknown, new and moved waypoints aren't stacked, and the next WptStackDist
    // builds again even for the same distance as before.
    mBuiltStackDist.MakeUnknown();
}
} // namespace odb
