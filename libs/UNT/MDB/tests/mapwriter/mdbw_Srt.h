#pragma once
// Sort-table (SRT) files for the tests, the fuzz target and the benchmark, built from declared
// weight tables: single-byte, double-byte (one sub-table per lead byte) and UTF-8 tables with
// expansions, contractions and extended pages. Layout: the 37-byte file header, the two
// directories (16-byte records), then each table: its 92-byte header, 255 character entries,
// the expansion records, the contraction records, the page table (4-byte records) and the
// extended entries.

#include "mapwriter/mdbw_Subfile.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mdbw
{
// The weights of one collation element at levels 0 to 4.
using SrtWeights_t = std::array<std::uint16_t, 5>;

struct SrtEntry_t
{
    // One element: the entry's own weight record; more: a run of expansion records.
    std::vector<SrtWeights_t> elements;
    // Flag bit 3: the character may end a contraction.
    bool second = false;
    // A lead byte whose trail bytes weigh in sub-table `sub_table` of the second directory.
    int sub_table = -1;
};

struct SrtContraction_t
{
    // The bytes as they stand in a string (2 to 9).
    std::string chars;
    std::vector<SrtWeights_t> elements;
};

struct SrtTable_t
{
    std::uint16_t sort_id = 1;
    std::uint16_t sort_version = 1;
    std::uint16_t code_page = 1252;
    // Bits 0-2 levels - 1, 3-7 backward levels, 8 and 9 and 14 widths, 10-12 the mode.
    std::uint32_t flags = 2;
    // By byte value 1-255; a byte not given has an entry of zeros (ignorable everywhere).
    std::map<std::uint8_t, SrtEntry_t> chars;
    // Mode 3: entries of code points from 255 up, on the pages they span.
    std::map<std::uint32_t, SrtEntry_t> ext;
    // Runs grouped by their first character, in the order given. The entry of byte
    // chars[owner] starts the run (owner 1 in a sub-table: the trail byte).
    std::vector<SrtContraction_t> contractions;
    unsigned owner = 0;
};

Bytes_t SrtFile(const std::vector<SrtTable_t>& first, const std::vector<SrtTable_t>& second = {});
// The file offset of a table's header (directory 0 or 1), read from the file's directory.
std::uint32_t SrtTableHeaderOffset(const Bytes_t& file, unsigned directory, unsigned index);
} // namespace mdbw
