/*
 * Makes route and track keys that are free in one database or in several at once. An empty name
 * first gets a bare number from a counter, an automatic route name is built from the first and
 * last via, and FirstFree then adds a number if the key is taken. With a single database the probe
 * starts from that database's stored hint and moves it on, so even the const methods here change
 * counters and hints. The returned key is not reserved: it stays free until the caller stores it.
 */
#include "GLO/glo_Assert.h"
#include "GLO/glo_StringReplace.h"
#include "ODB/database/odb_Database.h"
#include "WIN/win_ResourceString.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace odb
{
namespace
{
template <class Key, class Find>
bool TakenIn(const Database_t::Databases_t& databases, const Key& key, Find find)
{
    return std::any_of(databases.begin(), databases.end(),
                       [&](const Database_t* database) { return find(*database, key); });
}

bool RouteTaken(const Database_t::Databases_t& databases, const RouteId_t& key)
{
    return TakenIn(databases, key,
                   [](const Database_t& database, const RouteId_t& candidate)
                   { return database.rte_find(candidate) != database.rte_end(); });
}

// The key when free, else the first free numbered key. One database keeps, per base key,
// the number below which every numbered key is taken: the probe goes on from there; with
// several databases it starts at 1.
template <class Key, class Numbered, class Taken>
Key FirstFree(const Key& key, std::map<Key, int>* hints, Numbered numbered, Taken taken)
{
    if (!taken(key))
        return key;
    // With "A", "A 1" and "A 2" taken and no hint yet, the probe tries 1, 2 and 3 and returns "A
    // 3". The number is a reference into the hints, so the hint is now 3; once "A 3" is stored,
    // the next call starts there and returns "A 4".
    int unhinted = 1;
    int& number = hints != nullptr ? hints->try_emplace(key, 1).first->second : unhinted;
    Key candidate = numbered(key, number);
    while (taken(candidate))
        candidate = numbered(key, ++number);
    return candidate;
}

std::wstring LocalizedRouteText(const wchar_t* text)
{
    return win::WResourceString_t(win::ResourceId_t(text, L"ODB"), __FILE__, __LINE__).Str();
}

// The via's text in an automatic name: a stored geocache's cache name, else the via's name.
bool GeocacheName(const Database_t& database, const WaypointId_t& key, std::wstring& text)
{
    // On false the text is left as it was, so the caller's fallback name stands and the next
    // database can be asked.
    if (!key.Type().IsGeocache())
        return false;
    const auto entry = database.wpt_find(key);
    if (entry == database.wpt_end())
        return false;
    const GeocacheData_t* cache = entry->second.GeocacheData();
    glo::Assert(cache != nullptr, __FILE__, __LINE__);
    text = cache->Name();
    return true;
}
} // namespace

RouteId_t NumberedRteKey(const RouteId_t& key, int number)
{
    // "Home" with 2 gives "Home 2". LowerRteNumberHint splits the name at its last blank and makes
    // the key again through this function, so both must keep to the same form.
    return RouteId_t(Name_t(key.Name() + L" " + std::to_wstring(number)), key.AutoName());
}

TrackId_t NumberedTrkKey(const TrackId_t& key, int number)
{
    wchar_t digits[16];
    // At least three digits are written: 7 gives " 007" and 1234 gives " 1234". The buffer has
    // room for the digits, sign and terminator of a 32-bit number.
    std::swprintf(digits, sizeof digits / sizeof *digits, L"%03d", number);
    return TrackId_t(Name_t(key.Name() + L" " + digits), key.Type().Value());
}

void Database_t::rte_new_key(RouteId_t& key) const
{
    // The counter moves past each number tried, taken or not: at 5 with "5" taken the key becomes
    // "6" and the counter 7. Numbers freed below the counter are not tried again until it is
    // reset.
    do
        key = RouteId_t(Name_t(std::to_wstring(mNextRouteKey++)), false);
    while (mRoutes.find(key) != mRoutes.end());
}

void Database_t::trk_new_key(TrackId_t& key) const
{
    do
        key = TrackId_t(Name_t(std::to_wstring(mNextTrackKey++)), key.Type().Value());
    while (mTracks.find(key) != mTracks.end());
}

void Database_t::rte_unique_key(RouteId_t& key) const
{
    GloballyUniqueRteKey(key, {this});
}

void Database_t::trk_unique_key(TrackId_t& key) const
{
    GloballyUniqueTrkKey(key, {this});
}

TrackId_t Database_t::trk_unique_key(const std::wstring& name) const
{
    TrackId_t key(Name_t(name), TrackType_t::UserTrack);
    trk_unique_key(key);
    return key;
}

TrackId_t Database_t::trk_numbered_key(const TrackId_t& key, int& number) const
{
    // Every number below the hint is taken: from at or below it the probe starts there and
    // its result is the new hint; from beyond it, the numbers between are unknown.
    int& hint = mNextTrkNumber.try_emplace(key, 1).first->second;
    // Must be read before number is raised to the hint. With a hint of 4, a call with 2 starts at
    // 4, and if that is taken ends at 5, which becomes the hint. A call with 9 starts at 9 and
    // leaves the hint at 4, since 5 to 8 were not looked at.
    const bool fromHint = number <= hint;
    number = std::max(number, hint);
    TrackId_t candidate = NumberedTrkKey(key, number);
    while (mTracks.find(candidate) != mTracks.end())
        candidate = NumberedTrkKey(key, ++number);
    if (fromHint)
        hint = number;
    return candidate;
}

void Database_t::GloballyUniqueRteKey(RouteId_t& key, const Databases_t& databases)
{
    glo::Assert(!databases.empty(), __FILE__, __LINE__);
    // The bare number is free in the first database only. If another database holds it, FirstFree
    // below still adds a number to it, for example "3 1".
    if (key.Name().empty() && !key.AutoName())
        databases.front()->rte_new_key(key);
    // A hint describes the table of one database, so it says nothing about what is free in
    // several.
    key = FirstFree(
        key, databases.size() == 1 ? &databases.front()->mNextRteNumber : nullptr, NumberedRteKey,
        [&databases](const RouteId_t& candidate) { return RouteTaken(databases, candidate); });
}

void Database_t::GloballyUniqueTrkKey(TrackId_t& key, const Databases_t& databases)
{
    glo::Assert(!databases.empty(), __FILE__, __LINE__);
    if (key.Name().empty())
        databases.front()->trk_new_key(key);
    const auto taken = [&databases](const TrackId_t& candidate)
    {
        return TakenIn(databases, candidate,
                       [](const Database_t& database, const TrackId_t& track)
                       { return database.trk_find(track) != database.trk_end(); });
    };
    key = FirstFree(key, databases.size() == 1 ? &databases.front()->mNextTrkNumber : nullptr,
                    NumberedTrkKey, taken);
}

RouteId_t Database_t::MakeAutoName(const Route_t& route,
                                   const glo::Optional_t<RouteId_t>& currentKey) const
{
    return MakeGloballyUniqueAutoName(route, {this}, currentKey);
}

RouteId_t Database_t::MakeGloballyUniqueAutoName(const Route_t& route, Databases_t databases,
                                                 const glo::Optional_t<RouteId_t>& currentKey)
{
    glo::Assert(!databases.empty(), __FILE__, __LINE__);
    std::wstring name = LocalizedRouteText(L"Empty");
    if (route.via_size() != 0)
    {
        const WaypointId_t& first = route.via_front().WaypointId();
        const WaypointId_t& last = route.Segments().back().via.WaypointId();
        std::wstring firstText = first.Name();
        std::wstring lastText = last.Name();
        bool firstSettled = false;
        bool lastSettled = false;
        // Databases are asked in order, and the first one that holds the geocache settles its
        // text; later ones cannot replace it.
        for (const Database_t* database : databases)
        {
            if (firstSettled && lastSettled)
                break;
            firstSettled = firstSettled || GeocacheName(*database, first, firstText);
            lastSettled = lastSettled || GeocacheName(*database, last, lastText);
        }
        name = glo::StringReplaceCopy(LocalizedRouteText(L"%1$@ to %2$@"), {firstText, lastText},
                                      __FILE__, __LINE__);
    }
    const RouteId_t automatic(Name_t(name), true);
    // The route already bears this name, so the name counts as taken by the route itself. Probing
    // would add a number to a name that need not change.
    if (currentKey.IsKnown() && !(currentKey.Value() < automatic) &&
        !(automatic < currentKey.Value()))
        return automatic;
    return FirstFree(
        automatic, databases.size() == 1 ? &databases.front()->mNextRteNumber : nullptr,
        NumberedRteKey,
        [&databases](const RouteId_t& candidate) { return RouteTaken(databases, candidate); });
}
} // namespace odb
