#include "MPL/directory/mpl_FeatureSearch.h"

#include "MPL/directory/mpl_MapDirectory.h"
#include "MPL/host/tests/mpl_TestMaps.h"

#include "TST/tst_ScratchFolder.h"

#include "mapwriter/mdbw_Mdr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class FeatureSearchTestDatabase_t : public mplt::FolderDatabase_t
{
public:
    using mplt::FolderDatabase_t::FolderDatabase_t;
    std::vector<std::wstring> FindAllDirectories() const override { return {L"FAMILY"}; }
};

TEST(FeatureSearchTest, TheEngineWalksTheSearchsOwnElements)
{
    tst::ScratchFolder_t folder;
    mdbw::MdrWriter_t w;
    w.PutTable(167, mdbw::Bytes_t(9, 0), 9, 0x1 | 0x10);
    mplt::WriteFiles(folder, {{"FAMILY.MDR", w.Bytes()}});
    const mpl::MapDirectory_t directory(
        3, mpl::MapsDatabase_t(new FeatureSearchTestDatabase_t(folder)), L"FAMILY");

    mpl::MdrFilter_t categories;
    categories.insert(
        mpl::MdrFilterElement_t(std::uint8_t(2), mpl::MdrFilterElement_t::gcAllSubtypes));
    categories.insert(mpl::MdrFilterElement_t(std::uint8_t(5), std::uint8_t(3)));
    const mpl::FeatureCriteria_t criteria(L"caf", directory.Locale(), directory.Encoding(),
                                          categories, {}, {7}, 0);
    mpl::FeatureSearch_t search;
    search.AcceptCriteria(criteria, directory.SortWorkArea());
    ASSERT_EQ(2, search.Record().element_count);
    const void* criteriaElements = criteria.Elements().data();
    EXPECT_NE(criteriaElements, search.Record().elements);
    EXPECT_EQ(2u, search.Record().elements[0].group);
    EXPECT_EQ(5u, search.Record().elements[1].group);
    EXPECT_EQ(1u << 3, search.Record().elements[1].subtypes);
    EXPECT_EQ(1, search.Record().map_count);

    // The engine found feature 1 through the second element, subtype 3; a copy of the search
    // has its own elements, and the criteria's stay as they were.
    search.Record().feature = 1;
    search.Record().cur_element = 1;
    search.Record().elements[1].subtype = 3;
    mpl::FeatureSearch_t copy(search);
    ASSERT_NE(search.Record().elements, copy.Record().elements);
    EXPECT_EQ(3u, copy.Record().elements[1].subtype);
    copy.Record().elements[1].subtype = 7;
    EXPECT_EQ(3u, search.Record().elements[1].subtype);
    EXPECT_EQ(
        0u,
        reinterpret_cast<const MDB_mdr_feat_grp_sws_type*>(criteria.Elements().data())[1].subtype);
    mpl::FoundFeature_t* found = nullptr;
    search.ProduceResult(found, directory);
    std::unique_ptr<mpl::FoundFeature_t> owner(found);
    EXPECT_EQ(1u, found->Feature());
    EXPECT_EQ(5u, found->Type());
    EXPECT_EQ(3u, found->Subtype());

    // An empty filter still sets the list (count 0); its features have no type.
    const mpl::FeatureCriteria_t any(L"caf", directory.Locale(), directory.Encoding(), {}, {}, {},
                                     0);
    mpl::FeatureSearch_t plain;
    plain.Record().element_count = 9;
    plain.AcceptCriteria(any, directory.SortWorkArea());
    EXPECT_EQ(0, plain.Record().element_count);
    EXPECT_EQ(nullptr, plain.Record().maps);
    plain.Record().feature = 1;
    plain.ProduceResult(found, directory);
    EXPECT_EQ(owner.get(), found);
    EXPECT_EQ(0u, found->Type());
    EXPECT_EQ(0u, found->Subtype());
}
} // namespace
