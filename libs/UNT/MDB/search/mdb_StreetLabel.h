#pragma once
// The street index of a map is sorted by the street-body text of its labels (the name without
// its separable prefix and suffix), then by the full text. mdb_street_lbl_bscf compares a
// searched street with entry `index` for mdb_binary_search; mdb_lbl2sortkey rewrites a label
// into the form it sorts by.

#include "UNT/MDB/core/mdb_BinarySearch.h"

#include <cstdint>

struct MDB_work_area_tag_type;

// What the street search compares with; the comparator writes the entry index and the status
// of the last label read.
struct mdb_street_srch_key_type
{
    MDB_work_area_tag_type* work_area;
    const char* body;
    const char* full;
    std::uint32_t label_id;
    std::int32_t index;
    // Characters plus one of the body text (the comparison covers the longer text).
    std::uint32_t length;
    int* status;
};

// 1 when the key sorts before entry index, 2 after it, 0 equal, 3 when a label cannot be read.
mdb_bscf_rslt_type mdb_street_lbl_bscf(void* key, std::int32_t index);

// Moves a leading shield code (a byte of at most 31) to the end as its letter and turns the
// other control bytes into blanks; returns 0.
int mdb_lbl2sortkey(MDB_work_area_tag_type* work_area, char* text, std::uint32_t size);
