#pragma once
// A map family installed for a test: writer-made maps in its product's folder, the family's map
// index listing them and a directory opened over a writer-made search index; and a map for
// address searches.

#include "MPL/directory/mpl_MapDirectory.h"

#include "TST/tst_ScratchFolder.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace mdbw
{
struct Tile_t;
}

namespace mplt
{
// Where the address test map's postal-code finder lies (24-bit units); its one road runs 8 units
// south of it.
constexpr std::int32_t gcAddressTestAt = 0x1000;

// A map with one postcode, AB1, whose finder lies at gcAddressTestAt, and one road near it named
// ELM ST. *link and *street get the road's link and label.
mdbw::Tile_t AddressTestTile(std::uint32_t mapId, std::uint32_t* link, std::uint32_t* street);

// Writes the maps (map number and tile, whose map id the index lists) of the family's product
// 1, installs the family, and opens the directory over the index bytes.
void InstallTestFamily(const tst::ScratchFolder_t& folder, std::uint16_t family,
                       const std::vector<std::pair<std::uint32_t, mdbw::Tile_t>>& maps,
                       const std::vector<std::uint32_t>& mapIds,
                       const std::vector<std::uint8_t>& mdr, mpl::MapDirectory_t& directory);
} // namespace mplt
