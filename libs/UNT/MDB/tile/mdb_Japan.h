#pragma once
// The Japanese address hierarchy of a map's LBL subfile: prefectures, the cities of each
// prefecture and the housing areas of each city, each a table of fixed-size records numbered
// from 1, with child ranges and the sort-key sections that list a parent's children in name
// order. Statuses: 0, 1 a null argument, a record size of 0 or data that does not fit its
// table (a record count, child range or sort-key section past its table is refused, never
// read past), 3 a missing table, a number 0, all ones or past the last record, or a table
// without child ranges; host read statuses pass through.
//
// The sort-key look-ups give first child + value - 1, whereas the spell-find (mdb_JapanFind.h)
// takes first child + value as the record of the same entry; no caller relies on the look-ups,
// which keep that offset as their stored interface defines it.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

// Table flags: no first label, no second label; for prefectures and cities no child ranges and
// bits 3-5 the size of the sort-key offset field; for housing areas no latitude, no longitude.
constexpr std::uint32_t gcMdbJpnNoLabel1 = 0x1;
constexpr std::uint32_t gcMdbJpnNoLabel2 = 0x2;
constexpr std::uint32_t gcMdbJpnNoChildren = 0x4;
constexpr std::uint32_t gcMdbJpnNoLatitude = 0x4;
constexpr std::uint32_t gcMdbJpnNoLongitude = 0x8;
// The alias flag of a first label: the child field names another parent record.
constexpr std::uint32_t gcMdbJpnAlias = 0x800000;

struct MDB_unpacked_prefecture_type
{
    // All ones when the table has no sort-key field.
    std::uint32_t skey_offset;
    std::uint32_t skey_length;
    std::uint32_t first_city;
    std::uint32_t last_city;
    // All ones when absent.
    std::uint32_t label1;
    std::uint32_t label2;
};

struct MDB_unpacked_prefecture_city_type
{
    std::uint32_t skey_offset;
    std::uint32_t skey_length;
    std::uint32_t label1;
    std::uint32_t label2;
    std::uint32_t first_housing_area;
    std::uint32_t last_housing_area;
};

struct MDB_unpacked_housing_area_type
{
    // -1 when absent.
    std::int32_t label1;
    std::int32_t label2;
    // Semicircles; 0x80000000 when absent.
    std::int32_t lat;
    std::int32_t lon;
};

// A parent's children: the first and last child record and the parent's sort-key section
// (offset in its sort-key area, all ones when the table has none, and length in bytes).
struct mdb_jpn_range_type
{
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t skey_offset;
    std::uint32_t skey_length;
};

[[nodiscard]] int MDB_get_prefecture_rec(MDB_work_area_tag_type* work_area, std::uint32_t number,
                                         MDB_unpacked_prefecture_type* record);
[[nodiscard]] int MDB_get_prefecture_city_rec(MDB_work_area_tag_type* work_area,
                                              std::uint32_t number,
                                              MDB_unpacked_prefecture_city_type* record);
[[nodiscard]] int MDB_get_housing_area_rec(MDB_work_area_tag_type* work_area, std::uint32_t number,
                                           MDB_unpacked_housing_area_type* record);

// The cities of prefecture p and the housing areas of prefecture-city p.
[[nodiscard]] int get_prefecture_city_range(MDB_work_area_tag_type* work_area, std::uint32_t p,
                                            mdb_jpn_range_type* range);
[[nodiscard]] int get_housing_area_range(MDB_work_area_tag_type* work_area, std::uint32_t p,
                                         mdb_jpn_range_type* range);

// The j-th child in name order (j from 0): first child + value j - 1; 3 when j exceeds
// last - first.
[[nodiscard]] int MDB_get_pref_city_id_by_skey(MDB_work_area_tag_type* work_area,
                                               std::uint32_t prefecture, std::uint32_t j,
                                               std::uint32_t* city);
[[nodiscard]] int MDB_get_housing_area_id_by_skey(MDB_work_area_tag_type* work_area,
                                                  std::uint32_t city, std::uint32_t j,
                                                  std::uint32_t* housing_area);

// Bits of one sort-key value of a range whose children differ by up to d (1 for d below 2).
std::uint32_t mdb_jpn_skey_bits(std::uint32_t d);
// Value j of a b-bit sort-key section that starts at byte `section` of the sort-key area; 1
// when the value lies past the section or the area.
[[nodiscard]] int mdb_jpn_skey_value(MDB_work_area_tag_type* work_area,
                                     const MDB_tbl_desc_type& area, const mdb_jpn_range_type& range,
                                     std::uint32_t bits, std::uint32_t j, std::uint32_t* value);

// The record count of a table (0 when its record size is 0).
inline std::uint32_t mdb_jpn_count(const MDB_tbl_desc_type& table)
{
    return table.rec_size == 0 ? 0 : table.size / table.rec_size;
}

// The two labels of record `number` of any of the three tables (all ones when absent).
[[nodiscard]] int mdb_jpn_get_labels(MDB_work_area_tag_type* work_area,
                                     const MDB_tbl_desc_type& table, std::uint32_t number,
                                     std::uint32_t* label1, std::uint32_t* label2);
