#include "ODB/odb_Merge.h"

#include "GLO/glo_Assert.h"
#include "ODB/odb_Registry.h"

namespace odb
{
namespace
{
bool SameName(const RouteId_t& a, const RouteId_t& b)
{
    return !(a < b) && !(b < a);
}

// Points the source's vias at the keys their waypoints took in the target, re-keying the
// source waypoint where the new key is free in the source.
void UpdateRouteWaypoints(Database_t& source, const Database_t::WaypointMap_t& map)
{
    for (const auto& [oldKey, newKey] : map)
    {
        if (!newKey.IsKnown())
            continue;
        const auto entry = source.wpt_find(oldKey);
        if (entry == source.wpt_end())
            continue;
        if (source.wpt_find(newKey.Value()) == source.wpt_end())
            source.wpt_change_key(entry->first, newKey.Value());
        else
            source.UpdateRouteWaypointName(entry->first, newKey.Value());
    }
}

void MergeTracks(Database_t& source, Database_t& target)
{
    for (const TrackId_t& key : target.merge_trks(source))
    {
        const auto sourceEntry = source.trk_find(key);
        const auto targetEntry = target.trk_find(key);
        glo::Assert(sourceEntry != source.trk_end() && targetEntry != target.trk_end(), __FILE__,
                    __LINE__);
        const TrackId_t sourceKey(sourceEntry->first);
        const Track_t track(sourceEntry->second);
        if (targetEntry->second.FuzzyEquals(track))
            continue;
        for (int n = 1;; ++n)
        {
            const TrackId_t numbered = NumberedTrkKey(key, n);
            const auto inTarget = target.trk_find(numbered);
            if (source.trk_find(numbered) != source.trk_end())
                continue;
            if (inTarget == target.trk_end())
                target.trk_insert(numbered, OwnCopy(track));
            else if (!inTarget->second.FuzzyEquals(track))
                continue;
            source.trk_change_key(sourceKey, numbered);
            break;
        }
    }
}

void MergeWaypoints(Database_t& source, Database_t& target, Database_t::WaypointMap_t& map)
{
    for (const WaypointId_t& key : target.merge_usr_wpts(source, map))
    {
        const auto sourceEntry = source.wpt_find(key);
        const auto targetEntry = target.wpt_find(key);
        glo::Assert(sourceEntry != source.wpt_end() && targetEntry != target.wpt_end(), __FILE__,
                    __LINE__);
        const Waypoint_t wpt(sourceEntry->second);
        const Waypoint_t& stored = targetEntry->second;
        if (stored.FuzzyEquals(wpt))
            continue;
        if (wpt.PositionFuzzyEquals(stored) && wpt.PhotoPath() == stored.PhotoPath())
        {
            // The same photo: the earlier creation time is the one kept.
            const bool targetFirst = wpt.CreationTime().IsKnown() &&
                                     stored.CreationTime().IsKnown() &&
                                     wpt.CreationTime().Value() < stored.CreationTime().Value();
            if (!targetFirst)
                target.wpt_update(targetEntry->first, OwnCopy(wpt), true);
            continue;
        }
        MergeWaypointUniqueKey(key, wpt, source, target, map);
    }
}

void MergeRoutes(Database_t& source, Database_t& target, Database_t::WaypointMap_t& map)
{
    Database_t::RouteRenames_t renames;
    const Database_t::RouteIds_t conflicts = target.merge_rtes(source, map, renames);
    UpdateRouteWaypoints(source, map);
    for (const auto& [oldKey, newKey] : renames)
        // A source route already under the new key stays as it is.
        if (source.rte_find(oldKey) != source.rte_end() &&
            source.rte_find(newKey) == source.rte_end())
            source.rte_change_key_noAutoname(source.rte_find(oldKey)->first, newKey);
    for (const RouteId_t& key : conflicts)
    {
        const auto sourceEntry = source.rte_find(key);
        const auto targetEntry = target.rte_find(key);
        glo::Assert(sourceEntry != source.rte_end() && targetEntry != target.rte_end(), __FILE__,
                    __LINE__);
        if (targetEntry->second.FuzzyEquals(sourceEntry->second))
            continue;
        const RouteId_t sourceKey(sourceEntry->first);
        const RouteId_t merged =
            MergeRouteUniqueKey(sourceKey, sourceEntry->second, source, target, map);
        if (!SameName(merged, sourceKey) && source.rte_find(merged) == source.rte_end())
            source.rte_change_key_noAutoname(sourceKey, merged);
    }
}

// A differing overlay goes in under a key free in the target and, so that the source overlay
// can take it too, in the source.
void MergeOverlays(Database_t& source, Database_t& target)
{
    for (const KmlOverlayDataId_t& id : target.merge_kovls(source))
    {
        KmlOverlayDataId_t free(id);
        target.kovl_unique_key(free);
        if (source.kovl_find(free) != source.kovl_end())
            Database_t::GloballyUniqueKovlKey(free, {&target, &source});
        glo::Assert(source.kovl_find(id) != source.kovl_end(), __FILE__, __LINE__);
        source.kovl_change_key(source.kovl_find(id)->first, free);
        const auto renamed = source.kovl_find(free);
        glo::Assert(renamed != source.kovl_end(), __FILE__, __LINE__);
        target.kovl_insert(free, renamed->second, source.GovlsFromKovl(renamed->second));
    }
    for (const JnxOverlayDataId_t& id : target.merge_jovls(source))
    {
        JnxOverlayDataId_t free(id);
        target.jovl_unique_key(free);
        if (source.jovl_find(free) != source.jovl_end())
            Database_t::GloballyUniqueJovlKey(free, {&target, &source});
        glo::Assert(source.jovl_find(id) != source.jovl_end(), __FILE__, __LINE__);
        source.jovl_change_key(source.jovl_find(id)->first, free);
        const auto renamed = source.jovl_find(free);
        glo::Assert(renamed != source.jovl_end(), __FILE__, __LINE__);
        target.jovl_insert(free, renamed->second);
    }
}
} // namespace

Waypoint_t OwnCopy(const Waypoint_t& wpt)
{
    Waypoint_t own(wpt);
    own.Duplicate();
    return own;
}

Track_t OwnCopy(const Track_t& track)
{
    Track_t own(track);
    own.Duplicate();
    return own;
}

bool MergeDatabase(Database_t& source, Database_t& target, bool complete)
{
    if (source.empty())
        return false;
    MergeTracks(source, target);
    Database_t::WaypointMap_t map;
    MergeWaypoints(source, target, map);
    if (!map.empty())
    {
        for (auto entry = source.rte_begin(); entry != source.rte_end(); ++entry)
        {
            Route_t route(entry->second);
            target.MergeRoutePoints(source, route, map, entry->first.AutoName());
        }
        UpdateRouteWaypoints(source, map);
    }
    MergeRoutes(source, target, map);
    MergeOverlays(source, target);
    const bool changed = target.Changes().any();
    if (complete)
        target.transaction_complete();
    return changed;
}

WaypointId_t MergeWaypointUniqueKey(const WaypointId_t& key, const Waypoint_t& wpt,
                                    const Database_t& source, Database_t& target,
                                    Database_t::WaypointMap_t& map)
{
    if (target.wpt_find(key) == target.wpt_end())
    {
        target.wpt_insert(key, OwnCopy(wpt));
        return key;
    }
    for (int n = 0;; ++n)
    {
        const WaypointId_t candidate =
            n == 0 ? key : NumberedWptKey(key, n, target.MaxWaypointNameLength());
        const auto inTarget = target.wpt_find(candidate);
        const auto inSource = source.wpt_find(candidate);
        if (inTarget != target.wpt_end() && inTarget->second.FuzzyEquals(wpt) &&
            (inSource == source.wpt_end() || inSource->second.FuzzyEquals(wpt)))
        {
            map[key] = inTarget->first;
            return inTarget->first;
        }
        if (inTarget == target.wpt_end() && inSource == source.wpt_end())
        {
            map[key] = candidate;
            target.wpt_insert(candidate, OwnCopy(wpt));
            return candidate;
        }
    }
}

RouteId_t MergeRouteUniqueKey(const RouteId_t& key, Route_t route, const Database_t& source,
                              Database_t& target, Database_t::WaypointMap_t& map)
{
    target.MergeRoutePoints(source, route, map, key.AutoName());
    if (target.rte_find(key) == target.rte_end())
    {
        target.rte_insert_noAutoname(key, route);
        return key;
    }
    for (int n = 0;; ++n)
    {
        const RouteId_t candidate = n == 0 ? key : NumberedRteKey(key, n);
        const auto inTarget = target.rte_find(candidate);
        const auto inSource = source.rte_find(candidate);
        if (inTarget != target.rte_end() && inTarget->second.FuzzyEquals(route) &&
            (inSource == source.rte_end() || inSource->second.FuzzyEquals(route)))
            return inTarget->first;
        if (inTarget == target.rte_end() && inSource == source.rte_end())
        {
            target.rte_insert_noAutoname(candidate, route);
            return candidate;
        }
    }
}

std::unique_ptr<Database_t> DatabaseForBox(const Database_t& database, const geo::Box_t& box)
{
    WaypointPreferences_t& preferences = Registry().WaypointPreferences();
    auto result =
        std::make_unique<Database_t>(Name_t(preferences.Name()), preferences.WptNameLength());
    if (database.empty())
        return result;
    const Filter_t all;
    for (const WaypointId_t& key : database.wpt_find(box, all))
        result->wpt_insert(key, OwnCopy(database.wpt_find(key)->second));
    for (const RouteId_t& key : database.rte_find(box, all))
    {
        const Route_t& route = database.rte_find(key)->second;
        for (auto via = route.via_begin(); via != route.via_end(); ++via)
        {
            if (result->wpt_find(via->WaypointId()) != result->wpt_end())
                continue;
            const auto stored = database.wpt_find(via->WaypointId());
            if (stored == database.wpt_end())
                throw KeyNotFound_t(via->WaypointId().String(), __FILE__, __LINE__);
            result->wpt_insert(stored->first, OwnCopy(stored->second));
        }
        RouteId_t copyKey(database.rte_find(key)->first);
        result->rte_insert(copyKey, route);
    }
    for (const TrackId_t& key : database.trk_find(box, all))
        result->trk_insert(key, OwnCopy(database.trk_find(key)->second));
    return result;
}
} // namespace odb
