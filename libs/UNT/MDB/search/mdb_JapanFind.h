#pragma once
// Type-ahead over the Japanese address hierarchy of one map (mdb_Japan.h): prefectures by
// name, the cities of one prefecture and the housing areas of one city, each with a
// positioning call and next and previous steps. The search states are the caller's; each
// begins with the name buffer, the typed text's collation element count, the buffer size and
// the match flags, of which 0x8 lets a step wrap around.
//
// A record is compared by its second label when it has both and the sort-key flag is clear,
// else by its first present label; the name handed out is always the first label. With the
// sort-key flag, children are visited in the order of their parent's sort-key section, whose
// value v at a position names record first child + v.
//
// Statuses: 0 a current record with its name; 1 a null argument, a record size of 0, a
// current record outside its range or a sort-key value outside it; 3 a missing table, a table
// without labels (label all ones, empty name), no matching prefecture or an end without
// wrapping; 4 stopped by the progress callback; host read statuses pass through.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

constexpr std::uint32_t gcMdbJpnWrap = 0x8;

struct MDB_prefecture_sws_type
{
    char* name;
    std::uint8_t typed;
    std::uint16_t name_size;
    std::uint32_t match_flags;
    std::uint32_t current;
    std::uint32_t label;
    std::uint8_t skey;
};

struct MDB_prefecture_city_sws_type
{
    char* name;
    std::uint8_t typed;
    std::uint16_t name_size;
    std::uint32_t match_flags;
    std::uint32_t current;
    // 0-based position in the range.
    std::uint32_t position;
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t label;
    // Set by the caller.
    std::uint32_t prefecture;
    std::uint32_t skey_bits;
    std::uint32_t skey_offset;
    std::uint8_t skey;
};

struct MDB_housing_area_sws_type
{
    char* name;
    std::uint8_t typed;
    std::uint16_t name_size;
    std::uint32_t match_flags;
    // Set by the caller.
    std::uint32_t city;
    std::uint32_t current;
    std::uint32_t position;
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t label;
    std::uint32_t skey_bits;
    std::uint32_t skey_offset;
    std::uint8_t skey;
};

[[nodiscard]] int MDB_splfnd_nrst_prefecture(MDB_work_area_tag_type* work_area, const char* text,
                                             MDB_prefecture_sws_type* sws, std::uint8_t skey);
[[nodiscard]] int MDB_splfnd_nxt_prefecture(MDB_work_area_tag_type* work_area,
                                            MDB_prefecture_sws_type* sws);
[[nodiscard]] int MDB_splfnd_prev_prefecture(MDB_work_area_tag_type* work_area,
                                             MDB_prefecture_sws_type* sws);

[[nodiscard]] int MDB_splfnd_nrst_prefecture_city(MDB_work_area_tag_type* work_area,
                                                  const char* text,
                                                  MDB_prefecture_city_sws_type* sws,
                                                  std::uint8_t skey);
[[nodiscard]] int MDB_splfnd_nxt_prefecture_city(MDB_work_area_tag_type* work_area,
                                                 MDB_prefecture_city_sws_type* sws);
[[nodiscard]] int MDB_splfnd_prev_prefecture_city(MDB_work_area_tag_type* work_area,
                                                  MDB_prefecture_city_sws_type* sws);

[[nodiscard]] int MDB_splfnd_nrst_housing_area(MDB_work_area_tag_type* work_area, const char* text,
                                               MDB_housing_area_sws_type* sws, std::uint8_t skey);
[[nodiscard]] int MDB_splfnd_nxt_housing_area(MDB_work_area_tag_type* work_area,
                                              MDB_housing_area_sws_type* sws);
[[nodiscard]] int MDB_splfnd_prev_housing_area(MDB_work_area_tag_type* work_area,
                                               MDB_housing_area_sws_type* sws);
