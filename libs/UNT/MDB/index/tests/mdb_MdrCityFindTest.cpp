/*
 * Checks the city search of an MDR index: finding the city nearest to a typed text, then stepping
 * forward and back. A built index is opened and a search state is positioned by the nearest call,
 * which the stepping calls need first; they go on from the record kept in that state. Neighbouring
 * records of the same city form a group that is returned once, with its size. Filters for
 * language, maps, streets, states and countries apply in the nearest call as well as in the steps.
 */
#include "UNT/MDB/index/mdb_MdrCityFind.h"

#include "UNT/MDB/core/mdb_Srt.h"

#include "mapwriter/mdbw_MdrSpell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using mdbw::MdrSpellCity_t;

// Shared by the tests of this program through the language hook. A test that changes it sets it
// back to 4 at its end, and it must not change while search threads run.
std::uint8_t gCityFindLanguage = 4;

std::uint8_t CityFindTestLanguage()
{
    return gCityFindLanguage;
}

// An index of the cities, opened, with the user's language hook installed.
class CityFindIndex_t
{
public:
    // The host hooks are global, so the former ones are saved here and put back by the destructor.
    // With two indexes alive, the second saves the hooks of the first; they must be destroyed in
    // reverse order, as local variables are.
    explicit CityFindIndex_t(mdbw::MdrSpellSpec_t spec, const char* base = "FAMILY")
        : mMdr(std::map<std::string, mdbw::Bytes_t>{
              {std::string(base) + ".MDR", mdbw::MdrSpellIndex(spec)}}),
          mSaved(MDB_get_host_hooks())
    {
        EXPECT_EQ(mMdr.Open(base), 0);
        MDB_host_hooks_type hooks = mSaved;
        hooks.get_language = CityFindTestLanguage;
        MDB_set_host_hooks(&hooks);
    }
    ~CityFindIndex_t() { MDB_set_host_hooks(&mSaved); }

    MDB_mdr_work_area_type* Wa() { return mMdr.Wa(); }

private:
    mdbw::MdrOpened_t mMdr;
    MDB_host_hooks_type mSaved;
};

// A search state over its own buffers.
struct CityFindState_t
{
    // The state holds pointers into the buffers beside it, so it must not be copied. The 151 bytes
    // take 150 characters and the terminating null.
    MDB_mdr_city_sws_type s{};
    char name[151] = {};
    char state[151] = {};
    char country[151] = {};

    explicit CityFindState_t(std::uint32_t options = 0)
    {
        s.hdr.name = name;
        s.hdr.name_size = sizeof name;
        s.hdr.options = options;
        s.state_lbl = state;
        s.state_lbl_size = sizeof state;
        s.cntry_lbl = country;
        s.cntry_lbl_size = sizeof country;
        s.range_owner = -1;
    }

    int Nearest(MDB_mdr_work_area_type* wa, const std::string& typed, std::uint32_t options = 0)
    {
        // The length travels in the state and counts an end marker \x01 as typed text. The options
        // argument goes to this call alone, apart from those in the header.
        s.hdr.typed_len = static_cast<std::uint8_t>(typed.size());
        return MDB_mdr_splfnd_nrst_city(wa, typed.c_str(), &s, options);
    }
};

// Cities in name order; BERLIN stands in five maps.
std::vector<MdrSpellCity_t> CityFindTowns()
{
    // Record numbers count from 1: AACHEN is 1, BERLIN 2 to 6, BONN 7, MADRID 9, PARISH 14 and
    // ZURICH 15.
    std::vector<MdrSpellCity_t> towns;
    towns.push_back({"AACHEN", 1});
    for (std::uint32_t m = 1; m <= 5; ++m)
        towns.push_back({"BERLIN", m});
    for (const char* name :
         {"BONN", "BREMEN", "MADRID", "MAINZ", "MALAGA", "MUNICH", "PARIS", "PARISH", "ZURICH"})
        towns.push_back({name, 2});
    return towns;
}

mdbw::MdrSpellSpec_t CityFindSpec(std::vector<MdrSpellCity_t> cities, std::uint32_t flags = 0,
                                  bool accelerators = false)
{
    mdbw::MdrSpellSpec_t spec;
    spec.cities = std::move(cities);
    spec.city_flags = flags;
    spec.accelerators = accelerators;
    return spec;
}

std::uint8_t CityFindStop(std::uint8_t, std::uint8_t, void*)
{
    return 0;
}
} // namespace

TEST(MdrCityFind, PositionsByModeWithAndWithoutAccelerators)
{
    struct Case_t
    {
        const char* typed;
        std::uint32_t options;
        int status;
        const char* name;
    };
    const Case_t cases[] = {
        {"", 0, 0, "AACHEN"},         // nothing typed: the first entry
        {"", 1, 0, "ZURICH"},         // mode 1 past everything: clamped to the last
        {"", 1 | 8, 0, "AACHEN"},     // ... or wrapped to the first
        {"MAI", 0, 0, "MAINZ"},       // at the typed text
        {"MAX", 0, 0, "MUNICH"},      // no match: the entry after it
        {"B", 1, 0, "MADRID"},        // one element, mode 1: after the Bs, whole table
        {"M", 2, 0, "BERLIN"},        // one element, mode 2: the first of the group before
        {"ZU", 1, 0, "ZURICH"},       // after the last match: clamped in the narrowed range
        {"MAL", 3, 0, "MALAGA"},      // exact
        {"MAX", 3, 3, ""},            // exact without a match
        {"Q", 3, 3, ""},              // exact: nothing narrowed
        {"PARIS\x01", 3, 0, "PARIS"}, // the end marker: PARIS, not PARISH
        {"PARISH\x01", 3, 0, "PARISH"},
        {"PARI\x01", 3, 3, ""},
        {"A", 2, 0, "AACHEN"}, // before the first city: clamped to it
    };
    // Accelerators may only shorten the search, so both rounds must give the same answers.
    for (const bool accelerators : {false, true})
    {
        CityFindIndex_t index(CityFindSpec(CityFindTowns(), 0, accelerators));
        for (const Case_t& c : cases)
        {
            CityFindState_t st(c.options);
            EXPECT_EQ(st.Nearest(index.Wa(), c.typed), c.status) << c.typed << " " << c.options;
            if (c.status == 0)
            {
                EXPECT_STREQ(st.name, c.name) << c.typed << " " << c.options;
            }
        }
    }
}

TEST(MdrCityFind, ReturnsACityOfFiveMapsOnceWithItsExactMatches)
{
    CityFindIndex_t index(CityFindSpec(CityFindTowns()));
    CityFindState_t st;
    ASSERT_EQ(st.Nearest(index.Wa(), "BER"), 0);
    EXPECT_STREQ(st.name, "BERLIN");
    // Record 2 is the first of the five BERLIN records. The next step goes from there straight to
    // BONN at 7, and the step back lands on 2 again, not on 6.
    EXPECT_EQ(st.s.rnum, 2);
    EXPECT_EQ(st.s.exact_matches, 5);
    ASSERT_EQ(MDB_mdr_splfnd_nxt_city(index.Wa(), &st.s), 0);
    EXPECT_STREQ(st.name, "BONN");
    EXPECT_EQ(st.s.exact_matches, 1);
    ASSERT_EQ(MDB_mdr_splfnd_prev_city(index.Wa(), &st.s), 0);
    EXPECT_STREQ(st.name, "BERLIN");
    EXPECT_EQ(st.s.rnum, 2);
    ASSERT_EQ(MDB_mdr_splfnd_prev_city(index.Wa(), &st.s), 0);
    EXPECT_STREQ(st.name, "AACHEN");
    EXPECT_EQ(MDB_mdr_splfnd_prev_city(index.Wa(), &st.s), 3);
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    ASSERT_EQ(MDB_mdr_find_exact_city_matches(index.Wa(), 4, &first, &count), 0);
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(count, 5u);
}

TEST(MdrCityFind, FindsMarkedGroupsWithoutComparingNames)
{
    std::vector<MdrSpellCity_t> towns = CityFindTowns();
    for (std::size_t i = 0; i < towns.size(); ++i)
        towns[i].group_start = i == 0 || towns[i].name != towns[i - 1].name;
    towns.back().group_start = false; // ZURICH joins PARISH's group: the marks decide
    CityFindIndex_t index(CityFindSpec(towns, 0x10));
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    ASSERT_EQ(MDB_mdr_find_exact_city_matches(index.Wa(), 3, &first, &count), 0);
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(count, 5u);
    ASSERT_EQ(MDB_mdr_find_exact_city_matches(index.Wa(), 15, &first, &count), 0);
    // Records 14 and 15 form one group although their names differ, as only record 14 carries a
    // mark.
    EXPECT_EQ(first, 14u);
    EXPECT_EQ(count, 2u);
}

TEST(MdrCityFind, KnowsTheIndexsOwnNamesByTheirLabelNumbers)
{
    // BERLIN of map 3 has a name of its own in the string table: the same text under another
    // label number is another city, which splits the group of five around it.
    std::vector<MdrSpellCity_t> towns = CityFindTowns();
    // Index 3 is record 4. The groups become 2 to 3, 4 alone and 5 to 6, so equal names on either
    // side of it no longer belong together.
    towns[3].own_string = true;
    CityFindIndex_t index(CityFindSpec(towns));
    struct Case_t
    {
        std::uint32_t rnum, first, count;
    };
    for (const Case_t& c : {Case_t{2, 2, 2}, Case_t{3, 2, 2}, Case_t{4, 4, 1}, Case_t{6, 5, 2}})
    {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        ASSERT_EQ(MDB_mdr_find_exact_city_matches(index.Wa(), c.rnum, &first, &count), 0);
        EXPECT_EQ(first, c.first) << c.rnum;
        EXPECT_EQ(count, c.count) << c.rnum;
    }
}

TEST(MdrCityFind, FiltersByLanguageMapsMarkAndStreets)
{
    gCityFindLanguage = 0;
    // The third value is the language byte: 0x80 and 0xC0 pass under any language set here, 0x05
    // only when the hook returns 5. The fifth is 0 for CHARLIE alone, which the streets-only
    // filter drops, and only ECHO has the last one set.
    std::vector<MdrSpellCity_t> towns = {
        {"ALPHA", 1, 0x80, 0, 1},      {"BRAVO", 2, 0x00, 0, 2}, // language 0: never passes
        {"CHARLIE", 3, 0xC0, 0, 0},                              // neutral
        {"DELTA", 4, 0x05, 0, 1}, // language 5, another name of ALPHA
        {"ECHO", 1, 0x80, 0, 4, true},
    };
    CityFindIndex_t index(CityFindSpec(towns, 0x100 | 0x200));
    const auto names = [&](std::uint32_t options, std::vector<std::uint32_t> maps)
    {
        CityFindState_t st(options);
        // The state keeps a pointer to the list, not a copy. The vector is the lambda's own
        // parameter and so outlives all the steps; a count of 0 means no map filter.
        st.s.maps = maps.data();
        st.s.map_count = static_cast<std::int32_t>(maps.size());
        std::string seen;
        for (int status = st.Nearest(index.Wa(), ""); status == 0;
             status = MDB_mdr_splfnd_nxt_city(index.Wa(), &st.s))
            seen += std::string(st.name) + " ";
        return seen;
    };
    EXPECT_EQ(names(0, {}), "ALPHA CHARLIE ECHO ");
    gCityFindLanguage = 5;
    EXPECT_EQ(names(0, {}), "ALPHA CHARLIE DELTA ECHO ");
    EXPECT_EQ(names(MDB_MDR_SPL_OWN_LANGUAGE, {}), "DELTA ");
    EXPECT_EQ(names(MDB_MDR_SPL_STREETS_ONLY, {}), "ALPHA DELTA ECHO ");
    EXPECT_EQ(names(1u << MDB_MDR_SPL_MARK_SHIFT, {}), "ECHO ");
    // Mark value 1 keeps the marked cities and 2 the unmarked ones; 0 does not filter.
    EXPECT_EQ(names(2u << MDB_MDR_SPL_MARK_SHIFT, {}), "ALPHA CHARLIE DELTA ");
    EXPECT_EQ(names(0, {3, 4}), "CHARLIE DELTA ");
    // The first entry rejected: nearest steps on to the next one that passes.
    CityFindState_t st;
    st.s.hdr.options = MDB_MDR_SPL_OWN_LANGUAGE;
    // B leads to BRAVO, which does not pass, and neither does CHARLIE.
    ASSERT_EQ(st.Nearest(index.Wa(), "B"), 0);
    EXPECT_STREQ(st.name, "DELTA");
    gCityFindLanguage = 4;
}

TEST(MdrCityFind, FiltersByCountryNumberWithoutLabels)
{
    // Bit 0x4000 says that the number below it is a country rather than a state, so 0x4000 | 7 and
    // 0x4007 are the same reference to country 7.
    std::vector<MdrSpellCity_t> towns = {{"ALPHA", 1, 0x80, 0x4000 | 7},
                                         {"BRAVO", 1, 0x80, 0x4000 | 8},
                                         {"CHARLIE", 2, 0x80, 0x4007}};
    for (MdrSpellCity_t& town : towns)
        town.group_start = true; // marked groups: no names of states or countries read
    CityFindIndex_t index(CityFindSpec(towns, 0x10));
    CityFindState_t st;
    st.s.state_lbl = st.s.cntry_lbl = nullptr; // no state or country tables to name them
    st.s.area.kind = MDB_MDR_CITY_AREA_CNTRY_NUM;
    st.s.area.value2 = 7;
    ASSERT_EQ(st.Nearest(index.Wa(), ""), 0);
    EXPECT_STREQ(st.name, "ALPHA");
    ASSERT_EQ(MDB_mdr_splfnd_nxt_city(index.Wa(), &st.s), 0);
    EXPECT_STREQ(st.name, "CHARLIE");
    EXPECT_EQ(MDB_mdr_splfnd_nxt_city(index.Wa(), &st.s), 3);
}

TEST(MdrCityFind, FindsTheCountryOfAStateByItsMapAndIndex)
{
    // The same state index in two maps, in different countries; state 3 of map 2 is absent.
    std::vector<MdrSpellCity_t> towns = {{"ALPHA", 1, 0x80, 1},     {"BRAVO", 1, 0x80, 2},
                                         {"CHARLIE", 2, 0x80, 1},   {"DELTA", 2, 0x80, 3},
                                         {"ECHO", 2, 0x80, 0x4005}, {"FOXTROT", 3, 0x80, 2}};
    for (MdrSpellCity_t& town : towns)
        town.group_start = true;
    mdbw::MdrSpellSpec_t spec = CityFindSpec(towns, 0x10);
    // The first three values are map, state index and country. ALPHA and CHARLIE both refer to
    // state 1, but in map 1 that is in country 5 and in map 2 in country 6. DELTA asks for state 3
    // of map 2, which the table skips, so it matches no country. ECHO names country 5 directly.
    spec.states = {{1, 1, 5, "A"}, {1, 2, 6, "B"}, {2, 1, 6, "C"},
                   {2, 2, 5, "D"}, {2, 4, 6, "E"}, {3, 2, 5, "F"}};
    CityFindIndex_t index(spec);
    const auto names = [&](const MDB_mdr_city_area_type& area)
    {
        CityFindState_t st;
        st.s.state_lbl = st.s.cntry_lbl = nullptr;
        st.s.area = area;
        std::string seen;
        for (int status = st.Nearest(index.Wa(), ""); status == 0;
             status = MDB_mdr_splfnd_nxt_city(index.Wa(), &st.s))
            seen += std::string(st.name) + " ";
        return seen;
    };
    EXPECT_EQ(names({MDB_MDR_CITY_AREA_CNTRY_NUM, 0, 5, nullptr, nullptr}), "ALPHA ECHO FOXTROT ");
    EXPECT_EQ(names({MDB_MDR_CITY_AREA_CNTRY_NUM, 0, 6, nullptr, nullptr}), "BRAVO CHARLIE ");
    // Both numbers must fit: ALPHA also has state 1, but in country 5.
    EXPECT_EQ(names({MDB_MDR_CITY_AREA_STATE_NUM, 1, 6, nullptr, nullptr}), "CHARLIE ");
}

TEST(MdrCityFind, ExactModeStepsOnlyThroughMatchesAndCallbackCancels)
{
    CityFindIndex_t index(CityFindSpec(CityFindTowns()));
    CityFindState_t st(MDB_MDR_SPL_MODE_EXACT);
    ASSERT_EQ(st.Nearest(index.Wa(), "MA"), 0);
    EXPECT_STREQ(st.name, "MADRID");
    ASSERT_EQ(MDB_mdr_splfnd_nxt_city(index.Wa(), &st.s), 0);
    ASSERT_EQ(MDB_mdr_splfnd_nxt_city(index.Wa(), &st.s), 0);
    EXPECT_STREQ(st.name, "MALAGA");
    // MUNICH follows MALAGA but does not begin with MA, so exact mode ends here with status 3.
    EXPECT_EQ(MDB_mdr_splfnd_nxt_city(index.Wa(), &st.s), 3);
    MDB_mdr_set_srch_prg_cb(index.Wa(), CityFindStop, nullptr);
    CityFindState_t stopped;
    // The callback returns 0, which cancels the search with status 4 and leaves the state without
    // a record.
    EXPECT_EQ(stopped.Nearest(index.Wa(), "MA"), 4);
    EXPECT_EQ(stopped.s.rnum, -1);
}

TEST(MdrCityFind, RefusesBadArgumentsAndLongText)
{
    CityFindIndex_t index(CityFindSpec(CityFindTowns()));
    CityFindState_t st;
    EXPECT_EQ(MDB_mdr_splfnd_nrst_city(index.Wa(), "A", nullptr, 0), 1);
    EXPECT_EQ(MDB_mdr_splfnd_nrst_city(index.Wa(), nullptr, &st.s, 0), 1);
    // 150 characters are the most that are accepted. The text lies behind ZURICH, yet the call
    // succeeds, as the position is clamped to the last city.
    EXPECT_EQ(st.Nearest(index.Wa(), std::string(150, 'Z')), 0);
    EXPECT_EQ(st.Nearest(index.Wa(), std::string(151, 'Z')), 1);
    CityFindState_t fresh;
    // This state was never positioned by a nearest call, so there is nothing to step from.
    EXPECT_EQ(MDB_mdr_splfnd_nxt_city(index.Wa(), &fresh.s), 1);
    CityFindIndex_t empty(CityFindSpec({}));
    EXPECT_EQ(st.Nearest(empty.Wa(), "A"), 3);
}

TEST(MdrCityFind, NarrowingCacheBelongsToItsIndex)
{
    // Two indexes with the same typed text, alternately and incrementally: each keeps its own
    // narrowed range.
    CityFindIndex_t one(CityFindSpec({{"AACHEN", 1}, {"BONN", 1}, {"MAINZ", 1}}), "ONE");
    CityFindIndex_t two(CityFindSpec({{"MADRID", 1}, {"MARSEILLE", 1}, {"ZURICH", 1}}), "TWO");
    for (int round = 0; round < 2; ++round)
    {
        CityFindState_t a(MDB_MDR_SPL_MODE_EXACT);
        ASSERT_EQ(a.Nearest(one.Wa(), "MA", MDB_MDR_SPL_INCREMENTAL), 0);
        EXPECT_STREQ(a.name, "MAINZ");
        CityFindState_t b(MDB_MDR_SPL_MODE_EXACT);
        ASSERT_EQ(b.Nearest(two.Wa(), "MA", MDB_MDR_SPL_INCREMENTAL), 0);
        EXPECT_STREQ(b.name, "MADRID");
    }
    // Two threads at once, each on its own work area.
    const auto run = [](MDB_mdr_work_area_type* wa, const char* want, int* bad)
    {
        // Each thread works on its own index and adds to its own counter, which is read only after
        // both joins.
        for (int i = 0; i < 200; ++i)
        {
            CityFindState_t st(MDB_MDR_SPL_MODE_EXACT);
            if (st.Nearest(wa, "MA", MDB_MDR_SPL_INCREMENTAL) != 0 || std::strcmp(st.name, want))
                ++*bad;
        }
    };
    int bad_one = 0;
    int bad_two = 0;
    std::thread t1(run, one.Wa(), "MAINZ", &bad_one);
    std::thread t2(run, two.Wa(), "MADRID", &bad_two);
    t1.join();
    t2.join();
    EXPECT_EQ(bad_one, 0);
    EXPECT_EQ(bad_two, 0);
}

TEST(MdrCityFind, SearchesTheCitiesOfAState)
{
    mdbw::MdrSpellSpec_t spec = CityFindSpec(
        {{"AACHEN", 1}, {"BERLIN", 1}, {"BONN", 1}, {"MAINZ", 1}, {"MUNICH", 1}, {"ZURICH", 1}});
    // The starts count from 1 into the list below. State 1 owns its entries 1 to 3, the cities
    // BERLIN, MAINZ and MUNICH; state 2 owns entries 4 and 5, AACHEN and ZURICH.
    spec.state_city_starts = {1, 4};
    spec.state_cities = {2, 4, 5, 1, 6};
    CityFindIndex_t index(spec);
    MDB_mdr_work_area_type* wa = index.Wa();
    CityFindState_t st;
    st.s.state_lbl = st.s.cntry_lbl = nullptr;
    st.s.range_owner = 1;
    st.s.range_kind = gcMdrCityRangeState;
    ASSERT_EQ(st.Nearest(wa, "M"), 0);
    EXPECT_STREQ(st.name, "MAINZ");
    // Range and position count from 0 here: the three cities are 0 to 2, and MAINZ is at 1.
    EXPECT_EQ(st.s.range_first, 0);
    EXPECT_EQ(st.s.range_last, 2);
    EXPECT_EQ(st.s.range_position, 1);
    ASSERT_EQ(MDB_mdr_splfnd_nxt_city(wa, &st.s), 0);
    EXPECT_STREQ(st.name, "MUNICH");
    EXPECT_EQ(MDB_mdr_splfnd_nxt_city(wa, &st.s), 3); // the end of the state's cities
    // The failed step left the state on MUNICH, so two steps back pass MAINZ and reach BERLIN.
    ASSERT_EQ(MDB_mdr_splfnd_prev_city(wa, &st.s), 0);
    ASSERT_EQ(MDB_mdr_splfnd_prev_city(wa, &st.s), 0);
    EXPECT_STREQ(st.name, "BERLIN");
    st.s.range_owner = 2;
    ASSERT_EQ(st.Nearest(wa, "B"), 0);
    // BERLIN and BONN belong to state 1, so for state 2 the nearest city after B is ZURICH.
    EXPECT_STREQ(st.name, "ZURICH");
    std::int32_t first = 0;
    std::int32_t last = 0;
    // This function counts from 1, unlike the range in the search state. The last state has no
    // following start, so its range ends with the list, at 5.
    ASSERT_EQ(mdb_mdr_get_state_city_range(wa, 2, &first, &last), 0);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(last, 5);
    ASSERT_EQ(mdb_mdr_get_state_city_range(wa, gcMdrNone, &first, &last), 0);
    // Asking for no state succeeds and reports -1, whereas the unknown state 3 below is an error.
    EXPECT_EQ(first, -1);
    EXPECT_EQ(mdb_mdr_get_state_city_range(wa, 3, &first, &last), 1);
    EXPECT_EQ(mdb_mdr_get_state_city_range(wa, 1, nullptr, &last), 1);
}

TEST(MdrCityFind, FiltersByStateAndCountryNamesAndNumbers)
{
    mdbw::MdrSpellSpec_t spec = CityFindSpec(
        {{"ALPHA", 1, 0x80, 0x4000 | 1}, {"BRAVO", 1, 0x80, 2}, {"CHARLIE", 1, 0x80, 0x4000 | 2}});
    spec.countries = {{1, 1, 0, "FRANCE"}, {1, 2, 0, "SPAIN"}};
    // State 2 of map 1 lies in country 1. BRAVO refers to this state and so belongs to FRANCE only
    // by way of it.
    spec.states = {{1, 2, 1, "ALSACE"}};
    CityFindIndex_t index(spec);
    const auto names = [&](const MDB_mdr_city_area_type& area)
    {
        CityFindState_t st;
        st.s.area = area;
        std::string seen;
        for (int status = st.Nearest(index.Wa(), ""); status == 0;
             status = MDB_mdr_splfnd_nxt_city(index.Wa(), &st.s))
            seen += std::string(st.name) + "(" + st.state + "," + st.country + ") ";
        return seen;
    };
    EXPECT_EQ(names({}), "ALPHA(,FRANCE) BRAVO(ALSACE,FRANCE) CHARLIE(,SPAIN) ");
    EXPECT_EQ(names({MDB_MDR_CITY_AREA_CNTRY_NAME, 0, 0, nullptr, "FRANCE"}),
              "ALPHA(,FRANCE) BRAVO(ALSACE,FRANCE) ");
    EXPECT_EQ(names({MDB_MDR_CITY_AREA_CNTRY_NAME2, 0, 0, nullptr, "SPAIN"}), "CHARLIE(,SPAIN) ");
    EXPECT_EQ(names({MDB_MDR_CITY_AREA_STATE_NAME, 0, 0, "ALSACE", "FRANCE"}),
              "BRAVO(ALSACE,FRANCE) ");
    // For a state filter the first number is the state and the second its country; a country
    // filter uses only the second.
    EXPECT_EQ(names({MDB_MDR_CITY_AREA_STATE_NUM, 2, 1, nullptr, nullptr}),
              "BRAVO(ALSACE,FRANCE) ");
    EXPECT_EQ(names({MDB_MDR_CITY_AREA_CNTRY_NUM, 0, 1, nullptr, nullptr}),
              "ALPHA(,FRANCE) BRAVO(ALSACE,FRANCE) ");
    // A name that no country has lets nothing pass, so the nearest call already fails and the loop
    // body never runs.
    EXPECT_EQ(names({MDB_MDR_CITY_AREA_CNTRY_NAME, 0, 0, nullptr, "ITALY"}), "");
}
