#pragma once
// Where a map of a family lies: the product that holds it and the map image of that product
// (its number, the image's base name as eight decimal digits, "%08u").

#include <cstdint>

namespace mpl
{
struct ProductMap_t
{
    // Family id in the high 16 bits, product number in the low 16 bits.
    std::uint32_t mProductId = 0;
    std::uint32_t mMapNumber = 0;

    // Equal when both members are.
    friend bool operator==(const ProductMap_t&, const ProductMap_t&) = default;
};

// Orders by map number alone.
inline bool operator<(const ProductMap_t& a, const ProductMap_t& b)
{
    return a.mMapNumber < b.mMapNumber;
}
} // namespace mpl
