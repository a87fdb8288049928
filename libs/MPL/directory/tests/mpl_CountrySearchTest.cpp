/*
 * Checks how found countries and states name themselves and how a country search carries its
 * criteria and result. A found item holds the name that matched, the label of its string in the
 * index and whether that name is the abbreviation; the directory supplies the other form through
 * the label. The search's record takes the criteria in and gives the found entry out.
 */
#include "MPL/directory/mpl_CountrySearch.h"

#include "MPL/directory/mpl_MapDirectory.h"
#include "MPL/host/tests/mpl_TestMaps.h"

#include "TST/tst_ScratchFolder.h"

#include "mapwriter/mdbw_Mdr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class CountrySearchTestDatabase_t : public mplt::FolderDatabase_t
{
public:
    using mplt::FolderDatabase_t::FolderDatabase_t;
    std::vector<std::wstring> FindAllDirectories() const override { return {L"FAMILY"}; }
};

TEST(CountrySearchTest, DisplayNamesShowTheOtherForm)
{
    tst::ScratchFolder_t folder;
    mdbw::MdrWriter_t w;
    mdbw::MdrStrings_t strings;
    // One string holds both forms, split by 0x1d, so the full name and the abbreviation below
    // share a label. PERU has no second form and therefore gets no brackets.
    const std::uint32_t unitedStates = strings.Add("UNITED STATES\x1dUSA");
    const std::uint32_t peru = strings.Add("PERU");
    w.PutStrings(strings.Bytes());
    mplt::WriteFiles(folder, {{"FAMILY.MDR", w.Bytes()}});
    const mpl::MapDirectory_t directory(
        3, mpl::MapsDatabase_t(new CountrySearchTestDatabase_t(folder)), L"FAMILY");

    const mpl::FoundCountry_t full(L"UNITED STATES", unitedStates, false);
    const mpl::FoundCountry_t abbreviation(L"USA", unitedStates, true);
    const mpl::FoundState_t alone(L"PERU", peru, false);
    EXPECT_EQ(L"United States (USA)", full.DisplayName(directory));
    EXPECT_EQ(L"USA (United States)", abbreviation.DisplayName(directory));
    EXPECT_EQ(L"Peru", alone.DisplayName(directory));

    // With 0x800 a full name comes in title case and with 0 as stored; an abbreviation keeps its
    // capitals even with 0x800.
    EXPECT_EQ(L"United States", full.Name(directory, 0x800));
    EXPECT_EQ(L"UNITED STATES", full.Name(directory, 0));
    EXPECT_EQ(L"USA", abbreviation.Name(directory, 0x800));
}

TEST(CountrySearchTest, SearchCopiesCriteriaAndFoundEntry)
{
    const mpl::CountryCriteria_t criteria(L"uni", win::gcEncodingWindowsLatin1,
                                          mpl::gcAreaBothNames, 1);
    mpl::CountrySearch_t search;
    // The defaults before any criteria: mode 3 and all bits of the name kinds set. AcceptCriteria
    // replaces both.
    EXPECT_EQ(3, search.Record().mode);
    EXPECT_EQ(0xFFFFFFFFu, search.Record().name_kinds);
    search.AcceptCriteria(criteria);
    EXPECT_EQ(L"UNI", search.Record().text);
    EXPECT_EQ(1, search.Record().mode);
    EXPECT_EQ(mpl::gcAreaBothNames, search.Record().name_kinds);

    // Filled in by hand in place of a search, so the copying into the found item is tested alone.
    search.Record().found_name = L"USA";
    search.Record().found_label = 9;
    search.Record().found_record = 4;
    search.Record().found_abbreviation = true;
    mpl::FoundCountry_t* found = nullptr;
    search.ProduceResult(found);
    std::unique_ptr<mpl::FoundCountry_t> owner(found);
    EXPECT_EQ(L"USA", found->StoredName());
    EXPECT_EQ(9u, found->Label());
    EXPECT_EQ(4u, found->Record());
    EXPECT_TRUE(found->IsAbbreviation());
}
} // namespace
