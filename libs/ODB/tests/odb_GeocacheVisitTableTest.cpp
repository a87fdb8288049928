/*
 * Checks the table of geocache visits in Database_t: how keys are chosen, how changes are undone
 * and announced to observers, what the queries return, and how a visit switches a waypoint's
 * symbol. VisitOf builds visits that differ in code, type and time alone, and VisitRows reduces
 * the table to keys and times, so its state after an undo is compared in one step. Letter case
 * matters to the queries on visits but not to the symbol switch when it looks for its waypoint.
 */
#include "ODB/odb_Database.h"
#include "ODB/odb_Key.h"
#include "ODB/tests/odb_TestDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace odb
{
namespace
{
using test::Key;

GeocacheVisit_t VisitOf(const std::wstring& code, GeocacheVisit_t::VisitType_t type, long time)
{
    return GeocacheVisit_t(code, type, glo::Time_t(time), L"", {}, {}, {}, false, {});
}

// The keys and times of the table, for comparing whole tables.
std::vector<std::pair<std::int64_t, long>> VisitRows(const Database_t& db)
{
    std::vector<std::pair<std::int64_t, long>> contents;
    for (auto entry = db.visit_begin(); entry != db.visit_end(); ++entry)
        contents.emplace_back(entry->first, static_cast<long>(entry->second.Time().Get()));
    return contents;
}

constexpr auto gcFound = GeocacheVisit_t::eFound;
constexpr auto gcNotFound = GeocacheVisit_t::eNotFound;
constexpr auto gcOther = GeocacheVisit_t::eOther;
constexpr auto gcNoVisit = GeocacheVisit_t::eNone;
} // namespace

TEST(GeocacheVisitTable, NewKeysFollowTheLargestAndUniqueKeysSkipEveryDatabase)
{
    Database_t db(Name_t(L"Caches"), 32);
    EXPECT_EQ(0, db.visit_new_key());
    for (const std::int64_t key : {0, 5, 2})
        db.visit_insert(key, VisitOf(L"GC1", gcFound, 1));
    // The largest key, 5, plus 1. The gaps at 1, 3 and 4 are not filled, and the order of
    // insertion has no influence.
    EXPECT_EQ(6, db.visit_new_key());

    Database_t first(Name_t(L"A"), 32);
    Database_t second(Name_t(L"B"), 32);
    first.visit_insert(3, VisitOf(L"GC1", gcFound, 1));
    first.visit_insert(4, VisitOf(L"GC1", gcFound, 1));
    second.visit_insert(5, VisitOf(L"GC1", gcFound, 1));
    // The key is both input and result: the first candidate goes in, a free key comes out. 3 and 4
    // are taken in first and 5 in second, which leaves 6.
    std::int64_t key = 3;
    Database_t::GloballyUniqueGeocacheVisitKey(key, {&first, &second});
    EXPECT_EQ(6, key);
    key = 3;
    // Against first alone 5 is free, although second uses it.
    first.visit_unique_key(key);
    EXPECT_EQ(5, key);
}

TEST(GeocacheVisitTable, ChangesJournalNotifyAndUndo)
{
    test::UndoHost_t host;
    test::RecordingObserver_t observer;
    host.db.attach(observer);
    host.db.visit_insert(1, VisitOf(L"GC1", gcFound, 100));
    host.db.transaction_complete();
    host.db.visit_update(1, VisitOf(L"GC1", gcNotFound, 200));
    host.db.transaction_complete();
    EXPECT_EQ(1u, host.db.visit_erase(1));
    host.db.transaction_complete();
    EXPECT_TRUE(VisitRows(host.db).empty());

    host.Undo();
    EXPECT_EQ((std::vector<std::pair<std::int64_t, long>>{{1, 200}}), VisitRows(host.db));
    host.Undo();
    EXPECT_EQ((std::vector<std::pair<std::int64_t, long>>{{1, 100}}), VisitRows(host.db));
    host.Undo();
    EXPECT_TRUE(VisitRows(host.db).empty());
    // Redoes the insert and not the update after it, so the row has time 100 and not 200.
    host.Redo();
    EXPECT_EQ((std::vector<std::pair<std::int64_t, long>>{{1, 100}}), VisitRows(host.db));

    // Failures change, notify and journal nothing.
    const std::size_t events = observer.events.size();
    EXPECT_THROW(host.db.visit_insert(1, VisitOf(L"GC2", gcFound, 1)), KeyExists_t);
    try
    {
        host.db.visit_update(42, VisitOf(L"GC2", gcFound, 1));
        ADD_FAILURE() << "no exception";
    }
    catch (const KeyNotFound_t& error)
    {
        EXPECT_NE(std::wstring::npos, error.Reason().find(L"VititId 42"));
    }
    // Erasing a missing key is no error: it returns a count of 0, where updating one throws.
    EXPECT_EQ(0u, host.db.visit_erase(42));
    EXPECT_EQ(events, observer.events.size());
    EXPECT_EQ(1u, host.db.visit_size());
}

TEST(GeocacheVisitTable, QueriesCompareCodesExactly)
{
    Database_t db(Name_t(L"Caches"), 32);
    db.visit_insert(1, VisitOf(L"GC1", gcNotFound, 100));
    db.visit_insert(2, VisitOf(L"GC1", gcOther, 200));
    db.visit_insert(3, VisitOf(L"GC1", gcFound, 150));
    db.visit_insert(4, VisitOf(L"GC1", gcNotFound, 150));
    db.visit_insert(5, VisitOf(L"gc1", gcFound, 900));
    db.visit_insert(6, VisitOf(L"GC1", gcNotFound, 120));

    // Type 3 is never the latest; of two equal times the smaller key wins.
    EXPECT_EQ(3, db.visit_find_latest_for_geocache(L"GC1")->first);
    EXPECT_EQ(3, db.visit_find_latest_for_geocache(Key(L"GC1", WaypointType_t::Geocache))->first);
    EXPECT_EQ(db.visit_end(), db.visit_find_latest_for_geocache(L"GC9"));
    // Of the not-found rows 1, 4 and 6 the answer is the one with the largest key, even though row
    // 4 has the later time, 150 against 120.
    EXPECT_EQ(6, db.visit_find_for_status(Key(L"GC1"), gcNotFound)->first);
    EXPECT_EQ(5, db.visit_find_for_status(Key(L"gc1"), gcFound)->first);
    EXPECT_EQ(db.visit_end(), db.visit_find_for_status(Key(L"GC9"), gcFound));

    // A not-found visit at 150 exists because row 4 has that very time. Rows 1 and 6 are older, at
    // 100 and 120, and the smaller key, 1, is the one to update. At 151 no row has the time, so
    // exists turns false while the row to update remains 1.
    const struct
    {
        GeocacheVisit_t visit;
        bool exists;
        std::int64_t needsUpdate; // -1: none
    } cases[] = {
        {VisitOf(L"GC1", gcFound, 5000), true, 3},    // found: whatever the time
        {VisitOf(L"GC1", gcNotFound, 150), true, 1},  // one as new
        {VisitOf(L"GC1", gcNotFound, 151), false, 1}, // all older
        {VisitOf(L"GC1", gcNotFound, 100), true, -1}, // none older
        {VisitOf(L"GC1", gcNoVisit, 100), false, -1}, // no visit of the type
        {VisitOf(L"Gc1", gcFound, 100), false, -1},   // letter case counts
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.exists, db.visit_exists(c.visit)) << c.visit.Time().Get();
        const auto update = db.visit_needs_update(c.visit);
        EXPECT_EQ(c.needsUpdate, update == db.visit_end() ? -1 : update->first)
            << c.visit.Time().Get();
    }
}

TEST(GeocacheVisitTable, VisitsSwitchTheGeocacheSymbol)
{
    Database_t db(Name_t(L"Caches"), 32);
    Waypoint_t cache(test::At(1, 2));
    cache.Symbol(117);
    db.wpt_insert(Key(L"GC1", WaypointType_t::Geocache), cache);
    Waypoint_t other(test::At(1, 2));
    other.Symbol(18);
    db.wpt_insert(Key(L"GC2", WaypointType_t::Geocache), other);
    test::RecordingObserver_t observer;
    db.attach(observer);

    // The symbol of GC1 after each visit.
    const struct
    {
        GeocacheVisit_t visit;
        bool changed;
        Symbol_t symbol;
    } steps[] = {
        {VisitOf(L"gc1", gcFound, 1), true, 118}, // the waypoint's name ignores letter case
        {VisitOf(L"GC1", gcFound, 2), false, 118},
        {VisitOf(L"GC1", gcNotFound, 3), true, 117},
        {VisitOf(L"GC1", gcNotFound, 4), false, 117},
        {VisitOf(L"GC2", gcFound, 5), false, 117}, // neither 117 nor 118
        {VisitOf(L"GC9", gcFound, 6), false, 117}, // no such waypoint
    };
    // The steps build on each other, since GC1 keeps its symbol from one to the next: moving or
    // removing a row alters what later rows must expect. Found turns 117 into 118, not found turns
    // it back.
    for (const auto& step : steps)
    {
        EXPECT_EQ(step.changed, db.update_geocache_symbol(step.visit)) << step.visit.Time().Get();
        EXPECT_EQ(step.symbol, db.wpt_find(Key(L"GC1"))->second.Symbol())
            << step.visit.Time().Get();
    }
    EXPECT_EQ(18, db.wpt_find(Key(L"GC2"))->second.Symbol());
    // Six steps but two updates: a step that changes nothing sends nothing to observers.
    EXPECT_EQ((std::vector<std::wstring>{L"wpt_update GC1", L"wpt_update GC1"}),
              observer.Changes());
}
} // namespace odb
