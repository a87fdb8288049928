#pragma once
// The family map index: for each map id of a map family, the products and map images that
// hold the map, read from the family's index file (cookie "Midx"). Layout, little-endian:
// cookie "Midx", version (u16, written 100), record size (u32, written 12; at least 12 is
// required and every record is read as 12 bytes), record count (u32; only a hint), then the
// records up to the end of the file: map id, product id, map number (u32 each).

#include "MPL/core/mpl_ProductMap.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tdb
{
class Family_t;
} // namespace tdb

namespace mpl
{
class MapIndex_t
{
public:
    // (map id, where the map lies), sorted by map id and then map number; a map id may
    // appear several times.
    using value_type = std::pair<std::uint32_t, ProductMap_t>;
    using Pairs_t = std::vector<value_type>;
    using iterator = Pairs_t::iterator;
    using const_iterator = Pairs_t::const_iterator;

    // Reads the family's index file and adds its complete records to the pairs held (records
    // of product 0 are skipped; product 0x2C0000 is read as 0x2C0001), then sorts all pairs.
    // Throws tdb::BadProductInstallation_t (the family's name as the product) when the family
    // names no index file, the file cannot be opened as a regular file, its cookie is wrong or
    // its record size is below 12.
    void Open(const tdb::Family_t& family);
    // Family 0, no pairs.
    void Close();
    // True when at least one pair is held.
    bool IsOpen() const { return !mPairs.empty(); }
    // The family whose index this is (0: none).
    std::uint16_t FamilyId() const { return mFamilyId; }

    iterator begin() { return mPairs.begin(); }
    iterator end() { return mPairs.end(); }
    const_iterator begin() const { return mPairs.begin(); }
    const_iterator end() const { return mPairs.end(); }

    // The first pair of the map id (the lowest map number), or end().
    iterator find(const unsigned& mapId);
    // The first pair in [first, last) whose product map equals the given one, or last.
    static iterator find_by_mapped(iterator first, iterator last, const ProductMap_t& mapped);
    // Adds a pair and sorts all pairs again.
    void insert(const value_type& pair);

    // Writes the pairs held, in their order, as an index file (through win::SafeReplace);
    // throws what it throws.
    void WriteMdxFile(const std::wstring& path) const;

private:
    friend MapIndex_t& MapIndex(unsigned short familyId);

    void Sort();

    std::uint16_t mFamilyId = 0;
    Pairs_t mPairs;
};

// The calling thread's index, loaded for the family: asking for the family it holds returns
// it unchanged (a family is loaded at most once in a row, whatever came of that load);
// another family empties it first; family 0 leaves it empty. A family with an index file that
// exists is read with Open; one without gives an index that holds the family's id and no
// pairs. Throws tdb::Exception_t ("Looking for Family ID: <id>") for a family that the
// product directory lacks, leaving the index empty; Open's exceptions keep the family's id.
// Each thread has its own index, kept until the process ends: the reference is the calling
// thread's alone.
MapIndex_t& MapIndex(unsigned short familyId);
} // namespace mpl
