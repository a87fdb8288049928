#pragma once
// The built-in style tables of map point symbols: a point's type and subtype, or a map's own
// local symbol number, to an index of the map point image list (0 is "Points/0", 1 to 162
// "Points/1" to "Points/162", 163 to 291 "Points/noaa/1" to "Points/noaa/129"). Every table
// is built once and read without locks; no look-up fails.

#include <cstdint>

namespace map
{
// The image of a local symbol number; 0 when the symbol has no override.
int LookupOverrideSymbolImage(unsigned int symbol);
// The default image of a point type and subtype: a subtype the type does not list takes the
// type's default image, a type the table does not list image 1.
int LookupDefaultSymbolImage(std::uint16_t type, std::uint8_t subtype);
// The image of a light (0x101) or a buoy or beacon (0x102) after the NOAA chart convention
// or the IALA convention; any other type gives image 1.
int LookupNoaaSymbolImage(std::uint16_t type, std::uint8_t subtype);
int LookupIALASymbolImage(std::uint16_t type, std::uint8_t subtype);

// Builds the default table, the override table and the NOAA set now, so that no drawing pays
// for it; the IALA set is built on its first look-up.
void InitializeSymbolTables();
} // namespace map
