#pragma once
// The region directory of a map product: every region of the product (groups and map tiles)
// by id, read from the run of region records of its product file. A product's own directory
// owns its regions; a group's directory of its direct sub-regions does not. Directories are
// shared between copies of a product through glo::SmartPtr_t (one thread at a time).

#include "GEO/geo_Box.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_RefCounter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>

namespace bin
{
class istream;
}

namespace tdb
{
class LeafIndex_t;
class Region_t;

// Whether the readers of map tiles keep each tile's file sizes and names (off at start); the
// product directory sets it before it reads product files.
bool AllowMapInstallation();
void AllowMapInstallation(bool allow);

// The product directory answers the name of a product for the region-not-found text; until
// it installs its look-up every product counts as unknown there.
using ProductNameLookup_t = glo::Optional_t<std::wstring> (*)(std::uint32_t productId);
void SetProductNameLookup(ProductNameLookup_t lookup);

class RegionDir_t : public glo::RefCounter_t
{
public:
    // Asks the user to re-install the product named by the directory's product id.
    class RegionNotFound_t : public glo::Exception_t
    {
    public:
        RegionNotFound_t(const char* file, std::uint16_t line, std::uint32_t productId,
                         std::uint32_t regionId);

    protected:
        RegionNotFound_t(const char* file, std::uint16_t line, const std::wstring& text);
    };
    // A tile of product 6 that only the US Quarrow basemap patch brings.
    class NeedUSQuarrowBasemapPatch_t : public RegionNotFound_t
    {
    public:
        NeedUSQuarrowBasemapPatch_t(const char* file, std::uint16_t line);
    };

    RegionDir_t();
    RegionDir_t(const RegionDir_t&) = delete;
    RegionDir_t& operator=(const RegionDir_t&) = delete;
    ~RegionDir_t() override;

    // Reads the run of region records ('B' groups, 'L' tiles) at the stream's position,
    // texts in the stream's encoding (which must be set), and owns what it read. Each region
    // gets the directory's product id. Throws BadProductInstallation_t (empty product name
    // and folder): "Error reading record" for a record cut short or a body without its
    // required fields, "Duplicate region", "Can't find parent region" for a parent that is
    // absent or comes later in the file, "Parent region is a map tile" for a parent that
    // takes no sub-regions.
    void Read(bin::istream& in);

    // Throws NeedUSQuarrowBasemapPatch_t or RegionNotFound_t when the id is absent.
    const Region_t& Region(std::uint32_t id) const;
    // Only for a directory that does not own its regions (halts otherwise); an id already
    // present changes nothing.
    void AddRegion(Region_t& region);
    // Deletes the regions when owning; then empties the directory.
    void Destroy();

    // The union of the boxes of the map tiles (groups do not count); empty without tiles.
    // Throws glo::OutOfRange_t for a tile whose box has a latitude beyond the poles.
    geo::Box_t BuildBoundingBox() const;
    std::uint32_t LeafRegionCount() const;
    // The summed Size() of the top-level regions. A group's Size() is that of its sub-region
    // directory, whose regions all have a parent: a group therefore counts 0.
    std::uint32_t Size() const;

    // The region table: a tab-separated text line per region in ascending id order.
    void Write(std::wostream& out) const;

    // The spatial index of the map tiles, made on the first call and kept until the
    // directory changes.
    const LeafIndex_t& LeafIndex() const;

    std::uint32_t ProductId() const { return mProductId; }
    void ProductId(std::uint32_t id) { mProductId = id; }
    const std::map<std::uint32_t, Region_t*>& Regions() const { return mRegions; }

private:
    bool mOwnsRegions = false;
    std::uint32_t mProductId = 0;
    std::map<std::uint32_t, Region_t*> mRegions;
    mutable std::unique_ptr<LeafIndex_t> mLeafIndex;
};
} // namespace tdb
