#pragma once
// TRE sections that only the map summary reads: the copyright section (TRE 49) and the
// per-level record table (TRE 188).

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <vector>

namespace mdbw
{
// Copyright label ids (3 bytes each) in records of rec_size bytes (at least 3).
void PutCopyrights(Subfile_t& tre, const std::vector<std::uint32_t>& ids, std::uint16_t rec_size);
// Per-level records (plain) of rec_size bytes each.
void PutLevelRecords(Subfile_t& tre, const std::vector<Bytes_t>& records, std::uint16_t rec_size);
} // namespace mdbw
