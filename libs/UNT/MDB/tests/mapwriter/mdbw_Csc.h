#pragma once
// The country, region and city tables of the LBL subfile, with their language groups, and the
// country-information and region-code side tables, for the tests.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <vector>

namespace mdbw
{
// Group positions: alone, first, inside, last.
enum CscGroup_t : std::uint8_t
{
    CscAlone = 0,
    CscFirst = 1,
    CscInside = 2,
    CscLast = 3,
};

struct CscCountry_t
{
    std::uint32_t label;
    std::uint8_t group = CscAlone;
    std::uint8_t language = 0;
    std::uint8_t variant = 0;
    // Offset of its country-information record; none when negative.
    std::int64_t info = -1;
};

struct CscRegion_t
{
    std::uint16_t country;
    std::uint32_t label;
    std::uint8_t group = CscAlone;
    std::uint8_t language = 0;
    std::uint8_t variant = 0;
};

struct CscCity_t
{
    // The label, or for a city given by a point its point number and subdivision.
    std::uint32_t label = 0;
    bool by_point = false;
    std::uint16_t point = 0;
    std::uint16_t subdivision = 0;
    bool extended_point = false;
    // Bits 0-13 the index, bit 14 a country index.
    std::uint16_t region_ref = 0;
    std::uint8_t group = CscAlone;
    std::uint8_t language = 0;
    std::uint8_t variant = 0;
    std::uint32_t code_index = 0;
};

// A country-information record, written most significant bit first.
struct CscCountryInfo_t
{
    std::uint8_t flags = 0;
    std::uint8_t first_code = 0;
    std::uint32_t label = 0;
    std::uint8_t second_code = 0;
    std::uint16_t value16 = 0;
    // With flags bit 0: the pair count less one and the first pair.
    std::uint8_t pairs_less_one = 0;
    std::uint8_t pair8 = 0, pair4 = 0;
    // Written by the table flags (bit 0, 1, 2).
    std::uint32_t value24 = 0;
    std::uint16_t value16b = 0, value10 = 0;
};

struct CscTables_t
{
    std::vector<CscCountry_t> countries;
    bool country_languages = false;
    bool country_info = false;
    std::vector<CscRegion_t> regions;
    bool region_languages = false;
    std::vector<CscCity_t> cities;
    bool city_extension = false;
    bool city_codes = false;
    std::vector<CscCountryInfo_t> infos;
    std::uint32_t info_flags = 0;
    // 24-bit region codes, most significant byte first.
    std::vector<std::uint32_t> region_codes;
};

// The offset of country-information record i within its table (the records as written).
std::uint32_t CscInfoOffset(const CscTables_t& tables, std::size_t i);
// Writes the tables (LBL 31, 45, 59, 410, 528) with their flags.
void PutCscTables(Subfile_t& lbl, const CscTables_t& tables);
} // namespace mdbw
