/*
 * Keeps the waypoints in mWaypoints together with what depends on them: the stacks, the routes
 * that use them and the reverse map mWptToRoute. Inserting, updating, renaming and erasing go
 * through Commit with a change, an undo record (optional for updates) and a notification. Renaming
 * and erasing also adjust the routes concerned, before or after their own commit. Other parts
 * generate unused names and search by box, ring or text, using the spatial index to find
 * candidates and exact tests to decide. The index boxes include the proximity area, so a
 * candidate's own position may lie outside the box searched.
 */
#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_Line.h"
#include "GEO/geo_Vector.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Case.h"
#include "ODB/core/odb_SearchBox.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/odb_TableSteps.h"
#include "ODB/database/odb_UndoActions.h"
#include "WIN/win_Encoding.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace odb
{
namespace
{
// The symbol of the Map Point copies that stand in for an erased via waypoint.
constexpr Symbol_t gcWaypointSymbol = 18;

// The waypoint's index box moves when its position or its proximity changes.
bool IndexPlaceChanges(const Waypoint_t& stored, const Waypoint_t& wpt)
{
    return !(stored.Position() == wpt.Position()) || !stored.Proximity().Equal(wpt.Proximity());
}

double Metres(const geo::Semidiff_t& radius)
{
    return radius.Value() * geo::gcMetresPerSemicircle;
}

double MetresBetween(const geo::Position_t& a, const geo::Position_t& b)
{
    return geo::Vector_t(geo::Line_t(a, b)).Distance();
}

bool WaypointTextContains(const std::wstring& text, const std::wstring& upperNeedle)
{
    return glo::toupperstr(text, win::SystemEncoding()).find(upperNeedle) != std::wstring::npos;
}

// The first of the waypoint's texts that holds the text decides, so any one holding it does.
bool TextsContain(const WaypointId_t& key, const Waypoint_t& wpt, const std::wstring& needle)
{
    const GeocacheData_t* cache = wpt.GeocacheData();
    // A geocache name that isn't empty takes the place of the key's name, which is then not
    // searched.
    const std::wstring& name =
        cache != nullptr && !cache->Name().empty() ? cache->Name() : key.Name();
    if (WaypointTextContains(name, needle) || WaypointTextContains(wpt.Description(), needle))
        return true;
    for (const std::wstring& link : wpt.Links().Vector())
        if (WaypointTextContains(link, needle))
            return true;
    if (cache == nullptr)
        return false;
    if (WaypointTextContains(cache->EncodedHints(), needle) ||
        WaypointTextContains(cache->PlacedBy(), needle))
        return true;
    for (const auto& description : cache->ShortDescriptions())
        if (WaypointTextContains(description.text, needle))
            return true;
    for (const auto& description : cache->LongDescriptions())
        if (WaypointTextContains(description.text, needle))
            return true;
    return false;
}
} // namespace

Database_t::wpt_const_iterator Database_t::wpt_insert(const WaypointId_t& key,
                                                      const Waypoint_t& wpt)
{
    // Checked before Commit, so a duplicate key changes nothing and sends no notification.
    if (mWaypoints.find(key) != mWaypoints.end())
        throw KeyExists_t(key, __FILE__, __LINE__);
    return Commit(
        {eWaypointTable},
        [&]
        {
            const wpt_const_iterator entry = mWaypoints.insert(key, wpt).first;
            // Stacking is part of the change step, so the new waypoint has its place in a stack
            // before the notification goes out.
            if (mBuiltStackDist.IsKnown())
                StackForWaypoint(entry, mBuiltStackDist.Value());
            return entry;
        },
        [&] { Record(WptInsert_t(*this, key)); }, [&] { mBroadcaster.wpt_insert(key, wpt); });
}

Database_t::wpt_const_iterator Database_t::wpt_insert_new(const WaypointId_t& key, Waypoint_t& wpt)
{
    // The time stamp is written to the caller's own object, which therefore matches what is
    // stored.
    wpt.UpdateTimeStamp();
    return wpt_insert(key, wpt);
}

Database_t::wpt_const_iterator Database_t::wpt_update(const WaypointId_t& givenKey,
                                                      const Waypoint_t& givenWpt, bool journal)
{
    // Either may be the stored entry itself, which a move erases.
    const WaypointId_t key(givenKey);
    wpt_const_iterator entry = mWaypoints.find(key);
    if (entry == mWaypoints.end())
    {
        // A missing route-only waypoint isn't an error: the caller gets end() and must test for
        // it. A missing key of another type throws.
        if (key.Type().IsRouteOnly())
            return mWaypoints.end();
        throw KeyNotFound_t(key.String(), __FILE__, __LINE__);
    }
    // The undo action captures the old value before the change, and just when journal is set;
    // without it the update can't be undone through this call.
    std::optional<WptUpdate_t> undo;
    if (journal)
        undo.emplace(*this, entry->first, entry->second);
    Commit(
        {eWaypointTable},
        [&]
        {
            // Both answers are needed before the entry is touched, since a move erases the old key
            // and value they are read from.
            const bool moved = IndexPlaceChanges(entry->second, givenWpt);
            const bool retyped = !(entry->first.Type() == key.Type());
            if (moved)
            {
                // A move needs a fresh entry so that the index box is worked out again. The value
                // is copied first because the erase would destroy it if the argument were part of
                // the table.
                const Waypoint_t wpt(givenWpt);
                mWaypoints.erase(entry);
                entry = mWaypoints.insert(key, wpt).first;
            }
            else if (&entry->second != &givenWpt)
            {
                Modifiable(entry) = givenWpt;
            }
            // A new position, proximity or type can change which stack the waypoint belongs to;
            // other edits leave the stacks alone.
            if (mBuiltStackDist.IsKnown() && (moved || retyped))
                Restack(entry);
        },
        [&]
        {
            if (undo)
                Record(*undo);
        },
        [&] { mBroadcaster.wpt_update(entry->first, entry->second); });
    return entry;
}

void Database_t::wpt_change_key(WaypointId_t oldKey, const WaypointId_t& newKey)
{
    // Equal keys may still differ in name, and then the rename goes ahead.
    if (oldKey == newKey && oldKey.Name() == newKey.Name())
        return;
    wpt_change_key_helper(oldKey, newKey, true);
}

// Works like wpt_change_key but leaves the vias of the routes as they are.
void Database_t::wpt_change_key_noAutoname(WaypointId_t oldKey, const WaypointId_t& newKey)
{
    if (oldKey == newKey && oldKey.Name() == newKey.Name())
        return;
    wpt_change_key_helper(oldKey, newKey, false);
}

void Database_t::wpt_change_key_helper(const WaypointId_t& givenOldKey,
                                       const WaypointId_t& givenNewKey, bool withRoutes)
{
    // Either may be the stored key, which the change erases.
    const WaypointId_t oldKey(givenOldKey);
    const WaypointId_t newKey(givenNewKey);
    // For equal keys the search would find the waypoint itself, so the duplicate test is left out
    // when just the name as written changes.
    if (oldKey != newKey && mWaypoints.find(newKey) != mWaypoints.end())
        throw KeyExists_t(newKey, __FILE__, __LINE__);
    const wpt_const_iterator entry = mWaypoints.find(oldKey);
    if (entry == mWaypoints.end())
        throw KeyNotFound_t(oldKey.String(), __FILE__, __LINE__);
    Commit(
        {eWaypointTable},
        [&]
        {
            steps::Rekeyed(mWaypoints, entry, newKey);
            if (oldKey != newKey)
                LowerWptNumberHint(oldKey);
        },
        [&] { Record(WptChangeKey_t(*this, oldKey, newKey)); },
        [&] { mBroadcaster.wpt_change_key(oldKey, newKey); });
    if (withRoutes)
        UpdateRouteWaypointName(oldKey, newKey);
}

// Renames the waypoint inside the routes that use it and moves their entries in mWptToRoute to the
// new key. Routes with automatic names that start or end at the waypoint also need a new route
// key; that is done last, after the vias of all the routes have been changed.
void Database_t::UpdateRouteWaypointName(const WaypointId_t& oldKey, const WaypointId_t& newKey)
{
    // The routes are fetched before the old key's entries are removed from the reverse map.
    const RouteIds_t routes = rte_find(oldKey);
    glo::EraseKey(mWptToRoute, oldKey);
    std::vector<RouteId_t> renamed;
    for (const RouteId_t& routeKey : routes)
    {
        const rte_const_iterator entry = mRoutes.find(routeKey);
        // Names take no part in the route's box: the route is changed in place.
        Route_t& route = mRoutes.Modifiable(entry);
        for (const Route_t::via_iterator& via : route.ViasContainingWaypoint(oldKey))
            via->WaypointId(newKey);
        // Two ids count as the same here when neither sorts before the other.
        const auto carriesNewName = [&newKey](const RouteWaypoint_t& via)
        { return !(via.WaypointId() < newKey) && !(newKey < via.WaypointId()); };
        if (entry->first.AutoName() &&
            (carriesNewName(route.via_front()) || carriesNewName(route.Segments().back().via)))
            renamed.push_back(entry->first);
        else
            // The old key's entries are gone and the new key, a free waypoint name, had none:
            // each route enters once.
            mWptToRoute.emplace(newKey, entry->first);
        mBroadcaster.rte_update(entry->first, entry->second);
    }
    for (const RouteId_t& key : renamed)
    {
        // The helper gets a separate copy as the new key, so that the old one stays intact beside
        // it.
        RouteId_t newRouteKey(key);
        rte_change_key_helper(key, newRouteKey, true);
    }
}

bool Database_t::wpt_erase(const WaypointId_t& key)
{
    const wpt_const_iterator entry = mWaypoints.find(key);
    if (entry == mWaypoints.end())
        return false;
    // Copies outlive the entry: the undo action and the notification use them after the erase.
    const WaypointId_t erasedKey(entry->first);
    const Waypoint_t erased(entry->second);
    // Routes are supplied with replacement waypoints before the original goes, so they don't refer
    // to an erased waypoint. A route-only waypoint gets no such replacement.
    if (!erasedKey.Type().IsRouteOnly() && mWptToRoute.find(erasedKey) != mWptToRoute.end())
        KeepRoutesOfErasedWaypoint(erasedKey, erased);
    CommitErase(
        {eWaypointTable},
        [&]
        {
            PerformWaypointErase(erasedKey);
            if (mBuiltStackDist.IsKnown())
                RemoveWaypointFromStacks(erasedKey);
        },
        [&] { Record(WptErase_t(*this, erasedKey, erased)); },
        [&] { mBroadcaster.wpt_erase(erasedKey); });
    return true;
}

void Database_t::PerformWaypointErase(const WaypointId_t& key)
{
    glo::EraseKey(mWptToRoute, key);
    // The number hint is lowered just when something was erased, as a key that wasn't there frees
    // no name.
    if (mWaypoints.erase(key) != 0)
        LowerWptNumberHint(key);
}

// Puts a Map Point copy of the waypoint in its place at each via that uses it. A route that passes
// the waypoint twice gets two copies with different keys.
void Database_t::KeepRoutesOfErasedWaypoint(const WaypointId_t& key, const Waypoint_t& wpt)
{
    Waypoint_t copy(wpt);
    copy.Symbol(gcWaypointSymbol);
    copy.UpdateTimeStamp();
    for (const RouteId_t& routeKey : rte_find(key))
    {
        Route_t route(mRoutes.find(routeKey)->second);
        for (const Route_t::via_iterator& via : route.ViasContainingWaypoint(key))
        {
            WaypointId_t copyKey(Name_t(key.Name()), WaypointType_t::MapPoint);
            // The key is made unique before each insertion, so the copies inserted earlier in this
            // loop count as taken. wpt_insert would throw on a repeated key.
            wpt_unique_key(copyKey);
            wpt_insert(copyKey, copy);
            via->WaypointId(copyKey);
        }
        RouteId_t storedKey(routeKey);
        rte_update_helper(storedKey, route, false);
    }
    glo::EraseKey(mWptToRoute, key);
}

void Database_t::ClearNonRouteWaypoints()
{
    // The keys are collected first because wpt_erase removes entries from the table being walked.
    std::vector<WaypointId_t> unused;
    for (const auto& [key, wpt] : mWaypoints)
        if (mWptToRoute.find(key) == mWptToRoute.end())
            unused.push_back(key);
    for (const WaypointId_t& key : unused)
        wpt_erase(key);
}

// Builds a name from the start of the database name and a running number. With the name Harbour, a
// limit of 6 and the counter at 7 the result is Har007. The type of the key is kept. The limit
// must be at least 3, or the unsigned subtraction wraps around.
void Database_t::wpt_new_key(WaypointId_t& key) const
{
    const std::wstring prefix = mName.Str().substr(0, mMaxWaypointNameLength - 3);
    do
    {
        wchar_t number[16];
        // swprintf takes the size in characters, not bytes, hence the division. The counter moves
        // on with every attempt, so a number that is already taken isn't tried again by the next
        // call.
        std::swprintf(number, sizeof number / sizeof *number, L"%03u", mNextWaypointKey++);
        key.Name(Name_t(prefix + number));
    } while (mWaypoints.find(key) != mWaypoints.end());
}

// Borrows wpt_new_key with another name length. The length must be over 2 because that method sets
// three characters aside for the number.
void Database_t::wpt_new_autoroutenode_key(unsigned maxLength, WaypointId_t& key)
{
    glo::Assert(maxLength > 2, __FILE__, __LINE__);
    // The destructor puts the old limit back on every way out, including an exception from
    // wpt_new_key.
    struct Restore_t
    {
        unsigned& slot;
        unsigned saved;
        ~Restore_t() { slot = saved; }
    } restore{mMaxWaypointNameLength, mMaxWaypointNameLength};
    mMaxWaypointNameLength = maxLength;
    wpt_new_key(key);
}

void Database_t::wpt_unique_key(WaypointId_t& key) const
{
    GloballyUniqueWptKey(key, {this});
}

// Changes the key in place until no database in the list holds it. An empty name is first filled
// from the first database, and the name is cut to the shortest limit among them, so the result
// fits in all. If the cut name is free it is used as it is; otherwise a number is put at its end.
void Database_t::GloballyUniqueWptKey(WaypointId_t& key,
                                      const std::vector<const Database_t*>& databases)
{
    glo::Assert(!databases.empty(), __FILE__, __LINE__);
    for (const Database_t* database : databases)
        glo::Assert(database != nullptr, __FILE__, __LINE__);
    if (key.Name().empty())
        databases.front()->wpt_new_key(key);
    unsigned limit = databases.front()->mMaxWaypointNameLength;
    for (const Database_t* database : databases)
        limit = std::min(limit, database->mMaxWaypointNameLength);
    const auto taken = [&databases](const WaypointId_t& candidate)
    {
        return std::any_of(databases.begin(), databases.end(),
                           [&candidate](const Database_t* database)
                           { return database->wpt_find(candidate) != database->wpt_end(); });
    };
    WaypointId_t candidate(Name_t(key.Name().substr(0, limit)), key.Type().Value());
    if (!taken(candidate))
    {
        key = candidate;
        return;
    }
    // One database keeps where the numbering of this name stopped: the probe goes on from there.
    auto& hints = databases.front()->mNextWptNumber;
    // The reference points into the hint table for a single database, so counting up also stores
    // the new position. With several databases the count starts at 1 on each call and nothing is
    // remembered.
    int unhinted = 1;
    int& number =
        databases.size() == 1 ? hints.try_emplace({candidate, limit}, 1).first->second : unhinted;
    // If Dock and Dock1 are taken, the probe tries 1, then 2, and returns Dock2. The hint stays at
    // 2, so the next call tests 2 again, finds it taken if it was used, and goes on to 3.
    for (candidate = NumberedWptKey(key, number, limit); taken(candidate);)
        candidate = NumberedWptKey(key, ++number, limit);
    key = candidate;
}

// The name gives way to the digits: Harbour with number 12 and a limit of 7 keeps five letters and
// becomes Harbo12. If the digits fill the limit, no letters remain. The type is carried over.
WaypointId_t NumberedWptKey(const WaypointId_t& key, int number, unsigned maxLength)
{
    const std::wstring digits = std::to_wstring(number);
    const std::size_t room = maxLength > digits.size() ? maxLength - digits.size() : 0;
    return WaypointId_t(Name_t(key.Name().substr(0, room) + digits), key.Type().Value());
}

// Shared by the box searches: the index supplies the waypoints whose boxes meet the search box,
// the filter looks at the key, and keep makes the final decision on the waypoint. An empty box
// finds nothing.
template <class Keep>
Database_t::WaypointIds_t Database_t::Meeting(const geo::Box_t& box, const FilterIntf_t& filter,
                                              Keep keep) const
{
    WaypointIds_t found;
    if (box.IsEmpty())
        return found;
    const auto candidateEntries = mWaypoints.Index().Find(box);
    for (const WaypointTable_t::Entry_t entry : *candidateEntries)
        if (filter.HasWaypoint(entry->first) && keep(entry->second))
            found.insert(entry->first);
    return found;
}

Database_t::WaypointIds_t Database_t::wpt_find(const geo::Box_t& box,
                                               const FilterIntf_t& filter) const
{
    // The position is tested again because a waypoint outside the box may be a candidate through
    // its proximity area alone.
    return Meeting(box, filter,
                   [&box](const Waypoint_t& wpt) { return box.Contains(wpt.Position()); });
}

Database_t::WaypointIds_t Database_t::wpt_findprox(const geo::Box_t& box,
                                                   const FilterIntf_t& filter) const
{
    // Here reaching into the box with the proximity area is enough, so just the presence of a
    // proximity is tested.
    return Meeting(box, filter, [](const Waypoint_t& wpt) { return wpt.Proximity().IsKnown(); });
}

// Visits the waypoints inside the outer circle and, if an inner one is given, not inside that.
// With radii of 1000 and 200 metres around one centre, a waypoint at 200 is visited, while those
// at 150 and at exactly 1000 are not. An inner radius larger than the outer one throws.
template <class Visit>
void Database_t::ForEachInRing(const geo::Circle_t& outer,
                               const glo::Optional_t<geo::Circle_t>& inner,
                               const FilterIntf_t& filter, Visit visit) const
{
    if (inner.IsKnown() && inner.Value().Radius().Value() > outer.Radius().Value())
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    const double outerMetres = Metres(outer.Radius());
    // An entry across 180 degrees may come twice; the result sets keep it once.
    const geo::Box_t candidates = MetricSearchBox(outer.Centre(), outer.Radius().Value());
    const auto candidateEntries = mWaypoints.Index().Find(candidates);
    for (const WaypointTable_t::Entry_t entry : *candidateEntries)
    {
        if (!filter.HasWaypoint(entry->first))
            continue;
        const geo::Position_t& position = entry->second.Position();
        if (!(MetresBetween(outer.Centre(), position) < outerMetres))
            continue;
        // The inner circle is measured from its own centre, which needn't be that of the outer
        // one.
        if (inner.IsKnown() &&
            MetresBetween(inner.Value().Centre(), position) < Metres(inner.Value().Radius()))
            continue;
        visit(entry);
    }
}

Database_t::WaypointIds_t Database_t::wpt_find(const geo::Circle_t& outer,
                                               const glo::Optional_t<geo::Circle_t>& inner,
                                               const FilterIntf_t& filter) const
{
    WaypointIds_t found;
    ForEachInRing(outer, inner, filter,
                  [&found](const WaypointTable_t::Entry_t entry) { found.insert(entry->first); });
    return found;
}

Database_t::WaypointIds_t
Database_t::wpt_search_for(const std::wstring& text, const geo::Circle_t& outer,
                           const glo::Optional_t<geo::Circle_t>& inner) const
{
    // Converted once here, because the text helpers expect the needle in upper case.
    const std::wstring needle = glo::toupperstr(text, win::SystemEncoding());
    WaypointIds_t found;
    ForEachInRing(outer, inner, Filter_t(),
                  [&](const WaypointTable_t::Entry_t entry)
                  {
                      // The text search covers user waypoints and points of interest; other types
                      // are passed over even for an empty text, which otherwise matches everything
                      // in the ring.
                      const WaypointType_t& type = entry->first.Type();
                      if (!type.IsUser() && type.Value() != WaypointType_t::Poi)
                          return;
                      if (needle.empty() || TextsContain(entry->first, entry->second, needle))
                          found.insert(entry->first);
                  });
    return found;
}

// Types aren't indexed, so this walks the whole table.
Database_t::WaypointIds_t Database_t::WaypointsOfType(const WaypointType_t::Type_t& type) const
{
    WaypointIds_t found;
    for (const auto& [key, wpt] : mWaypoints)
        if (key.Type().Value() == type)
            found.insert(key);
    return found;
}

namespace
{
// The candidates of a thinned query are indexed by the same proximity rectangles as the
// table, held as the values themselves.
struct StoredBox_t
{
    geo::BoundingBox_t operator()(const geo::BoundingBox_t& box) const { return box; }
};
using CandidateMap_t = geo::SpatialMap_t<WaypointId_t, geo::BoundingBox_t, StoredBox_t>;

void AddCandidate(CandidateMap_t& candidates, const WaypointId_t& key, const Waypoint_t& wpt)
{
    candidates.insert({key, WaypointProximityBoundingBoxFunctor_t()(wpt)});
}

// Reduces the candidates to the representatives that FilterByMinDistance picks for the given
// distance and returns their keys. Both forms of wpt_find_distfiltered end up here once they
// exceed their threshold.
Database_t::WaypointIds_t Thinned(const CandidateMap_t& candidates,
                                  const geo::Semicircle_t& minDistance)
{
    Database_t::WaypointIds_t kept;
    const auto representatives = candidates.FilterByMinDistance(minDistance.Value());
    for (const CandidateMap_t::Entry_t entry : *representatives)
        kept.insert(entry->first);
    return kept;
}
} // namespace

Database_t::WaypointIds_t Database_t::wpt_find_distfiltered(const geo::Box_t& box,
                                                            const geo::Semicircle_t& minDistance,
                                                            unsigned threshold, bool& thinned) const
{
    WaypointIds_t found;
    if (box.IsEmpty())
        return found;
    const auto entries = mWaypoints.Index().Find(box);
    // The index hits are taken without a test of the position, so waypoints that reach into the
    // box by their proximity count too. Collecting them in a set first keeps a repeated entry from
    // counting twice against the threshold.
    for (const WaypointTable_t::Entry_t entry : *entries)
        found.insert(entry->first);
    if (found.size() <= threshold)
        return found;
    CandidateMap_t candidates;
    for (const WaypointTable_t::Entry_t entry : *entries)
        AddCandidate(candidates, entry->first, entry->second);
    // The flag is set when thinning takes place and isn't reset otherwise, so the caller must
    // initialise it to false.
    thinned = true;
    return Thinned(candidates, minDistance);
}

Database_t::WaypointIds_t Database_t::wpt_find_distfiltered(const geo::Box_t& box,
                                                            const geo::Semicircle_t& minDistance,
                                                            unsigned threshold,
                                                            const WaypointIds_t& priorityKeys,
                                                            unsigned priorityLimit, bool& thinned,
                                                            const FilterIntf_t& filter) const
{
    // Unlike the form without priority keys, this one counts just waypoints that pass the filter
    // and whose own position is in the box.
    const WaypointIds_t inside = wpt_find(box, filter);
    if (inside.size() <= threshold)
        return inside;
    WaypointIds_t result;
    for (const WaypointId_t& key : inside)
        if (priorityKeys.count(key) != 0 && result.size() <= priorityLimit)
            result.insert(key);
    CandidateMap_t candidates;
    for (const WaypointId_t& key : inside)
    {
        const wpt_const_iterator entry = mWaypoints.find(key);
        // Once thinning starts, waypoints of other than user types drop out unless they were
        // admitted as priority keys above.
        if (entry->first.Type().IsUser())
            AddCandidate(candidates, entry->first, entry->second);
    }
    const WaypointIds_t kept = Thinned(candidates, minDistance);
    // Priority keys stay in the result even if thinning would have removed them; the set absorbs
    // those that were picked both ways.
    result.insert(kept.begin(), kept.end());
    thinned = true;
    return result;
}

bool Database_t::GeoTaggedPhotoIsUsed(const std::wstring& path) const
{
    // Photos without a path are left out, so an empty path isn't reported as used.
    for (const auto& [key, wpt] : mWaypoints)
        if (key.Type().IsGeotaggedPhoto() && !wpt.PhotoPath().empty() && wpt.PhotoPath() == path)
            return true;
    return false;
}

const WaypointFileUse_t& Database_t::wpt_file_use() const
{
    // The file use is cached together with the table's change count and built again when that
    // count differs. The caller gets a reference to the cache itself, so its contents may change
    // with a later call after the table has changed.
    if (!mWptFileUse.BuiltAt(mWaypoints.Changes()))
    {
        mWptFileUse.Forget();
        for (const auto& [key, wpt] : mWaypoints)
            mWptFileUse.Add(wpt);
        mWptFileUse.Built(mWaypoints.Changes());
    }
    return mWptFileUse;
}
} // namespace odb
