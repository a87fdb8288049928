#pragma once
// The 16-byte global id of a map object (MDB_omap_id_type, little-endian): word 0 (bytes 0-3,
// the map id), word 1 (bytes 4-7), the kind (byte 8), bytes 9, 10 and 11, word 3 (bytes
// 12-15, for some kinds two 16-bit halves, low half first). Stored data keeps these ids, so
// the packing of every kind is fixed. Nothing here allocates or throws.

#include "GEO/geo_MapEngineTypes.h"

#include <cstdint>

struct MDB_work_area_tag_type;

// Kinds 5, 8, 12, 14, 18, 20, 32 (object_index only); 3 and 13 (positions keep bits
// 8-31); 15 and 30 (both stored as 15) with the work area and the level byte: its low
// 4 bits are kept, and unpacking gives the byte's high 4 bits, not shifted, in
// level_high.
struct MDB_omap_obj_fields_type
{
    std::int32_t lat;
    std::int32_t lon;
    std::int32_t object_index;
    const MDB_work_area_tag_type* work_area;
    std::uint8_t level;
    std::uint8_t level_high;
};

// Kind 1.
struct MDB_omap_k1_fields_type
{
    std::int32_t unused[2];
    std::int32_t p; // 25 bits
    std::uint8_t q; // 5 bits
    std::uint8_t r; // 3 bits
    std::uint8_t s; // 1 bit
    std::uint8_t t; // 1 bit
    std::uint16_t value;
    std::uint8_t unused2[2];
    std::uint32_t u; // 28 bits
    std::uint8_t flag;
};

// Kind 23 (packed only).
struct MDB_omap_k23_fields_type
{
    std::uint32_t p; // 23 bits
    std::uint8_t bytes[3];
    std::uint8_t unused;
    std::int32_t value;
    std::uint8_t flag31;
    std::uint8_t flag30;
};

// Kinds 31 and 33: the map id keeps 28 bits; positions are rounded to 24 bits.
struct MDB_omap_k31_fields_type
{
    std::uint32_t p; // 22 bits
    std::int32_t x;
    std::int32_t v; // 24 bits, or -1 (kind 31 only)
    std::int32_t y;
    std::uint8_t q;
    std::uint8_t f[12]; // f[1] to f[11]; f[0] is not used
    std::uint8_t g0;
    std::uint8_t g1;
};

// Kind 43.
struct MDB_omap_k43_fields_type
{
    std::uint32_t p; // 22 bits packed, 21 unpacked
    std::int32_t m;  // 24 bits
    std::uint8_t b5; // 5 bits
    std::uint8_t b3; // 3 bits
    std::uint8_t b1; // 1 bit
    std::uint8_t unused;
    std::int32_t n; // 24 bits
};

// Kind 44: p and m keep bits 8-31.
struct MDB_omap_k44_fields_type
{
    std::int32_t p;
    std::int32_t m;
    std::uint8_t unused[4];
    std::int32_t n;
    std::uint8_t q;
};

// Kind 45: byte 9 holds k, or l in its high and k in its low 4 bits when k is 2 or 4.
struct MDB_omap_k45_fields_type
{
    std::uint32_t p;
    std::uint8_t k;
    std::uint8_t unused[3];
    std::int32_t value;
    std::uint8_t l;
};

// An id unpacked: the map id, then the fields of its kind.
struct MDB_bld_omap_id_input_type
{
    std::uint32_t map_id;
    union
    {
        MDB_omap_obj_fields_type obj;
        MDB_omap_k1_fields_type k1;
        MDB_omap_k23_fields_type k23;
        MDB_omap_k31_fields_type k31;
        MDB_omap_k43_fields_type k43;
        MDB_omap_k44_fields_type k44;
        MDB_omap_k45_fields_type k45;
    };
};

// Packs the id of the kind (cleared first): 0, or 1 for a kind not listed above. Kinds 15 and
// 30 also put the work area's resolution level into the high 4 bits of byte 11 when the map
// has no road data (neither a NET road table nor the NET value at offset 71).
[[nodiscard]] int MDB_bld_omap_id(std::uint8_t kind, MDB_omap_id_type* id,
                                  const MDB_bld_omap_id_input_type* input);

// Unpacks an id (the record cleared first; no work area): 0, or 1 for kind 23 and kinds not
// listed above.
[[nodiscard]] int MDB_extract_omap_id(MDB_bld_omap_id_input_type* output,
                                      const MDB_omap_id_type* id);
