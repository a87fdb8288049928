/*
 * Checks the address, intersection and postal code searches without an index, through their
 * criteria, slots and engine records. A criteria object prepares the text and map list,
 * AcceptCriteria copies them into the search's record, and ProduceResult turns the record into a
 * found item. The tests play the engine's part by writing to the record themselves.
 */
#include "MPL/directory/mpl_AddressSearch.h"
#include "MPL/directory/mpl_IntersectionSearch.h"
#include "MPL/directory/mpl_PostalCodeSearch.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
const win::StringEncoding_t gcAddressTestLatin1 = win::gcEncodingWindowsLatin1;

template <class Search> void AddressTestWalkSlots()
{
    Search search;
    ASSERT_EQ(50u, search.Capacity());
    auto* first = search.Current();
    EXPECT_EQ(search.Results(), first);
    // 49 steps from slot 0 reach slot 49, the last of the fifty; one more step gives null rather
    // than a pointer past the end.
    for (int i = 0; i < 49; ++i)
        search.Increment();
    EXPECT_EQ(search.Results() + 49, search.Current());
    EXPECT_EQ(nullptr, search.Increment().Current());
    search.ClearIndex();
    EXPECT_EQ(first, search.Current());
}

TEST(AddressSearchTest, AddressAndIntersectionSearchesHoldFiftySlots)
{
    AddressTestWalkSlots<mpl::AddressSearch_t>();
    AddressTestWalkSlots<mpl::IntersectionSearch_t>();
}

TEST(AddressSearchTest, HouseNumbersAreNotUpperCased)
{
    // The maps are given as 3, 1 and come back in ascending order.
    const mpl::AddressCriteria_t address(L"12b", 4, 0xFFFFFFFF, 0xFFFFFFFF, gcAddressTestLatin1,
                                         {3, 1});
    EXPECT_EQ("12b", address.Text());
    EXPECT_EQ((std::vector<unsigned>{1, 3}), address.Maps());
    const mpl::EuroAddressCriteria_t euro(L"7a", 9, gcAddressTestLatin1, {});
    EXPECT_EQ("7a", euro.Text());
    EXPECT_EQ(9u, euro.PostalCodeFinder());
}

TEST(AddressSearchTest, PostalCodeSearchFillsAndReadsItsRecord)
{
    MDB_srt_wa_tag_type noSort{};
    mpl::PostalCodeCriteria_t criteria(L"sw1", gcAddressTestLatin1, gcAddressTestLatin1, {2}, 3);
    EXPECT_EQ("SW1", criteria.Text());
    mpl::PostalCodeSearch_t search;
    search.AcceptCriteria(criteria, noSort);
    EXPECT_EQ(3u, search.Record().hdr.typed_len);
    EXPECT_EQ(3u, search.Record().hdr.options);
    ASSERT_EQ(1, search.Record().map_count);
    // The search's own copy of the map list.
    EXPECT_NE(criteria.Maps().data(), search.Record().maps);
    EXPECT_EQ(2u, search.Record().maps[0]);
    EXPECT_EQ(151u, search.Record().hdr.name_size);

    // These values stand for what an engine search would leave behind.
    search.Record().rnum = 5;
    search.Record().run_length = 2;
    search.Record().pcode.str_offset = 40;
    mpl::FoundPostalCode_t* found = nullptr;
    // A null pointer makes ProduceResult create the item, which the caller then owns.
    search.ProduceResult(found);
    std::unique_ptr<mpl::FoundPostalCode_t> owner(found);
    EXPECT_EQ(5u, found->PostalCode());
    EXPECT_EQ(2u, found->Match());
    EXPECT_EQ(40u, found->Entry().str_offset);

    // Name stores the text as typed, whereas the constructor turned "sw1" into "SW1".
    criteria.Name(L"sw1a");
    EXPECT_EQ("sw1a", criteria.Text());
}
} // namespace
