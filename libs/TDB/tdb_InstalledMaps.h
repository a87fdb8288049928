#pragma once
// Which map tiles of a product are installed: every tile of a product whose tiles come from
// its product file (bundles), else the tiles whose "<number>.img" files lie in the product
// folder. Worked out once per product and kept.

#include <cstdint>
#include <map>
#include <set>

namespace tdb
{
class InstalledMaps_t
{
public:
    struct Maps_t
    {
        // Every tile of the product counts as installed.
        bool mAll = false;
        // The tile numbers found on disk.
        std::set<std::uint32_t> mMaps;
    };

    // The product's entry, worked out on the first request: the product is looked up in
    // tdb::ProductDir() (ProductDir_t::ProductNotFound_t, and what building the directory
    // throws, pass on; the empty entry then stays and answers later requests). A file's
    // number is read from the leading digits of its name, 0 without.
    const Maps_t& Load(const unsigned int& productId) const;
    // False for the no-map product; else whether the tile is installed.
    bool Contain(const unsigned int& productId, const unsigned int& mapId) const;

private:
    mutable std::map<std::uint32_t, Maps_t> mCache;
};

// Empty at first.
const InstalledMaps_t& InstalledMaps();
} // namespace tdb
