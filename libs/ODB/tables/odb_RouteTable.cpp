/*
 * Keeps the routes together with the waypoint-to-route index, the route 0 entry and the numbering
 * hints, which must all follow each change of a route. Public methods check their input first and
 * then hand Commit a change, an undo record where there is one, and a notice. The change step can
 * settle values, such as an automatic key, that the later steps read. Route-only waypoints that a
 * route leaves behind are erased after its own commit. The searches take candidates from the
 * spatial index and then test the legs or texts of each.
 */
#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_Line.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Blackbox.h"
#include "GLO/glo_Case.h"
#include "ODB/core/odb_SearchBox.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/odb_TableSteps.h"
#include "ODB/database/odb_UndoActions.h"
#include "ODB/routes/odb_InvalidRoute.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace odb
{
namespace
{
bool SameRouteName(const RouteId_t& a, const RouteId_t& b)
{
    // Same means that neither key orders before the other, which is how the table tells keys
    // apart. Code that cares about the exact text or the automatic flag compares Name() and
    // AutoName() itself.
    return !(a < b) && !(b < a);
}

bool RouteTextContains(const std::wstring& text, const std::wstring& upperNeedle)
{
    // Only the text is converted here; the needle must be in upper case already, as rte_search_for
    // makes it.
    return glo::toupperstr(text, win::SystemEncoding()).find(upperNeedle) != std::wstring::npos;
}

// The box of one leg segment: north above south, the shorter longitude arc.
geo::Box_t RouteSegmentBox(const geo::Position_t& a, const geo::Position_t& b)
{
    geo::Box_t box(a, b);
    box.Minimize();
    return box;
}

// Walks the leg paths of the route's points whose boxes meet the box, segment by segment,
// until test accepts one.
template <class Test> bool AnyLegSegment(const Route_t& route, const geo::Box_t& box, Test test)
{
    for (const RoutePointIntf_t& point : route)
    {
        const Path_t& path = point.Path();
        if (!path.Box().Overlaps(box))
            continue;
        const geo::Polyline_t& line = path.Polyline();
        // Neighbouring positions form the segments, so a line of four positions has three, and a
        // line of one or none has no segment to test. The first condition keeps std::next off the
        // end of an empty line.
        for (auto p = line.begin(); p != line.end() && std::next(p) != line.end(); ++p)
            if (RouteSegmentBox(*p, *std::next(p)).Overlaps(box) && test(*p, *std::next(p)))
                return true;
    }
    return false;
}

bool RouteTextsContain(const RouteId_t& key, const Route_t& route, const std::wstring& needle)
{
    if (RouteTextContains(key.Name(), needle) || RouteTextContains(route.Notes(), needle))
        return true;
    for (const std::wstring& link : route.Links().Vector())
        if (RouteTextContains(link, needle))
            return true;
    for (auto via = route.via_begin(); via != route.via_end(); ++via)
        if (RouteTextContains(via->WaypointId().Name(), needle))
            return true;
    return false;
}

// The route's pairs out of the waypoint-to-route index: one look-up per via, however many
// routes pass through its waypoint.
void UnindexVias(Database_t::WptToRouteIndex_t& index, const RouteId_t& key, const Route_t& route)
{
    // A waypoint passed twice comes up twice here, though IndexNewRoute enters only one pair for
    // it, so the second look-up must cope with a pair that is already gone.
    for (auto via = route.via_begin(); via != route.via_end(); ++via)
        glo::ErasePair(index, via->WaypointId(), key);
}

// The route-only via waypoints of the route.
Database_t::WaypointIds_t RouteOnlyVias(const Route_t& route)
{
    Database_t::WaypointIds_t vias;
    for (auto via = route.via_begin(); via != route.via_end(); ++via)
        if (via->WaypointId().Type().IsRouteOnly())
            vias.insert(via->WaypointId());
    return vias;
}
} // namespace

geo::BoundingBox_t RouteBoundingBoxFunctor_t::operator()(const Route_t& route) const
{
    // A route without an extent is filed under a zero box. The searches therefore test
    // Box().IsEmpty() again, or such routes would turn up in searches around position 0, 0.
    if (route.Box().IsEmpty())
        return geo::BoundingBox_t(0, 0, 0, 0);
    return geo::BoundingBox_t(route.Box());
}

void Database_t::ValidateVias(const RouteId_t& key, const Route_t& route) const
{
    // A route needs at least one via, and each via must name a stored waypoint. Nothing is changed
    // here, so a throw leaves the tables as they were.
    if (route.via_size() == 0)
        throw InvalidRoute_t(key, __FILE__, __LINE__);
    for (auto via = route.via_begin(); via != route.via_end(); ++via)
        if (mWaypoints.find(via->WaypointId()) == mWaypoints.end())
            throw KeyNotFound_t(via->WaypointId().String(), __FILE__, __LINE__);
}

void Database_t::ValidateRoute(const RouteId_t& key, const Route_t& route) const
{
    if (mRoutes.find(key) != mRoutes.end())
        throw KeyExists_t(key, __FILE__, __LINE__);
    ValidateVias(key, route);
}

Database_t::rte_const_iterator Database_t::RouteInsertNoAutoname(const RouteId_t& key,
                                                                 const Route_t& route)
{
    // Neither the key nor the vias are checked at this level; callers validate before they open
    // the commit.
    const rte_const_iterator entry = steps::Inserted(mRoutes, key, route);
    IndexNewRoute(key, route);
    return entry;
}

Database_t::rte_const_iterator Database_t::RouteInsert(RouteId_t& key, const Route_t& route)
{
    if (key.AutoName())
        key = MakeAutoName(route, glo::Optional_t<RouteId_t>());
    return RouteInsertNoAutoname(key, route);
}

void Database_t::IndexNewRoute(const RouteId_t& key, const Route_t& route)
{
    // A route through A, B and A again yields one pair for A and one for B. PerformRouteErase
    // relies on this when it takes a single pair to mean a single route. The index is not searched
    // for older pairs of the key, so those must be removed first.
    WaypointIds_t entered;
    for (auto via = route.via_begin(); via != route.via_end(); ++via)
        if (entered.insert(via->WaypointId()).second)
            mWptToRoute.emplace(via->WaypointId(), key);
}

void Database_t::InsertIntoWptToRouteTable(const WaypointId_t& waypoint, const RouteId_t& route)
{
    glo::InsertPair(mWptToRoute, waypoint, route);
}

Database_t::rte_const_iterator Database_t::rte_insert(RouteId_t& key, const Route_t& route)
{
    // The drawn path is brought up to date before the route is filed, as rte_update_helper does
    // too. An automatic key is replaced by the name made for it, which the caller gets back
    // through the reference.
    route.UpdateDrawnPath();
    if (key.AutoName())
        key = MakeAutoName(route, glo::Optional_t<RouteId_t>());
    return rte_insert_noAutoname(key, route);
}

Database_t::rte_const_iterator Database_t::rte_insert_noAutoname(const RouteId_t& key,
                                                                 const Route_t& route)
{
    ValidateRoute(key, route);
    return Commit(
        {eRouteTable}, [&] { return RouteInsertNoAutoname(key, route); },
        [&] { Record(RteInsert_t(*this, key)); }, [&] { mBroadcaster.rte_insert(key, route); });
}

bool Database_t::RouteErase(const RouteId_t& key, bool validateRoute0)
{
    const rte_const_iterator entry = mRoutes.find(key);
    // The vias are read from the stored route, so the index has to be cleaned before the erase.
    if (entry != mRoutes.end())
        UnindexVias(mWptToRoute, key, entry->second);
    const bool erased = mRoutes.erase(key) != 0;
    // Looks for the route in mRoutes, so it must follow the erase. An update passes false: its
    // route comes back at once, perhaps under another key, and FollowRoute0 then moves the entry
    // instead of losing it.
    if (erased && validateRoute0)
        ValidateRoute0();
    return erased;
}

void Database_t::FollowRoute0(const RouteId_t& oldKey, const RouteId_t& newKey)
{
    // Nothing happens unless route 0 names the old key. A new key that differs only in spelling or
    // in the automatic flag is still written, while an exact match raises no notice. The AlsoSaved
    // value is carried over.
    if (mRoute0.empty() || !SameRouteName(mRoute0.front().RouteId(), oldKey))
        return;
    const RouteId_t& held = mRoute0.front().RouteId();
    if (held.Name() == newKey.Name() && held.AutoName() == newKey.AutoName())
        return;
    Commit(
        {eRoute0Table}, [&] { mRoute0.front() = Route0_t(newKey, mRoute0.front().AlsoSaved()); },
        [&] { mBroadcaster.rt0_update(mRoute0.front()); });
}

void Database_t::EraseUnusedRouteWaypoints(const WaypointIds_t& candidates)
{
    for (const WaypointId_t& key : candidates)
    {
        // A candidate goes only if it is still stored, is route-only and has no route left in the
        // index, so a waypoint shared with another route stays.
        const wpt_const_iterator entry = mWaypoints.find(key);
        if (entry != mWaypoints.end() && entry->first.Type().IsRouteOnly() && rte_find(key).empty())
            wpt_erase(key);
    }
}

Database_t::rte_const_iterator Database_t::rte_update(RouteId_t& key, const Route_t& route)
{
    return rte_update_helper(key, route, true);
}

Database_t::rte_const_iterator Database_t::rte_update_noAutoname(const RouteId_t& key,
                                                                 const Route_t& route)
{
    // The helper takes a key it may rewrite. With automatic naming off the key keeps its value, so
    // the copy can be dropped.
    RouteId_t copy(key);
    return rte_update_helper(copy, route, false);
}

Database_t::rte_const_iterator Database_t::rte_update_helper(RouteId_t& callerKey,
                                                             const Route_t& route, bool autoName)
{
    const rte_const_iterator entry = mRoutes.find(callerKey);
    if (entry == mRoutes.end())
        throw KeyNotFound_t(callerKey.String(), __FILE__, __LINE__);
    if (&callerKey == &entry->first)
    {
        win::Log(L"WARNING: unsafe modification of aKey");
        glo::Blackbox().Add("Unsafe modification of aKey");
    }
    // The stored key goes with the erase below.
    RouteId_t key(callerKey);
    // Checked before the old route is taken out, so that a bad via cannot cost the caller the
    // stored route.
    ValidateVias(key, route);

    // The erase destroys the stored route, while the undo record and the comparison of vias still
    // need it.
    const Route_t oldRoute(entry->second);
    WaypointIds_t oldVias;
    for (auto via = oldRoute.via_begin(); via != oldRoute.via_end(); ++via)
        oldVias.insert(via->WaypointId());
    WaypointIds_t newVias;
    for (auto via = route.via_begin(); via != route.via_end(); ++via)
        newVias.insert(via->WaypointId());
    // Vias of the old route that the new one no longer uses: from A, B, C to A, D this gives B and
    // C. The difference needs both sides in the same sorted order, which the sets provide.
    WaypointIds_t dropped;
    std::set_difference(oldVias.begin(), oldVias.end(), newVias.begin(), newVias.end(),
                        std::inserter(dropped, dropped.end()));

    const RouteId_t oldKey(entry->first);
    bool renamed = false;
    Commit(
        {eRouteTable},
        [&]
        {
            // The old entry must be out before RouteInsert makes an automatic name. Otherwise the
            // route would find its own name taken, and "Home to Lake" would turn into "Home to
            // Lake 1".
            RouteErase(key, false);
            route.UpdateDrawnPath();
            if (autoName)
                RouteInsert(key, route);
            else
                RouteInsertNoAutoname(key, route);
            // Known only now, because RouteInsert may have rewritten the key. The hint is lowered
            // only when the old key has really become free.
            renamed = autoName && !SameRouteName(key, oldKey);
            if (renamed)
                LowerRteNumberHint(oldKey);
        },
        [&]
        {
            // The update record names the route by its new key, so the key change is recorded
            // ahead of it. Observers are told in the same order.
            if (renamed)
                Record(RteChangeKey_t(*this, oldKey, key));
            Record(RteUpdate_t(*this, key, oldRoute));
        },
        [&]
        {
            if (renamed)
                mBroadcaster.rte_change_key(oldKey, key);
            // The route-0 entry follows the new key before observers hear of the update.
            FollowRoute0(oldKey, key);
            mBroadcaster.rte_update(key, route);
        });
    callerKey = key;
    // The index holds the new vias by now, so a waypoint that another route still uses is
    // recognised and kept. The route is looked up again for the return value, since the iterator
    // found at the start went with the erase.
    EraseUnusedRouteWaypoints(dropped);
    return mRoutes.find(key);
}

void Database_t::rte_change_key(const RouteId_t& oldKey, RouteId_t& newKey)
{
    rte_change_key_helper(oldKey, newKey, true);
}

void Database_t::rte_change_key_noAutoname(const RouteId_t& oldKey, const RouteId_t& newKey)
{
    RouteId_t copy(newKey);
    rte_change_key_helper(oldKey, copy, false);
}

void Database_t::rte_change_key_helper(const RouteId_t& oldKeyArg, RouteId_t& newKey, bool autoName)
{
    // The new key may be overwritten with an automatic name while the old one is still being read,
    // so they must be two objects.
    glo::Assert(&oldKeyArg != &newKey, __FILE__, __LINE__);
    // Two equal names given by hand leave nothing to do. Equal automatic names go on, because the
    // name may come out differently when it is made again from the current vias.
    if (!oldKeyArg.AutoName() && !newKey.AutoName() && oldKeyArg.Name() == newKey.Name())
        return;
    const rte_const_iterator entry = mRoutes.find(oldKeyArg);
    if (entry == mRoutes.end())
        throw KeyNotFound_t(oldKeyArg.String(), __FILE__, __LINE__);
    // An automatic name is made later and avoids taken keys by itself, so only a key used as given
    // is tested for a clash. A key that compares the same as the old one may pass, which allows a
    // change of the automatic flag alone.
    const bool named = autoName && newKey.AutoName();
    if (!named && !SameRouteName(newKey, oldKeyArg) && mRoutes.find(newKey) != mRoutes.end())
        throw KeyExists_t(newKey, __FILE__, __LINE__);

    // The old key may be the stored one, which the key change overwrites. The automatic name
    // is made while the route is out of the table, from a copy of it.
    const RouteId_t oldKey(oldKeyArg);
    const Route_t route(entry->second);
    // Runs in the record and notice steps, after the change has settled the new key. It compares
    // the exact name and flag, so a change that leaves the ordering alone is still recorded and
    // announced.
    const auto changed = [&]
    { return newKey.Name() != oldKey.Name() || newKey.AutoName() != oldKey.AutoName(); };
    Commit(
        {eRouteTable},
        [&]
        {
            // The route and its box stay, so the spatial index keeps its entry as it is.
            const auto filedUnder = [&]
            {
                if (autoName && newKey.AutoName())
                    newKey = MakeAutoName(route, glo::Optional_t<RouteId_t>());
                return newKey;
            };
            const auto filed = mRoutes.ChangeKey(mRoutes.find(oldKey), filedUnder);
            glo::Assert(filed.second, __FILE__, __LINE__);
            // The index stores route keys by value, so the old pairs are taken out and entered
            // again under the new key, although the vias are the same.
            UnindexVias(mWptToRoute, oldKey, route);
            IndexNewRoute(newKey, route);
            if (!SameRouteName(newKey, oldKey))
                LowerRteNumberHint(oldKey);
        },
        [&]
        {
            if (changed())
                Record(RteChangeKey_t(*this, oldKey, newKey));
        },
        [&]
        {
            if (changed())
                mBroadcaster.rte_change_key(oldKey, newKey);
            FollowRoute0(oldKey, newKey);
        });
}

bool Database_t::PerformRouteErase(const RouteId_t& key, const Route_t& route,
                                   WaypointIds_t& unused)
{
    // The count has to be taken before RouteErase, which removes this route's pairs from the
    // index.
    for (auto via = route.via_begin(); via != route.via_end(); ++via)
        if (via->WaypointId().Type().IsRouteOnly())
        {
            // Used by this route alone: no second route lies in the waypoint's range.
            const auto [first, last] = mWptToRoute.equal_range(via->WaypointId());
            if (first == last || std::next(first) == last)
                unused.insert(via->WaypointId());
        }
    const bool erased = RouteErase(key, true);
    if (erased)
        LowerRteNumberHint(key);
    return erased;
}

bool Database_t::rte_erase(const RouteId_t& keyArg)
{
    const rte_const_iterator entry = mRoutes.find(keyArg);
    if (entry == mRoutes.end())
        return false;
    // The argument may refer to the stored key, and the erase destroys both key and route. The
    // record and the notice read these copies.
    const RouteId_t key(entry->first);
    const Route_t route(entry->second);
    WaypointIds_t unused;
    const bool erased = CommitErase(
        {eRouteTable}, [&] { return PerformRouteErase(key, route, unused); },
        [&] { Record(RteErase_t(*this, key, route)); }, [&] { mBroadcaster.rte_erase(key); });
    // The waypoints go in commits of their own, after the route's. Each is tested once more
    // against the index as it stands then.
    for (const WaypointId_t& waypoint : unused)
        if (rte_find(waypoint).empty())
            wpt_erase(waypoint);
    return erased;
}

void Database_t::rte_clear()
{
    // Reset even when there are no routes, so that new bare-number keys count from 1 again.
    mNextRouteKey = 1;
    if (mRoutes.empty())
        return;
    WaypointIds_t vias;
    Commit(
        {eRouteTable},
        [&]
        {
            // Collected while the routes still exist; a waypoint shared by several routes enters
            // the set once. The hints are emptied as well, since no numbered key is taken any
            // more.
            for (const auto& [key, route] : mRoutes)
            {
                const WaypointIds_t routeOnly = RouteOnlyVias(route);
                vias.insert(routeOnly.begin(), routeOnly.end());
            }
            mRoutes.clear();
            mNextRteNumber.clear();
            mWptToRoute.clear();
            // Route 0 goes with its route, without a notice of its own.
            mRoute0.clear();
        },
        [&] { mBroadcaster.rte_clear(); });
    // The index was emptied with the routes, so no test for other users is made as in rte_erase.
    for (const WaypointId_t& key : vias)
        wpt_erase(key);
}

Database_t::RouteIds_t Database_t::rte_find(const WaypointId_t& key) const
{
    RouteIds_t found;
    // A waypoint without routes gives an empty set, which the erase methods read as unused.
    const auto [first, last] = mWptToRoute.equal_range(key);
    for (auto entry = first; entry != last; ++entry)
        found.insert(entry->second);
    return found;
}

Database_t::RouteIds_t Database_t::rte_find(const geo::Box_t& box, const FilterIntf_t& filter) const
{
    RouteIds_t found;
    if (box.IsEmpty())
        return found;
    const auto candidates = mRoutes.Index().Find(box);
    // The cheap tests come first and the legs last. A leg counts as soon as the box around one of
    // its segments overlaps the search box, so a slanting segment can match although the line
    // itself passes by a corner.
    for (const RouteTable_t::Entry_t entry : *candidates)
        if (!entry->second.Box().IsEmpty() && filter.HasRoute(entry->first) &&
            AnyLegSegment(entry->second, box,
                          [](const geo::Position_t&, const geo::Position_t&) { return true; }))
            found.insert(entry->first);
    return found;
}

Database_t::RouteIds_t Database_t::rte_find(const geo::Circle_t& circle,
                                            const FilterIntf_t& filter) const
{
    const geo::Position_t& centre = circle.Centre();
    // The box that holds the whole circle: one of the radius in both directions misses legs
    // east and west of a centre away from the equator.
    const geo::Box_t box = MetricSearchBox(centre, circle.Radius().Value());
    // The radius is turned from semicircles into metres to match the distance that Project gives.
    const double threshold = circle.Radius().Value() * geo::gcMetresPerSemicircle;
    const auto near = [&centre, threshold](const geo::Position_t& a, const geo::Position_t& b)
    {
        double distance = 0.0;
        geo::Position_t projected;
        geo::Line_t::Relation_t relation = geo::Line_t::Before;
        geo::Line_t(a, b).Project(centre, distance, projected, relation);
        // A segment counts only if the centre projects onto it between its two ends. The distance
        // is compared without its sign, so both sides of the line are treated alike.
        return relation == geo::Line_t::Within && std::fabs(distance) <= threshold;
    };
    RouteIds_t found;
    const auto candidates = mRoutes.Index().Find(box);
    for (const RouteTable_t::Entry_t entry : *candidates)
        if (!entry->second.Box().IsEmpty() && filter.HasRoute(entry->first) &&
            AnyLegSegment(entry->second, box, near))
            found.insert(entry->first);
    return found;
}

Database_t::RouteIds_t Database_t::rte_search_for(const std::wstring& text,
                                                  const glo::Optional_t<geo::Box_t>& box) const
{
    const std::wstring needle = glo::toupperstr(text, win::SystemEncoding());
    // Without a box the whole world is searched. The candidates come from the box search, so a
    // route with an empty box is not found by its texts either.
    const RouteIds_t candidates = rte_find(box.IsKnown() ? box.Value() : WorldBox(), Filter_t());
    RouteIds_t found;
    for (const RouteId_t& key : candidates)
    {
        const rte_const_iterator entry = mRoutes.find(key);
        // An empty search text accepts each candidate without looking at its texts.
        if (entry != mRoutes.end() &&
            (needle.empty() || RouteTextsContain(entry->first, entry->second, needle)))
            found.insert(entry->first);
    }
    return found;
}
} // namespace odb
