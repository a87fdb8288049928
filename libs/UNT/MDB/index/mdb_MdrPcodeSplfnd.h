#pragma once
// Type-ahead over the postcodes of the search index: the same postcode stands once per member
// map that holds it; each distinct postcode is returned once, on the first record of its run,
// with the run's length, optionally limited to a list of member maps. Next and previous never
// wrap. Statuses as in mdb_MdrSpell.h. Also the test whether a typed text has the letter and
// digit shape of a postcode.

#include "UNT/MDB/index/mdb_MdrRecords.h"
#include "UNT/MDB/index/mdb_MdrSpell.h"

#include <cstdint>

struct MDB_mdr_pcode_sws_type
{
    MDB_mdr_splfnd_hdr_type hdr;
    MDB_mdr_upcode_type pcode;
    // 1-based; 0 before a success.
    std::int32_t rnum;
    // Map record numbers to keep; a count of 0 keeps all.
    const std::uint32_t* maps;
    std::int32_t map_count;
    // Records whose name equals the current one.
    std::int32_t run_length;
};

[[nodiscard]] int MDB_mdr_splfnd_nrst_pcode(MDB_mdr_work_area_type* wa, const char* typed,
                                            MDB_mdr_pcode_sws_type* state);
[[nodiscard]] int MDB_mdr_splfnd_nxt_pcode(MDB_mdr_work_area_type* wa,
                                           MDB_mdr_pcode_sws_type* state);
[[nodiscard]] int MDB_mdr_splfnd_prev_pcode(MDB_mdr_work_area_type* wa,
                                            MDB_mdr_pcode_sws_type* state);

// The characters that follow the space in a postcode of this shape (A a letter, N a digit): 1
// to 3, or 0 for a shape that is not a postcode's.
std::uint8_t mdb_mdr_pcode_shape_tail(const char* shape);
// The shape of a text of single-byte letters and digits, then its tail length; 3 when a
// character is neither.
[[nodiscard]] int mdb_mdr_pcode_text_tail(const char* text, std::uint8_t* tail);
// Whether the text has a postcode's shape, and then the text with a space before its tail.
// The index's texts are not walked character by character in this system, so the shape stays
// empty and the answer is flag 0.
[[nodiscard]] int MDB_mdr_get_poss_pcode_str(MDB_mdr_work_area_type* wa, const char* text,
                                             std::uint32_t unused, std::uint8_t* flag, char* out,
                                             std::uint32_t out_size);
