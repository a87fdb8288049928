#include "UNT/MDB/index/mdb_MdrTypeLists.h"

#include "UNT/MDB/core/mdb_Status.h"

#include "mapwriter/mdbw_Mdr.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using mdbw::Bytes_t;

// An index with the four type lists: basic points (type, level, subtype; written out of type
// order, one entry below level 1), extended points, basic areas (type, level) and extended
// areas.
Bytes_t TypeListsIndex(std::uint16_t point_entry_size = 3)
{
    mdbw::MdrWriter_t w(804);
    w.PutTable(29, mdbw::MdrLe(1, 4), 4);
    Bytes_t points = {0xB0, 2, 1, 0x2F, 1, 3, 0x2F, 4, 5, 0x0A, 0, 1};
    if (point_entry_size == 1)
        points = {0x30, 0x2F};
    w.PutTypeList(772, points, point_entry_size);
    w.PutTypeList(780, {0x05, 3, 0}, 3);
    w.PutTypeList(788, {0x4B, 1, 0x0B, 2}, 2);
    w.PutTypeList(796, {0x0D, 1, 9}, 3);
    return w.Bytes();
}

struct TypeListsResult_t
{
    int status = -1;
    std::vector<std::uint16_t> types;
    std::vector<std::uint32_t> masks;
};

TypeListsResult_t TypeLists(const Bytes_t& index, bool points, std::uint16_t capacity = 8,
                            const mpl::Filter_t* filter = nullptr, std::uint8_t level = 1)
{
    mdbw::MdrOpened_t mdr(std::map<std::string, Bytes_t>{{"FAMILY.MDR", index}});
    TypeListsResult_t r;
    r.status = mdr.Open();
    if (r.status != 0)
        return r;
    r.types.resize(capacity);
    r.masks.resize(capacity);
    std::uint16_t count = 0;
    r.status = points ? MDB_mdr_get_pnt_flist(mdr.Wa(), r.types.data(), capacity, &count,
                                              r.masks.data(), filter, level)
                      : MDB_mdr_get_area_flist(mdr.Wa(), r.types.data(), capacity, &count,
                                               r.masks.data(), filter, level);
    r.types.resize(count);
    r.masks.resize(count);
    return r;
}
} // namespace

TEST(MdrTypeLists, ListsTheIndexsPointAndAreaTypesOfTheLevel)
{
    const TypeListsResult_t points = TypeLists(TypeListsIndex(), true);
    ASSERT_EQ(points.status, 0);
    EXPECT_EQ(points.types, (std::vector<std::uint16_t>{0x2F, 0x30, 0x105}));
    EXPECT_EQ(points.masks, (std::vector<std::uint32_t>{1u << 3 | 1u << 5, 1u << 1, 1u << 0}));
    const TypeListsResult_t areas = TypeLists(TypeListsIndex(), false);
    ASSERT_EQ(areas.status, 0);
    EXPECT_EQ(areas.types, (std::vector<std::uint16_t>{0x0B, 0x4B, 0x8D}));
    EXPECT_EQ(areas.masks, (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 1u << 9}));
    // Level 3 keeps the entries of level 3 and above only.
    EXPECT_EQ(TypeLists(TypeListsIndex(), true, 8, nullptr, 3).types,
              (std::vector<std::uint16_t>{0x2F, 0x105}));
    // The filter decides by type and subtype.
    mpl::Filter_t filter(mpl::FilterElement_t(0x2F, 5), mpl::Filter_t::Inclusive);
    const TypeListsResult_t filtered = TypeLists(TypeListsIndex(), true, 8, &filter);
    EXPECT_EQ(filtered.types, (std::vector<std::uint16_t>{0x2F}));
    EXPECT_EQ(filtered.masks, (std::vector<std::uint32_t>{1u << 5}));
}

TEST(MdrTypeLists, ReportsAbsentFullShortAndMisplacedLists)
{
    // A header of 772 bytes has no lists.
    mdbw::MdrWriter_t plain;
    plain.PutTable(29, mdbw::MdrLe(1, 4), 4);
    EXPECT_EQ(TypeLists(plain.Bytes(), true).status, MDB_STATUS_NOTHING);
    EXPECT_EQ(TypeLists(plain.Bytes(), false).status, MDB_STATUS_NOTHING);
    // Room for one type of two.
    const TypeListsResult_t full = TypeLists(TypeListsIndex(), true, 1);
    EXPECT_EQ(full.status, MDB_STATUS_LIMIT);
    EXPECT_EQ(full.types.size(), 1u);
    // Entries of one byte cannot hold type and level.
    EXPECT_EQ(TypeLists(TypeListsIndex(1), true).status, MDB_STATUS_FAILURE);
    // A list that reaches beyond the file fails the open.
    Bytes_t beyond = TypeListsIndex();
    beyond[776] = 200;
    EXPECT_EQ(TypeLists(beyond, true).status, MDB_STATUS_FAILURE);
}
