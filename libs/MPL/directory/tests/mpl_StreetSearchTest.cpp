/*
 * Checks the street search from typed text to found street. One test feeds criteria with different
 * filter kinds to a search and reads the engine record that results; the other generates a
 * three-street index, lets the engine look up a typed prefix in it and turns the record into a
 * result. Order matters in both: the criteria fill the record first, and only then can the engine
 * or the test use it.
 */
#include "MPL/directory/mpl_StreetSearch.h"

#include "MPL/directory/mpl_MapDirectory.h"
#include "MPL/host/tests/mpl_TestMaps.h"

#include "TST/tst_ScratchFolder.h"

#include "mapwriter/mdbw_MdrSpell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
TEST(StreetCriteriaTest, OnlyACityRestrictsTheSearch)
{
    struct Case_t
    {
        std::uint8_t kind;
        std::int32_t owner;
        std::int32_t ownerKind;
    } cases[] = {
        {mpl::CscFilterInfo_t::gcCity, 12, gcMdrOwnerCity},
        {mpl::CscFilterInfo_t::gcStateNumber, -1, 0},
        {mpl::CscFilterInfo_t::gcCountryNumber, -1, 0},
        {mpl::CscFilterInfo_t::gcNone, -1, 0},
    };
    MDB_srt_wa_tag_type noSort{};
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(int(c.kind));
        mpl::CscFilterInfo_t filter;
        // The word after the kind is the number the city case expects back as owner; under the
        // other kinds the same words must leave owner at -1.
        filter.words = {c.kind, 12, 13, 0, 0, 0, 0};
        const mpl::StreetCriteria_t criteria(L"main", win::gcEncodingWindowsLatin1,
                                             win::gcEncodingWindowsLatin1, {}, 0, filter);
        mpl::StreetSearch_t search;
        search.AcceptCriteria(criteria, noSort);
        EXPECT_EQ(c.owner, search.Record().owner);
        EXPECT_EQ(c.ownerKind, search.Record().owner_kind);
        EXPECT_EQ(nullptr, search.Record().maps);
        EXPECT_EQ(4u, search.Record().hdr.typed_len);
    }
}

class StreetSearchTestDatabase_t : public mplt::FolderDatabase_t
{
public:
    using mplt::FolderDatabase_t::FolderDatabase_t;
    // The name without its extension: it stands for FAMILY.MDR in the folder and matches the name
    // the directory is opened with.
    std::vector<std::wstring> FindAllDirectories() const override { return {L"FAMILY"}; }
};

TEST(StreetSearchTest, FoundStreetComesFromThePlainStreetTable)
{
    tst::ScratchFolder_t folder;
    mdbw::MdrSpellSpec_t spec;
    spec.streets = {{"ELM ROAD", 1}, {"MAIN STREET", 1}, {"OAK LANE", 2}};
    mplt::WriteFiles(folder, {{"FAMILY.MDR", mdbw::MdrSpellIndex(spec)}});
    mpl::MapDirectory_t directory(3, mpl::MapsDatabase_t(new StreetSearchTestDatabase_t(folder)),
                                  L"FAMILY");

    const mpl::StreetCriteria_t criteria(L"mai", directory.Locale(), directory.Encoding(), {}, 0);
    mpl::StreetSearch_t search;
    search.AcceptCriteria(criteria, directory.SortWorkArea());
    ASSERT_EQ(0, MDB_mdr_splfnd_nrst_street(&directory.WorkArea(), criteria.Text().c_str(),
                                            &search.Record(), 0));
    mpl::FoundStreet_t* found = nullptr;
    search.ProduceResult(found, directory);
    // ProduceResult hands back a raw pointer that the test has to delete.
    std::unique_ptr<mpl::FoundStreet_t> owner(found);
    // MAIN STREET is the second entry of spec.streets, and streets count from 1.
    EXPECT_EQ(2u, found->Street());
    EXPECT_EQ(mpl::FoundStreet_t::gcStreetTable, found->LocationTable());
    EXPECT_FALSE(found->HasBlock());
    EXPECT_EQ(L"Main Street", found->DisplayName(directory));
}
} // namespace
