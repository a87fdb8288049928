#include "UNT/MDB/index/mdb_MdrFeatFind.h"

#include "MPL/filter/mpl_MdrFilterElement.h"

#include "mapwriter/mdbw_MdrSpell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using mdbw::MdrSpellFeat_t;

std::uint8_t FeatFindTestLanguage()
{
    return 4;
}

// An index of the features, opened, with the user's language hook installed.
class FeatFindIndex_t
{
public:
    explicit FeatFindIndex_t(const mdbw::MdrSpellSpec_t& spec)
        : mMdr(std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", mdbw::MdrSpellIndex(spec)}}),
          mSaved(MDB_get_host_hooks())
    {
        EXPECT_EQ(mMdr.Open("FAMILY"), 0);
        MDB_host_hooks_type hooks = mSaved;
        hooks.get_language = FeatFindTestLanguage;
        MDB_set_host_hooks(&hooks);
    }
    ~FeatFindIndex_t() { MDB_set_host_hooks(&mSaved); }

    MDB_mdr_work_area_type* Wa() { return mMdr.Wa(); }

private:
    mdbw::MdrOpened_t mMdr;
    MDB_host_hooks_type mSaved;
};

mdbw::MdrSpellSpec_t FeatFindSpec(std::vector<MdrSpellFeat_t> features)
{
    mdbw::MdrSpellSpec_t spec;
    spec.maps = 3;
    spec.feats.features = std::move(features);
    return spec;
}

struct FeatFindState_t
{
    MDB_mdr_feat_sws_type s{};
    char name[151] = {};
    std::vector<MDB_mdr_feat_grp_sws_type> elements;

    explicit FeatFindState_t(std::uint32_t options = 0,
                             std::vector<std::pair<std::uint8_t, std::uint32_t>> categories = {})
    {
        s.hdr.name = name;
        s.hdr.name_size = sizeof name;
        s.hdr.options = options;
        for (const auto& [group, subtypes] : categories)
        {
            MDB_mdr_feat_grp_sws_type e{};
            e.group = group;
            e.subtypes = subtypes;
            elements.push_back(e);
        }
        s.elements = elements.data();
        s.element_count = static_cast<std::int32_t>(elements.size());
    }

    int Nearest(MDB_mdr_work_area_type* wa, const std::string& typed, std::uint32_t options = 0)
    {
        s.hdr.typed_len = static_cast<std::uint8_t>(typed.size());
        return MDB_mdr_splfnd_nrst_feat(wa, typed.c_str(), &s, options);
    }

    // The names met by stepping (next, or previous) until the end.
    std::vector<std::string> Walk(MDB_mdr_work_area_type* wa, bool forward = true)
    {
        std::vector<std::string> names;
        while ((forward ? MDB_mdr_splfnd_next_feat(wa, &s) : MDB_mdr_splfnd_prev_feat(wa, &s)) == 0)
            names.emplace_back(name);
        return names;
    }
};

// A point of interest table of three maps: plain features, in name order.
std::vector<MdrSpellFeat_t> FeatFindShops()
{
    std::vector<MdrSpellFeat_t> shops;
    for (const char* name : {"ANCHOR", "BAKERY", "BANK", "CAFE", "MAIN HALL", "MAIN INN", "MARKET",
                             "MUSEUM", "PARK", "ZOO"})
        shops.push_back({name, 1});
    return shops;
}
} // namespace

TEST(MdrFeatFind, PositionsByNameThroughAcceleratorIndexOrSearch)
{
    struct Case_t
    {
        const char* typed;
        std::uint32_t options;
        int status;
        const char* name;
    };
    const Case_t cases[] = {
        {"", 0, 0, "ANCHOR"},
        {"MAI", 0, 0, "MAIN HALL"},
        {"MAX", 0, 0, "MUSEUM"},
        {"MAIN", 1, 0, "MAIN INN"},
        {"M", 2, 0, "CAFE"},
        {"MAR", 3, 0, "MARKET"},
        {"MAX", 3, 3, ""},
        {"A", 0, 0, "ANCHOR"},
        {"AA", 0, 0, "ANCHOR"},
        {"ZOO", 1, 0, "ZOO"},
        {"ZZ", 0, 0, "ZOO"},
        {"B", 1, 0, "CAFE"},
        {"MAIN INN\x01", 3, 0, "MAIN INN"},
    };
    struct Build_t
    {
        bool accelerator;
        std::uint32_t index_block;
    };
    for (const Build_t build : {Build_t{false, 0}, Build_t{true, 0}, Build_t{false, 3}})
    {
        mdbw::MdrSpellSpec_t spec = FeatFindSpec(FeatFindShops());
        spec.feats.accelerator = build.accelerator;
        spec.feats.index_block = build.index_block;
        FeatFindIndex_t index(spec);
        for (const Case_t& c : cases)
        {
            FeatFindState_t st(c.options);
            EXPECT_EQ(st.Nearest(index.Wa(), c.typed), c.status)
                << c.typed << " " << c.options << " " << build.accelerator << build.index_block;
            if (c.status == 0)
            {
                EXPECT_STREQ(st.name, c.name)
                    << c.typed << " " << c.options << " " << build.accelerator << build.index_block;
            }
        }
    }
}

TEST(MdrFeatFind, FeatureIndexFindsTheFirstFeatureForTextBeforeIt)
{
    mdbw::MdrSpellSpec_t spec = FeatFindSpec(FeatFindShops());
    spec.feats.index_block = 2;
    FeatFindIndex_t index(spec);
    FeatFindState_t st;
    ASSERT_EQ(st.Nearest(index.Wa(), "AA"), 0);
    EXPECT_STREQ(st.name, "ANCHOR");
    EXPECT_EQ(st.s.feature, 1);
}

TEST(MdrFeatFind, FiltersByMapsLanguageAndAreaAndReplacesInTheModesDirection)
{
    std::vector<MdrSpellFeat_t> shops = FeatFindShops();
    shops[1].map = 2;     // BAKERY
    shops[2].info = 0x05; // BANK: another language
    shops[3].info = 0x04; // CAFE: the user's language
    shops[4].info = 0x00; // MAIN HALL: no language, passes
    shops[5].info = 0x81; // MAIN INN: own name in language 1
    shops[9].map = 3;     // ZOO
    FeatFindIndex_t index(FeatFindSpec(shops));
    const std::vector<std::uint32_t> maps = {1, 2};
    FeatFindState_t st;
    st.s.maps = maps.data();
    st.s.map_count = 2;
    ASSERT_EQ(st.Nearest(index.Wa(), "BAN"), 0);
    EXPECT_STREQ(st.name, "CAFE"); // BANK fails: replaced forward
    FeatFindState_t before(2);
    before.s.maps = maps.data();
    before.s.map_count = 2;
    ASSERT_EQ(before.Nearest(index.Wa(), "C"), 0);
    EXPECT_STREQ(before.name, "BAKERY"); // mode 2 lands on BANK, which fails: replaced backward
    EXPECT_EQ(st.Walk(index.Wa()),
              (std::vector<std::string>{"MAIN HALL", "MAIN INN", "MARKET", "MUSEUM", "PARK"}));
    // ZOO lies outside the map set: at the table's end there is no replacement.
    FeatFindState_t end;
    end.s.maps = maps.data();
    end.s.map_count = 2;
    EXPECT_EQ(end.Nearest(index.Wa(), "ZO"), 3);
    // Own language only: an own name in another language fails.
    FeatFindState_t own(MDB_MDR_SPL_OWN_LANGUAGE);
    ASSERT_EQ(own.Nearest(index.Wa(), "MAIN I"), 0);
    EXPECT_STREQ(own.name, "MARKET");
}

TEST(MdrFeatFind, ExactModeStopsWhereNamesNoLongerBeginWithTheText)
{
    FeatFindIndex_t index(FeatFindSpec(FeatFindShops()));
    FeatFindState_t st(3);
    ASSERT_EQ(st.Nearest(index.Wa(), "MA"), 0);
    EXPECT_EQ(st.Walk(index.Wa()), (std::vector<std::string>{"MAIN INN", "MARKET"}));
    EXPECT_STREQ(st.name, "MARKET");
    EXPECT_EQ(st.Walk(index.Wa(), false), (std::vector<std::string>{"MAIN INN", "MAIN HALL"}));
}

TEST(MdrFeatFind, AreaFilters)
{
    std::vector<MdrSpellFeat_t> shops = FeatFindShops();
    shops[0].city = 0x8001; // index city 1
    shops[1].city = 1;      // 16384 or less: never an index city
    shops[2].city = 0x4000; // 16384
    shops[3].city = 0x8002;
    mdbw::MdrSpellSpec_t spec = FeatFindSpec(shops);
    spec.feats.flags = 0x10;
    spec.cities = {{"AACHEN", 1}, {"BONN", 1}};
    FeatFindIndex_t index(spec);
    FeatFindState_t city;
    city.s.area.kind = MDB_MDR_FEAT_AREA_CITY_RANGE;
    city.s.area.v1 = 1;
    ASSERT_EQ(city.Nearest(index.Wa(), ""), 0);
    EXPECT_STREQ(city.name, "ANCHOR");
    EXPECT_EQ(city.s.area.v2, 1u);
    EXPECT_EQ(city.s.area.v3, 1u);
    EXPECT_EQ(city.Walk(index.Wa()), std::vector<std::string>{});
    // Kind 1 needs the city-field flags.
    FeatFindIndex_t plain(FeatFindSpec(shops));
    EXPECT_EQ(city.Nearest(plain.Wa(), ""), 1);
    // Kind 7 with an empty list rejects everything.
    FeatFindState_t list;
    list.s.area.kind = MDB_MDR_FEAT_AREA_CNTRY_LIST;
    EXPECT_EQ(list.Nearest(index.Wa(), ""), 3);
    FeatFindState_t unknown;
    unknown.s.area.kind = 8;
    EXPECT_EQ(unknown.Nearest(index.Wa(), ""), 1);
}

TEST(MdrFeatFind, TypeCodesOfGroupsWithGroupsEightAndNineShared)
{
    const std::pair<std::uint8_t, std::uint16_t> known[] = {{2, 0x4540},  {3, 0x4560}, {7, 0x45E0},
                                                            {8, 0x4600},  {9, 0x4600}, {10, 0x4B20},
                                                            {13, 0x4CC0}, {14, 0x4240}};
    for (const auto& [group, code] : known)
    {
        std::uint16_t got = 0;
        EXPECT_EQ(mdb_mdr_get_feat_tcs(group, &got), 0) << int(group);
        EXPECT_EQ(got, code) << int(group);
    }
    std::uint16_t got = 0;
    EXPECT_EQ(mdb_mdr_get_feat_tcs(1, &got), 3);
    EXPECT_EQ(mdb_mdr_get_feat_tcs(15, &got), 3);
}

TEST(MdrFeatFind, ElementsMatchTheMapLibrarysFilterElement)
{
    static_assert(sizeof(mpl::MdrFilterElement_t) == sizeof(MDB_mdr_feat_grp_sws_type));
    static_assert(offsetof(MDB_mdr_feat_grp_sws_type, group) == 16);
    static_assert(offsetof(MDB_mdr_feat_grp_sws_type, subtypes) == 20);
    static_assert(offsetof(MDB_mdr_feat_grp_sws_type, subtype) == 26);
    mpl::MdrFilterElement_t e(5, std::uint32_t{0x6});
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&e);
    EXPECT_EQ(bytes[16], 5);
    EXPECT_EQ(bytes[20], 0x6);
}

namespace
{
// Two groups whose features interleave by name; group 2 has sub-types 0 and 1.
std::vector<MdrSpellFeat_t> FeatFindInterleaved()
{
    return {{"ALPHA", 1, 2, 0}, {"BRAVO", 1, 3, 0},   {"CHARLIE", 1, 2, 1}, {"DELTA", 1, 3, 0},
            {"ECHO", 1, 2, 0},  {"FOXTROT", 1, 3, 0}, {"GOLF", 1, 4, 0}};
}
} // namespace

TEST(MdrFeatFind, CategoriesMergeByNameAndAlternate)
{
    FeatFindIndex_t index(FeatFindSpec(FeatFindInterleaved()));
    FeatFindState_t st(0, {{2, 0}, {3, 0xFFFFFFFF}});
    ASSERT_EQ(st.Nearest(index.Wa(), ""), 0);
    EXPECT_STREQ(st.name, "ALPHA");
    EXPECT_EQ(st.s.cur_element, 0u);
    EXPECT_EQ(st.Walk(index.Wa()),
              (std::vector<std::string>{"BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT"}));
    // Every element is exhausted now: next stays at 3.
    EXPECT_EQ(MDB_mdr_splfnd_next_feat(index.Wa(), &st.s), 3);
    EXPECT_STREQ(st.name, "FOXTROT");
    // Previous brings the exhausted group-2 element back.
    EXPECT_EQ(st.Walk(index.Wa(), false),
              (std::vector<std::string>{"ECHO", "DELTA", "CHARLIE", "BRAVO", "ALPHA"}));
    // Mode 2 past every entry of both elements: the last entry before the text.
    FeatFindState_t last(2, {{2, 0}, {3, 0}});
    ASSERT_EQ(last.Nearest(index.Wa(), "G"), 0);
    EXPECT_STREQ(last.name, "FOXTROT");
    // From the middle.
    FeatFindState_t from(0, {{2, 0}, {3, 0}});
    ASSERT_EQ(from.Nearest(index.Wa(), "D"), 0);
    EXPECT_STREQ(from.name, "DELTA");
    EXPECT_EQ(from.s.cur_element, 1u);
    EXPECT_EQ(from.Walk(index.Wa()), (std::vector<std::string>{"ECHO", "FOXTROT"}));
}

TEST(MdrFeatFind, SubtypeMasksAndTiesToTheFirstElement)
{
    FeatFindIndex_t index(FeatFindSpec(FeatFindInterleaved()));
    // Sub-type 1 only, beside every sub-type of the same group: the same features, ties to the
    // first element that holds them.
    FeatFindState_t st(0, {{2, 0x2}, {2, 0}});
    ASSERT_EQ(st.Nearest(index.Wa(), ""), 0);
    EXPECT_STREQ(st.name, "ALPHA");
    EXPECT_EQ(st.s.cur_element, 1u);
    ASSERT_EQ(MDB_mdr_splfnd_next_feat(index.Wa(), &st.s), 0);
    EXPECT_STREQ(st.name, "CHARLIE");
    EXPECT_EQ(st.s.cur_element, 0u);
    EXPECT_EQ(st.elements[0].subtype, 1);
    // An absent group empties its element.
    FeatFindState_t none(0, {{9, 0}, {4, 0}});
    ASSERT_EQ(none.Nearest(index.Wa(), ""), 0);
    EXPECT_STREQ(none.name, "GOLF");
    EXPECT_EQ(none.elements[0].list_length, 0);
}

TEST(MdrFeatFind, PrefixGroupsPlaceTheNearestAndTheWalkStaysInNameOrder)
{
    // Two categories whose names fall into prefix groups L, MA, MO and N; ZOO lies in neither.
    const std::vector<MdrSpellFeat_t> features = {
        {"LAKE A", 1, 2}, {"LAKE B", 1, 3}, {"LIME", 1, 3},  {"LOOP", 1, 2},
        {"MAIN", 1, 3},   {"MALL", 1, 2},   {"MAPLE", 1, 3}, {"MARKET", 1, 2},
        {"MOON", 1, 3},   {"NORTH", 1, 2},  {"ZOO", 1, 4}};
    FeatFindIndex_t index(FeatFindSpec(features));
    constexpr std::uint32_t kLast = MDB_MDR_SPL_LAST_OF_RUN;
    struct Case_t
    {
        std::uint32_t options;
        const char* typed;
        // The nearest feature ("" for status 3), and the text that the names of the searched
        // range begin with (the typed text less its last character, or all of it in mode 3;
        // every name in mode 0 or for one character).
        const char* nearest;
        const char* range;
    };
    const Case_t cases[] = {
        // Mode 2: the first entry of the prefix group before the text, when it lies within the
        // text's own group size; else the entry nearest before.
        {MDB_MDR_SPL_MODE_BEFORE, "M", "LAKE A", ""},
        {MDB_MDR_SPL_MODE_BEFORE, "MO", "MOON", "M"},
        // Last of run: the last entry of the text's prefix group.
        {kLast, "MA", "MARKET", ""},
        {MDB_MDR_SPL_MODE_EXACT | kLast, "MA", "MARKET", "MA"},
        {MDB_MDR_SPL_MODE_AT | kLast, "L", "LOOP", ""},
        // Mode 2 with last of run, and mode 0, keep the nearest in the direction.
        {MDB_MDR_SPL_MODE_BEFORE | kLast, "M", "MAIN", ""},
        {MDB_MDR_SPL_MODE_AT, "MA", "MAIN", ""},
        // Past every entry of both categories: with prefix groups the highest entry stands in;
        // without them there is none.
        {kLast, "Z", "NORTH", ""},
        {MDB_MDR_SPL_MODE_AT, "Z", "", ""},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(std::string(c.typed) + " options " + std::to_string(c.options));
        FeatFindState_t st(c.options, {{2, 0}, {3, 0}});
        const int status = st.Nearest(index.Wa(), c.typed);
        if (*c.nearest == '\0')
        {
            EXPECT_EQ(status, 3);
            continue;
        }
        ASSERT_EQ(status, 0);
        EXPECT_STREQ(st.name, c.nearest);
        // From there, next and previous meet every other entry of the range once, in order.
        const std::size_t at = static_cast<std::size_t>(st.s.feature) - 1;
        std::vector<std::string> after;
        std::vector<std::string> before;
        for (std::size_t i = 0; i < features.size(); ++i)
            if (features[i].group != 4 && features[i].name.rfind(c.range, 0) == 0 && i != at)
                (i < at ? before : after).push_back(features[i].name);
        std::reverse(before.begin(), before.end());
        EXPECT_EQ(st.Walk(index.Wa()), after);
        FeatFindState_t back(c.options, {{2, 0}, {3, 0}});
        ASSERT_EQ(back.Nearest(index.Wa(), c.typed), 0);
        EXPECT_EQ(back.Walk(index.Wa(), false), before);
    }
    // The highest entry stands in only where no map set or area filter could have refused it.
    const std::uint32_t map = 1;
    FeatFindState_t kept(kLast, {{2, 0}, {3, 0}});
    kept.s.maps = &map;
    kept.s.map_count = 1;
    EXPECT_EQ(kept.Nearest(index.Wa(), "Z"), 3);
}

TEST(MdrFeatFind, OneSubtypeOfAGroupUsesItsSubclassList)
{
    mdbw::MdrSpellSpec_t spec = FeatFindSpec(FeatFindInterleaved());
    spec.feats.class_lists = true;
    FeatFindIndex_t index(spec);
    FeatFindState_t st(0, {{2, 0x1}});
    ASSERT_EQ(st.Nearest(index.Wa(), "B"), 0);
    EXPECT_STREQ(st.name, "ECHO");
    EXPECT_EQ(st.elements[0].single_code, 0x4540);
    EXPECT_EQ(st.Walk(index.Wa()), std::vector<std::string>{});
    EXPECT_EQ(st.Walk(index.Wa(), false), (std::vector<std::string>{"ALPHA"}));
    FeatFindState_t one(0, {{2, 0x2}});
    ASSERT_EQ(one.Nearest(index.Wa(), ""), 0);
    EXPECT_STREQ(one.name, "CHARLIE");
    EXPECT_EQ(one.elements[0].single_code, 0x4541);
}

TEST(MdrFeatFind, OnePerRunStepsOverAFeatureOfThreeMaps)
{
    std::vector<MdrSpellFeat_t> features = {{"ALPHA", 1, 2}, {"BRAVO", 1, 2}, {"BRAVO", 2, 2},
                                            {"BRAVO", 3, 2}, {"CAFE", 1, 3},  {"DELTA", 2, 2}};
    FeatFindIndex_t index(FeatFindSpec(features));
    FeatFindState_t st(MDB_MDR_FEAT_ONE_PER_RUN, {{2, 0}, {3, 0}});
    ASSERT_EQ(st.Nearest(index.Wa(), ""), 0);
    EXPECT_EQ(st.Walk(index.Wa()), (std::vector<std::string>{"BRAVO", "CAFE", "DELTA"}));
    ASSERT_EQ(MDB_mdr_splfnd_prev_feat(index.Wa(), &st.s), 0);
    EXPECT_STREQ(st.name, "CAFE");
    ASSERT_EQ(MDB_mdr_splfnd_prev_feat(index.Wa(), &st.s), 0);
    EXPECT_STREQ(st.name, "BRAVO");
    EXPECT_EQ(st.s.feature, 2); // the run's first entry
    // The run's length, counted from its first entry; a map outside the set stops the count.
    EXPECT_EQ(MDB_get_nmbr_dups(index.Wa(), &st.elements[0], &st.s), 3u);
    const std::uint32_t maps[] = {1, 2};
    st.s.maps = maps;
    st.s.map_count = 2;
    EXPECT_EQ(MDB_get_nmbr_dups(index.Wa(), &st.elements[0], &st.s), (std::uint64_t{3} << 32) | 2);
    // Last of run stops on the run's first entry too, so that neither direction meets the
    // name again.
    for (const bool forward : {true, false})
    {
        FeatFindState_t last(MDB_MDR_FEAT_ONE_PER_RUN | MDB_MDR_SPL_LAST_OF_RUN, {{2, 0}, {3, 0}});
        ASSERT_EQ(last.Nearest(index.Wa(), "B"), 0);
        EXPECT_EQ(last.s.feature, 2);
        EXPECT_EQ(last.Walk(index.Wa(), forward), forward
                                                      ? (std::vector<std::string>{"CAFE", "DELTA"})
                                                      : std::vector<std::string>{"ALPHA"});
    }
    // Without the option every entry is its own stop.
    FeatFindState_t all(0, {{2, 0}, {3, 0}});
    ASSERT_EQ(all.Nearest(index.Wa(), ""), 0);
    EXPECT_EQ(all.Walk(index.Wa()),
              (std::vector<std::string>{"BRAVO", "BRAVO", "BRAVO", "CAFE", "DELTA"}));
}

TEST(MdrFeatFind, SublistCacheServesTwoIndexesAlternately)
{
    std::vector<MdrSpellFeat_t> first = {
        {"MAIN A", 1, 2}, {"MAIN B", 1, 3}, {"MAIN C", 1, 2}, {"OTHER", 1, 2}};
    std::vector<MdrSpellFeat_t> second = {
        {"MAIN A", 1, 3}, {"MAIN B", 1, 2}, {"MAIN C", 1, 3}, {"OTHER", 1, 3}};
    FeatFindIndex_t a(FeatFindSpec(first));
    FeatFindIndex_t b(FeatFindSpec(second));
    for (int round = 0; round < 2; ++round)
    {
        FeatFindState_t sa(3, {{2, 0}});
        FeatFindState_t sb(3, {{2, 0}});
        ASSERT_EQ(sa.Nearest(a.Wa(), "MAIN", MDB_MDR_SPL_INCREMENTAL), 0);
        ASSERT_EQ(sb.Nearest(b.Wa(), "MAIN", MDB_MDR_SPL_INCREMENTAL), 0);
        EXPECT_STREQ(sa.name, "MAIN A");
        EXPECT_STREQ(sb.name, "MAIN B");
        EXPECT_EQ(sa.Walk(a.Wa()), (std::vector<std::string>{"MAIN C"}));
        EXPECT_EQ(sb.Walk(b.Wa()), std::vector<std::string>{});
    }
}

TEST(MdrFeatFind, CategoriesOverAFewHundredFeaturesMatchAPlainFilter)
{
    // 300 features of three maps in four groups and two sub-types, some in a language the user
    // does not read; names repeat across maps.
    std::vector<MdrSpellFeat_t> features;
    for (std::uint32_t i = 0; i < 300; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof name, "N%04u", i / 3 * 3 + (i % 7 == 0 ? 1 : 0));
        features.push_back({name, 1 + i % 3, static_cast<std::uint8_t>(2 + (i * 5) % 4),
                            static_cast<std::uint8_t>(i % 2), 0,
                            static_cast<std::uint8_t>(i % 11 == 0 ? 0x05 : 0x80)});
    }
    std::stable_sort(features.begin(), features.end(),
                     [](const MdrSpellFeat_t& a, const MdrSpellFeat_t& b)
                     { return a.name < b.name; });
    mdbw::MdrSpellSpec_t spec = FeatFindSpec(features);
    spec.feats.index_block = 16;
    FeatFindIndex_t index(spec);
    const std::vector<std::uint32_t> maps = {1, 3};
    std::vector<std::string> expected;
    for (const MdrSpellFeat_t& f : features)
        if ((f.group == 2 || (f.group == 4 && f.subtype == 0)) && f.info == 0x80 && f.map != 2)
            expected.push_back(f.name);
    FeatFindState_t st(0, {{2, 0}, {4, 0x1}});
    st.s.maps = maps.data();
    st.s.map_count = 2;
    ASSERT_EQ(st.Nearest(index.Wa(), ""), 0);
    std::vector<std::string> forward = {st.name};
    for (const std::string& name : st.Walk(index.Wa()))
        forward.push_back(name);
    EXPECT_EQ(forward, expected);
    std::vector<std::string> backward = {st.name};
    for (const std::string& name : st.Walk(index.Wa(), false))
        backward.push_back(name);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(backward, expected);
}

TEST(MdrFeatFind, StopsWhenTheProgressCallbackSaysSo)
{
    FeatFindIndex_t index(FeatFindSpec(FeatFindShops()));
    ASSERT_EQ(MDB_mdr_set_srch_prg_cb(
                  index.Wa(), [](std::uint8_t, std::uint8_t, void*) -> std::uint8_t { return 0; },
                  nullptr),
              0);
    FeatFindState_t plain;
    EXPECT_EQ(plain.Nearest(index.Wa(), "M"), 4);
    FeatFindState_t categories(0, {{2, 0}});
    EXPECT_EQ(categories.Nearest(index.Wa(), "M"), 4);
}
