#include "ODB/operations/odb_Merge.h"

#include "GLO/glo_Assert.h"
#include "ODB/geocaches/odb_GeocacheData.h"
#include "ODB/settings/odb_Registry.h"

#include <map>
#include <memory>
#include <string>

namespace odb
{
namespace
{
constexpr Symbol_t gcMergedGeocacheSymbol = 117;
constexpr Symbol_t gcMergedGeocacheFoundSymbol = 118;

bool SameMergedRouteName(const RouteId_t& a, const RouteId_t& b)
{
    return !(a < b) && !(b < a);
}

// The key with type 18, which the merge never stores, as type 0.
WaypointId_t Incoming(const WaypointId_t& key)
{
    if (key.Type().Value() != WaypointType_t::Reserved18)
        return key;
    return WaypointId_t(Name_t(key.Name()), WaypointType_t::UserWaypoint);
}

// The greatest non-empty log date; empty without geocache data or dated logs.
std::wstring LatestLogDate(const Waypoint_t& wpt)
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

// The key made unique over both databases, for moving a waypoint aside.
WaypointId_t Aside(const WaypointId_t& key, const Database_t& first, const Database_t& second)
{
    WaypointId_t aside(key);
    Database_t::GloballyUniqueWptKey(aside, {&first, &second});
    return aside;
}
} // namespace

// Merges the source into the target, step by step. Where source records take other keys in
// the target, the merger re-keys a copy of the source: a later step (a route after its vias,
// a numbered key after an earlier one) sees each source record under the key it took, while
// the source itself stays as it was. Merging in place, it re-keys the source itself.
class Merger_t
{
public:
    Merger_t(const Database_t& source, Database_t& target) : mOriginal(source), mTarget(target) {}
    Merger_t(Database_t& source, Database_t& target, bool /*inPlace*/)
        : mOriginal(source), mInPlace(&source), mTarget(target)
    {
    }

    void Run()
    {
        MergeTracks();
        MergeWaypoints();
        if (!mMap.empty())
        {
            // The waypoints of every route come in before any route does.
            for (auto entry = Source().rte_begin(); entry != Source().rte_end(); ++entry)
            {
                Route_t route(entry->second);
                MergeRoutePoints(route, entry->first.AutoName());
            }
            FollowMappedWaypoints();
        }
        MergeRoutes();
        MergeOverlays();
    }

private:
    // Source waypoint keys to the keys their records took in the target; an unknown value
    // marks a non-user waypoint clashing with a target waypoint elsewhere, not yet resolved.
    using WaypointMap_t = std::map<WaypointId_t, glo::Optional_t<WaypointId_t>>;

    void MergeTracks();
    void MergeWaypoints();
    // Brings in the user waypoints of free keys (type 18 as type 0), merges geocaches and
    // settles clashes with non-user waypoints; the keys of clashing user waypoints.
    Database_t::WaypointIds_t MergeUserWaypoints();
    // The geocache rule: a found visit for a source marked "Geocache Found", and the stored
    // copy's symbol set to found when the latest visit is found.
    void ManageGeocacheSymbol(const WaypointId_t& key, const Waypoint_t& incoming,
                              Waypoint_t& stored);
    // The source waypoint whose user key clashes with a target waypoint: it replaces a
    // non-user waypoint at its position, or moves one elsewhere aside.
    void DisplaceNonUser(const WaypointId_t& storedKey, const WaypointId_t& key,
                         const Waypoint_t& wpt);
    // The key under which the waypoint stands in the target: the key when free, else the
    // first numbered key that holds a fuzzy-equal waypoint (and is free or fuzzy-equal in the
    // source) or is free in both, where it is inserted. A numbered answer goes into the map.
    WaypointId_t UniqueWaypointKey(const WaypointId_t& key, const Waypoint_t& wpt);
    // Re-points the route's vias into the target, bringing in their waypoints.
    void MergeRoutePoints(Route_t& route, bool autoName);
    // Points the source's vias at the keys their waypoints took in the target, re-keying the
    // source waypoint where the new key is free in the source.
    void FollowMappedWaypoints();
    void MergeRoutes();
    // Brings in the routes; the keys of routes that clash with a different route.
    Database_t::RouteIds_t MergeRouteTable(std::map<RouteId_t, RouteId_t>& renames);
    // The route's vias re-pointed into the target first; then as for waypoints, with numbered
    // route keys (Route 1) and without automatic naming.
    RouteId_t UniqueRouteKey(const RouteId_t& key, Route_t route);
    // A differing overlay goes in under a key free in the target and in the source.
    void MergeOverlays();

    // The source as the merge has re-keyed it so far.
    const Database_t& Source() const { return mRekeyed ? *mRekeyed : mOriginal; }
    // The copy of the source that the merge re-keys, made when it first re-keys a record: a
    // merge without clashes copies nothing. In place: the source.
    Database_t& Rekeyable()
    {
        if (mInPlace != nullptr)
            return *mInPlace;
        if (!mRekeyed)
            mRekeyed = std::make_unique<Database_t>(mOriginal);
        return *mRekeyed;
    }

    const Database_t& mOriginal;
    Database_t* mInPlace = nullptr;
    std::unique_ptr<Database_t> mRekeyed;
    Database_t& mTarget;
    WaypointMap_t mMap;
};

void Merger_t::MergeTracks()
{
    Database_t::TrackIds_t different;
    for (auto entry = Source().trk_begin(); entry != Source().trk_end(); ++entry)
    {
        const auto stored = mTarget.trk_find(entry->first);
        if (stored == mTarget.trk_end())
            mTarget.trk_insert(entry->first, OwnCopy(entry->second));
        else if (!stored->second.FuzzyEquals(entry->second))
            different.insert(entry->first);
    }
    for (const TrackId_t& key : different)
    {
        const auto entry = Source().trk_find(key);
        const TrackId_t sourceKey(entry->first);
        const Track_t& track = entry->second;
        for (int n = 1;; ++n)
        {
            const TrackId_t numbered = NumberedTrkKey(key, n);
            if (Source().trk_find(numbered) != Source().trk_end())
                continue;
            const auto inTarget = mTarget.trk_find(numbered);
            if (inTarget == mTarget.trk_end())
                mTarget.trk_insert(numbered, OwnCopy(track));
            else if (!inTarget->second.FuzzyEquals(track))
                continue;
            // Only a source merged in place follows: the later steps never look at tracks.
            if (mInPlace != nullptr)
                mInPlace->trk_change_key(sourceKey, numbered);
            break;
        }
    }
}

void Merger_t::ManageGeocacheSymbol(const WaypointId_t& key, const Waypoint_t& incoming,
                                    Waypoint_t& stored)
{
    auto latest = mTarget.visit_find_latest_for_geocache(key);
    if (incoming.Symbol() == gcMergedGeocacheFoundSymbol &&
        (latest == mTarget.visit_end() || latest->second.VisitType() != GeocacheVisit_t::eFound))
        mTarget.visit_insert(mTarget.visit_new_key(),
                             GeocacheVisit_t(key.Name(), GeocacheVisit_t::eFound, glo::Time_t(),
                                             std::wstring(), {}, {}, {}, false, {}));
    latest = mTarget.visit_find_latest_for_geocache(key);
    if (stored.Symbol() == gcMergedGeocacheSymbol && latest != mTarget.visit_end() &&
        latest->second.VisitType() == GeocacheVisit_t::eFound)
    {
        stored.Symbol(gcMergedGeocacheFoundSymbol);
        stored.UpdateTimeStamp();
    }
}

void Merger_t::DisplaceNonUser(const WaypointId_t& storedKey, const WaypointId_t& key,
                               const Waypoint_t& wpt)
{
    if (wpt.PositionFuzzyEquals(mTarget.wpt_find(storedKey)->second))
    {
        mTarget.wpt_update(storedKey, OwnCopy(wpt), true);
        if (!(storedKey.Type() == key.Type()))
            mTarget.wpt_change_key_helper(storedKey, key, true);
        return;
    }
    mTarget.wpt_change_key(storedKey, Aside(storedKey, mTarget, Source()));
    mTarget.wpt_insert(key, OwnCopy(wpt));
}

Database_t::WaypointIds_t Merger_t::MergeUserWaypoints()
{
    Database_t::WaypointIds_t conflicts;
    for (auto entry = Source().wpt_begin(); entry != Source().wpt_end(); ++entry)
    {
        const WaypointId_t& key = entry->first;
        const Waypoint_t& wpt = entry->second;
        const auto stored = mTarget.wpt_find(key);
        if (stored == mTarget.wpt_end())
        {
            const WaypointId_t incoming = Incoming(key);
            if (incoming.Type().IsUser())
                mTarget.wpt_insert(incoming, OwnCopy(wpt));
            continue;
        }
        const WaypointId_t storedKey(stored->first);
        if (stored->second.GeocacheData() != nullptr || wpt.GeocacheData() != nullptr)
        {
            Waypoint_t merged(stored->second);
            ManageGeocacheSymbol(key, wpt, merged);
            if (wpt.GeocacheData() != nullptr && !(LatestLogDate(wpt) < LatestLogDate(merged)))
            {
                // Own side files first: taking the source's data would delete the log file
                // that the stored waypoint, and its undo action, still name.
                merged.Duplicate();
                merged.GeocacheData(*wpt.GeocacheData());
                merged.Links(wpt.Links());
                merged.Position(wpt.Position());
                merged.UpdateTimeStamp();
            }
            mTarget.wpt_update(storedKey, merged, true);
            continue;
        }
        if (wpt.FuzzyEquals(stored->second))
        {
            if (key.Type().IsUser() && !(key.Type() == storedKey.Type()))
                mTarget.wpt_change_key_helper(storedKey, key, true);
            continue;
        }
        const WaypointId_t incoming = Incoming(key);
        if (incoming.Type().IsUser() && storedKey.Type().IsUser())
            conflicts.insert(incoming);
        else if (incoming.Type().IsUser())
            DisplaceNonUser(storedKey, incoming, wpt);
        else if (!wpt.PositionFuzzyEquals(stored->second))
            mMap[incoming] = glo::Optional_t<WaypointId_t>();
    }
    return conflicts;
}

void Merger_t::MergeWaypoints()
{
    for (const WaypointId_t& key : MergeUserWaypoints())
    {
        const auto sourceEntry = Source().wpt_find(key);
        const auto targetEntry = mTarget.wpt_find(key);
        glo::Assert(sourceEntry != Source().wpt_end() && targetEntry != mTarget.wpt_end(), __FILE__,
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
                mTarget.wpt_update(targetEntry->first, OwnCopy(wpt), true);
            continue;
        }
        UniqueWaypointKey(key, wpt);
    }
}

WaypointId_t Merger_t::UniqueWaypointKey(const WaypointId_t& key, const Waypoint_t& wpt)
{
    if (mTarget.wpt_find(key) == mTarget.wpt_end())
    {
        mTarget.wpt_insert(key, OwnCopy(wpt));
        return key;
    }
    for (int n = 0;; ++n)
    {
        const WaypointId_t candidate =
            n == 0 ? key : NumberedWptKey(key, n, mTarget.MaxWaypointNameLength());
        const auto inTarget = mTarget.wpt_find(candidate);
        const auto inSource = Source().wpt_find(candidate);
        if (inTarget != mTarget.wpt_end() && inTarget->second.FuzzyEquals(wpt) &&
            (inSource == Source().wpt_end() || inSource->second.FuzzyEquals(wpt)))
        {
            mMap[key] = inTarget->first;
            return inTarget->first;
        }
        if (inTarget == mTarget.wpt_end() && inSource == Source().wpt_end())
        {
            mMap[key] = candidate;
            mTarget.wpt_insert(candidate, OwnCopy(wpt));
            return candidate;
        }
    }
}

void Merger_t::MergeRoutePoints(Route_t& route, bool autoName)
{
    for (auto via = route.via_begin(); via != route.via_end(); ++via)
    {
        const WaypointId_t viaKey(via->WaypointId());
        const auto mapped = mMap.find(viaKey);
        if (mapped != mMap.end() && mapped->second.IsKnown())
        {
            via->WaypointId(mapped->second.Value());
            continue;
        }
        const auto sourceEntry = Source().wpt_find(viaKey);
        glo::Assert(sourceEntry != Source().wpt_end(), __FILE__, __LINE__);
        const Waypoint_t wpt(sourceEntry->second);
        const auto stored = mTarget.wpt_find(viaKey);
        if (stored == mTarget.wpt_end())
        {
            via->WaypointId(mTarget.wpt_insert(Incoming(viaKey), OwnCopy(wpt))->first);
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
            mMap[viaKey] = storedKey;
        }
        else if (viaUser)
        {
            DisplaceNonUser(storedKey, viaKey, wpt);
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
                const WaypointId_t merged = UniqueWaypointKey(viaKey, wpt);
                if (merged != viaKey)
                    via->WaypointId(merged);
            }
        }
        else
        {
            mTarget.wpt_change_key(storedKey, Aside(storedKey, mTarget, Source()));
            mTarget.wpt_insert(viaKey, OwnCopy(wpt));
        }
    }
}

void Merger_t::FollowMappedWaypoints()
{
    for (const auto& [oldKey, newKey] : mMap)
    {
        if (!newKey.IsKnown())
            continue;
        const auto entry = Source().wpt_find(oldKey);
        if (entry == Source().wpt_end())
            continue;
        if (Source().wpt_find(newKey.Value()) == Source().wpt_end())
            Rekeyable().wpt_change_key(entry->first, newKey.Value());
        else
            Rekeyable().UpdateRouteWaypointName(entry->first, newKey.Value());
    }
}

Database_t::RouteIds_t Merger_t::MergeRouteTable(std::map<RouteId_t, RouteId_t>& renames)
{
    Database_t::RouteIds_t conflicts;
    for (auto entry = Source().rte_begin(); entry != Source().rte_end(); ++entry)
    {
        const RouteId_t& key = entry->first;
        const Route_t& route = entry->second;
        const auto stored = mTarget.rte_find(key);
        const bool copy =
            stored == mTarget.rte_end() || (!stored->second.FuzzyEquals(route) && key.AutoName() &&
                                            (!UsesUserWaypoint(route.via_front()) ||
                                             !UsesUserWaypoint(route.Segments().back().via)));
        if (copy)
        {
            const RouteId_t merged = UniqueRouteKey(key, route);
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
        MergeRoutePoints(incoming, false);
        if (mTarget.rte_find(key) != mTarget.rte_end())
        {
            const auto endEntry = mTarget.wpt_find(end);
            if (endEntry != mTarget.wpt_end())
                mTarget.wpt_change_key(endEntry->first, Aside(endEntry->first, mTarget, Source()));
            const auto sourceEnd = Source().wpt_find(end);
            if (sourceEnd != Source().wpt_end() && mTarget.wpt_find(end) == mTarget.wpt_end())
                mTarget.wpt_insert(sourceEnd->first, OwnCopy(sourceEnd->second));
        }
        RouteId_t insertKey(key);
        mTarget.rte_insert(insertKey, incoming);
    }
    return conflicts;
}

RouteId_t Merger_t::UniqueRouteKey(const RouteId_t& key, Route_t route)
{
    MergeRoutePoints(route, key.AutoName());
    if (mTarget.rte_find(key) == mTarget.rte_end())
    {
        mTarget.rte_insert_noAutoname(key, route);
        return key;
    }
    for (int n = 0;; ++n)
    {
        const RouteId_t candidate = n == 0 ? key : NumberedRteKey(key, n);
        const auto inTarget = mTarget.rte_find(candidate);
        const auto inSource = Source().rte_find(candidate);
        if (inTarget != mTarget.rte_end() && inTarget->second.FuzzyEquals(route) &&
            (inSource == Source().rte_end() || inSource->second.FuzzyEquals(route)))
            return inTarget->first;
        if (inTarget == mTarget.rte_end() && inSource == Source().rte_end())
        {
            mTarget.rte_insert_noAutoname(candidate, route);
            return candidate;
        }
    }
}

void Merger_t::MergeRoutes()
{
    std::map<RouteId_t, RouteId_t> renames;
    const Database_t::RouteIds_t conflicts = MergeRouteTable(renames);
    FollowMappedWaypoints();
    for (const auto& [oldKey, newKey] : renames)
        // A source route already under the new key stays as it is.
        if (Source().rte_find(oldKey) != Source().rte_end() &&
            Source().rte_find(newKey) == Source().rte_end())
            Rekeyable().rte_change_key_noAutoname(Source().rte_find(oldKey)->first, newKey);
    for (const RouteId_t& key : conflicts)
    {
        const auto sourceEntry = Source().rte_find(key);
        const auto targetEntry = mTarget.rte_find(key);
        glo::Assert(sourceEntry != Source().rte_end() && targetEntry != mTarget.rte_end(), __FILE__,
                    __LINE__);
        if (targetEntry->second.FuzzyEquals(sourceEntry->second))
            continue;
        const RouteId_t sourceKey(sourceEntry->first);
        const RouteId_t merged = UniqueRouteKey(sourceKey, sourceEntry->second);
        if (!SameMergedRouteName(merged, sourceKey) &&
            Source().rte_find(merged) == Source().rte_end())
            Rekeyable().rte_change_key_noAutoname(sourceKey, merged);
    }
}

void Merger_t::MergeOverlays()
{
    Database_t::KmlOverlayIds_t differentKml;
    for (auto entry = Source().kovl_begin(); entry != Source().kovl_end(); ++entry)
    {
        const auto stored = mTarget.kovl_find(entry->first);
        if (stored == mTarget.kovl_end())
            mTarget.kovl_insert(entry->first, entry->second, Source().GovlsFromKovl(entry->second));
        else if (!stored->second.equal(entry->second))
            differentKml.insert(entry->first);
    }
    for (const KmlOverlayDataId_t& id : differentKml)
    {
        KmlOverlayDataId_t free(id);
        mTarget.kovl_unique_key(free);
        if (Source().kovl_find(free) != Source().kovl_end())
            Database_t::GloballyUniqueKovlKey(free, {&mTarget, &Source()});
        Rekeyable().kovl_change_key(Source().kovl_find(id)->first, free);
        const KmlOverlayData_t& data = Source().kovl_find(free)->second;
        mTarget.kovl_insert(free, data, Source().GovlsFromKovl(data));
    }
    Database_t::JnxOverlayIds_t differentJnx;
    for (auto entry = Source().jovl_begin(); entry != Source().jovl_end(); ++entry)
    {
        const auto stored = mTarget.jovl_find(entry->first);
        if (stored == mTarget.jovl_end())
            mTarget.jovl_insert(entry->first, entry->second);
        else if (!stored->second.equal(entry->second))
            differentJnx.insert(entry->first);
    }
    for (const JnxOverlayDataId_t& id : differentJnx)
    {
        JnxOverlayDataId_t free(id);
        mTarget.jovl_unique_key(free);
        if (Source().jovl_find(free) != Source().jovl_end())
            Database_t::GloballyUniqueJovlKey(free, {&mTarget, &Source()});
        Rekeyable().jovl_change_key(Source().jovl_find(id)->first, free);
        mTarget.jovl_insert(free, Source().jovl_find(free)->second);
    }
}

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

namespace
{
bool Completed(Database_t& target, bool complete)
{
    const bool changed = target.Changes().any();
    if (complete)
        target.transaction_complete();
    return changed;
}
} // namespace

bool MergeDatabase(const Database_t& source, Database_t& target, bool complete)
{
    if (source.empty())
        return false;
    Merger_t(source, target).Run();
    return Completed(target, complete);
}

bool MergeDatabaseRekeyingSource(Database_t& source, Database_t& target, bool complete)
{
    if (source.empty())
        return false;
    Merger_t(source, target, true).Run();
    return Completed(target, complete);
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
