/*
 * Tests how the restriction code adds up road fees at a junction. Each test builds a
 * RestrJunction_t from hand-made fee records and then calls the fee code with a FeeTestRun_t,
 * which bundles configuration, search state and the money work area. Results gather in that work
 * area, so totals and counts carry over from call to call within one run. Prices come from the
 * records themselves, from a stub lookup, or from a small SQL database written to a scratch
 * folder.
 */
#include "UNT/MDB/route/mdb_RteRestrFee.h"

#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/sql/tests/mdb_SqlTestDb.h"
#include "mdb_RteRestrTestJunction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using FeeTestJ = RestrJunction_t;

// A modifier-list entry in force at all times with a fee group (16 bits) and an amount (16
// bits; 0: none stored).
mdbw::DtmEntry_t FeeTestEntry(std::uint16_t group, std::uint16_t amount)
{
    mdbw::DtmEntry_t e;
    // Bit 0 announces a group and the value 2 in bits 2 and 3 a 16-bit amount; the fields follow
    // in that order, low byte first. Group 5 with amount 300 gives the bytes 9, 5, 0, 0x2C, 1. A
    // zero field is left out altogether, so its flag must stay clear.
    const std::uint8_t f = static_cast<std::uint8_t>((group ? 1 : 0) | (amount ? 2 << 2 : 0));
    e.ext = {f};
    if (group)
        e.ext.insert(e.ext.end(),
                     {static_cast<std::uint8_t>(group), static_cast<std::uint8_t>(group >> 8)});
    if (amount)
        e.ext.insert(e.ext.end(),
                     {static_cast<std::uint8_t>(amount), static_cast<std::uint8_t>(amount >> 8)});
    return e;
}

// A fee record from V to `to` over link index `link`.
mdbw::Bytes_t FeeTestRecord(const FeeTestJ::Refs_t& n, int to, std::uint8_t link, std::uint16_t sub,
                            const std::vector<mdbw::DtmEntry_t>& entries, mdbw::Bytes_t tail = {})
{
    mdbw::Restr_t r;
    r.kind = 10;
    r.sub = sub;
    r.nodes = {n[FeeTestJ::V], n[static_cast<std::size_t>(to)]};
    r.links = {link};
    // Records priced by id pass no entries and keep the default list; their four-byte id, low byte
    // first, travels in the tail.
    if (!entries.empty())
        r.dtm = mdbw::DtmList(entries);
    r.tail = std::move(tail);
    return mdbw::LinkRestr(r);
}

// The fee database of the tests: prices id 77 at 450 in currency 978, fails for the rest.
int FeeTestLookup(void* context, const MDB_rte_cfg_type*, std::uint32_t fee_id, const scposn_type*,
                  std::uint32_t* amount, std::uint16_t* currency)
{
    // Counted before the id is checked, so a failed lookup counts as well and a test can tell that
    // none was made at all.
    ++*static_cast<int*>(context);
    if (fee_id != 77)
        return 3;
    *amount = 450;
    *currency = 978;
    return 0;
}

// Holds what one fee calculation needs and links the parts by address. Because w points at cfg,
// money and lookups of the same object, a run must not be copied or moved, and the junction it
// refers to must outlive it. A new run starts again with zero totals.
class FeeTestRun_t
{
public:
    explicit FeeTestRun_t(FeeTestJ& j) : mJ(j)
    {
        MDB_rte_init_monetary_cost_wa(&money);
        money.details = details;
        money.detail_capacity = 4;
        cfg = JunctionTestCfg();
        cfg.time_windows_off = 1;
        w.cfg = &cfg;
        w.money = &money;
        w.fee_lookup = FeeTestLookup;
        w.fee_context = &lookups;
    }
    ~FeeTestRun_t() { MDB_rte_destroy_monetary_cost_wa(&money); }
    // The fees of V's adjacency towards C (0) or A (1).
    int At(std::size_t adjacency)
    {
        // Adjs() returns a temporary vector, so the entry is copied before its address is passed
        // on.
        const MDB_adj_node_info_type a = mJ.Adjs()[adjacency];
        return RTE_get_money_restrs(mJ.Wa(), &w, &mJ.Info(), &mJ.Block(), mJ.ListPos(), &a, 0);
    }

    MDB_rte_monetary_cost_wa_t money{};
    MDB_detailed_fee_info_t details[4]{};
    MDB_rte_cfg_type cfg{};
    RTE_restr_search_type w{};
    int lookups = 0;

private:
    FeeTestJ& mJ;
};
} // namespace

TEST(RteRestrFee, GroupsCollectedOncePerRoute)
{
    FeeTestJ j(
        [](const FeeTestJ::Refs_t& n)
        {
            // Sub-code 2 puts a group on the route's list, sub-code 1 charges an amount if its
            // group is on it. Both links name group 5 for collecting, so the second visit meets a
            // duplicate.
            return std::vector<mdbw::Bytes_t>{
                FeeTestRecord(n, FeeTestJ::C, 2, 2, {FeeTestEntry(5, 0)}),
                FeeTestRecord(n, FeeTestJ::A, 3, 2, {FeeTestEntry(5, 0)}),
                FeeTestRecord(n, FeeTestJ::C, 2, 1, {FeeTestEntry(5, 300)}),
                FeeTestRecord(n, FeeTestJ::A, 3, 1, {FeeTestEntry(6, 999)}),
            };
        });
    ASSERT_EQ(j.Status(), 0);
    FeeTestRun_t run(j);
    // Towards A group 5 is collected, while the 999 of group 6 finds no such group and is dropped.
    // Towards C group 5 is met again and its 300 is charged, which makes one group, one fee and a
    // total of 300.
    ASSERT_EQ(run.At(1), 0);
    ASSERT_EQ(run.At(0), 0);
    // Group 5 is collected once; the group fee of 5 applies, that of 6 (never collected) not.
    ASSERT_EQ(run.money.count, 1u);
    EXPECT_EQ(run.money.items[0], 5u);
    EXPECT_EQ(run.money.total, 300u);
    EXPECT_EQ(run.money.fee_count, 1);
    EXPECT_EQ(run.details[0].amount, 300u);
    EXPECT_EQ(run.details[0].source, 3);

    // A group of an earlier calculation (below base_count) is found and not inserted again.
    FeeTestRun_t again(j);
    again.money.items = static_cast<std::uint32_t*>(std::malloc(20 * sizeof(std::uint32_t)));
    again.money.items[0] = 5;
    again.money.count = again.money.base_count = 1;
    again.money.capacity = 20;
    ASSERT_EQ(again.At(0), 0);
    EXPECT_EQ(again.money.count, 1u);
    EXPECT_EQ(again.money.total, 300u);
}

TEST(RteRestrFee, DirectFeesAndTheFeeDatabase)
{
    FeeTestJ j(
        [](const FeeTestJ::Refs_t& n)
        {
            // Sub-code 3 is a fee without a group. The low four bits hold the sub-code and the
            // next ones the class, so 3 | 7 << 4 is 0x73.
            return std::vector<mdbw::Bytes_t>{
                // Two windows with their amounts, both in force with time windows off.
                FeeTestRecord(n, FeeTestJ::C, 2, 3, {FeeTestEntry(0, 100), FeeTestEntry(0, 250)}),
                // Class 7: priced by the fee database, without modifier list.
                FeeTestRecord(n, FeeTestJ::C, 2, 3 | 7 << 4, {}, {77, 0, 0, 0}),
                FeeTestRecord(n, FeeTestJ::A, 3, 3 | 7 << 4, {}, {78, 0, 0, 0}),
            };
        });
    ASSERT_EQ(j.Status(), 0);
    {
        FeeTestRun_t run(j);
        ASSERT_EQ(run.At(0), 0);
        // The two windows count as two fees but share one detail entry of 350; the database price
        // has its own, so three fees give two details.
        EXPECT_EQ(run.money.total, 100u + 250u + 450u);
        EXPECT_EQ(run.money.fee_count, 3);
        EXPECT_EQ(run.money.currency, 978);
        EXPECT_EQ(run.details[0].amount, 350u);
        EXPECT_EQ(run.details[0].source, 2);
        EXPECT_EQ(run.details[1].amount, 450u);
        EXPECT_EQ(run.details[1].currency, 978);
        EXPECT_EQ(run.details[1].source, 1);
        // A fee that cannot be priced makes the total unknown and is counted.
        ASSERT_EQ(run.At(1), 0);
        // The all-ones value replaces the 800 gathered so far, yet the fee still raises the count
        // from 3 to 4.
        EXPECT_EQ(run.money.total, 0xFFFFFFFFu);
        EXPECT_EQ(run.money.fee_count, 4);
        EXPECT_EQ(run.lookups, 2);
    }
    {
        // Pedestrians pay nothing, whatever the fee factors say.
        FeeTestRun_t run(j);
        run.cfg.ped_flags[3] = 1;
        run.cfg.use_fee_factors = 1;
        ASSERT_EQ(run.At(0), 0);
        EXPECT_EQ(run.money.total, 0u);
        EXPECT_EQ(run.money.fee_count, 0);
        // The zero shows that the fee is waived before the database is asked, not priced and then
        // dropped.
        EXPECT_EQ(run.lookups, 0);
    }
}

TEST(RteRestrFee, FullGroupListStaysAsItWas)
{
    FeeTestJ j(
        [](const FeeTestJ::Refs_t& n) {
            return std::vector<mdbw::Bytes_t>{
                FeeTestRecord(n, FeeTestJ::C, 2, 2, {FeeTestEntry(5, 0)})};
        });
    ASSERT_EQ(j.Status(), 0);
    FeeTestRun_t run(j);
    // Ten below the limit a growth step of 20 would pass it, so the insertion has to fail.
    const std::uint32_t full = RTE_FEE_GROUPS_MAX - 10;
    run.money.items = static_cast<std::uint32_t*>(std::malloc(full * sizeof(std::uint32_t)));
    ASSERT_NE(run.money.items, nullptr);
    // Ascending values from 100 keep the list sorted and leave group 5 out, so the call has to
    // insert rather than find it.
    for (std::uint32_t i = 0; i < full; ++i)
        run.money.items[i] = 100 + i;
    run.money.count = run.money.capacity = full;
    const std::uint32_t* before = run.money.items;
    EXPECT_EQ(run.At(0), 1);
    EXPECT_EQ(run.money.items, before);
    EXPECT_EQ(run.money.count, full);
    EXPECT_EQ(run.money.capacity, full);
    EXPECT_EQ(run.money.items[0], 100u);
    // Below the limit the list grows by 20 and keeps its order.
    run.money.count = run.money.capacity = 3;
    // Capacity goes from 3 to 23, and 5 lands ahead of 100, 101 and 102 because the list is held
    // in ascending order.
    ASSERT_EQ(run.At(0), 0);
    EXPECT_EQ(run.money.capacity, 23u);
    ASSERT_EQ(run.money.count, 4u);
    EXPECT_EQ(run.money.items[0], 5u);
    EXPECT_EQ(run.money.items[1], 100u);
}

TEST(RteRestrFee, PartialEndLinks)
{
    // The goal lies on link 1 (B to V), node2 = V: its part at V is the backward adjacency.
    FeeTestJ j(
        [](const FeeTestJ::Refs_t& n) {
            return std::vector<mdbw::Bytes_t>{
                FeeTestRecord(n, FeeTestJ::B, 1, 3, {FeeTestEntry(0, 40)})};
        });
    ASSERT_EQ(j.Status(), 0);
    // The goal's map is found through a map cache by map_id, so the junction's work area has to be
    // registered there first.
    JunctionTestMaps_t maps(j.Wa());
    ASSERT_EQ(maps.Status(), 0);
    FeeTestRun_t run(j);
    run.w.maps = maps.Cache();
    MDB_rte_goal_type goal{};
    goal.node1 = j.Id(FeeTestJ::B);
    goal.node2 = j.Id(FeeTestJ::V);
    goal.link_id = 1001;
    goal.map_id = j.Wa()->map_id;
    // The search state keeps only the address, so later changes to goal take effect at the next
    // call without setting it again.
    run.w.goals[0] = &goal;
    // At the end point itself nothing is charged.
    ASSERT_EQ(RTE_get_goal_money_restrs(&run.w, j.Id(FeeTestJ::V), 0), 0);
    EXPECT_EQ(run.money.total, 0u);
    // With a distance other than 0 part of the link is driven; its fee of 40 is then charged
    // whole, not in proportion to the distance.
    goal.dist2 = 500;
    ASSERT_EQ(RTE_get_goal_money_restrs(&run.w, j.Id(FeeTestJ::V), 0), 0);
    EXPECT_EQ(run.money.total, 40u);
    goal.map_id = 99;
    EXPECT_EQ(RTE_get_goal_money_restrs(&run.w, j.Id(FeeTestJ::V), 0), 1);
}

TEST(RteRestrFee, WithoutALookupTheTollFeeDatabasesPrice)
{
    FeeTestJ j(
        [](const FeeTestJ::Refs_t& n)
        {
            return std::vector<mdbw::Bytes_t>{
                FeeTestRecord(n, FeeTestJ::C, 2, 3 | 7 << 4, {}, {77, 0, 0, 0}),
                FeeTestRecord(n, FeeTestJ::A, 3, 3 | 7 << 4, {}, {78, 0, 0, 0})};
        });
    ASSERT_EQ(j.Status(), 0);
    // One toll-fee database over the whole world for 2012 that prices toll 77 alone.
    tst::ScratchFolder_t folder;
    mdbt::SqlTestRegistryScope_t scope;
    scope.Registry().RegisterFileCollection(boost::make_shared<mdb::SqlFileCollection_t>(12));
    const std::string path = folder.Path("fees.db");
    mdbt::SqlTestExec(path,
                      "CREATE TABLE orvelt_metadata (database_class INTEGER, version INTEGER,"
                      " schema_version INTEGER, part_number TEXT, description TEXT, copyright TEXT,"
                      " create_timestamp TEXT);"
                      "INSERT INTO orvelt_metadata VALUES (12, 1, 1, 'PN', 'Fees', '(c)',"
                      " '2012-01-01 00:00:00');"
                      "CREATE TABLE DTFMetaData (Currency INTEGER, MinLat INTEGER, MinLon INTEGER,"
                      " MaxLat INTEGER, MaxLon INTEGER, ValidStart TEXT, ValidEnd TEXT);"
                      "INSERT INTO DTFMetaData VALUES (978, -2147483647, -2147483647, 2147483647,"
                      " 2147483647, '2012-01-01 00:00:00', '2012-12-31 23:59:00');"
                      "CREATE TABLE FeeData (TollId INTEGER, DayMask INTEGER, Start_Time INTEGER,"
                      " End_Time INTEGER, Vehicle_type INTEGER, FeeData INTEGER);"
                      "INSERT INTO FeeData VALUES (77, 254, 0, 1440, 0, 450);");
    scope.Add(path);
    FeeTestRun_t run(j);
    // The day has to lie between ValidStart and ValidEnd of the database for its fees to apply.
    const date_type date{6, 1, 2012};
    const time_type time{8, 0, 30};
    run.cfg.date = &date;
    run.cfg.time = &time;
    // A null lookup switches the fee code to the registered toll-fee databases, so the stub and
    // its counter play no part here.
    run.w.fee_lookup = nullptr;
    ASSERT_EQ(run.At(0), 0);
    EXPECT_EQ(run.money.total, 450u);
    EXPECT_EQ(run.money.currency, 978);
    EXPECT_EQ(run.money.fee_count, 1);
    // The database has no fee for toll 78: the total becomes unknown.
    ASSERT_EQ(run.At(1), 0);
    EXPECT_EQ(run.money.total, 0xFFFFFFFFu);
    EXPECT_EQ(run.money.fee_count, 2);
}

TEST(RteRestrFee, TheSearchsLookupReadsTheTollFeeDatabasesOnceForAllItsFees)
{
    FeeTestJ j(
        [](const FeeTestJ::Refs_t& n)
        {
            return std::vector<mdbw::Bytes_t>{
                FeeTestRecord(n, FeeTestJ::C, 2, 3 | 7 << 4, {}, {77, 0, 0, 0})};
        });
    ASSERT_EQ(j.Status(), 0);
    tst::ScratchFolder_t folder;
    mdbt::SqlTestRegistryScope_t scope;
    scope.Registry().RegisterFileCollection(boost::make_shared<mdb::SqlFileCollection_t>(12));
    const std::string path = folder.Path("fees.db");
    mdbt::SqlTestExec(path,
                      "CREATE TABLE orvelt_metadata (database_class INTEGER, version INTEGER,"
                      " schema_version INTEGER, part_number TEXT, description TEXT, copyright TEXT,"
                      " create_timestamp TEXT);"
                      "INSERT INTO orvelt_metadata VALUES (12, 1, 1, 'PN', 'Fees', '(c)',"
                      " '2012-01-01 00:00:00');"
                      "CREATE TABLE DTFMetaData (Currency INTEGER, MinLat INTEGER, MinLon INTEGER,"
                      " MaxLat INTEGER, MaxLon INTEGER, ValidStart TEXT, ValidEnd TEXT);"
                      "INSERT INTO DTFMetaData VALUES (978, -2147483647, -2147483647, 2147483647,"
                      " 2147483647, '2012-01-01 00:00:00', '2012-12-31 23:59:00');"
                      "CREATE TABLE FeeData (TollId INTEGER, DayMask INTEGER, Start_Time INTEGER,"
                      " End_Time INTEGER, Vehicle_type INTEGER, FeeData INTEGER);"
                      "INSERT INTO FeeData VALUES (77, 254, 0, 1440, 0, 450);");
    scope.Add(path);
    FeeTestRun_t run(j);
    const date_type date{6, 1, 2012};
    const time_type time{8, 0, 30};
    run.cfg.date = &date;
    run.cfg.time = &time;
    // This work area has to be initialised before use and is passed as the lookup's context. It
    // holds the database metadata between calls until it is closed.
    MDB_dtf_wa_type fees;
    MDB_dtf_init_wa(&fees);
    run.w.fee_lookup = &rte_toll_fee_lookup;
    run.w.fee_context = &fees;
    ASSERT_EQ(run.At(0), 0);
    EXPECT_EQ(run.money.total, 450u);
    EXPECT_EQ(run.money.currency, 978);
    // The currency changes in the file: the work area priced the first fee with the metadata
    // it keeps, a fresh reading sees the change.
    mdbt::SqlTestExec(path, "UPDATE DTFMetaData SET Currency = 840;");
    ASSERT_EQ(run.At(0), 0);
    EXPECT_EQ(run.money.total, 900u);
    EXPECT_EQ(run.money.currency, 978);
    // Closing drops the kept metadata, and the area can be used again without another init: the
    // next call reads currency 840 and brings the total to 1350.
    MDB_dtf_close_wa(&fees);
    ASSERT_EQ(run.At(0), 0);
    EXPECT_EQ(run.money.total, 1350u);
    EXPECT_EQ(run.money.currency, 840);
    MDB_dtf_close_wa(&fees);
}
