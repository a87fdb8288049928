#include "MPL/directory/mpl_EuroPostalCodeSearch.h"

#include "MPL/directory/mpl_MapDirectory.h"
#include "MPL/host/tests/mpl_TestMaps.h"

#include "TST/tst_ScratchFolder.h"

#include "mapwriter/mdbw_MdrSpell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class EuroPostalCodeTestDatabase_t : public mplt::FolderDatabase_t
{
public:
    using mplt::FolderDatabase_t::FolderDatabase_t;
    std::vector<std::wstring> FindAllDirectories() const override { return {L"FAMILY"}; }
};

TEST(EuroPostalCodeSearchTest, FoundFinderNamesItself)
{
    tst::ScratchFolder_t folder;
    mdbw::MdrSpellSpec_t spec;
    spec.finders = {"1000", "1010", "AB1", "AB2"};
    spec.cities = {{"AA", 1}};
    mplt::WriteFiles(folder, {{"FAMILY.MDR", mdbw::MdrSpellIndex(spec)}});
    const mpl::MapDirectory_t directory(
        3, mpl::MapsDatabase_t(new EuroPostalCodeTestDatabase_t(folder)), L"FAMILY");
    ASSERT_TRUE(directory.HasEuroPostalCodeTable());

    const mpl::EuroPostalCodeCriteria_t criteria(L"ab", directory.Locale(), directory.Encoding(),
                                                 {}, 0);
    EXPECT_EQ("AB", criteria.Text());
    mpl::EuroPostalCodeSearch_t search;
    search.AcceptCriteria(criteria, directory.SortWorkArea());
    EXPECT_EQ(nullptr, search.Record().maps);
    EXPECT_EQ(2u, search.Record().hdr.typed_len);
    ASSERT_EQ(0, MDB_mdr_splfnd_nrst_pcode_fndr(&directory.WorkArea(), criteria.Text().c_str(),
                                                &search.Record()));
    mpl::FoundEuroPostalCode_t* found = nullptr;
    search.ProduceResult(found);
    std::unique_ptr<mpl::FoundEuroPostalCode_t> owner(found);
    EXPECT_EQ(3u, found->Finder());
    EXPECT_EQ(L"AB1", found->DisplayName(directory));
    EXPECT_EQ(L"AB1", found->Name(directory, 0x800));
}
} // namespace
