/*
 * Builds one small tile in memory with linked country, region and city tables, opens it and checks
 * what the table readers return for it. The fixture makes a fresh tile for each test, with a host
 * hook that reports language 2, so a lookup in the host's language should pick the German country
 * record. City, region and country records are numbered from 1, country-information records from
 * 0. The readers return 0 on success, 3 where a number lies outside its table or a language group
 * has no further record, and 1 for a record or kind they refuse.
 */
#include "UNT/MDB/tile/mdb_Csc.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "mapwriter/mdbw_Csc.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mdb_LabelTile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
// Readers put this in a field that has no value, such as the label of a city given by a point; it
// also serves as a number outside the country-information table.
constexpr std::uint32_t gcCscTestNone = 0xFFFFFFFF;

// Germany as a language group of three countries (English 4, German 2, French 1), Austria
// alone with a country-information record; Bavaria; Munich (in Bavaria), Vienna (straight in
// Austria), a city given by point 1 of subdivision 2, and one whose point number is too wide.
struct CscTestMap_t
{
    // Text to the number its label got from the label area; the tables are filled and the results
    // checked with the same numbers.
    std::map<std::string, std::uint32_t> labels;
    mdbw::CscTables_t tables;
    mdbw::Tile_t tile;
};

CscTestMap_t CscTestMap()
{
    CscTestMap_t m;
    mdbw::LabelArea_t area;
    for (const char* text : {"GERMANY", "DEUTSCHLAND", "ALLEMAGNE", "AUSTRIA", "BAYERN", "MUNICH",
                             "VIENNA", "AUGSBURG"})
        m.labels[text] = area.Add(mdbw::EightBitLabel(text));
    mdbw::CscTables_t& t = m.tables;
    t.country_languages = true;
    t.country_info = true;
    // Position gives the record number: GERMANY is 1, DEUTSCHLAND 2, ALLEMAGNE 3 and AUSTRIA 4.
    // The first, inside and last marks bound the language group, so reordering these breaks both
    // the group and the references below.
    t.countries = {{m.labels["GERMANY"], mdbw::CscFirst, 4},
                   {m.labels["DEUTSCHLAND"], mdbw::CscInside, 2},
                   {m.labels["ALLEMAGNE"], mdbw::CscLast, 1},
                   {m.labels["AUSTRIA"], mdbw::CscAlone, 4, 0, 0}};
    t.regions = {{1, m.labels["BAYERN"]}};
    t.city_extension = true;
    t.city_codes = true;
    mdbw::CscCity_t munich;
    munich.label = m.labels["MUNICH"];
    munich.region_ref = 1;
    munich.language = 4;
    munich.code_index = 1;
    mdbw::CscCity_t vienna;
    vienna.label = m.labels["VIENNA"];
    // Bit 0x4000 makes the reference a country number instead of a region number: 0x4004 is
    // country 4, Austria, while Munich's plain 1 is region 1.
    vienna.region_ref = 0x4000 | 4;
    mdbw::CscCity_t augsburg;
    augsburg.by_point = true;
    augsburg.point = 1;
    augsburg.subdivision = 2;
    augsburg.region_ref = 1;
    mdbw::CscCity_t wide = augsburg;
    // 0x1234 needs 13 bits, one more than a point number may have; the rest is copied from the
    // valid city, so the point number alone causes the refusal.
    wide.point = 0x1234;
    t.cities = {munich, vienna, augsburg, wide};
    mdbw::CscCountryInfo_t info;
    info.flags = 1;
    info.first_code = 0xA;
    info.label = m.labels["AUSTRIA"];
    info.second_code = 5;
    info.value16 = 0xBEEF;
    // Stored as the count less one, so 0 is read back as a pair_count of 1.
    info.pairs_less_one = 0;
    info.pair8 = 0x42;
    info.pair4 = 0x9;
    // Read back in two parts: 0x3456 in value24_low and 0x12 in value24_high.
    info.value24 = 0x123456;
    info.value10 = 0x2AB;
    t.infos = {info};
    t.info_flags = 1 | 4;
    t.region_codes = {0x4445};

    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0x1000, 0x400, 0x400, {}, 0};
    // Element 1 is subdivision 2, and this is its point 1, the one the third city refers to.
    s[1].sections[0] = mdbw::PointRecord(0x10, m.labels["AUGSBURG"], 0, 0);
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    m.tile = mdbt::LabelTile(
        area, 9, 1252, [&](mdbw::Tile_t& tile) { mdbw::PutCscTables(tile.Get("LBL"), t); }, v);
    return m;
}

class Csc : public ::testing::Test
{
protected:
    Csc()
        : mMap(CscTestMap()), mTile(mMap.tile, false),
          mHooks([](MDB_host_hooks_type& h)
                 { h.get_language = []() -> std::uint8_t { return 2; }; })
    {
        // ASSERT_EQ returns from the function it is in, which gtest does not allow in a
        // constructor, so a failed open is recorded and the test body still runs.
        EXPECT_EQ(mTile.Open(), 0);
    }
    MDB_work_area_tag_type* Wa() { return mTile.Wa(); }
    // Throws on a text that was not added, whereas operator[] in CscTestMap would quietly insert
    // label 0.
    std::uint32_t Label(const char* text) { return mMap.labels.at(text); }

    mdb_csc_rec_type Record(std::uint8_t kind, std::uint32_t index, int expected = 0)
    {
        mdb_csc_rec_type r{};
        r.kind = kind;
        r.index = index;
        EXPECT_EQ(mdb_csc_get_rec(Wa(), &r), expected) << int(kind) << " " << index;
        return r;
    }

    // Members are initialised in the order declared here, so mMap has to come before mTile, which
    // is built from its tile.
    CscTestMap_t mMap;
    mdbt::OpenedTile_t mTile;
    mdbt::LabelHostHooks_t mHooks;
};

TEST_F(Csc, RecordsOfEachKind)
{
    const mdb_csc_rec_type munich = Record(MDB_CSC_CITY, 1);
    EXPECT_EQ(munich.label, Label("MUNICH"));
    EXPECT_EQ(munich.region_ref, 1u);
    EXPECT_EQ(munich.language, 4);
    EXPECT_EQ(munich.second, gcCscTestNone);
    EXPECT_EQ(munich.extra, 1u);
    // A city given by a point has no label of its own.
    const mdb_csc_rec_type augsburg = Record(MDB_CSC_CITY, 3);
    EXPECT_EQ(augsburg.label, gcCscTestNone);
    // The subdivision is in the upper 16 bits and the point in the lower: 2 << 16 | 1.
    EXPECT_EQ(augsburg.second, 0x20001u);
    EXPECT_EQ(augsburg.region_ref, 1u);
    // A point number of more than 12 bits is refused.
    Record(MDB_CSC_CITY, 4, 1);
    const mdb_csc_rec_type bavaria = Record(MDB_CSC_REGION, 1);
    EXPECT_EQ(bavaria.label, Label("BAYERN"));
    EXPECT_EQ(bavaria.second, 1u);
    const mdb_csc_rec_type austria = Record(MDB_CSC_COUNTRY, 4);
    EXPECT_EQ(austria.label, Label("AUSTRIA"));
    // For a country, second is the number of its country-information record; 0 is a valid number,
    // so a country without one gets the none value instead.
    EXPECT_EQ(austria.second, 0u);
    EXPECT_EQ(Record(MDB_CSC_COUNTRY, 2).group, MDB_CSC_INSIDE);
    EXPECT_EQ(Record(MDB_CSC_COUNTRY, 1).second, gcCscTestNone);
    // The four cities are numbers 1 to 4, so 0 and 5 test both edges.
    Record(MDB_CSC_CITY, 0, 3);
    Record(MDB_CSC_CITY, 5, 3);
    Record(MDB_CSC_REGION, 2, 3);
    Record(4, 1, 1);
}

TEST_F(Csc, LanguageGroups)
{
    struct Case_t
    {
        std::uint32_t from;
        // Language 0 stands for the host's language: from record 3 it leads to record 2, the
        // German one, not to the group's first.
        std::uint8_t language;
        std::uint32_t expected;
    };
    // Asked for German: the second record; for Swedish (7): the group's first.
    for (const Case_t& c : {Case_t{3, 2, 2}, Case_t{1, 7, 1}, Case_t{2, 1, 3}, Case_t{3, 0, 2}})
    {
        mdb_csc_rec_type r{};
        r.kind = MDB_CSC_COUNTRY;
        r.index = c.from;
        ASSERT_EQ(mdb_csc_get_lang(Wa(), &r, c.language), 0);
        EXPECT_EQ(r.index, c.expected) << c.from << " " << int(c.language);
    }
    mdb_csc_rec_type r = Record(MDB_CSC_COUNTRY, 2);
    // True goes to the group's first record and false to its last; starting from the middle record
    // 2 makes both a real move.
    ASSERT_EQ(mdb_csc_get_base_or_last_rec(Wa(), &r, true), 0);
    EXPECT_EQ(r.index, 1u);
    EXPECT_EQ(mdb_csc_get_nxt_prv(Wa(), &r, false), 3);
    ASSERT_EQ(mdb_csc_get_base_or_last_rec(Wa(), &r, false), 0);
    EXPECT_EQ(r.index, 3u);
    EXPECT_EQ(mdb_csc_get_nxt_prv(Wa(), &r, true), 3);
    // A record standing alone has neither a next nor a previous record.
    r = Record(MDB_CSC_COUNTRY, 4);
    EXPECT_EQ(mdb_csc_get_nxt_prv(Wa(), &r, true), 3);
    EXPECT_EQ(mdb_csc_get_nxt_prv(Wa(), &r, false), 3);
    // The failed steps must leave the caller's record where it was.
    EXPECT_EQ(r.index, 4u);
}

TEST_F(Csc, CityInformationWithRegionsCountriesAndPoints)
{
    MDB_ucity_type info{};
    info.city = 1;
    ASSERT_EQ(MDB_get_city_info(Wa(), &info, false), 0);
    EXPECT_EQ(info.label, Label("MUNICH"));
    EXPECT_EQ(info.region_label, Label("BAYERN"));
    // In the city's own language (4).
    EXPECT_EQ(info.country_label, Label("GERMANY"));
    // True asks for the host's language, 2, in place of the city's own.
    ASSERT_EQ(MDB_get_city_info(Wa(), &info, true), 0);
    EXPECT_EQ(info.country_label, Label("DEUTSCHLAND"));
    // A city referring to a country has no region.
    info.city = 2;
    ASSERT_EQ(MDB_get_city_info(Wa(), &info, true), 0);
    EXPECT_EQ(info.label, Label("VIENNA"));
    // Here 0 means that there is no region, unlike the none value of the record readers.
    EXPECT_EQ(info.region_label, 0u);
    EXPECT_EQ(info.country_label, Label("AUSTRIA"));
    // A city given by a point takes the point's label.
    info.city = 3;
    ASSERT_EQ(MDB_get_city_info(Wa(), &info, false), 0);
    EXPECT_EQ(info.point, 0x20001u);
    EXPECT_EQ(info.label, Label("AUGSBURG"));

    // Starting at 9 shows that the 0 expected for Vienna's region was really written.
    std::uint16_t region = 9, country = 9;
    ASSERT_EQ(mdb_get_city_sc_info(Wa(), 1, &region, &country), 0);
    EXPECT_EQ(region, 1);
    EXPECT_EQ(country, 1);
    ASSERT_EQ(mdb_get_city_sc_info(Wa(), 2, &region, &country), 0);
    EXPECT_EQ(region, 0);
    // The 0x4000 mark is taken off: 0x4004 gives country 4.
    EXPECT_EQ(country, 4);
    EXPECT_EQ(mdb_get_city_sc_info(Wa(), 9, &region, &country), 3);

    std::uint32_t point = 0, city = 0, state = 0, nation = 0;
    ASSERT_EQ(mdb_csc_get_lang_lbl_ids(Wa(), 1, &point, &city, &state, &nation, 1), 0);
    EXPECT_EQ(nation, Label("ALLEMAGNE"));
    EXPECT_EQ(city, Label("MUNICH"));
}

TEST_F(Csc, RegionAndCountryLabelsOfARegionReference)
{
    std::uint32_t country = 0, region = 0;
    ASSERT_EQ(mdb_get_st_cntry(Wa(), 1, &country, &region), 0);
    EXPECT_EQ(region, Label("BAYERN"));
    EXPECT_EQ(country, Label("GERMANY"));
    ASSERT_EQ(mdb_get_st_cntry_ex(Wa(), 1, &country, &region, true), 0);
    EXPECT_EQ(country, Label("DEUTSCHLAND"));
    ASSERT_EQ(mdb_get_st_cntry(Wa(), 0x4004, &country, &region), 0);
    EXPECT_EQ(region, 0u);
    EXPECT_EQ(country, Label("AUSTRIA"));
    EXPECT_EQ(mdb_get_st_cntry(Wa(), 7, &country, &region), 3);
    // A failed lookup sets the none value, which keeps a bad region number apart from the 0 of a
    // reference that names a country directly.
    EXPECT_EQ(region, gcCscTestNone);
    EXPECT_EQ(mdb_get_st_cntry(Wa(), 0x4007, &country, &region), 3);
    EXPECT_EQ(country, gcCscTestNone);
}

TEST_F(Csc, CountryInformationAndRegionCodes)
{
    MDB_cntry_info_type info{};
    ASSERT_EQ(MDB_csc_get_cntry_info(Wa(), 0, &info), 0);
    EXPECT_EQ(info.first_code, 0xA);
    EXPECT_EQ(info.label, Label("AUSTRIA"));
    EXPECT_EQ(info.second_code, 5);
    EXPECT_EQ(info.value16, 0xBEEF);
    EXPECT_EQ(info.pair_count, 1);
    EXPECT_EQ(info.pair_value8, 0x42);
    EXPECT_EQ(info.pair_value4, 0x9);
    EXPECT_EQ(info.value24_low, 0x3456);
    EXPECT_EQ(info.value24_high, 0x12);
    EXPECT_EQ(info.value16b, 0);
    EXPECT_EQ(info.value10, 0x2AB);
    EXPECT_EQ(MDB_csc_get_cntry_info(Wa(), 100, &info), 3);
    // This is what a country without information holds in second, so passing that on unchecked
    // ends in status 3.
    EXPECT_EQ(MDB_csc_get_cntry_info(Wa(), gcCscTestNone, &info), 3);

    MDB_region_iso_code_rec_type code{};
    ASSERT_EQ(MDB_csc_get_region_iso_code(Wa(), 1, &code), 0);
    EXPECT_EQ(code.low, 0x4445);
    EXPECT_EQ(code.high, 0);
    EXPECT_EQ(MDB_csc_get_region_iso_code(Wa(), 0, &code), 3);
    // Region 0 gives 3, but a number past the single code gives 1, so callers can't test for 3
    // alone.
    EXPECT_EQ(MDB_csc_get_region_iso_code(Wa(), 2, &code), 1);
}
} // namespace
