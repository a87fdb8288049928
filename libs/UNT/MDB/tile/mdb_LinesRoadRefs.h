#pragma once
// The road-reference section of a subdivision: blocks that name a link block of the routing
// graph and list the road features of that block that appear in the subdivision. The cursor
// lives in the work area (road_ref); the routing-graph reader takes the last entry read from
// there when it fetches a road reference's shape. Every block and entry must lie inside the
// section (else 1).

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

// Reads the header of block `block` of the loaded subdivision and puts the cursor before its
// first entry; 3 past the last block or with an empty section, 1 without link blocks.
[[nodiscard]] int mdb_get_road_ref_blk(MDB_work_area_tag_type* work_area, std::uint16_t block);
// Reads the cursor's next entry (moving on to the next block when this one is done); 3 at the
// end of the section.
[[nodiscard]] int mdb_get_nxt_road_ref(MDB_work_area_tag_type* work_area);
// Positions the cursor on road reference `index` (from 1) of the loaded subdivision and reads
// it; 3 for 0 or past the last.
[[nodiscard]] int mdb_get_road_ref(MDB_work_area_tag_type* work_area, std::uint32_t index);
