#pragma once
// Public Land Survey records of the search index: five bit-packed tables (survey states,
// townships, ranges, sections and section areas), each record read most significant bit first
// from bit (n - 1) x record length of its table. The children of a record run from its first
// child to one before the next record's first child (the last record's to the end of the child
// table). Statuses as in mdb_Mdr.h.

#include "UNT/MDB/index/mdb_Mdr.h"

#include <cstdint>

struct MDB_mdr_pls_ustate_type
{
    // The label's string offset; all ones when the table has no labels.
    std::uint32_t label;
    std::uint32_t meridian;
    std::uint32_t map;
    std::uint32_t container;
    std::uint32_t first_township;
};

struct MDB_mdr_pls_utownship_type
{
    std::uint8_t direction; // 0 north, 1 south
    std::uint8_t fraction;  // 0 whole, 1-3 a fraction text
    std::uint16_t number;
    std::uint32_t first_range;
};

struct MDB_mdr_pls_urange_type
{
    std::uint8_t direction; // 0 east, 1 west
    std::uint8_t fraction;
    std::uint8_t alternate;
    std::uint8_t unused;
    std::uint32_t number;
    std::uint32_t first_section;
};

struct MDB_mdr_pls_usection_type
{
    std::uint32_t number;
    std::uint32_t first_object;
};

// The box in the engine's box order (north, east, south west), in 32-bit map units.
struct MDB_mdr_pls_uobj_type
{
    std::uint32_t map;
    std::uint32_t box[4];
    std::uint32_t container;
};

[[nodiscard]] int MDB_mdr_get_pls_state(MDB_mdr_work_area_type* wa, std::uint32_t n,
                                        MDB_mdr_pls_ustate_type* state);
[[nodiscard]] int MDB_mdr_get_pls_township(MDB_mdr_work_area_type* wa, std::uint32_t n,
                                           MDB_mdr_pls_utownship_type* township);
[[nodiscard]] int MDB_mdr_get_pls_range(MDB_mdr_work_area_type* wa, std::uint32_t n,
                                        MDB_mdr_pls_urange_type* range);
[[nodiscard]] int MDB_mdr_get_pls_section(MDB_mdr_work_area_type* wa, std::uint32_t n,
                                          MDB_mdr_pls_usection_type* section);
[[nodiscard]] int MDB_mdr_get_pls_obj(MDB_mdr_work_area_type* wa, std::uint32_t n,
                                      MDB_mdr_pls_uobj_type* object);
[[nodiscard]] int MDB_mdr_get_pls_state_range(MDB_mdr_work_area_type* wa, std::uint32_t state,
                                              std::uint32_t* first, std::uint32_t* last);
[[nodiscard]] int MDB_mdr_get_pls_township_range(MDB_mdr_work_area_type* wa, std::uint32_t township,
                                                 std::uint32_t* first, std::uint32_t* last);
[[nodiscard]] int MDB_mdr_get_pls_range_range(MDB_mdr_work_area_type* wa, std::uint32_t range,
                                              std::uint32_t* first, std::uint32_t* last);
[[nodiscard]] int MDB_mdr_get_pls_section_range(MDB_mdr_work_area_type* wa, std::uint32_t section,
                                                std::uint32_t* first, std::uint32_t* last);
