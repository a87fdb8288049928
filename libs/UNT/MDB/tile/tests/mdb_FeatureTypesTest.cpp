#include "UNT/MDB/tile/mdb_FeatureTypes.h"
#include "UNT/MDB/tile/mdb_TypeFilter.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// An RGN extension header of 74 bytes whose value at 68 is given.
mdbw::Bytes_t FlistRgnExtension(std::uint16_t value68)
{
    mdbw::Bytes_t ext(74, 0);
    ext[0] = 74;
    ext[68] = static_cast<std::uint8_t>(value68);
    ext[69] = static_cast<std::uint8_t>(value68 >> 8);
    return ext;
}

struct FlistResult_t
{
    int status;
    std::vector<std::uint16_t> types;
    std::vector<std::uint32_t> masks;
};

template <typename Get_t>
FlistResult_t FlistGet(MDB_work_area_tag_type* wa, Get_t get, std::int16_t capacity = 16)
{
    std::uint16_t types[16] = {};
    std::uint32_t masks[16] = {};
    std::uint16_t count = 0;
    const int status = get(wa, types, capacity, &count, masks, nullptr, 0, nullptr);
    return {status, std::vector<std::uint16_t>(types, types + count),
            std::vector<std::uint32_t>(masks, masks + count)};
}

mdbw::TileValues_t FlistValues()
{
    mdbw::TileValues_t v;
    v.date.year = 2005;
    // Records of type, level and subtype (the subtype byte unused by basic lines and areas).
    v.type_lists[0] = {0x47, 1, 0, 0x02, 0, 0, 0x01, 1, 0};
    v.type_lists[1] = {0x10, 1, 0};
    v.type_lists[2] = {0x22, 1, 4, 0x21, 1, 1, 0x22, 0, 6};
    // Extended lists: one line (0x05, subtype 3) and one stadium point (0x0D, subtype 22).
    v.ext_types = {0x05, 1, 3, 0x0D, 1, 22};
    v.ext_types_rec_size = 3;
    v.ext_types_counts[0] = 1;
    v.ext_types_counts[2] = 1;
    v.rgn_flags = 1;
    v.rgn_extension = FlistRgnExtension(0x5); // stadium flags 0b101
    return v;
}

constexpr std::uint32_t kFlistAll = 0xFFFFFFFFu;

TEST(FeatureTypes, ListsMapTypesKeepLevelsAndSort)
{
    mdbt::OpenedTile_t tile(mdbw::MakeTile(FlistValues()), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_work_area_tag_type* wa = tile.Wa();
    // Basic line byte 0x47 is type 7, extended line byte 0x05 type 69.
    FlistResult_t lines = FlistGet(wa, MDB_get_line_flist);
    EXPECT_EQ(lines.status, 0);
    EXPECT_EQ(lines.types, (std::vector<std::uint16_t>{1, 2, 7, 69}));
    EXPECT_EQ(lines.masks, (std::vector<std::uint32_t>{kFlistAll, kFlistAll, kFlistAll, 1u << 3}));
    // Points of one type merge their subtypes; stadium flags 0b101 add subtypes 24 and 26.
    FlistResult_t points = FlistGet(wa, MDB_get_pnt_flist);
    EXPECT_EQ(points.types, (std::vector<std::uint16_t>{0x21, 0x22, 0x10D}));
    EXPECT_EQ(points.masks, (std::vector<std::uint32_t>{1u << 1, 1u << 4 | 1u << 6,
                                                        1u << 22 | 1u << 24 | 1u << 26}));
    // An entry whose level byte is below the level is left out.
    wa->search.rsltn_level = 1;
    EXPECT_EQ(FlistGet(wa, MDB_get_line_flist).types, (std::vector<std::uint16_t>{1, 7, 69}));
    EXPECT_EQ(FlistGet(wa, MDB_get_pnt_flist).masks[1], 1u << 4);
    // A full table is 2; the kind's filter narrows the list.
    EXPECT_EQ(FlistGet(wa, MDB_get_line_flist, 2).status, 2);
    wa->line_filter.make_inclusive();
    wa->line_filter.insert(7);
    EXPECT_EQ(FlistGet(wa, MDB_get_line_flist).types, (std::vector<std::uint16_t>{7}));
}

TEST(FeatureTypes, FilterInListAnswersByKindAndLevel)
{
    mdbt::OpenedTile_t tile(mdbw::MakeTile(FlistValues()), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_work_area_tag_type* wa = tile.Wa();
    MDB_flist_cache_type& cache = wa->search.line_flist_cache;
    const auto answer = [&](const mpl::Filter_t& f) {
        return mdb_filter_in_flist(wa, &f, &wa->tre.line_types, &wa->tre.ext_line_types, 0, &cache);
    };
    mpl::Filter_t inclusive(mpl::Filter_t::Inclusive);
    EXPECT_EQ(answer(inclusive), 1); // empty
    inclusive.insert(0x30);
    EXPECT_EQ(answer(inclusive), 0); // absent types only
    inclusive.insert(2);
    EXPECT_EQ(answer(inclusive), 1);
    mpl::Filter_t exclusive(mpl::Filter_t::Exclusive);
    for (std::uint16_t type : {1, 2, 7})
        exclusive.insert(type);
    EXPECT_EQ(answer(exclusive), 1); // 69 passes
    exclusive.insert(69);
    EXPECT_EQ(answer(exclusive), 0); // everything listed is excluded
    // The cache follows the level: type 2 occurs only at level 0.
    mpl::Filter_t only2(mpl::Filter_t::Inclusive);
    only2.insert(2);
    wa->search.rsltn_level = 1;
    EXPECT_EQ(answer(only2), 0);
    wa->search.rsltn_level = 0;
    EXPECT_EQ(answer(only2), 1);
}

TEST(FeatureTypes, RegionFilterMaskFromRegionBytes)
{
    mdbw::TileValues_t v = FlistValues();
    // Basic points carry a region byte (flag bit 8); region masks are in use (bit 10).
    v.ext_offsets_flags = 0x100 | 0x400;
    v.type_rec_size = 4;
    v.type_lists[0] = {0x01, 0, 0, 0};
    v.type_lists[1] = {0x10, 0, 0, 0};
    v.type_lists[2] = {0x10, 0, 1, 1, 0x10, 0, 2, 2, 0x11, 0, 0, 1};
    v.ext_types_counts[2] = 0;
    v.ext_types_counts[0] = 0;
    mdbt::OpenedTile_t tile(mdbw::MakeTile(v), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_work_area_tag_type* wa = tile.Wa();
    MDB_flist_cache_type& cache = wa->search.point_flist_cache;
    // Type 0x10 has subtypes 1 and 2 in regions 1 and 2 (bits 0 and 1); 0x11 in region 1.
    const std::pair<std::uint16_t, std::uint32_t> cases[] = {{0x10, 0b11}, {0x11, 0b01}};
    for (const auto& [type, result] : cases)
    {
        mpl::Filter_t f(mpl::Filter_t::Inclusive);
        f.insert(type);
        ASSERT_EQ(
            mdb_filter_in_flist(wa, &f, &wa->tre.point_types, &wa->tre.ext_point_types, 8, &cache),
            1);
        EXPECT_EQ(mdb_bld_rgn_fltr_mask(wa, &cache, &f), result) << type;
    }
    // An exclusive filter never restricts.
    mpl::Filter_t exclusive(mpl::Filter_t::Exclusive);
    exclusive.insert(0x11);
    EXPECT_EQ(mdb_bld_rgn_fltr_mask(wa, &cache, &exclusive), 0u);
}
} // namespace
