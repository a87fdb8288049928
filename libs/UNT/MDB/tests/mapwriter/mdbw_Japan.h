#pragma once
// The Japanese address tables of the LBL subfile for the tests and the benchmark: prefecture
// and prefecture-city records (3-byte labels with the alias bit, child fields, k-byte sort-key
// offsets), housing-area records, and the b-bit sort-key sections written most significant
// bit first. Tables go to LBL 236 (prefectures), 250 (prefecture cities) and 264 (housing
// areas); the sort-key areas of the cities and of the housing areas to 346 and 360.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <vector>

namespace mdbw
{
struct JapanParent_t
{
    std::uint32_t label1 = 0;
    std::uint32_t label2 = 0;
    bool alias = false;
    // The first child, or for an alias the number of the parent it stands for.
    std::uint32_t child = 0;
    std::uint32_t skey = 0;
};

struct JapanHousingArea_t
{
    std::uint32_t label1 = 0;
    std::uint32_t label2 = 0;
    // Semicircles; the low 8 bits are dropped.
    std::int32_t lat = 0;
    std::int32_t lon = 0;
};

enum class JapanTable_t : std::uint32_t
{
    Prefectures = 236,
    Cities = 250,
    HousingAreas = 264,
};

// Bytes needed for the larger of a table's and its child table's record counts (1 to 4).
std::uint32_t JapanChildFieldSize(std::uint32_t count, std::uint32_t child_count);
// Parent records laid out as the flags say (0x1 no first label, 0x2 no second, 0x4 no child
// field, bits 3-5 the sort-key field size) with n-byte child fields; *rec_size gets the size.
Bytes_t JapanParentRecords(const std::vector<JapanParent_t>& records, std::uint32_t flags,
                           std::uint32_t n, std::uint16_t* rec_size);
// Housing-area records (0x1, 0x2 no labels, 0x4 no latitude, 0x8 no longitude).
Bytes_t JapanHousingAreaRecords(const std::vector<JapanHousingArea_t>& records, std::uint32_t flags,
                                std::uint16_t* rec_size);
// Values of `bits` bits each, most significant bit first, zero-padded to a byte.
Bytes_t JapanSkeySection(const std::vector<std::uint32_t>& values, std::uint32_t bits);
void PutJapanTable(Subfile_t& lbl, JapanTable_t table, const Bytes_t& records,
                   std::uint16_t rec_size, std::uint32_t flags);
// The sort-key area of the cities of prefectures (cities true) or of the housing areas.
void PutJapanSkeyArea(Subfile_t& lbl, bool cities, const Bytes_t& bytes);
} // namespace mdbw
