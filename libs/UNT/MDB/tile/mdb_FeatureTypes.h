#pragma once
// The TRE feature-type lists of a map: per kind of feature, which types (and subtypes) occur
// down to which level, read into tables sorted by type with subtype masks and, when asked,
// region filter entries. Statuses: 0, 1 bad argument, 2 a table full, 3 list absent; host
// read statuses pass through.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

// Kinds of the lists (the stored byte's mapping to the engine's type numbering).
enum : std::uint8_t
{
    MDB_FLIST_POINTS = 0,     // byte & 0x7F, with subtypes
    MDB_FLIST_LINES = 1,      // byte & 0x3F
    MDB_FLIST_AREAS = 2,      // byte & 0x7F
    MDB_FLIST_EXT_POINTS = 3, // byte + 256, with subtypes
    MDB_FLIST_EXT_LINES = 4,  // byte + 64, with subtypes
    MDB_FLIST_EXT_AREAS = 5,  // byte + 128, with subtypes
    // The lists of a search index (MDR).
    MDB_FLIST_MDR_POINTS = 6,     // byte & 0x7F, with subtypes
    MDB_FLIST_MDR_AREAS = 8,      // byte & 0x7F
    MDB_FLIST_MDR_EXT_POINTS = 9, // byte + 256, with subtypes
    MDB_FLIST_MDR_EXT_AREAS = 11, // byte + 128, with subtypes
};

// A region filter entry: the subtypes of a type that belong to one map region.
struct MDB_rgn_fltr_type
{
    std::uint16_t type;
    std::uint8_t region; // zero-based
    std::uint32_t mask;
};

// A type table being filled: the caller's arrays (masks and regions may be null).
struct MDB_type_tbl_type
{
    std::uint16_t* types;
    std::uint32_t* masks;
    std::uint16_t capacity;
    std::uint16_t count;
    MDB_rgn_fltr_type* regions;
    std::uint16_t rgn_capacity;
    std::uint16_t rgn_count;
};

// Reads the list of a kind at the given level into the table (appending), admitting only what
// the filter passes (null: everything), and sorts the table by type.
[[nodiscard]] int mdb_read_flist(MDB_work_area_tag_type* work_area, std::uint8_t kind,
                                 const MDB_flist_info_type* info, std::uint8_t level,
                                 const mpl::Filter_t* filter, MDB_type_tbl_type* table);

// The same from the list's file: `ext_flags` are the map's extended-type flags (TRE 124: the
// region and override bytes of the entries; 0 for a search index's lists), `stadium` its
// stadium flags (0: none).
[[nodiscard]] int mdb_read_flist_file(MDB_file_hndl_type file, std::uint8_t kind,
                                      const MDB_flist_info_type* info, std::uint32_t ext_flags,
                                      std::uint8_t stadium, std::uint8_t level,
                                      const mpl::Filter_t* filter, MDB_type_tbl_type* table);

// The type table of the kind at the search level, through the kind's filter: the basic list,
// then the extended list (absent counts as empty); 3 when the basic list is absent.
[[nodiscard]] int MDB_get_pnt_flist(MDB_work_area_tag_type* work_area, std::uint16_t* types,
                                    std::int16_t capacity, std::uint16_t* count,
                                    std::uint32_t* masks, MDB_rgn_fltr_type* regions,
                                    std::uint16_t rgn_capacity, std::uint16_t* rgn_count);
[[nodiscard]] int MDB_get_line_flist(MDB_work_area_tag_type* work_area, std::uint16_t* types,
                                     std::int16_t capacity, std::uint16_t* count,
                                     std::uint32_t* masks, MDB_rgn_fltr_type* regions,
                                     std::uint16_t rgn_capacity, std::uint16_t* rgn_count);
[[nodiscard]] int MDB_get_area_flist(MDB_work_area_tag_type* work_area, std::uint16_t* types,
                                     std::int16_t capacity, std::uint16_t* count,
                                     std::uint32_t* masks, MDB_rgn_fltr_type* regions,
                                     std::uint16_t rgn_capacity, std::uint16_t* rgn_count);

// 0 when the type is among the sorted types with a subtype of the mask (masks null: any), 3
// when not; *index (when given) is its place.
int mdb_type_in_map(std::uint16_t type, std::uint32_t mask, const std::uint16_t* types,
                    const std::uint32_t* masks, std::uint16_t count, std::uint16_t* index);

// The stadium flags of the map (RGN extension 68, bits 0-2).
std::uint8_t mdb_stadium_flags(const MDB_work_area_tag_type* work_area);
