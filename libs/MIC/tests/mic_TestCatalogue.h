#pragma once
// A catalogue of map products made on the fly for the builders' tests: writer-made maps in a
// bundle product's folder, its region directory, the family's map index and its side files.

#include "TST/tst_ScratchFolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mict
{
// One map image of a product: its map id (the region id) and the map ids of the maps its
// files hold, each written as a tile named by its map id in eight digits.
struct CatalogueMap_t
{
    std::uint32_t mapId = 0;
    std::vector<std::uint32_t> tileIds;
    // Further files written beside the tiles' (name, bytes).
    std::vector<std::pair<std::string, std::string>> extraFiles;
    // The tiles have routing files.
    bool nod = false;
    // Only the region is installed: the map's folder is missing.
    bool filesMissing = false;
};

struct CatalogueProduct_t
{
    std::uint16_t family = 0;
    std::uint16_t number = 1;
    std::wstring name = L"Topo";
    std::int32_t codePage = 1252;
    bool noRouting = false;
    std::uint16_t value = 0;
    std::vector<CatalogueMap_t> maps;
    // Extra map-index entries (tile id, region id) beyond the maps' own.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> extraIndex;
    // Side files of the family; empty for none.
    std::string typBytes;
    std::vector<std::uint8_t> trfBytes;
    // The family's search index, written with a sort table of the same name (code page 1252,
    // sort id 1, version 1).
    std::vector<std::uint8_t> mdrBytes;
    bool noIndex = false;
    // The regions list every written file as 1 byte long.
    bool understated = false;
    // Files every region lists (name, size) that are not written.
    std::vector<std::pair<std::string, std::uint32_t>> listedOnly;
    // The family's named-trails file, relative to the product's maps folder; none when empty.
    std::wstring namedTrails;

    std::uint32_t ProductId() const { return std::uint32_t{family} << 16 | number; }
};

// A traffic table of the ten maps from firstMap on, with one location.
std::vector<std::uint8_t> TrafficTable(std::uint32_t firstMap);

// Writes the product's files under the folder and installs its family and product in the
// process's product directory; each family may be installed once per process.
void InstallCatalogueProduct(const tst::ScratchFolder_t& folder, const CatalogueProduct_t& product);
} // namespace mict
