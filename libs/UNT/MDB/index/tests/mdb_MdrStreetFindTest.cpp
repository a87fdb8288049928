/*
 * Runs street name searches over indexes written in memory and checks the names, record numbers
 * and runs they give. Many tests describe the index in an MdrSpellSpec_t, which StreetFindIndex_t
 * writes and opens; others build the tables by hand. A StreetFindState_t keeps one search: Nearest
 * has to place it before the next, previous and body steps, which move it from its current record.
 * A search runs over the street table or, for an owner such as a city or state, over that owner's
 * street locations. rnum counts records from 1, while the run and owner range calls give positions
 * from 0.
 */
#include "UNT/MDB/index/mdb_MdrStreetFind.h"

#include "UNT/MDB/index/mdb_MdrLabels.h"
#include "UNT/MDB/index/mdb_MdrMatch.h"

#include "mapwriter/mdbw_MdrSpell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
using mdbw::MdrSpellStreet_t;

// Streets in body order; MAIN stands in maps 1, 2 and 4.
std::vector<MdrSpellStreet_t> StreetFindRoads()
{
    // The order fixes the numbers the tests expect: ELM is street 1, HIGH 2, MAIN 3 to 5, MILL 6,
    // OAK 7, PARK 8 and 9. The true marks the first record of a name's run.
    return {{"ELM", 1, true},  {"HIGH", 2, true}, {"MAIN", 1, true}, {"MAIN", 2}, {"MAIN", 4},
            {"MILL", 3, true}, {"OAK", 2, true},  {"PARK", 5, true}, {"PARK", 1}};
}

struct StreetFindIndex_t
{
    explicit StreetFindIndex_t(const mdbw::MdrSpellSpec_t& spec)
        : mdr(std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", mdbw::MdrSpellIndex(spec)}})
    {
        // EXPECT, because an ASSERT macro returns a value-less result from its function and cannot
        // be used in a constructor.
        EXPECT_EQ(mdr.Open(), 0);
    }
    mdbw::MdrOpened_t mdr;
};

mdbw::MdrSpellSpec_t StreetFindSpec(std::uint32_t flags, bool accelerators = false)
{
    mdbw::MdrSpellSpec_t spec;
    spec.streets = StreetFindRoads();
    spec.street_flags = flags;
    spec.accelerators = accelerators;
    return spec;
}

// hdr.name points at the object's own name array, so a copy of the object would still write into
// the original's buffer. owner and street_lbl start at -1, which stands for none.
struct StreetFindState_t
{
    MDB_mdr_street_sws_type s{};
    char name[151] = {};

    explicit StreetFindState_t(std::uint32_t options = 0)
    {
        s.hdr.name = name;
        s.hdr.name_size = sizeof name;
        s.hdr.options = options;
        s.owner = -1;
        s.street_lbl = -1;
    }

    int Nearest(MDB_mdr_work_area_type* wa, const std::string& typed)
    {
        // The length is kept in 8 bits, so a typed text must not exceed 255 characters.
        s.hdr.typed_len = static_cast<std::uint8_t>(typed.size());
        return MDB_mdr_splfnd_nrst_street(wa, typed.c_str(), &s, 0);
    }

    // Names and run lengths from the current street to the end.
    std::string Walk(MDB_mdr_work_area_type* wa, int status)
    {
        // Takes the status of the call that placed the search, so a failed Nearest gives an empty
        // text. A status other than 0 ends the walk, and the text alone does not tell the end of
        // the table from an error.
        std::string seen;
        for (; status == 0; status = MDB_mdr_splfnd_nxt_street(wa, &s))
            seen += std::string(name) + "*" + std::to_string(s.run_length) + " ";
        return seen;
    }
};
} // namespace

TEST(MdrStreetFind, ReturnsEachRunOnceByMarksOrByNames)
{
    // Run marks (flag bit 1), names compared, and the accelerator.
    for (const auto& [flags, accelerators] :
         std::vector<std::pair<std::uint32_t, bool>>{{0x2, false}, {0, false}, {0, true}})
    {
        StreetFindIndex_t index(StreetFindSpec(flags, accelerators));
        MDB_mdr_work_area_type* wa = index.mdr.Wa();
        StreetFindState_t st;
        // "MA" places the search at MAIN. Without the exact option the walk then goes on through
        // names that do not begin with it.
        EXPECT_EQ(st.Walk(wa, st.Nearest(wa, "MA")), "MAIN*3 MILL*1 OAK*1 PARK*2 ") << flags;
        // The failed last step leaves the state on PARK's first record, 8, although the run
        // reaches 9.
        EXPECT_EQ(st.s.rnum, 8);
        // Previous from a run's first record examines the record just before it.
        ASSERT_EQ(MDB_mdr_splfnd_prev_street(wa, &st.s), 0);
        EXPECT_STREQ(st.name, "OAK");
        StreetFindState_t at_main;
        ASSERT_EQ(at_main.Nearest(wa, "MAIN"), 0);
        EXPECT_EQ(at_main.s.rnum, 3);
        EXPECT_EQ(at_main.s.street_lbl, 0x20);
        ASSERT_EQ(MDB_mdr_splfnd_prev_street(wa, &at_main.s), 0);
        EXPECT_STREQ(at_main.name, "HIGH");
        // The exact option keeps to names that begin with the typed text: the walk stops after
        // MILL, and "MX", which begins no name, gives 3 and not a neighbour.
        StreetFindState_t exact(MDB_MDR_SPL_MODE_EXACT);
        EXPECT_EQ(exact.Walk(wa, exact.Nearest(wa, "M")), "MAIN*3 MILL*1 ");
        EXPECT_EQ(exact.Nearest(wa, "MX"), 3);
        StreetFindState_t last(MDB_MDR_SPL_LAST_OF_RUN);
        ASSERT_EQ(last.Nearest(wa, "PARK"), 0);
        EXPECT_EQ(last.s.rnum, 9);
    }
}

TEST(MdrStreetFind, KeepsTheMapListWithoutAnOwner)
{
    StreetFindIndex_t index(StreetFindSpec(0x2));
    MDB_mdr_work_area_type* wa = index.mdr.Wa();
    const std::uint32_t maps[] = {3, 5};
    StreetFindState_t st;
    st.s.maps = maps;
    st.s.map_count = 2;
    // MAIN has no record in maps 3 and 5, and OAK lies in map 2, so both are passed over. PARK
    // still counts 2 although its second record is in map 1: the run length is not cut to the
    // list.
    EXPECT_EQ(st.Walk(wa, st.Nearest(wa, "MAIN")), "MILL*1 PARK*2 ");
    // Nothing after PARK in maps 3 or 5: nearest turns back.
    StreetFindState_t back;
    back.s.maps = maps;
    back.s.map_count = 1;
    ASSERT_EQ(back.Nearest(wa, "N"), 0);
    EXPECT_STREQ(back.name, "MILL");
}

TEST(MdrStreetFind, ChoosesTheLevelOfTheOwner)
{
    mdbw::MdrSpellSpec_t spec = StreetFindSpec(0x2);
    // One city whose street locations name streets 3 to 6 (MAIN, MAIN, MAIN, MILL); a second
    // city without any.
    spec.cities = {{"TOWN", 1, 0x80, 0, 1}, {"VILLAGE", 2, 0x80, 0, 0}};
    spec.city_flags = 0x100;
    spec.city_llocs = {3, 4, 5, 6};
    StreetFindIndex_t index(spec);
    MDB_mdr_work_area_type* wa = index.mdr.Wa();
    // No street lies in map 9, so the walk below would be empty if the list were applied.
    const std::uint32_t maps[] = {9};
    StreetFindState_t st;
    st.s.owner = 1;
    st.s.owner_kind = gcMdrOwnerCity;
    st.s.maps = maps; // ignored with an owner
    st.s.map_count = 1;
    // The city's slice ends at MILL, so the walk does not go on to OAK and PARK although the exact
    // option is not set.
    EXPECT_EQ(st.Walk(wa, st.Nearest(wa, "M")), "MAIN*3 MILL*1 ");
    EXPECT_EQ(st.s.level, gcMdrLevelCity);
    EXPECT_EQ(st.s.range_copy[0], 0);
    EXPECT_EQ(st.s.range_copy[1], 3); // the last city with streets: to the table's end
    StreetFindState_t none;
    none.s.owner = 2;
    none.s.owner_kind = gcMdrOwnerCity;
    // A known owner without streets ends in 3, while the unknown owner kind further down is
    // refused with 1.
    EXPECT_EQ(none.Nearest(wa, "M"), 3);
    // A country owner without a country spell table with flag bit 1: the whole street table.
    StreetFindState_t country;
    country.s.owner = 5;
    country.s.owner_kind = gcMdrOwnerCountry;
    ASSERT_EQ(country.Nearest(wa, "OAK"), 0);
    // The call resets the owner in the caller's state, so later steps also run over the street
    // table.
    EXPECT_EQ(country.s.owner, -1);
    EXPECT_EQ(country.s.level, gcMdrLevelStreet);
    StreetFindState_t bad;
    bad.s.owner = 1;
    bad.s.owner_kind = 4;
    EXPECT_EQ(bad.Nearest(wa, "M"), 1);
}

TEST(MdrStreetLocations, FollowsReferencesAndFindsRuns)
{
    mdbw::MdrSpellSpec_t spec = StreetFindSpec(0x2);
    spec.cities = {{"TOWN", 1, 0x80, 0, 1}};
    spec.city_flags = 0x100;
    spec.city_llocs = {3, 0};
    StreetFindIndex_t index(spec);
    MDB_mdr_work_area_type* wa = index.mdr.Wa();
    MDB_mdr_ustreet_type street;
    ASSERT_EQ(MDB_mdr_get_lloc_rec(wa, &street, 1, gcMdrLevelCity, 0, nullptr), 0);
    EXPECT_EQ(street.map_rnum, 1u); // street 3: MAIN of map 1
    // Location 2 holds the reference 0, which names no street and gives 3. Location 3 does not
    // exist and gives 1.
    EXPECT_EQ(MDB_mdr_get_lloc_rec(wa, &street, 2, gcMdrLevelCity, 0, nullptr), 3);
    EXPECT_EQ(MDB_mdr_get_lloc_rec(wa, &street, 3, gcMdrLevelCity, 0, nullptr), 1);
    std::int32_t first = 0;
    std::uint32_t count = 0;
    // A run that ends the table counts its last record.
    ASSERT_EQ(mdb_mdr_find_exact_strt_mtch_msb(wa, 9, gcMdrLevelStreet, &first, &count), 0);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(count, 2u);
    // A record inside a run finds the whole run: street 4 is MAIN's second record, yet the run
    // starts at position 2, street 3, and counts 3.
    ASSERT_EQ(mdb_mdr_find_exact_strt_mtch_msb(wa, 4, gcMdrLevelStreet, &first, &count), 0);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(mdb_mdr_find_exact_strt_mtch_msb(wa, 4, gcMdrLevelCity, &first, &count), 1);
    EXPECT_EQ(mdb_mdr_find_exact_strt_mtch_msb(wa, 4, 4, &first, &count), 1);
    std::int32_t last = 0;
    // Owner 0 sets no limit, so the range covers the nine streets as positions 0 to 8.
    ASSERT_EQ(MDB_mdr_get_csc_lloc_range(wa, 0, gcMdrLevelStreet, &first, &last), 0);
    EXPECT_EQ(last, 8);
    EXPECT_EQ(mdb_mdr_get_lloc_acc_tbl_num(wa, gcMdrLevelStreet), 0u);
    EXPECT_EQ(mdb_mdr_get_lloc_acc_tbl_num(nullptr, gcMdrLevelStreet), 0u);
}

TEST(MdrStreetLocations, ReadsCityBlocksAndStateSlices)
{
    using mdbw::Bytes_t;
    using mdbw::Concat;
    using mdbw::MdrLe;
    mdbw::MdrWriter_t w;
    w.PutTable(29, MdrLe(1, 4), 4);
    // 24 streets S00 .. S23.
    mdbw::MdrStrings_t strings;
    Bytes_t streets;
    for (std::uint32_t i = 0; i < 24; ++i)
    {
        const std::string name =
            std::string("S") + static_cast<char>('0' + i / 10) + static_cast<char>('0' + i % 10);
        const Bytes_t r = Concat({MdrLe(1, 1), MdrLe(0x20, 3), MdrLe(strings.Add(name), 3)});
        streets.insert(streets.end(), r.begin(), r.end());
    }
    w.PutTable(113, streets, 7, 0x1);
    w.PutStrings(strings.Bytes());
    // State street locations (compact references to the streets): state 1 owns 1-20 (5 bits
    // per block entry), state 2 owns 21-24.
    Bytes_t llocs;
    for (std::uint32_t i = 1; i <= 24; ++i)
        llocs.push_back(static_cast<std::uint8_t>(i));
    w.PutTable(300, llocs, 1, 0x1000);
    // State 1's slice ends just before 21, where state 2's begins. Its 20 locations are named by
    // offsets 0 to 19, which need 5 bits.
    w.PutTable(398, Concat({MdrLe(0, 1), MdrLe(1, 1), MdrLe(0, 1), MdrLe(21, 1)}), 2, 0x2);
    // Cities (group start, street-location position, state): city 1's block holds the entries
    // 3 and 7 and a zero fill of 5 bits; city 2's the entry 5.
    w.PutTable(85,
               Concat({MdrLe(1, 1), MdrLe(1, 1), MdrLe(0x800001, 3), MdrLe(0, 1), MdrLe(1, 1),
                       MdrLe(1, 1), MdrLe(2, 1), MdrLe(0x800002, 3), MdrLe(2, 1), MdrLe(1, 1)}),
               7, 0x10 | 0x400 | 0x800);
    // Read from the low bit, 0xE3 0x00 gives 00011 = 3, then 00111 = 7 from the top three bits of
    // the first byte and the low two of the second, then 00000. City 2's block starts at byte 2.
    w.PutTable(286, Bytes_t{0xE3, 0x00, 0x05}, 1, 0x60000);
    mdbw::MdrOpened_t mdr(std::map<std::string, Bytes_t>{{"FAMILY.MDR", w.Bytes()}});
    ASSERT_EQ(mdr.Open(), 0);
    MDB_mdr_work_area_type* wa = mdr.Wa();
    MDB_mdr_city_lloc_blk_info_type block;
    ASSERT_EQ(MDB_mdr_get_city_lloc_blk_info(wa, 1, &block), 0);
    EXPECT_EQ(block.start, 0u);
    EXPECT_EQ(block.owner, 1u);
    // The block ends where the next city's begins, 2 - 0 bytes. Its 16 bits have room for three
    // entries of 5 bits, of which the last is the fill.
    EXPECT_EQ(block.bytes, 2u);
    EXPECT_EQ(block.entry_bits, 5u);
    EXPECT_EQ(block.entries, 2u); // the zero fill is not an entry
    EXPECT_EQ(block.base, 1u);
    MDB_mdr_ustreet_type street;
    char name[151];
    // An entry is an offset from the block's base: the second entry holds 7, and 7 + 1 = 8.
    ASSERT_EQ(MDB_mdr_get_lloc_rec(wa, &street, 2, gcMdrLevelCity, 1, &block), 0);
    ASSERT_EQ(MDB_mdr_get_lbl(wa, &street, MDB_MDR_LBL_STREET, name, sizeof name,
                              MDB_MDR_LBL_INDEX_CODE_PAGE),
              0);
    EXPECT_STREQ(name, "S07"); // state location 8: street 8
    EXPECT_EQ(MDB_mdr_get_lloc_rec(wa, &street, 3, gcMdrLevelCity, 1, &block), 1);
    ASSERT_EQ(MDB_mdr_get_city_lloc_blk_info(wa, 2, &block), 0);
    EXPECT_EQ(block.start, 2u);
    EXPECT_EQ(block.bytes, 1u);
    EXPECT_EQ(block.entries, 1u);
    for (std::uint32_t city : {0u, 3u})
        EXPECT_EQ(MDB_mdr_get_city_lloc_blk_info(wa, city, &block), 1) << city;
    std::int32_t first = 0;
    std::int32_t last = 0;
    ASSERT_EQ(MDB_mdr_get_csc_lloc_range(wa, 1, gcMdrLevelState, &first, &last), 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 19);
    ASSERT_EQ(MDB_mdr_get_csc_lloc_range(wa, 2, gcMdrLevelState, &first, &last), 0);
    EXPECT_EQ(first, 20);
    EXPECT_EQ(last, 23); // the last owner: to the table's end
    // A street search inside city 1 runs over its block.
    MDB_mdr_street_sws_type s{};
    // The 1 is the typed length of "S". The first entry, 3, leads to location 3 + 1 = 4 and so to
    // street 4, S03.
    s.hdr = {name, 1, sizeof name, 0, 0, 0};
    s.owner = 1;
    s.owner_kind = gcMdrOwnerCity;
    s.street_lbl = -1;
    ASSERT_EQ(MDB_mdr_splfnd_nrst_street(wa, "S", &s, 0), 0);
    EXPECT_EQ(s.block_mode, 1);
    EXPECT_STREQ(name, "S03");
    ASSERT_EQ(MDB_mdr_splfnd_nxt_street(wa, &s), 0);
    EXPECT_STREQ(name, "S07");
    EXPECT_EQ(MDB_mdr_splfnd_nxt_street(wa, &s), 3);
}

TEST(MdrStreetFind, SearchesAStateThroughItsAcceleratorEntries)
{
    using mdbw::Bytes_t;
    using mdbw::Concat;
    using mdbw::MdrLe;
    // 24 streets S00 .. S23 and their state street locations: state 1 owns 1-20, state 2 owns
    // 21-24. The state locations' accelerator (when its number is given) holds two-character
    // keys, state 1's entries from entry 1, state 2's from entry 3.
    const auto index = [](std::uint32_t accelerator)
    {
        mdbw::MdrWriter_t w;
        w.PutTable(29, MdrLe(1, 4), 4);
        mdbw::MdrStrings_t strings;
        Bytes_t streets;
        Bytes_t llocs;
        for (std::uint32_t i = 0; i < 24; ++i)
        {
            const std::string name = std::string("S") + static_cast<char>('0' + i / 10) +
                                     static_cast<char>('0' + i % 10);
            streets = Concat({streets, MdrLe(1, 1), MdrLe(0x20, 3), MdrLe(strings.Add(name), 3)});
            llocs.push_back(static_cast<std::uint8_t>(i + 1));
        }
        w.PutTable(113, streets, 7, 0x1);
        w.PutStrings(strings.Bytes());
        // The accelerator number stands from bit 13 of the flags. 0 names none, 1 the single table
        // written below, and 2 a table that is not there.
        w.PutTable(300, llocs, 1, 0x1000 | accelerator << 13);
        w.PutTable(
            398,
            Concat({MdrLe(0, 1), MdrLe(1, 1), MdrLe(1, 1), MdrLe(0, 1), MdrLe(21, 1), MdrLe(3, 1)}),
            3, 0x2 | 0x8);
        // An entry gives a key and the first location under it: S1 starts at 11, which is S10.
        w.PutAccelerators(
            {mdbw::MdrAccelTable(0x0001 | 1 << 3 | 1 << 8, {{"S0", 1}, {"S1", 11}, {"S2", 21}})});
        return std::map<std::string, Bytes_t>{{"FAMILY.MDR", w.Bytes()}};
    };
    struct Case_t
    {
        std::int32_t state;
        const char* typed;
        const char* walk;
        std::int32_t body_first;
    };
    // body_first is a position from 0, so 11 is location 12, S11. The walks of state 1 end with
    // S19 because location 20 is the state's last.
    const Case_t cases[] = {
        {1, "S1", "S10*1 S11*1 S12*1 S13*1 S14*1 S15*1 S16*1 S17*1 S18*1 S19*1 ", 11},
        {1, "S19", "S19*1 ", 11},
        {2, "S2", "S20*1 S21*1 S22*1 S23*1 ", 22},
    };
    // Both settings must give the same answers, since an accelerator may speed up a search but not
    // change what it finds.
    for (const std::uint32_t accelerator : {0u, 1u})
    {
        mdbw::MdrOpened_t mdr(index(accelerator));
        ASSERT_EQ(mdr.Open(), 0);
        MDB_mdr_work_area_type* wa = mdr.Wa();
        for (const Case_t& c : cases)
        {
            StreetFindState_t st;
            st.s.owner = c.state;
            st.s.owner_kind = gcMdrOwnerState;
            EXPECT_EQ(st.Walk(wa, st.Nearest(wa, c.typed)), c.walk) << c.typed << accelerator;
            EXPECT_EQ(st.s.level, gcMdrLevelState);
            // The match list's name run of the state's S11 (or S22).
            std::int32_t body_first = 0, exact_first = 0;
            std::uint32_t body_count = 0, exact_count = 0;
            // The call takes a location number from 1, hence the + 1, and returns positions from
            // 0. The names all differ, so a run has one record.
            ASSERT_EQ(mdb_mdr_find_street_matches(wa, static_cast<std::uint32_t>(c.body_first + 1),
                                                  gcMdrLevelState, c.state, &body_first,
                                                  &body_count, &exact_first, &exact_count, false,
                                                  nullptr, nullptr),
                      0);
            EXPECT_EQ(body_first, c.body_first);
            EXPECT_EQ(body_count, 1u);
            EXPECT_EQ(exact_first, c.body_first);
        }
    }
    // The accelerator is consulted: a number beyond the accelerator area fails both.
    mdbw::MdrOpened_t mdr(index(2));
    ASSERT_EQ(mdr.Open(), 0);
    StreetFindState_t st;
    st.s.owner = 1;
    st.s.owner_kind = gcMdrOwnerState;
    EXPECT_EQ(st.Nearest(mdr.Wa(), "S1"), 1);
    std::int32_t body_first = 0, exact_first = 0;
    std::uint32_t body_count = 0, exact_count = 0;
    EXPECT_EQ(mdb_mdr_find_street_matches(mdr.Wa(), 12, gcMdrLevelState, 1, &body_first,
                                          &body_count, &exact_first, &exact_count, false, nullptr,
                                          nullptr),
              1);
}

TEST(MdrStreetFind, SearchesACityWhoseLocationsNameAnAccelerator)
{
    // Cities have no accelerator blocks: a city's street locations are searched as its slice
    // although their table names an accelerator.
    mdbw::MdrSpellSpec_t spec = StreetFindSpec(0x2, true);
    spec.cities = {{"TOWN", 1, 0x80, 0, 1}};
    spec.city_flags = 0x100;
    spec.city_llocs = {3, 4, 5, 6};
    // The city location flags keep the accelerator number from bit 12, where the state location
    // flags have it from bit 13.
    spec.city_lloc_flags = 2 << 12;
    StreetFindIndex_t index(spec);
    MDB_mdr_work_area_type* wa = index.mdr.Wa();
    StreetFindState_t st;
    st.s.owner = 1;
    st.s.owner_kind = gcMdrOwnerCity;
    EXPECT_EQ(st.Walk(wa, st.Nearest(wa, "MI")), "MILL*1 ");
    EXPECT_EQ(st.s.level, gcMdrLevelCity);
}

TEST(MdrStreetFind, SearchesWithInterchangeableDelimiters)
{
    mdbw::MdrSpellSpec_t spec;
    spec.streets = {{"MAIN ST", 1}, {"MAIN-ST", 1}, {"MAIN/ST", 1}, {"OAK", 1}};
    StreetFindIndex_t index(spec);
    MDB_mdr_work_area_type* wa = index.mdr.Wa();
    struct Case_t
    {
        const char* typed;
        const char* delims;
        std::uint32_t options;
        const char* name;
    };
    // The characters of the set are tried in turn in place of the typed delimiter: " -/" tries
    // "MAIN S" first and finds MAIN ST, "/-" tries "MAIN/S" first. The set "+" leaves just
    // "MAIN+S", which no name begins with.
    const Case_t cases[] = {
        {"MAIN-S", " -/", MDB_MDR_SPL_IGNORE_DELIMS, "MAIN ST"}, // the set's first that matches
        {"MAIN-S", "/-", MDB_MDR_SPL_IGNORE_DELIMS, "MAIN/ST"},
        {"MAIN-S", " -/", 0, "MAIN-ST"},                           // not asked: the plain search
        {"MAIN-S", nullptr, MDB_MDR_SPL_IGNORE_DELIMS, "MAIN-ST"}, // no set: the plain search
        {"MAIN+S", "+", MDB_MDR_SPL_IGNORE_DELIMS, "MAIN-ST"}, // no variant matches: plain search
    };
    for (const Case_t& c : cases)
    {
        StreetFindState_t st;
        st.s.delims = c.delims;
        st.s.hdr.typed_len = static_cast<std::uint8_t>(std::strlen(c.typed));
        // Called directly because Nearest passes 0 as the last argument, and this option is given
        // there.
        ASSERT_EQ(MDB_mdr_splfnd_nrst_street(wa, c.typed, &st.s, c.options), 0) << c.typed;
        EXPECT_STREQ(st.name, c.name) << c.typed << " " << (c.delims ? c.delims : "-");
    }
}

TEST(MdrStreetFind, StepsFromBodyToBody)
{
    // Group flags (a 1-byte affix field): OAK's variants form one group.
    for (const bool flags : {true, false})
    {
        mdbw::MdrSpellSpec_t spec;
        // The last two numbers of a row are the group flag and the start of the body. N OAK opens
        // the group that OAK and S OAK continue, and its start 2 skips the "N ".
        spec.streets = {{"ELM", 1, true, 1},
                        {"N OAK", 1, true, 1, 2},
                        {"OAK", 2, true, 0, 0},
                        {"S OAK", 3, true, 0, 2},
                        {"PINE", 1, true, 1}};
        spec.street_flags = 0x20 | (flags ? 1u << 6 : 0u);
        StreetFindIndex_t index(spec);
        MDB_mdr_work_area_type* wa = index.mdr.Wa();
        StreetFindState_t st;
        ASSERT_EQ(st.Nearest(wa, "ELM"), 0);
        if (!flags)
        {
            // The street table keeps no group flags: no body steps.
            EXPECT_EQ(MDB_mdr_splfnd_nxt_body(wa, &st.s), 1);
            continue;
        }
        ASSERT_EQ(MDB_mdr_splfnd_nxt_body(wa, &st.s), 0);
        // The step lands on N OAK, the group's first record, and the name holds just the body,
        // "OAK".
        EXPECT_EQ(st.s.rnum, 2);
        EXPECT_STREQ(st.name, "OAK");
        ASSERT_EQ(MDB_mdr_splfnd_nxt_body(wa, &st.s), 0);
        EXPECT_STREQ(st.name, "PINE");
        EXPECT_EQ(MDB_mdr_splfnd_nxt_body(wa, &st.s), 3);
        // The failed step left the search on PINE. Going back lands on the group's first record,
        // 2, and not on S OAK, the record just before.
        ASSERT_EQ(MDB_mdr_splfnd_prev_body(wa, &st.s), 0);
        EXPECT_EQ(st.s.rnum, 2);
        ASSERT_EQ(MDB_mdr_splfnd_prev_body(wa, &st.s), 0);
        EXPECT_STREQ(st.name, "ELM");
        EXPECT_EQ(MDB_mdr_splfnd_prev_body(wa, &st.s), 3);
    }
}

TEST(MdrStreetLocations, NarrowsByTheStreetNameIndex)
{
    mdbw::MdrSpellSpec_t spec = StreetFindSpec(0x2);
    // An entry pairs a prefix with its first street. MA starts at 3 and MI at 6, so entry 3 covers
    // streets 3 to 5, with the next entry's start as its end.
    spec.street_index = {{"E", 1}, {"HI", 2}, {"MA", 3}, {"MI", 6}, {"P", 8}};
    StreetFindIndex_t index(spec);
    MDB_mdr_work_area_type* wa = index.mdr.Wa();
    std::uint32_t first = 0;
    std::uint32_t end = 0;
    ASSERT_EQ(mdb_mdr_get_lloc_ndx_lloc_ids(wa, 3, &first, &end), 0);
    EXPECT_EQ(first, 3u);
    EXPECT_EQ(end, 6u);
    ASSERT_EQ(mdb_mdr_get_lloc_ndx_lloc_ids(wa, 5, &first, &end), 0);
    EXPECT_EQ(end, 9u); // the street count after the last entry
    EXPECT_EQ(mdb_mdr_get_lloc_ndx_lloc_ids(wa, 6, &first, &end), 1);
    EXPECT_EQ(mdb_mdr_get_lloc_ndx_lloc_ids(wa, 0, &first, &end), 1);
    struct Case_t
    {
        const char* typed;
        std::uint32_t options;
        const char* name;
    };
    // "A" lies before the first prefix and gives ELM. "MO" fits no prefix and falls between MI and
    // P, which leads to OAK, street 7. "Z" lies past the last street and turns back to PARK.
    const Case_t cases[] = {{"A", 0, "ELM"},     {"MAIN", 0, "MAIN"}, {"MAIN", 3, "MAIN"},
                            {"MILL", 3, "MILL"}, {"MO", 0, "OAK"},    {"PARK", 3, "PARK"},
                            {"HI", 3, "HIGH"},   {"Z", 0, "PARK"}};
    for (const Case_t& c : cases)
    {
        StreetFindState_t st(c.options);
        ASSERT_EQ(st.Nearest(wa, c.typed), 0) << c.typed;
        EXPECT_STREQ(st.name, c.name) << c.typed;
    }
}
