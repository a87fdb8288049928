#pragma once
// Which sort (SRT) table a product's names are sorted with, and where it is read from: settled
// once per product, on its first request, and kept until the process ends (an entry is never
// revised). A product whose family's map directory is open takes the directory's table; the
// others take the table of their base-map database.

#include "WIN/win_CriticalSection.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <map>
#include <string>

namespace mpl
{
class Map_t;
class MapDirectory_t;

struct MapSortInfo_t
{
    // From an open map and the name of its sort file (ASCII, without ".SRT").
    MapSortInfo_t(const Map_t& map, const std::wstring& sortFileName);
    // From an open map directory (with the seam entry that finds it, at the library's root).
    explicit MapSortInfo_t(const MapDirectory_t& directory);

    std::uint16_t mCodePage;
    // 15 bits: the top bit is cleared.
    std::uint16_t mSortId;
    // 1 when the sort file lies in the family's map-directory database, 0 in the base-map one.
    std::uint32_t mFromDirectory;
    // Empty when the product has no sort table.
    std::string mSortFileName;
    win::StringEncoding_t mEncoding;
};

class MapSorting_t
{
public:
    // A copy of the product's entry, worked out and entered on first use. Exceptions of the
    // work pass on and enter nothing. The table stays locked during the work.
    MapSortInfo_t Find(unsigned int productId);
    MapSortInfo_t Load(unsigned int productId) const;

private:
    win::CriticalSection_t mSection;
    std::map<unsigned int, MapSortInfo_t> mEntries;
};

MapSorting_t& MapSorting();
} // namespace mpl
