/*
 * Checks how city criteria reach the engine record and how found cities are read back, first on
 * bare records and then over a small index written to a scratch folder. Criteria are copied into a
 * search with AcceptCriteria, the engine's nearest and next calls move the search's record through
 * the index, and ProduceResult makes a found city from the place reached. The record points at
 * buffers and a map list owned by its search, so copies must have their own.
 */
#include "MPL/directory/mpl_CitySearch.h"

#include "MPL/directory/mpl_MapDirectory.h"
#include "MPL/host/tests/mpl_TestMaps.h"

#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/index/mdb_MdrCityFind.h"

#include "mapwriter/mdbw_MdrSpell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
const win::StringEncoding_t gcCitySearchTestLatin1 = win::gcEncodingWindowsLatin1;

class CitySearchTestDatabase_t : public mplt::FolderDatabase_t
{
public:
    using mplt::FolderDatabase_t::FolderDatabase_t;
    // The one name listed here must match the FAMILY.MDR that the fixture writes and the name it
    // opens.
    std::vector<std::wstring> FindAllDirectories() const override { return {L"FAMILY"}; }
};

TEST(CityCriteriaTest, AcceptCriteriaFillsTheEngineRecord)
{
    MDB_srt_wa_tag_type noSort{};
    mpl::CscFilterInfo_t country;
    // The first word selects the kind of area and the third carries the country number, so the 7
    // turns up as value2 of the record's area.
    country.words = {mpl::CscFilterInfo_t::gcCountryNumber, 0, 7, 0, 0, 0, 0};

    const mpl::CityCriteria_t empty(L"bonn", {}, gcCitySearchTestLatin1, gcCitySearchTestLatin1, {},
                                    1, false);
    mpl::CitySearch_t unrestricted;
    unrestricted.AcceptCriteria(empty, noSort);
    // No maps in the criteria means no restriction, shown to the engine as a null list with count
    // 0.
    EXPECT_EQ(nullptr, unrestricted.Record().maps);
    EXPECT_EQ(0, unrestricted.Record().map_count);
    EXPECT_EQ(-1, unrestricted.Record().range_owner);
    EXPECT_EQ(4u, unrestricted.Record().hdr.typed_len);
    EXPECT_EQ(1u, unrestricted.Record().hdr.options);
    EXPECT_EQ(MDB_MDR_CITY_AREA_NONE, unrestricted.Record().area.kind);

    const mpl::CityCriteria_t some(L"bonn", country, gcCitySearchTestLatin1, gcCitySearchTestLatin1,
                                   {4, 2}, 3, true);
    EXPECT_EQ("BONN", some.Text());
    mpl::CitySearch_t restricted;
    restricted.AcceptCriteria(some, noSort);
    ASSERT_EQ(2, restricted.Record().map_count);
    // The search's own copy of the map list, and a copy of the search its own again.
    EXPECT_NE(some.Maps().data(), restricted.Record().maps);
    // The maps were given as 4, 2 and arrive sorted.
    EXPECT_EQ(2u, restricted.Record().maps[0]);
    EXPECT_EQ(4u, restricted.Record().maps[1]);
    const mpl::CitySearch_t copy(restricted);
    EXPECT_NE(restricted.Record().maps, copy.Record().maps);
    ASSERT_EQ(2, copy.Record().map_count);
    EXPECT_EQ(4u, copy.Record().maps[1]);
    // The options passed in, 3, are kept and the final true adds the streets-only bit to them.
    EXPECT_EQ(3u | MDB_MDR_SPL_STREETS_ONLY, restricted.Record().hdr.options);
    EXPECT_EQ(MDB_MDR_CITY_AREA_CNTRY_NUM, restricted.Record().area.kind);
    EXPECT_EQ(7u, restricted.Record().area.value2);
}

// An index of three cities in a scratch folder, opened as a directory.
class CitySearchTest : public ::testing::Test
{
protected:
    CitySearchTest()
    {
        mdbw::MdrSpellSpec_t spec;
        spec.cities = {{"BERLIN", 1}, {"BONN", 2}, {"BREMEN", 2}};
        // The index must be on disk before the directory opens it.
        mplt::WriteFiles(folder, {{"FAMILY.MDR", mdbw::MdrSpellIndex(spec)}});
        directory.Open(3, mpl::MapsDatabase_t(new CitySearchTestDatabase_t(folder)), L"FAMILY");
    }

    // Returns the engine's status, 0 when an entry was reached, and leaves the search's record on
    // that entry for ProduceResult or a next step.
    int Nearest(mpl::CitySearch_t& search, const mpl::CityCriteria_t& criteria)
    {
        search.AcceptCriteria(criteria, directory.SortWorkArea());
        return MDB_mdr_splfnd_nrst_city(&directory.WorkArea(), criteria.Text().c_str(),
                                        &search.Record(), 0);
    }

    // Declared before the directory so that it is destroyed after it, while no open directory
    // still reads from the folder.
    tst::ScratchFolder_t folder;
    mpl::MapDirectory_t directory;
};

TEST_F(CitySearchTest, FoundCitiesNameThemselvesInTitleCase)
{
    const mpl::CityCriteria_t criteria(L"bo", {}, directory.Locale(), directory.Encoding(), {}, 0,
                                       false);
    mpl::CitySearch_t search;
    ASSERT_EQ(0, Nearest(search, criteria));
    mpl::FoundCity_t* found = nullptr;
    search.ProduceResult(found);
    std::unique_ptr<mpl::FoundCity_t> owner(found);
    EXPECT_EQ(L"Bonn", found->DisplayName(directory));
    EXPECT_EQ(L"BONN", found->Name(directory, 0));

    // The next step follows the order of the index and is not held to the typed text: after BONN
    // comes BREMEN, although it does not start with "bo".
    ASSERT_EQ(0, MDB_mdr_splfnd_nxt_city(&directory.WorkArea(), &search.Record()));
    // The pointer is not null this time, so the same object is refilled and the owner above stays
    // valid.
    search.ProduceResult(found);
    EXPECT_EQ(owner.get(), found);
    EXPECT_EQ(L"Bremen", found->DisplayName(directory));
}

TEST_F(CitySearchTest, FoundItemsReadTheMapSetOfTheLivingCriteria)
{
    // The list keeps no copy of the criteria: the criteria stays alive while it is walked.
    const mpl::CityCriteria_t criteria(L"b", {}, directory.Locale(), directory.Encoding(), {2}, 0,
                                       false);
    // BERLIN also starts with "b" but lies in map 1, so the map set {2} leaves it out.
    const mpl::FoundCities_t cities = directory.FindCities(criteria);
    std::vector<std::wstring> names;
    for (const mpl::FoundCity_t& city : cities)
        names.push_back(city.DisplayName(directory));
    EXPECT_EQ((std::vector<std::wstring>{L"Bonn", L"Bremen"}), names);
}

TEST_F(CitySearchTest, ACopyStepsOnItsOwnBuffers)
{
    const mpl::CityCriteria_t criteria(L"ber", {}, directory.Locale(), directory.Encoding(), {}, 0,
                                       false);
    mpl::CitySearch_t source;
    ASSERT_EQ(0, Nearest(source, criteria));
    ASSERT_STREQ("BERLIN", source.Record().hdr.name);

    mpl::CitySearch_t copy(source);
    EXPECT_NE(source.Record().hdr.name, copy.Record().hdr.name);
    EXPECT_NE(source.Record().state_lbl, copy.Record().state_lbl);
    EXPECT_NE(source.Record().cntry_lbl, copy.Record().cntry_lbl);
    // Stepping the copy writes BONN into its name buffer; with a shared buffer the source would
    // change from BERLIN too.
    ASSERT_EQ(0, MDB_mdr_splfnd_nxt_city(&directory.WorkArea(), &copy.Record()));
    EXPECT_STREQ("BONN", copy.Record().hdr.name);
    EXPECT_STREQ("BERLIN", source.Record().hdr.name);

    mpl::CitySearch_t assigned;
    // Assignment must carry over the place the copy has stepped to, not the one it was made from.
    assigned = copy;
    EXPECT_STREQ("BONN", assigned.Record().hdr.name);
    EXPECT_EQ(151u, assigned.Record().state_lbl_size);
}
} // namespace
