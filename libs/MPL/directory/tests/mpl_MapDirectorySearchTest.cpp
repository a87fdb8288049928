#include "MPL/directory/mpl_MapDirectory.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/host/tests/mpl_TestMaps.h"

#include "TST/tst_ScratchFolder.h"

#include "mapwriter/mdbw_Mdr.h"
#include "mapwriter/mdbw_MdrSpell.h"
#include "mapwriter/mdbw_Postcode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
class SearchTestDatabase_t : public mplt::FolderDatabase_t
{
public:
    using mplt::FolderDatabase_t::FolderDatabase_t;
    std::vector<std::wstring> FindAllDirectories() const override { return {L"FAMILY"}; }
};

template <class Items>
std::vector<std::wstring> SearchTestNames(const Items& items, const mpl::MapDirectory_t& directory)
{
    std::vector<std::wstring> names;
    for (const auto& item : items)
        names.push_back(item.DisplayName(directory));
    return names;
}

class MapDirectorySearchTest : public ::testing::Test
{
protected:
    void Open(const mdbw::Bytes_t& bytes)
    {
        mplt::WriteFiles(folder, {{"FAMILY.MDR", bytes}});
        directory.Open(3, mpl::MapsDatabase_t(new SearchTestDatabase_t(folder)), L"FAMILY");
        ASSERT_TRUE(directory.IsOpen());
    }

    tst::ScratchFolder_t folder;
    mpl::MapDirectory_t directory;
};

// Cities, streets, features of one category and European postal codes by name, each naming
// itself; a text past every name finds nothing.
TEST_F(MapDirectorySearchTest, NameSearchesListWhatTheIndexHolds)
{
    mdbw::MdrSpellSpec_t spec;
    spec.cities = {{"BERLIN", 1}, {"BONN", 2}, {"BREMEN", 2}};
    spec.streets = {{"ELM ROAD", 1}, {"ELM STREET", 2}, {"OAK LANE", 2}};
    spec.feats.features = {{"CAFE BLUE", 1, 2}, {"CAFE ROSE", 2, 5}, {"CAMP", 1, 2}};
    spec.finders = {"10115", "10117", "20095"};
    Open(mdbw::MdrSpellIndex(spec));
    const win::StringEncoding_t locale = directory.Locale();
    const win::StringEncoding_t encoding = directory.Encoding();

    const mpl::CityCriteria_t cities(L"bo", {}, locale, encoding, {}, 0, false);
    EXPECT_EQ((std::vector<std::wstring>{L"Bonn", L"Bremen"}),
              SearchTestNames(directory.FindCities(cities), directory));
    const mpl::StreetCriteria_t streets(L"elm", locale, encoding, {}, 0);
    EXPECT_EQ((std::vector<std::wstring>{L"Elm Road", L"Elm Street", L"Oak Lane"}),
              SearchTestNames(directory.FindStreets(streets), directory));
    mpl::MdrFilter_t cafes;
    cafes.insert(mpl::MdrFilterElement_t(std::uint8_t(2), mpl::MdrFilterElement_t::gcAllSubtypes));
    const mpl::FeatureCriteria_t features(L"ca", locale, encoding, cafes, {}, {}, 0);
    EXPECT_EQ((std::vector<std::wstring>{L"Cafe Blue", L"Camp"}),
              SearchTestNames(directory.FindFeatures(features), directory));
    const mpl::EuroPostalCodeCriteria_t finders(L"1011", locale, encoding, {}, 0);
    EXPECT_EQ((std::vector<std::wstring>{L"10115", L"10117", L"20095"}),
              SearchTestNames(directory.FindEuroPostalCodes(finders), directory));

    const mpl::CityCriteria_t none(L"zz", {}, locale, encoding, {}, MDB_MDR_SPL_MODE_EXACT, false);
    EXPECT_TRUE(directory.FindCities(none).empty());
}

// A range made from criteria that are gone by the time it is walked finds what the criteria
// asked for (the sanitizers see any read of the freed criteria), and every walk of a range
// from its begin lists all it found, however often: the engine keeps its category cursors in
// the search state, not in the criteria.
TEST_F(MapDirectorySearchTest, ARangeOwnsWhatItsSearchesWalk)
{
    mdbw::MdrSpellSpec_t spec;
    spec.cities = {{"BERLIN", 1}, {"BONN", 2}, {"BREMEN", 2}};
    spec.streets = {{"ELM ROAD", 1}, {"ELM STREET", 2}, {"OAK LANE", 2}};
    spec.feats.features = {
        {"CAFE AZUR", 1, 2}, {"CAFE BLUE", 2, 2}, {"CAFE ROSE", 1, 2}, {"CAFE VERT", 2, 2}};
    Open(mdbw::MdrSpellIndex(spec));
    const win::StringEncoding_t locale = directory.Locale();
    const win::StringEncoding_t encoding = directory.Encoding();
    const std::set<unsigned> both = {1, 2};

    const mpl::FoundCities_t cities =
        directory.FindCities(mpl::CityCriteria_t(L"b", {}, locale, encoding, both, 0, false));
    EXPECT_EQ((std::vector<std::wstring>{L"Berlin", L"Bonn", L"Bremen"}),
              SearchTestNames(cities, directory));
    const mpl::FoundStreets_t streets =
        directory.FindStreets(mpl::StreetCriteria_t(L"elm", locale, encoding, both, 0));
    EXPECT_EQ((std::vector<std::wstring>{L"Elm Road", L"Elm Street", L"Oak Lane"}),
              SearchTestNames(streets, directory));

    mpl::MdrFilter_t cafes;
    cafes.insert(mpl::MdrFilterElement_t(std::uint8_t(2), mpl::MdrFilterElement_t::gcAllSubtypes));
    const mpl::FeatureCriteria_t criteria(L"cafe", locale, encoding, cafes, {}, both, 0);
    const mpl::FoundFeatures_t features = directory.FindFeatures(criteria);
    const std::vector<std::wstring> all = {L"Cafe Azur", L"Cafe Blue", L"Cafe Rose", L"Cafe Vert"};
    EXPECT_EQ(all, SearchTestNames(features, directory));
    EXPECT_EQ(all, SearchTestNames(features, directory));
    // A copy of a begin taken half-way walks on from its own place.
    auto second = ++features.begin();
    const auto kept = second;
    EXPECT_EQ(L"Cafe Rose", (++second)->DisplayName(directory));
    EXPECT_EQ(L"Cafe Blue", kept->DisplayName(directory));
    EXPECT_EQ(all, SearchTestNames(features, directory));
}

std::uint8_t SearchTestStop(std::uint8_t, std::uint8_t, void*)
{
    return 0;
}

// A next search that the progress callback stops (status 4) ends the list without an exception.
TEST_F(MapDirectorySearchTest, AStoppedNextSearchEndsTheListQuietly)
{
    mdbw::MdrSpellSpec_t spec;
    for (int i = 0; i < 40; ++i)
        spec.cities.push_back({"B" + std::to_string(10 + i), 1});
    Open(mdbw::MdrSpellIndex(spec));
    const mpl::CityCriteria_t criteria(L"b", {}, directory.Locale(), directory.Encoding(), {}, 0,
                                       false);
    const mpl::FoundCities_t cities = directory.FindCities(criteria);
    ASSERT_FALSE(cities.empty());
    directory.SetSearchProgressCallback(SearchTestStop, nullptr);
    std::size_t walked = 0;
    EXPECT_NO_THROW(for (auto at = cities.begin(); at != cities.end(); ++at)++ walked);
    directory.SetSearchProgressCallback(nullptr, nullptr);
    EXPECT_GT(walked, 0u);
    EXPECT_LT(walked, 40u);
}

// A street the index cannot match gives no addresses and no crossings.
TEST_F(MapDirectorySearchTest, AStreetWithoutMatchesFindsNothing)
{
    mdbw::MdrSpellSpec_t spec;
    spec.streets = {{"ELM ROAD", 1}, {"OAK LANE", 2}};
    Open(mdbw::MdrSpellIndex(spec));
    const mpl::AddressCriteria_t address(L"12", 99, 0xFFFFFFFF, 0xFFFFFFFF, directory.Encoding(),
                                         {});
    EXPECT_TRUE(directory.FindAddresses(address).empty());
    const mpl::IntersectionCriteria_t crossing(99, 1, 0xFFFFFFFF, 0xFFFFFFFF, {});
    EXPECT_TRUE(directory.FindIntersections(crossing).empty());
}

// Postal codes by name; an engine failure on the first result throws with the searched text,
// one on a later result ends the list with MdbException_t.
TEST_F(MapDirectorySearchTest, PostalCodesAndAFailingFirstSearch)
{
    mdbw::MdrWriter_t w;
    w.PutTable(29, mdbw::Bytes_t(3 * 4, 0), 4);
    mdbw::MdrStrings_t strings;
    mdbw::Bytes_t records;
    for (const char* code : {"A1", "B2", "C3"})
        records = mdbw::Concat(
            {records, mdbw::MdrLe(1, 1), mdbw::MdrLe(1, 1), mdbw::MdrLe(strings.Add(code), 3)});
    // A fourth code whose text lies past the strings.
    records =
        mdbw::Concat({records, mdbw::MdrLe(1, 1), mdbw::MdrLe(1, 1), mdbw::MdrLe(0x7FFFFF, 3)});
    w.PutTable(99, records, 5, 0x4);
    w.PutStrings(strings.Bytes());
    Open(w.Bytes());

    const mpl::PostalCodeCriteria_t codes(L"b", directory.Locale(), directory.Encoding(), {},
                                          MDB_MDR_SPL_MODE_EXACT);
    EXPECT_EQ((std::vector<std::wstring>{L"B2"}),
              SearchTestNames(directory.FindPostalCodes(codes), directory));

    // The first result needs the unreadable text: SearchException_t with the searched text.
    const mpl::PostalCodeCriteria_t third(L"c", directory.Locale(), directory.Encoding(), {}, 0);
    try
    {
        directory.FindPostalCodes(third);
        FAIL();
    }
    catch (const mpl::SearchException_t& e)
    {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("String: C\n")) << e.what();
    }

    // A later result that needs it ends the walk with MdbException_t.
    const mpl::PostalCodeCriteria_t second(L"b", directory.Locale(), directory.Encoding(), {}, 0);
    const mpl::FoundPostalCodes_t fromB = directory.FindPostalCodes(second);
    ASSERT_FALSE(fromB.empty());
    EXPECT_EQ(L"B2", fromB.begin()->DisplayName(directory));
    try
    {
        for (auto at = fromB.begin(); at != fromB.end(); ++at)
        {
        }
        FAIL();
    }
    catch (const mpl::MdbException_t& e)
    {
        EXPECT_EQ(nullptr, dynamic_cast<const mpl::SearchException_t*>(&e));
    }
}

mdbw::MdrPlsTable_t SearchTestPlsTable(const mdbw::MsbBits_t& bits, std::uint32_t count,
                                       std::uint16_t recordBits, std::uint32_t flags = 0)
{
    return {bits.Bytes(), count * recordBits, recordBits, flags};
}

// One survey state ("COLORADO", meridian 6) with three townships of one range each but the
// second, which has none; the first range has two sections, the second none.
class PlsSearchTest : public MapDirectorySearchTest
{
protected:
    PlsSearchTest()
    {
        mdbw::MdrWriter_t w;
        w.PutTable(29, mdbw::Le32(0x1000), 4);
        mdbw::MdrStrings_t strings;
        const std::uint32_t colorado = strings.Add("COLORADO");
        w.PutStrings(strings.Bytes());
        mdbw::MsbBits_t states, townships, ranges, sections, objects;
        states.Put(colorado, 24).Put(6, 7).Put(1, 1).Put(4, 3).Put(1, 2);
        townships.Put(1, 1).Put(0, 2).Put(12, 9).Put(1, 2);
        townships.Put(0, 1).Put(3, 2).Put(7, 9).Put(2, 2);
        townships.Put(0, 1).Put(1, 2).Put(8, 9).Put(2, 2);
        ranges.Put(1, 1).Put(2, 2).Put(1, 1).Put(68, 9).Put(1, 2);
        ranges.Put(1, 1).Put(2, 2).Put(0, 1).Put(69, 9).Put(3, 2);
        sections.Put(1, 10).Put(1, 2);
        sections.Put(36, 10).Put(1, 2);
        objects.Put(1, 1).Put(0x10, 24).Put(0x20, 24).Put(0x30, 24).Put(0x40, 24).Put(4, 3);
        w.PutPls(72, {SearchTestPlsTable(states, 1, 37, 1), SearchTestPlsTable(townships, 3, 14),
                      SearchTestPlsTable(ranges, 2, 15), SearchTestPlsTable(sections, 2, 12),
                      SearchTestPlsTable(objects, 1, 100, 2)});
        Open(w.Bytes());
    }
};

TEST_F(PlsSearchTest, LevelsListTheirChildrenWithDisplayNames)
{
    EXPECT_EQ((std::vector<std::wstring>{L"Colorado, 6 meridian"}),
              SearchTestNames(directory.FindPlsStates(mpl::PlsStateCriteria_t()), directory));
    EXPECT_EQ(
        (std::vector<std::wstring>{L"12S ", L"7\u00beN ", L"8\u00bcN "}),
        SearchTestNames(directory.FindPlsTownships(mpl::PlsTownshipCriteria_t(1)), directory));
    EXPECT_EQ((std::vector<std::wstring>{L"68\u00bdW Alt."}),
              SearchTestNames(directory.FindPlsRanges(mpl::PlsRangeCriteria_t(1)), directory));
    EXPECT_EQ((std::vector<std::wstring>{L"69\u00bdW "}),
              SearchTestNames(directory.FindPlsRanges(mpl::PlsRangeCriteria_t(3)), directory));
    // A township whose run of ranges is empty lists nothing, not its successor's first range.
    EXPECT_TRUE(directory.FindPlsRanges(mpl::PlsRangeCriteria_t(2)).empty());
    EXPECT_EQ((std::vector<std::wstring>{L"Section 1", L"Section 36"}),
              SearchTestNames(directory.FindPlsSections(mpl::PlsSectionCriteria_t(1)), directory));
    EXPECT_TRUE(directory.FindPlsSections(mpl::PlsSectionCriteria_t(2)).empty());

    const mpl::FoundPlsRanges_t ranges = directory.FindPlsRanges(mpl::PlsRangeCriteria_t(1));
    EXPECT_EQ(L"68", ranges.begin()->Name(directory, 0));
    EXPECT_EQ(1u, ranges.begin()->record);
}

TEST_F(PlsSearchTest, ParentZeroIsEmptyAndABadParentThrows)
{
    EXPECT_TRUE(directory.FindPlsTownships(mpl::PlsTownshipCriteria_t(0)).empty());
    EXPECT_TRUE(directory.FindPlsAreas(mpl::PlsAreaCriteria_t(0, {})).empty());
    try
    {
        directory.FindPlsRanges(mpl::PlsRangeCriteria_t(99));
        FAIL();
    }
    catch (const mpl::SearchException_t& e)
    {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("String: 99")) << e.what();
    }
}

// A survey state without a label of its own is named by its map's state of the same id.
TEST_F(MapDirectorySearchTest, AnUnlabelledSurveyStateTakesItsMapsStateLabel)
{
    mdbw::MdrWriter_t w;
    w.PutTable(29, mdbw::Le32(0x1000), 4);
    mdbw::MdrStrings_t strings;
    const std::uint32_t wyoming = strings.Add("WYOMING");
    w.PutTable(195,
               mdbw::Concat({mdbw::MdrLe(1, 1), mdbw::MdrLe(4, 2), mdbw::MdrLe(0, 2),
                             mdbw::MdrLe(wyoming, 3)}),
               8);
    w.PutStrings(strings.Bytes());
    mdbw::MsbBits_t states, townships, ranges, sections, objects;
    states.Put(6, 7).Put(1, 1).Put(4, 3).Put(1, 1);
    townships.Put(1, 1).Put(0, 2).Put(12, 9).Put(1, 1);
    ranges.Put(1, 1).Put(2, 2).Put(0, 1).Put(68, 9).Put(1, 1);
    sections.Put(36, 10).Put(1, 1);
    objects.Put(1, 1).Put(0x10, 24).Put(0x20, 24).Put(0x30, 24).Put(0x40, 24).Put(4, 3);
    w.PutPls(72, {SearchTestPlsTable(states, 1, 12), SearchTestPlsTable(townships, 1, 13),
                  SearchTestPlsTable(ranges, 1, 14), SearchTestPlsTable(sections, 1, 11),
                  SearchTestPlsTable(objects, 1, 100, 2)});
    Open(w.Bytes());
    EXPECT_EQ((std::vector<std::wstring>{L"Wyoming, 6 meridian"}),
              SearchTestNames(directory.FindPlsStates(mpl::PlsStateCriteria_t()), directory));
}

TEST(PlsRecordRangeTest, FindNextStopsPastTheLastRecord)
{
    mpl::PlsSectionSearch_t search;
    search.current = 4;
    search.last = 5;
    EXPECT_TRUE(search.FindNext());
    EXPECT_FALSE(search.FindNext());
    EXPECT_EQ(6u, search.current);
}
} // namespace
