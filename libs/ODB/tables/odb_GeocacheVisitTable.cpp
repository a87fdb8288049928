/*
 * Stores geocache visits under integer keys and answers questions about them by geocache code. Two
 * containers are kept in step: mVisits holds the visits by key, and mVisitsByCode holds one (code,
 * key) pair for each visit. StoreVisit, ReplaceVisit and DropVisit change both together, and
 * visit_insert, visit_update and visit_erase run them inside Commit along with the undo action and
 * the notice. The lookups walk the pairs of one code and fetch each visit by its key, relying on
 * every pair having its visit. A separate step carries the type of a visit over to the symbol of
 * the geocache's waypoint.
 */
#include "GLO/glo_Assert.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/odb_UndoActions.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace odb
{
namespace
{
constexpr Symbol_t gcGeocacheSymbol = 117;
constexpr Symbol_t gcGeocacheFoundSymbol = 118;

// Time is left out on purpose of this match; the callers compare it by their own rules.
bool SameGeocacheAndType(const GeocacheVisit_t& stored, const GeocacheVisit_t& visit)
{
    return stored.Code() == visit.Code() && stored.VisitType() == visit.VisitType();
}
} // namespace

// One above the highest key, or 0 for an empty table: keys 0, 1 and 7 give 8, so gaps are not
// filled. Nothing is reserved, and a second call before an insert returns the same key.
std::int64_t Database_t::visit_new_key() const
{
    return mVisits.empty() ? 0 : mVisits.rbegin()->first + 1;
}

// Counts up from the given key until no database holds it. With 3 taken in one database and 4 in
// another, 3 becomes 5; a key that is free everywhere stays as it is.
void Database_t::GloballyUniqueGeocacheVisitKey(std::int64_t& key, const Databases_t& databases)
{
    glo::Assert(!databases.empty(), __FILE__, __LINE__);
    while (std::any_of(databases.begin(), databases.end(),
                       [key](const Database_t* database)
                       { return database->mVisits.count(key) != 0; }))
        ++key;
}

void Database_t::visit_unique_key(std::int64_t& key) const
{
    GloballyUniqueGeocacheVisitKey(key, {this});
}

// The key must be free, which visit_insert checks beforehand. For a taken key the emplace would
// keep the old visit while the index gained a pair for the new code.
Database_t::visit_const_iterator Database_t::StoreVisit(std::int64_t key,
                                                        const GeocacheVisit_t& visit)
{
    const auto indexed = mVisitsByCode.emplace(visit.Code(), key).first;
    try
    {
        return mVisits.emplace(key, visit).first;
    }
    catch (...)
    {
        // Takes the pair out again, since a pair without a visit would make the lookups
        // dereference the end of mVisits.
        mVisitsByCode.erase(indexed);
        throw;
    }
}

void Database_t::ReplaceVisit(VisitTable_t::iterator entry, const GeocacheVisit_t& visit)
{
    // With an unchanged code the index pair stays right, and only the visit is assigned.
    if (entry->second.Code() == visit.Code())
    {
        entry->second = visit;
        return;
    }
    // Everything that can throw first, then the moves.
    GeocacheVisit_t replacement(visit);
    // The old pair is looked up while the entry still has its old code. If the copy above or the
    // emplace below throws, table and index are both as before.
    const auto old = mVisitsByCode.find(std::make_pair(entry->second.Code(), entry->first));
    mVisitsByCode.emplace(visit.Code(), entry->first);
    mVisitsByCode.erase(old);
    entry->second = std::move(replacement);
}

void Database_t::DropVisit(VisitTable_t::iterator entry)
{
    // The pair goes first because its code is read from the entry that the next line destroys.
    mVisitsByCode.erase(mVisitsByCode.find(std::make_pair(entry->second.Code(), entry->first)));
    mVisits.erase(entry);
}

Database_t::visit_const_iterator Database_t::visit_insert(std::int64_t key,
                                                          const GeocacheVisit_t& visit)
{
    if (mVisits.count(key) != 0)
        throw KeyExists_t(static_cast<long long>(key), __FILE__, __LINE__);
    return Commit(
        {eGeocacheVisitTable}, [&] { return StoreVisit(key, visit); },
        [&] { Record(GeocacheVisitInsert_t(*this, key)); },
        [&] { mBroadcaster.visit_insert(key, visit); });
}

Database_t::visit_const_iterator Database_t::visit_update(std::int64_t key,
                                                          const GeocacheVisit_t& visit)
{
    const auto entry = mVisits.find(key);
    if (entry == mVisits.end())
        throw KeyNotFound_t(L"VititId " + std::to_wstring(key), __FILE__, __LINE__);
    // Built before the change, as ReplaceVisit overwrites the old visit it needs.
    const GeocacheVisitUpdate_t undo(*this, key, entry->second);
    Commit(
        {eGeocacheVisitTable}, [&] { ReplaceVisit(entry, visit); }, [&] { Record(undo); },
        [&] { mBroadcaster.visit_update(key, visit); });
    return entry;
}

std::size_t Database_t::visit_erase(std::int64_t key)
{
    const auto entry = mVisits.find(key);
    if (entry == mVisits.end())
        return 0;
    const GeocacheVisit_t old(entry->second);
    Commit(
        {eGeocacheVisitTable}, [&] { DropVisit(entry); },
        [&] { Record(GeocacheVisitErase_t(*this, key, old)); },
        [&] { mBroadcaster.visit_erase(key); });
    return 1;
}

// A stored found visit of the same code matches whatever its time. Other types match if the stored
// one is not older: stored at 10:00, a visit of 9:00 or 10:00 exists already, one of 12:00 does
// not.
bool Database_t::visit_exists(const GeocacheVisit_t& visit) const
{
    const auto [first, last] = mVisitsByCode.equal_range(visit.Code());
    return std::any_of(first, last,
                       [&](const auto& indexed)
                       {
                           const GeocacheVisit_t& stored = mVisits.find(indexed.second)->second;
                           return SameGeocacheAndType(stored, visit) &&
                                  (stored.VisitType() == GeocacheVisit_t::eFound ||
                                   !(stored.Time() < visit.Time()));
                       });
}

// Returns the first visit in key order with the same code and type and an earlier time, or the
// end. For found visits this can give an entry although visit_exists is true, because here the
// time counts for them too.
Database_t::visit_const_iterator Database_t::visit_needs_update(const GeocacheVisit_t& visit) const
{
    const auto [first, last] = mVisitsByCode.equal_range(visit.Code());
    for (auto indexed = first; indexed != last; ++indexed)
    {
        const auto entry = mVisits.find(indexed->second);
        if (SameGeocacheAndType(entry->second, visit) && entry->second.Time() < visit.Time())
            return entry;
    }
    return mVisits.end();
}

Database_t::visit_const_iterator
Database_t::visit_find_latest_for_geocache(const std::wstring& code) const
{
    // In key order, so that of two equal times the smaller key stays.
    visit_const_iterator latest = mVisits.end();
    const auto [first, last] = mVisitsByCode.equal_range(code);
    for (auto indexed = first; indexed != last; ++indexed)
    {
        const auto entry = mVisits.find(indexed->second);
        // Visits of type eOther never become the latest; a geocache with nothing else yields the
        // end.
        if (entry->second.VisitType() != GeocacheVisit_t::eOther &&
            (latest == mVisits.end() || latest->second.Time() < entry->second.Time()))
            latest = entry;
    }
    return latest;
}

Database_t::visit_const_iterator
Database_t::visit_find_latest_for_geocache(const WaypointId_t& key) const
{
    return visit_find_latest_for_geocache(key.Name());
}

Database_t::visit_const_iterator
Database_t::visit_find_for_status(const WaypointId_t& key, GeocacheVisit_t::VisitType_t type) const
{
    // Walks the pairs backwards, so the visit with the highest key wins, whatever the times say.
    const auto [first, last] = mVisitsByCode.equal_range(key.Name());
    for (auto indexed = std::make_reverse_iterator(last);
         indexed != std::make_reverse_iterator(first); ++indexed)
    {
        const auto entry = mVisits.find(indexed->second);
        if (entry->second.VisitType() == type)
            return entry;
    }
    return mVisits.end();
}

// Returns true if the waypoint was changed. Just the two symbols above are swapped for each other,
// so a geocache with any other symbol keeps it.
bool Database_t::update_geocache_symbol(const GeocacheVisit_t& visit)
{
    const wpt_const_iterator entry =
        mWaypoints.find(WaypointId_t(Name_t(visit.Code()), WaypointType_t::Geocache));
    if (entry == mWaypoints.end())
        return false;
    const bool found = visit.VisitType() == GeocacheVisit_t::eFound;
    const Symbol_t symbol = entry->second.Symbol();
    Symbol_t replacement = symbol;
    if (symbol == gcGeocacheFoundSymbol && !found)
        replacement = gcGeocacheSymbol;
    else if (symbol == gcGeocacheSymbol && found)
        replacement = gcGeocacheFoundSymbol;
    // Leaves early so that the time stamp and the update are spared when the symbol already fits
    // the visit.
    if (replacement == symbol)
        return false;
    Waypoint_t wpt(entry->second);
    wpt.Symbol(replacement);
    wpt.UpdateTimeStamp();
    wpt_update(entry->first, wpt, true);
    return true;
}
} // namespace odb
