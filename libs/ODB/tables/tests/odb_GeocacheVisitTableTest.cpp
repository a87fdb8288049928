/*
 * Compares a database's geocache visit table with small hand-worked tables and with a plain walk
 * over its entries. The functions in scan answer a look-up by code the slow way, and
 * ExpectLookUpsMatchTheScan asks the database the same questions and expects the same entries
 * back. The long test runs its steps on one shared database, so each step starts from what the
 * earlier ones left behind and their order matters. The other tests cover new and unique keys,
 * undo with notification, exact code comparison and the geocache symbol that follows a visit.
 */
#include "BIN/bin_stringstream.h"
#include "DOC/doc_Input.h"
#include "ODB/core/odb_BadStream.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/core/odb_Key.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/tests/odb_TestDatabase.h"
#include "ODB/geocaches/odb_GeocacheData.h"
#include "ODB/operations/odb_Merge.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace odb
{
namespace
{
using test::Key;

// Sets just the three values the look-ups depend on and leaves the remaining fields empty, so two
// visits from here differ in code, type or time alone.
GeocacheVisit_t VisitOf(const std::wstring& code, GeocacheVisit_t::VisitType_t type, long time)
{
    return GeocacheVisit_t(code, type, glo::Time_t(time), L"", {}, {}, {}, false, {});
}

// The keys and times of the table, for comparing whole tables.
std::vector<std::pair<std::int64_t, long>> VisitRows(const Database_t& db)
{
    // Rows keep the table's own order, so a comparison with a literal vector checks order as well
    // as content.
    std::vector<std::pair<std::int64_t, long>> contents;
    for (auto entry = db.visit_begin(); entry != db.visit_end(); ++entry)
        contents.emplace_back(entry->first, static_cast<long>(entry->second.Time().Get()));
    return contents;
}

constexpr auto gcFound = GeocacheVisit_t::eFound;
constexpr auto gcNotFound = GeocacheVisit_t::eNotFound;
constexpr auto gcOther = GeocacheVisit_t::eOther;
constexpr auto gcNoVisit = GeocacheVisit_t::eNone;

// The look-ups by code as a walk over the whole table answers them.
namespace scan
{
// A stored found visit answers for a found probe whatever its time. Other types need a stored time
// no earlier than the probe's: with a not-found visit stored at 150, a probe at 150 exists and one
// at 151 does not.
bool Exists(const Database_t& db, const GeocacheVisit_t& visit)
{
    for (auto entry = db.visit_begin(); entry != db.visit_end(); ++entry)
        if (entry->second.Code() == visit.Code() &&
            entry->second.VisitType() == visit.VisitType() &&
            (entry->second.VisitType() == gcFound || !(entry->second.Time() < visit.Time())))
            return true;
    return false;
}

// Returns the first entry in table order that has the same code and type and is strictly older. A
// visit of equal time is no reason to update, and a later entry that is older still does not
// displace the first hit.
Database_t::visit_const_iterator NeedsUpdate(const Database_t& db, const GeocacheVisit_t& visit)
{
    for (auto entry = db.visit_begin(); entry != db.visit_end(); ++entry)
        if (entry->second.Code() == visit.Code() &&
            entry->second.VisitType() == visit.VisitType() && entry->second.Time() < visit.Time())
            return entry;
    return db.visit_end();
}

// The strict comparison lets the first of several equal times win, so a tie goes to the entry that
// comes earlier in the table. Visits of type gcOther are passed over however late they are.
Database_t::visit_const_iterator Latest(const Database_t& db, const std::wstring& code)
{
    auto latest = db.visit_end();
    for (auto entry = db.visit_begin(); entry != db.visit_end(); ++entry)
        if (entry->second.Code() == code && entry->second.VisitType() != gcOther &&
            (latest == db.visit_end() || latest->second.Time() < entry->second.Time()))
            latest = entry;
    return latest;
}

// Time plays no part here: each match replaces the one before, so the last matching entry in table
// order is returned even if an earlier one has a later time.
Database_t::visit_const_iterator ForStatus(const Database_t& db, const std::wstring& code,
                                           GeocacheVisit_t::VisitType_t type)
{
    auto last = db.visit_end();
    for (auto entry = db.visit_begin(); entry != db.visit_end(); ++entry)
        if (entry->second.Code() == code && entry->second.VisitType() == type)
            last = entry;
    return last;
}
} // namespace scan

// Every look-up by code, for every code the test uses (stored or no longer), every type and
// times around each stored one, against the walk over the table.
void ExpectLookUpsMatchTheScan(const Database_t& db, const std::string& step)
{
    // Codes without a visit must give the end iterator on both sides, and the spellings gc1 and
    // Gc1 reveal a look-up that ignores letter case.
    std::set<std::wstring> codes = {L"GC1", L"GC2", L"GC3", L"GC4", L"GC5", L"GC6",
                                    L"GC7", L"GC8", L"GC9", L"gc1", L"Gc1", L""};
    // These two lie outside the times the tests store, so there is a probe older and a probe newer
    // than all visits.
    std::set<long> times = {-1, 1'000'000};
    for (auto entry = db.visit_begin(); entry != db.visit_end(); ++entry)
    {
        codes.insert(entry->second.Code());
        const long time = static_cast<long>(entry->second.Time().Get());
        // A stored time of 100 adds 99, 100 and 101, which puts a probe on either side of the
        // boundary between older and equal.
        times.insert({time - 1, time, time + 1});
    }
    for (const std::wstring& code : codes)
    {
        // Iterators are compared, not visits, so an equal visit under another key counts as a
        // mismatch. That is what makes ties worth testing.
        EXPECT_EQ(scan::Latest(db, code), db.visit_find_latest_for_geocache(code)) << step;
        EXPECT_EQ(scan::Latest(db, code),
                  db.visit_find_latest_for_geocache(Key(code, WaypointType_t::Geocache)))
            << step;
        for (const auto type : {gcNoVisit, gcFound, gcNotFound, gcOther})
        {
            EXPECT_EQ(scan::ForStatus(db, code, type), db.visit_find_for_status(Key(code), type))
                << step;
            for (const long time : times)
            {
                const GeocacheVisit_t probe = VisitOf(code, type, time);
                EXPECT_EQ(scan::Exists(db, probe), db.visit_exists(probe)) << step;
                EXPECT_EQ(scan::NeedsUpdate(db, probe), db.visit_needs_update(probe)) << step;
            }
        }
    }
}

// Reading adds to what the database already holds, and an exception from the read passes through
// to the caller. The test of a stopped read relies on both.
void LoadVisits(Database_t& db, const std::vector<unsigned char>& bytes)
{
    bin::stringstream stream(bytes);
    doc::Input_t in(stream, DatabaseInfo(), L"");
    db.read(in);
}
} // namespace

TEST(GeocacheVisitTable, NewKeysFollowTheLargestAndUniqueKeysSkipEveryDatabase)
{
    Database_t db(Name_t(L"Caches"), 32);
    // An empty table starts its keys at 0.
    EXPECT_EQ(0, db.visit_new_key());
    for (const std::int64_t key : {0, 5, 2})
        db.visit_insert(key, VisitOf(L"GC1", gcFound, 1));
    // One more than the largest key, 5. The gaps at 1, 3 and 4 are not filled, and the order of
    // insertion does not matter.
    EXPECT_EQ(6, db.visit_new_key());

    Database_t first(Name_t(L"A"), 32);
    Database_t second(Name_t(L"B"), 32);
    first.visit_insert(3, VisitOf(L"GC1", gcFound, 1));
    first.visit_insert(4, VisitOf(L"GC1", gcFound, 1));
    second.visit_insert(5, VisitOf(L"GC1", gcFound, 1));
    // Starting at 3, the search steps over 3 and 4 in the first database and 5 in the second, and
    // stops at 6.
    std::int64_t key = 3;
    Database_t::GloballyUniqueGeocacheVisitKey(key, {&first, &second});
    EXPECT_EQ(6, key);
    key = 3;
    // Asked of the first database alone, the same start ends at 5, since only the second holds
    // that key.
    first.visit_unique_key(key);
    EXPECT_EQ(5, key);
}

TEST(GeocacheVisitTable, ChangesJournalNotifyAndUndo)
{
    test::UndoHost_t host;
    test::RecordingObserver_t observer;
    host.db.attach(observer);
    host.db.visit_insert(1, VisitOf(L"GC1", gcFound, 100));
    // Completing the transaction after each change makes it an undo step of its own. Without this,
    // one Undo could not be expected to take back exactly one change.
    host.db.transaction_complete();
    host.db.visit_update(1, VisitOf(L"GC1", gcNotFound, 200));
    host.db.transaction_complete();
    EXPECT_EQ(1u, host.db.visit_erase(1));
    host.db.transaction_complete();
    EXPECT_TRUE(VisitRows(host.db).empty());

    // The steps come back in reverse: the erased visit returns with its updated time 200, then its
    // first time 100, then the insert itself is taken back.
    host.Undo();
    EXPECT_EQ((std::vector<std::pair<std::int64_t, long>>{{1, 200}}), VisitRows(host.db));
    host.Undo();
    EXPECT_EQ((std::vector<std::pair<std::int64_t, long>>{{1, 100}}), VisitRows(host.db));
    host.Undo();
    EXPECT_TRUE(VisitRows(host.db).empty());
    // Redoing just the insert leaves key 1 taken, which the failing insert below needs.
    host.Redo();
    EXPECT_EQ((std::vector<std::pair<std::int64_t, long>>{{1, 100}}), VisitRows(host.db));

    // Failures change, notify and journal nothing.
    const std::size_t events = observer.events.size();
    EXPECT_THROW(host.db.visit_insert(1, VisitOf(L"GC2", gcFound, 1)), KeyExists_t);
    try
    {
        // Caught by hand rather than with EXPECT_THROW because the reason text must name the
        // missing key.
        host.db.visit_update(42, VisitOf(L"GC2", gcFound, 1));
        ADD_FAILURE() << "no exception";
    }
    catch (const KeyNotFound_t& error)
    {
        EXPECT_NE(std::wstring::npos, error.Reason().find(L"VititId 42"));
    }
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
    // At 900 this visit would be the latest of GC1 if the codes were compared without regard to
    // letter case.
    db.visit_insert(5, VisitOf(L"gc1", gcFound, 900));
    db.visit_insert(6, VisitOf(L"GC1", gcNotFound, 120));

    // Type 3 is never the latest; of two equal times the smaller key wins.
    EXPECT_EQ(3, db.visit_find_latest_for_geocache(L"GC1")->first);
    EXPECT_EQ(3, db.visit_find_latest_for_geocache(Key(L"GC1", WaypointType_t::Geocache))->first);
    EXPECT_EQ(db.visit_end(), db.visit_find_latest_for_geocache(L"GC9"));
    // The largest key of the type is returned, not the latest visit: key 6 at 120 is chosen over
    // key 4 at 150.
    EXPECT_EQ(6, db.visit_find_for_status(Key(L"GC1"), gcNotFound)->first);
    EXPECT_EQ(5, db.visit_find_for_status(Key(L"gc1"), gcFound)->first);
    EXPECT_EQ(db.visit_end(), db.visit_find_for_status(Key(L"GC9"), gcFound));

    // The two answers are independent. A found visit at 5000 exists because key 3 is found, and
    // yet key 3 needs the update because 150 is older than 5000.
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
        // The end iterator has no key to read, so it is turned into -1 before the comparison.
        EXPECT_EQ(c.needsUpdate, update == db.visit_end() ? -1 : update->first)
            << c.visit.Time().Get();
    }
}

TEST(GeocacheVisitTable, LookUpsByCodeFollowEveryChangeOfTheTable)
{
    test::UndoHost_t host;
    Database_t& db = host.db;
    // Closes the current change as one undo step, which the later Undo and Redo steps count on.
    const auto done = [&] { db.transaction_complete(); };
    Waypoint_t cache(test::At(1, 2));
    cache.Symbol(117);
    cache.GeocacheData(GeocacheData_t());
    // The steps build on each other, so moving, adding or removing one changes the keys and codes
    // the later ones find.
    const struct
    {
        const char* step;
        std::function<void()> change;
    } steps[] = {
        {"inserts with ties, type other and a code differing in case",
         [&]
         {
             // Keys 5, 2 and 7 share code and time, and the largest of them is not inserted last.
             // The latest must be key 2, so ties may not depend on the order of insertion.
             db.visit_insert(5, VisitOf(L"GC1", gcNotFound, 100));
             db.visit_insert(2, VisitOf(L"GC1", gcFound, 100));
             db.visit_insert(9, VisitOf(L"GC1", gcOther, 300));
             db.visit_insert(7, VisitOf(L"GC1", gcNotFound, 100));
             db.visit_insert(1, VisitOf(L"gc1", gcFound, 50));
             db.visit_insert(3, VisitOf(L"GC2", gcNotFound, 10));
             done();
         }},
        {"an update keeping the code",
         [&]
         {
             db.visit_update(5, VisitOf(L"GC1", gcFound, 400));
             done();
         }},
        {"an update moving the visit to another code",
         [&]
         {
             // Key 2 has to vanish from the answers for GC1 and appear in those for GC2. An index
             // that only adds the new code would fail the first half.
             db.visit_update(2, VisitOf(L"GC2", gcFound, 20));
             done();
         }},
        {"an erase",
         [&]
         {
             db.visit_erase(7);
             done();
         }},
        {"failures: a taken key, a missing key, an absent erase",
         [&]
         {
             // GC3 has no visit before or after. The scan that follows also asks for GC3, so an
             // index entry left by a failed change would show.
             EXPECT_THROW(db.visit_insert(3, VisitOf(L"GC3", gcFound, 1)), KeyExists_t);
             EXPECT_THROW(db.visit_update(42, VisitOf(L"GC3", gcFound, 1)), KeyNotFound_t);
             EXPECT_EQ(0u, db.visit_erase(42));
         }},
        {"undo of the erase and of the code change",
         [&]
         {
             // The first Undo brings key 7 back, the second returns key 2 from GC2 to GC1.
             host.Undo();
             host.Undo();
         }},
        {"redo of the code change", [&] { host.Redo(); }},
        {"a merge adding a found visit",
         [&]
         {
             // Both databases hold the waypoint but no visit for GC4, and they differ in the
             // symbol, 117 here and 118 in the source. The found visit expected below therefore
             // comes from the merge.
             db.wpt_insert(Key(L"GC4", WaypointType_t::Geocache), cache);
             Database_t source(Name_t(L"Source"), 32);
             Waypoint_t found(cache);
             found.Symbol(118);
             source.wpt_insert(Key(L"GC4", WaypointType_t::Geocache), found);
             MergeDatabase(source, db, true);
             EXPECT_EQ(gcFound, db.visit_find_latest_for_geocache(L"GC4")->second.VisitType());
         }},
        {"a copy, changed on its own",
         [&]
         {
             Database_t copy(db);
             ExpectLookUpsMatchTheScan(copy, "the copy");
             // Changes to the copy must not reach the database it was made from, which is scanned
             // again when this step ends.
             copy.visit_erase(5);
             copy.visit_insert(11, VisitOf(L"GC1", gcFound, 999));
             copy.visit_update(3, VisitOf(L"GC5", gcNotFound, 5));
             ExpectLookUpsMatchTheScan(copy, "the changed copy");
         }},
        {"the file read into an empty database and into one holding visits",
         [&]
         {
             const std::vector<unsigned char> bytes = test::SavedBytes(db);
             Database_t read(Name_t(L"Read"), 32);
             LoadVisits(read, bytes);
             EXPECT_EQ(db.visit_size(), read.visit_size());
             ExpectLookUpsMatchTheScan(read, "read");
             Database_t other(Name_t(L"Other"), 32);
             other.visit_insert(100, VisitOf(L"GC1", gcNotFound, 5000));
             other.visit_insert(3, VisitOf(L"GC6", gcFound, 1));
             // Key 3 is taken: the read stops there, keys 1 and 2 read before it stay.
             EXPECT_THROW(LoadVisits(other, bytes), BadStream_t);
             // Keys 3 and 100 were there before, and keys 1 and 2 came from the stream.
             EXPECT_EQ(4u, other.visit_size());
             ExpectLookUpsMatchTheScan(other, "a read stopped by a taken key");
         }},
        // Each refill takes a key of before under another code: an entry left in the index
        // would answer for the old code.
        {"the table cleared, then filled again",
         [&]
         {
             db.visit_clear();
             ExpectLookUpsMatchTheScan(db, "cleared");
             db.visit_insert(5, VisitOf(L"GC7", gcFound, 1));
             done();
         }},
        {"the whole database cleared, then fast cleared",
         [&]
         {
             db.clear();
             ExpectLookUpsMatchTheScan(db, "cleared whole");
             db.visit_insert(5, VisitOf(L"GC8", gcFound, 1));
             ExpectLookUpsMatchTheScan(db, "filled again");
             db.fast_clear();
             ExpectLookUpsMatchTheScan(db, "fast cleared");
             db.visit_insert(5, VisitOf(L"GC1", gcNotFound, 2));
         }},
    };
    // Scanning after each step ties a mismatch to the change that caused it, and the step's text
    // names it in the failure message.
    for (const auto& step : steps)
    {
        step.change();
        ExpectLookUpsMatchTheScan(db, step.step);
    }
    // Only key 5, inserted after the fast clear, is left.
    EXPECT_EQ(1u, db.visit_size());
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
    // Attached after both waypoints are inserted, so the recorded changes start with the symbol
    // updates.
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
    for (const auto& step : steps)
    {
        // The result tells whether the symbol really changed: a second found visit meets 118
        // already and returns false.
        EXPECT_EQ(step.changed, db.update_geocache_symbol(step.visit)) << step.visit.Time().Get();
        EXPECT_EQ(step.symbol, db.wpt_find(Key(L"GC1"))->second.Symbol())
            << step.visit.Time().Get();
    }
    EXPECT_EQ(18, db.wpt_find(Key(L"GC2"))->second.Symbol());
    // Two notifications for six visits: the calls that return false tell the observer nothing.
    EXPECT_EQ((std::vector<std::wstring>{L"wpt_update GC1", L"wpt_update GC1"}),
              observer.Changes());
}
} // namespace odb
