// The steps of a merge that the target database takes with the source as argument.

#include "GLO/glo_Assert.h"
#include "ODB/odb_GeocacheData.h"
#include "ODB/odb_Merge.h"

#include <string>

namespace odb
{
namespace
{
constexpr Symbol_t gcGeocacheSymbol = 117;
constexpr Symbol_t gcGeocacheFoundSymbol = 118;

// The key with type 18, which the merge never stores, as type 0.
WaypointId_t Incoming(const WaypointId_t& key)
{
    if (key.Type().Value() != WaypointType_t::Reserved18)
        return key;
    return WaypointId_t(Name_t(key.Name()), WaypointType_t::UserWaypoint);
}

// The greatest non-empty log date; empty without geocache data or dated logs.
std::wstring LatestTimestamp(const Waypoint_t& wpt)
{
    std::wstring latest;
    if (wpt.GeocacheData() == nullptr)
        return latest;
    for (const GeocacheData_t::Log_t& log : wpt.GeocacheData()->Logs())
        if (!log.date.empty() && latest < log.date)
            latest = log.date;
    return latest;
}

bool UsesUserWaypoint(const RouteWaypoint_t& via)
{
    return via.WaypointId().Type().IsUser();
}

// The key made unique over this database and the other, for moving a waypoint aside.
WaypointId_t Aside(const WaypointId_t& key, const Database_t& first, const Database_t& second)
{
    WaypointId_t aside(key);
    Database_t::GloballyUniqueWptKey(aside, {&first, &second});
    return aside;
}
} // namespace

Database_t::TrackIds_t Database_t::merge_trks(const Database_t& source)
{
    TrackIds_t different;
    for (const auto& [key, track] : source.mTracks)
    {
        const trk_const_iterator stored = mTracks.find(key);
        if (stored == mTracks.end())
            trk_insert(key, OwnCopy(track));
        else if (!stored->second.FuzzyEquals(track))
            different.insert(key);
    }
    return different;
}

void Database_t::geocache_merge_manage_symbol(const WaypointId_t& key, const Waypoint_t& source,
                                              Waypoint_t& stored)
{
    visit_const_iterator latest = visit_find_latest_for_geocache(key);
    if (source.Symbol() == gcGeocacheFoundSymbol &&
        (latest == mVisits.end() || latest->second.VisitType() != GeocacheVisit_t::eFound))
        visit_insert(visit_new_key(),
                     GeocacheVisit_t(key.Name(), GeocacheVisit_t::eFound, glo::Time_t(),
                                     std::wstring(), {}, {}, {}, false, {}));
    latest = visit_find_latest_for_geocache(key);
    if (stored.Symbol() == gcGeocacheSymbol && latest != mVisits.end() &&
        latest->second.VisitType() == GeocacheVisit_t::eFound)
    {
        stored.Symbol(gcGeocacheFoundSymbol);
        stored.UpdateTimeStamp();
    }
}

Database_t::WaypointIds_t Database_t::merge_usr_wpts(const Database_t& source, WaypointMap_t& map)
{
    WaypointIds_t conflicts;
    for (const auto& [key, wpt] : source.mWaypoints)
    {
        const wpt_const_iterator stored = mWaypoints.find(key);
        if (stored == mWaypoints.end())
        {
            const WaypointId_t incoming = Incoming(key);
            if (incoming.Type().IsUser())
                wpt_insert(incoming, OwnCopy(wpt));
            continue;
        }
        const WaypointId_t storedKey(stored->first);
        if (stored->second.GeocacheData() != nullptr || wpt.GeocacheData() != nullptr)
        {
            Waypoint_t merged(stored->second);
            geocache_merge_manage_symbol(key, wpt, merged);
            if (wpt.GeocacheData() != nullptr && !(LatestTimestamp(wpt) < LatestTimestamp(merged)))
            {
                // Own side files first: taking the source's data would delete the log file
                // that the stored waypoint, and its undo action, still name.
                merged.Duplicate();
                merged.GeocacheData(*wpt.GeocacheData());
                merged.Links(wpt.Links());
                merged.Position(wpt.Position());
                merged.UpdateTimeStamp();
            }
            wpt_update(storedKey, merged, true);
            continue;
        }
        if (wpt.FuzzyEquals(stored->second))
        {
            if (key.Type().IsUser() && !(key.Type() == storedKey.Type()))
                wpt_change_key_helper(storedKey, key, true);
            continue;
        }
        const WaypointId_t incoming = Incoming(key);
        if (incoming.Type().IsUser() && storedKey.Type().IsUser())
            conflicts.insert(incoming);
        else if (incoming.Type().IsUser())
        {
            if (wpt.PositionFuzzyEquals(stored->second))
            {
                wpt_update(storedKey, OwnCopy(wpt), true);
                if (!(storedKey.Type() == incoming.Type()))
                    wpt_change_key_helper(storedKey, incoming, true);
            }
            else
            {
                wpt_change_key(storedKey, Aside(storedKey, *this, source));
                wpt_insert(incoming, OwnCopy(wpt));
            }
        }
        else if (!wpt.PositionFuzzyEquals(stored->second))
            map[incoming] = glo::Optional_t<WaypointId_t>();
    }
    return conflicts;
}

void Database_t::MergeRoutePoints(const Database_t& source, Route_t& route, WaypointMap_t& map,
                                  bool autoName)
{
    for (auto via = route.via_begin(); via != route.via_end(); ++via)
    {
        const WaypointId_t viaKey(via->WaypointId());
        const auto mapped = map.find(viaKey);
        if (mapped != map.end() && mapped->second.IsKnown())
        {
            via->WaypointId(mapped->second.Value());
            continue;
        }
        const wpt_const_iterator sourceEntry = source.mWaypoints.find(viaKey);
        glo::Assert(sourceEntry != source.mWaypoints.end(), __FILE__, __LINE__);
        const Waypoint_t wpt(sourceEntry->second);
        const wpt_const_iterator stored = mWaypoints.find(viaKey);
        if (stored == mWaypoints.end())
        {
            via->WaypointId(wpt_insert(Incoming(viaKey), OwnCopy(wpt))->first);
            continue;
        }
        if (wpt.FuzzyEquals(stored->second))
            continue;
        const WaypointId_t storedKey(stored->first);
        const bool viaUser = viaKey.Type().IsUser();
        const bool storedUser = storedKey.Type().IsUser();
        if (viaUser && storedUser)
        {
            via->WaypointId(storedKey);
            map[viaKey] = storedKey;
        }
        else if (viaUser)
        {
            if (wpt.PositionFuzzyEquals(stored->second))
            {
                wpt_update(storedKey, OwnCopy(wpt), true);
                if (!(storedKey.Type() == viaKey.Type()))
                    wpt_change_key_helper(storedKey, viaKey, true);
            }
            else
            {
                wpt_change_key(storedKey, Aside(storedKey, *this, source));
                wpt_insert(viaKey, OwnCopy(wpt));
            }
        }
        else if (storedUser || autoName)
        {
            if (wpt.PositionFuzzyEquals(stored->second))
            {
                if (!(storedKey.Type() == viaKey.Type()))
                    via->WaypointId(storedKey);
            }
            else
            {
                const WaypointId_t merged = MergeWaypointUniqueKey(viaKey, wpt, source, *this, map);
                if (merged != viaKey)
                    via->WaypointId(merged);
            }
        }
        else
        {
            wpt_change_key(storedKey, Aside(storedKey, *this, source));
            wpt_insert(viaKey, OwnCopy(wpt));
        }
    }
}

bool Database_t::RouteWaypointChanged(const WaypointMap_t& map, const Route_t& route) const
{
    for (auto via = route.via_begin(); via != route.via_end(); ++via)
        if (map.count(via->WaypointId()) != 0)
            return true;
    return false;
}

Database_t::RouteIds_t Database_t::merge_rtes(const Database_t& source, WaypointMap_t& map,
                                              RouteRenames_t& renames)
{
    RouteIds_t conflicts;
    for (const auto& [key, route] : source.mRoutes)
    {
        const rte_const_iterator stored = mRoutes.find(key);
        const bool copy =
            stored == mRoutes.end() || (!stored->second.FuzzyEquals(route) && key.AutoName() &&
                                        (!UsesUserWaypoint(route.via_front()) ||
                                         !UsesUserWaypoint(route.Segments().back().via)));
        if (copy)
        {
            const RouteId_t merged = MergeRouteUniqueKey(key, route, source, *this, map);
            if (merged < key || key < merged)
                renames[key] = merged;
            continue;
        }
        if (stored->second.FuzzyEquals(route))
            continue;
        const Route_t& target = stored->second;
        const RouteWaypoint_t& last = target.Segments().back().via;
        if (!stored->first.AutoName() ||
            (UsesUserWaypoint(target.via_front()) && UsesUserWaypoint(last)))
        {
            conflicts.insert(key);
            continue;
        }
        // The stored route is named after an end that is no user waypoint: renaming that
        // waypoint renames the route and frees the key.
        const WaypointId_t end =
            UsesUserWaypoint(last) ? target.via_front().WaypointId() : last.WaypointId();
        Route_t incoming(route);
        MergeRoutePoints(source, incoming, map, false);
        if (mRoutes.find(key) != mRoutes.end())
        {
            const wpt_const_iterator endEntry = mWaypoints.find(end);
            if (endEntry != mWaypoints.end())
                wpt_change_key(endEntry->first, Aside(endEntry->first, *this, source));
            const wpt_const_iterator sourceEnd = source.mWaypoints.find(end);
            if (sourceEnd != source.mWaypoints.end() && mWaypoints.find(end) == mWaypoints.end())
                wpt_insert(sourceEnd->first, OwnCopy(sourceEnd->second));
        }
        RouteId_t insertKey(key);
        rte_insert(insertKey, incoming);
    }
    return conflicts;
}

Database_t::KmlOverlayIds_t Database_t::merge_kovls(const Database_t& source)
{
    KmlOverlayIds_t different;
    for (const auto& [id, data] : source.mKmlOverlays)
    {
        const kovl_const_iterator stored = mKmlOverlays.find(id);
        if (stored == mKmlOverlays.end())
            kovl_insert(id, data, source.GovlsFromKovl(data));
        else if (!stored->second.equal(data))
            different.insert(id);
    }
    return different;
}

Database_t::JnxOverlayIds_t Database_t::merge_jovls(const Database_t& source)
{
    JnxOverlayIds_t different;
    for (const auto& [id, data] : source.mJnxOverlays)
    {
        const jovl_const_iterator stored = mJnxOverlays.find(id);
        if (stored == mJnxOverlays.end())
            jovl_insert(id, data);
        else if (!stored->second.equal(data))
            different.insert(id);
    }
    return different;
}

void Database_t::merge_maps(const Database_t& source)
{
    for (const Map_t& map : source.mMaps)
        if (mMaps.count(map) == 0)
            map_insert(map);
}
} // namespace odb
