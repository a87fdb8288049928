#pragma once
// Products of the tests' process-wide product directory: placeholders that name a data format
// and nothing else, added once per id.

#include "TDB/tdb_ProductDir.h"
#include "WIN/tests/win_TestTree.h"

#include <cstdint>

namespace artt
{
// Product ids of the tests' placeholders: a plain product and one of the NT data format.
constexpr std::uint32_t gcPlainProduct = 0x01A10001;
constexpr std::uint32_t gcNtProduct = 0x01A20001;

// Adds the product (family id its high 16 bits) unless the directory has it.
inline void AddPlaceholderProduct(std::uint32_t id, tdb::DataFormat_t format)
{
    win::test::TestTree();
    tdb::ProductDir_t::AllowNoMap(true);
    if (tdb::ProductDir().Products().count(id) != 0)
        return;
    tdb::Family_t family;
    family.mId = static_cast<std::uint16_t>(id >> 16);
    tdb::Product_t product(id);
    product.mDataFormat = format;
    tdb::ProductDir().AddProduct(family, product);
}

inline void AddPlaceholderProducts()
{
    AddPlaceholderProduct(gcPlainProduct, 0);
    AddPlaceholderProduct(gcNtProduct, 1);
}
} // namespace artt
