#include "MPL/directory/mpl_MapDirectory.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/host/tests/mpl_TestMaps.h"

#include "TST/tst_ScratchFolder.h"

#include "mapwriter/mdbw_MdrSpell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace
{
class NamesTestDatabase_t : public mplt::FolderDatabase_t
{
public:
    using mplt::FolderDatabase_t::FolderDatabase_t;
    std::vector<std::wstring> FindAllDirectories() const override { return {L"FAMILY"}; }
};

struct NamesTestEntry_t
{
    std::wstring name;
    std::uint32_t record;
    bool abbreviation;
    bool operator==(const NamesTestEntry_t&) const = default;
};

template <class Found>
std::vector<NamesTestEntry_t> NamesTestEntries(const std::vector<Found>& found)
{
    std::vector<NamesTestEntry_t> entries;
    for (const Found& f : found)
        entries.push_back({f.StoredName(), f.Record(), f.IsAbbreviation()});
    return entries;
}

// An index in a scratch folder, opened as a directory.
class MapDirectoryNamesTest : public ::testing::Test
{
protected:
    void Open(const mdbw::MdrSpellSpec_t& spec) { Open(mdbw::MdrSpellIndex(spec)); }
    void Open(const mdbw::Bytes_t& bytes)
    {
        mplt::WriteFiles(folder, {{"FAMILY.MDR", bytes}});
        directory.Open(3, mpl::MapsDatabase_t(new NamesTestDatabase_t(folder)), L"FAMILY");
    }

    std::vector<NamesTestEntry_t> Countries(const std::wstring& text, unsigned kinds,
                                            mpl::SearchType_t mode)
    {
        return NamesTestEntries(
            directory.FindCountries(mpl::CountryCriteria_t(text, directory.Locale(), kinds, mode)));
    }
    std::vector<NamesTestEntry_t> States(const std::wstring& text, unsigned kinds,
                                         mpl::SearchType_t mode)
    {
        return NamesTestEntries(
            directory.FindStates(mpl::StateCriteria_t(text, directory.Locale(), kinds, mode)));
    }

    tst::ScratchFolder_t folder;
    mpl::MapDirectory_t directory;
};

// Spell tables: the names keep the engine's order with their duplicates; the abbreviations are
// sorted; an entry without a record of its own takes its spell position.
TEST_F(MapDirectoryNamesTest, SpellTablesKeepEngineOrderAndSortAbbreviations)
{
    mdbw::MdrSpellSpec_t spec;
    spec.country_spells = {{"ZAMBIA\x1dZM"},
                           {"ALBANIA\x1d"
                            "AL"},
                           {"ALBANIA"}};
    spec.state_spells = {{"TEXAS\x1dTX"},
                         {"OHIO"},
                         {"ALASKA\x1d"
                          "AK"}};
    Open(spec);

    directory.BuildCountryTables();
    EXPECT_EQ((std::vector<NamesTestEntry_t>{
                  {L"ZAMBIA", 1, false}, {L"ALBANIA", 2, false}, {L"ALBANIA", 3, false}}),
              NamesTestEntries(directory.CountryNameTable()));
    EXPECT_EQ((std::vector<NamesTestEntry_t>{{L"AL", 2, true}, {L"ZM", 1, true}}),
              NamesTestEntries(directory.CountryAbbreviationTable()));

    directory.BuildStateTables();
    EXPECT_EQ((std::vector<NamesTestEntry_t>{
                  {L"TEXAS", 1, false}, {L"OHIO", 2, false}, {L"ALASKA", 3, false}}),
              NamesTestEntries(directory.StateNameTable()));
    EXPECT_EQ((std::vector<NamesTestEntry_t>{{L"AK", 3, true}, {L"TX", 1, true}}),
              NamesTestEntries(directory.StateAbbreviationTable()));

    directory.Close();
    EXPECT_TRUE(directory.CountryNameTable().empty());
    EXPECT_TRUE(directory.StateAbbreviationTable().empty());
}

// Old tables: sorted by collation, one entry per name, record 0.
TEST_F(MapDirectoryNamesTest, OldTablesAreSortedAndFreeOfDuplicates)
{
    mdbw::MdrSpellSpec_t spec;
    spec.countries = {{1, 1, 0, "PERU\x1dPERU"},
                      {1, 2, 0,
                       "CHILE\x1d"
                       "CL"},
                      {2, 1, 0, "PERU\x1dPERU"},
                      {2, 2, 0, "BOLIVIA"}};
    spec.states = {{1, 1, 1, "LIMA"}, {1, 2, 2, "ARICA"}, {2, 1, 1, "LIMA"}};
    Open(spec);

    EXPECT_EQ((std::vector<NamesTestEntry_t>{
                  {L"BOLIVIA", 0, false}, {L"CHILE", 0, false}, {L"PERU", 0, false}}),
              Countries(L"", mpl::gcAreaFullNames, 0));
    EXPECT_EQ((std::vector<NamesTestEntry_t>{{L"CL", 0, true}, {L"PERU", 0, true}}),
              Countries(L"", mpl::gcAreaAbbreviations, 0));
    EXPECT_EQ((std::vector<NamesTestEntry_t>{{L"ARICA", 0, false}, {L"LIMA", 0, false}}),
              States(L"a", mpl::gcAreaFullNames, 0));
}

// Nearest walks run from the first name not below the text to the end; exact walks take the
// run of equal names; both kinds merge in collation order, a name before its equal
// abbreviation.
TEST_F(MapDirectoryNamesTest, NearestExactAndMergedSearches)
{
    mdbw::MdrSpellSpec_t spec;
    spec.countries = {{1, 1, 0, "PERU\x1dPERU"},
                      {1, 2, 0,
                       "CHILE\x1d"
                       "CL"},
                      {1, 3, 0, "BOLIVIA"}};
    Open(spec);
    const auto names = [](const std::vector<NamesTestEntry_t>& entries)
    {
        std::vector<std::wstring> out;
        for (const NamesTestEntry_t& e : entries)
            out.push_back(e.name + (e.abbreviation ? L"*" : L""));
        return out;
    };
    const struct
    {
        const wchar_t* text;
        unsigned kinds;
        mpl::SearchType_t mode;
        std::vector<std::wstring> expected;
    } cases[] = {
        {L"a", mpl::gcAreaFullNames, 0, {L"BOLIVIA", L"CHILE", L"PERU"}},
        {L"c", mpl::gcAreaFullNames, 0, {L"CHILE", L"PERU"}},
        {L"q", mpl::gcAreaFullNames, 0, {}},
        {L"chile", mpl::gcAreaFullNames, 1, {L"CHILE"}},
        {L"chi", mpl::gcAreaFullNames, 1, {}},
        {L"", mpl::gcAreaBothNames, 0, {L"BOLIVIA", L"CHILE", L"CL*", L"PERU", L"PERU*"}},
        {L"peru", mpl::gcAreaBothNames, 1, {L"PERU", L"PERU*"}},
        {L"d", mpl::gcAreaAbbreviations, 0, {L"PERU*"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, names(Countries(c.text, c.kinds, c.mode)))
            << std::string(c.text, c.text + std::wcslen(c.text)) << " " << c.kinds;
}

// A label the engine cannot read half-way through the build leaves no partial table behind:
// the next search builds again (and fails again) instead of answering from half the names.
TEST_F(MapDirectoryNamesTest, AFailedBuildLeavesTheTablesEmpty)
{
    mdbw::MdrSpellSpec_t spec;
    spec.countries = {{1, 1, 0, "CHILE"}, {1, 0xBEEF, 0, "PERU"}};
    mdbw::Bytes_t bytes = mdbw::MdrSpellIndex(spec);
    // The second record's string offset (3 bytes after its index) points past the strings.
    const std::uint8_t index[] = {0xEF, 0xBE};
    const auto at = std::search(bytes.begin(), bytes.end(), index, index + 2);
    ASSERT_NE(bytes.end(), at);
    std::fill(at + 2, at + 5, 0x7F);
    Open(bytes);

    for (int attempt = 0; attempt < 2; ++attempt)
    {
        EXPECT_THROW(Countries(L"", mpl::gcAreaFullNames, 0), mpl::MdbException_t) << attempt;
        EXPECT_TRUE(directory.CountryNameTable().empty());
        EXPECT_TRUE(directory.CountryAbbreviationTable().empty());
    }
}

// Caller errors halt: name kinds other than 0, 0x10 and 0x80, and any search of a closed
// directory.
TEST_F(MapDirectoryNamesTest, CallerErrorsHalt)
{
    mdbw::MdrSpellSpec_t spec;
    spec.countries = {{1, 1, 0, "PERU"}};
    Open(spec);
    EXPECT_DEATH(Countries(L"p", 0x20, 0), "mpl_MapDirectoryNames.cpp");

    const mpl::MapDirectory_t closed;
    const win::StringEncoding_t latin1 = win::gcEncodingWindowsLatin1;
    EXPECT_DEATH(closed.FindCities(mpl::CityCriteria_t(L"b", {}, latin1, latin1, {}, 0, false)),
                 "mpl_MapDirectorySearch.cpp");
    EXPECT_DEATH(closed.FindPlsStates(mpl::PlsStateCriteria_t()), "mpl_MapDirectoryPls.cpp");
}
} // namespace
