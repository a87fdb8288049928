#include "GLO/glo_Assert.h"
#include "ODB/odb_Database.h"
#include "ODB/odb_UndoActions.h"

#include <algorithm>
#include <string>

namespace odb
{
namespace
{
constexpr Symbol_t gcGeocacheSymbol = 117;
constexpr Symbol_t gcGeocacheFoundSymbol = 118;

bool SameGeocacheAndType(const GeocacheVisit_t& stored, const GeocacheVisit_t& visit)
{
    return stored.Code() == visit.Code() && stored.VisitType() == visit.VisitType();
}
} // namespace

std::int64_t Database_t::visit_new_key() const
{
    return mVisits.empty() ? 0 : mVisits.rbegin()->first + 1;
}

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

Database_t::visit_const_iterator Database_t::visit_insert(std::int64_t key,
                                                          const GeocacheVisit_t& visit)
{
    if (mVisits.count(key) != 0)
        throw KeyExists_t(static_cast<long long>(key), __FILE__, __LINE__);
    return Commit(
        {eGeocacheVisitTable}, [&] { return mVisits.emplace(key, visit).first; },
        [&] { Record(GeocacheVisitInsert_t(*this, key)); },
        [&] { mBroadcaster.visit_insert(key, visit); });
}

Database_t::visit_const_iterator Database_t::visit_update(std::int64_t key,
                                                          const GeocacheVisit_t& visit)
{
    const auto entry = mVisits.find(key);
    if (entry == mVisits.end())
        throw KeyNotFound_t(L"VititId " + std::to_wstring(key), __FILE__, __LINE__);
    const GeocacheVisitUpdate_t undo(*this, key, entry->second);
    Commit(
        {eGeocacheVisitTable}, [&] { entry->second = visit; }, [&] { Record(undo); },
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
        {eGeocacheVisitTable}, [&] { mVisits.erase(entry); },
        [&] { Record(GeocacheVisitErase_t(*this, key, old)); },
        [&] { mBroadcaster.visit_erase(key); });
    return 1;
}

bool Database_t::visit_exists(const GeocacheVisit_t& visit) const
{
    return std::any_of(mVisits.begin(), mVisits.end(),
                       [&visit](const auto& entry)
                       {
                           const GeocacheVisit_t& stored = entry.second;
                           return SameGeocacheAndType(stored, visit) &&
                                  (stored.VisitType() == GeocacheVisit_t::eFound ||
                                   !(stored.Time() < visit.Time()));
                       });
}

Database_t::visit_const_iterator Database_t::visit_needs_update(const GeocacheVisit_t& visit) const
{
    return std::find_if(mVisits.begin(), mVisits.end(),
                        [&visit](const auto& entry) {
                            return SameGeocacheAndType(entry.second, visit) &&
                                   entry.second.Time() < visit.Time();
                        });
}

Database_t::visit_const_iterator
Database_t::visit_find_latest_for_geocache(const std::wstring& code) const
{
    visit_const_iterator latest = mVisits.end();
    for (auto entry = mVisits.begin(); entry != mVisits.end(); ++entry)
        if (entry->second.Code() == code && entry->second.VisitType() != GeocacheVisit_t::eOther &&
            (latest == mVisits.end() || latest->second.Time() < entry->second.Time()))
            latest = entry;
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
    visit_const_iterator last = mVisits.end();
    for (auto entry = mVisits.begin(); entry != mVisits.end(); ++entry)
        if (entry->second.Code() == key.Name() && entry->second.VisitType() == type)
            last = entry;
    return last;
}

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
    if (replacement == symbol)
        return false;
    Waypoint_t wpt(entry->second);
    wpt.Symbol(replacement);
    wpt.UpdateTimeStamp();
    wpt_update(entry->first, wpt, true);
    return true;
}
} // namespace odb
