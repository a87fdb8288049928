#pragma once
// Map sets edited by product: a product's maps added whole or by region, or taken out; and
// the map image builder's services installed for the device layer.

#include "ODB/database/odb_Database.h"
#include "TDB/tdb_Product.h"

#include <cstdint>
#include <set>

namespace mic
{
// One map per leaf region, in key order, with the product's and the parent region's names.
// odb::KeyExists_t for a map already in the set.
void AddMapsInProductToDb(const tdb::Product_t& product, odb::Database_t& mapSet);
// The same for the ids the product has as leaf regions; maps already there are left alone.
void AddMapsInPartialProductToDb(const tdb::Product_t& product,
                                 const std::set<std::uint32_t>& regionIds, odb::Database_t& mapSet);
// Every map of the product.
void RemoveMapsInProductFromDb(const tdb::Product_t& product, odb::Database_t& mapSet);

// Hands the device layer the map set edits above, the split of map sets, the size of
// additional files and the image build (odx::InstallMapImageServices). At start-up of a
// program that sends maps.
void InstallMapImageServices();
} // namespace mic
