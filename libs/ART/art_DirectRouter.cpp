/*
 * Edits the via list of a route and rebuilds the straight legs that the edit made stale. An edit
 * changes mRoute first and then hands a half-open range of vias to BuildRoute, which drops the old
 * nodes, sets a new path on the via that starts a leg and refreshes the times and statistics. A
 * leg belongs to the via it starts from, so a change at one via also concerns the via before it.
 * The two-ended BuildRoute is virtual, so a derived router receives the same ranges.
 */
#include "ART/art_DirectRouter.h"

#include <iterator>

namespace art
{
namespace
{
using Via_t = DirectRouter_t::via_iterator;

// Via iterators have no iterator traits: they step through their segment.
Via_t ViaAfter(const Via_t& via)
{
    return Via_t(std::next(via.Segment()));
}

Via_t ViaBefore(const Via_t& via)
{
    return Via_t(std::prev(via.Segment()));
}

// Callers keep this number across an edit or a rebuild and turn it back into an iterator with
// Via(index).
std::size_t IndexOf(odb::Route_t& route, const Via_t& via)
{
    return static_cast<std::size_t>(std::distance(route.via_begin().Segment(), via.Segment()));
}
} // namespace

DirectRouter_t::DirectRouter_t(odb::Route_t& route, odb::Database_t& database)
    : mRoute(route), mDatabase(database)
{
}

void DirectRouter_t::push_front(const odb::WaypointId_t& id)
{
    push_front(odb::RouteWaypoint_t(id, odb::Path_t()));
}

void DirectRouter_t::push_front(const odb::RouteWaypoint_t& via)
{
    mRoute.push_front(via);
    BuildRoute(mRoute.via_begin());
}

void DirectRouter_t::push_back(const odb::WaypointId_t& id)
{
    odb::RouteWaypoint_t via(id, odb::Path_t());
    // An empty route has no last via whose profile could be taken over, and there is nothing
    // before its end to step back to.
    if (mRoute.via_size() != 0)
    {
        const auto& profile = ViaBefore(mRoute.via_end())->ProfileId();
        if (profile.IsKnown())
            via.ProfileId(profile);
    }
    push_back(via);
}

void DirectRouter_t::push_back(const odb::RouteWaypoint_t& via)
{
    if (mRoute.via_size() == 0)
    {
        push_front(via);
        return;
    }
    odb::RouteWaypoint_t appended(via);
    // The last via starts no leg, so a path that came with the caller's via is dropped.
    appended.Path(odb::Path_t());
    mRoute.push_back(appended, odb::Path_t());
    // Two steps back from the end stands the former last via: with A, B and a new C, the leg B-C
    // is built.
    BuildRoute(ViaBefore(ViaBefore(mRoute.via_end())));
}

DirectRouter_t::via_iterator DirectRouter_t::insert(via_iterator position,
                                                    const odb::WaypointId_t& id)
{
    if (position == mRoute.via_end())
    {
        push_back(id);
        return ViaBefore(mRoute.via_end());
    }
    if (position == mRoute.via_begin())
    {
        push_front(id);
        return mRoute.via_begin();
    }
    odb::RouteWaypoint_t via(id, odb::Path_t());
    const auto& profile = ViaBefore(position)->ProfileId();
    if (profile.IsKnown())
        via.ProfileId(profile);
    const via_iterator inserted = mRoute.insert(position, via);
    const std::size_t index = IndexOf(mRoute, inserted);
    // With X put between A and B the range holds A and X, so the legs A-X and X-B are built.
    BuildRoute(ViaBefore(inserted), ViaAfter(inserted));
    return mRoute.Via(index);
}

DirectRouter_t::via_iterator DirectRouter_t::erase(via_iterator position)
{
    if (position == mRoute.via_end())
        return position;
    const std::size_t index = IndexOf(mRoute, position);
    const via_iterator next = mRoute.erase(position);
    // When the last via was erased, next is the end; the via before it then only loses its nodes,
    // as no leg follows.
    if (next != mRoute.via_begin())
        BuildRoute(ViaBefore(next));
    return mRoute.Via(index);
}

DirectRouter_t::via_iterator DirectRouter_t::erase(via_iterator first, via_iterator last)
{
    const std::size_t index = IndexOf(mRoute, first);
    const bool atStart = first == mRoute.via_begin();
    while (first != last && first != mRoute.via_end())
        first = mRoute.erase(first);
    if (!atStart)
        BuildRoute(mRoute.Via(index - 1));
    return mRoute.Via(index);
}

void DirectRouter_t::replace(via_iterator position, const odb::WaypointId_t& id)
{
    if (position != mRoute.via_begin())
        mRoute.erase_nodes(ViaBefore(position));
    mRoute.erase_nodes(position);
    // The index is taken while position still names a via; inserting at the same index puts the
    // new via in the old one's place.
    const std::size_t index = IndexOf(mRoute, position);
    mRoute.erase(position);
    insert(mRoute.Via(index), id);
}

void DirectRouter_t::reverse()
{
    if (mRoute.via_size() < 2)
        return;
    mRoute.reverse();
    BuildRoute(mRoute.via_begin(), mRoute.via_end());
}

void DirectRouter_t::BuildRoute(via_iterator from, via_iterator to)
{
    for (via_iterator via = from; via != to && via != mRoute.via_end(); ++via)
    {
        mRoute.erase_nodes(via);
        const via_iterator next = ViaAfter(via);
        // The last via has had its nodes removed by now but gets no path, since no waypoint
        // follows it.
        if (next == mRoute.via_end())
            break;
        via->Path(odb::Path_t(via->WaypointId(), next->WaypointId(), mDatabase));
    }
    mRoute.UpdateAllViaPointTimes();
    mRoute.UpdateRouteStats();
}

void DirectRouter_t::BuildRoute(via_iterator via)
{
    // Nothing can follow the end, so it is passed as an empty range instead of being stepped past.
    if (via == mRoute.via_end())
        BuildRoute(via, via);
    else
        BuildRoute(via, ViaAfter(via));
}

void DirectRouter_t::regenerate()
{
    BuildRoute(mRoute.via_begin(), mRoute.via_end());
}
} // namespace art
