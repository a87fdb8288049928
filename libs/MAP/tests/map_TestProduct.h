#pragma once
// Installed test products of writer-made maps for the map cache and the elevation look-ups: a
// base map whose coverage polygons name the detailed maps 1 to n, each detailed map a small
// square with, when asked, a constant DEM and a water-level area (type 0x86, subtype 20) over
// its square. The products' maps open through a storage of their own that counts each opening
// of a detailed map and the databases still open, and can fail an opening on request.

#include "GEO/geo_Box.h"
#include "GEO/geo_Position.h"
#include "GLO/glo_Optional.h"
#include "TST/tst_ScratchFolder.h"

#include <cstdint>
#include <map>
#include <vector>

namespace tdb
{
class Product_t;
}

namespace map::test
{
struct TestRegion_t
{
    // The square's place on the base map's grid; regions of one place overlap.
    std::uint32_t place = 0;
    // Metres.
    glo::Optional_t<std::int16_t> dem;
    glo::Optional_t<std::uint16_t> waterLevel;
};

// How an opening of a detailed map fails.
enum class TestFailure_t
{
    None,
    FileNotFound,
    MediaUnavailable
};

class TestProduct_t
{
public:
    // Region i + 1 is regions[i]; its map id is 5000 + its number. The product has the DEM flag
    // and loads on demand (its flag byte clear, no screen limits).
    TestProduct_t(std::uint32_t productId, const std::vector<TestRegion_t>& regions);
    TestProduct_t(const TestProduct_t&) = delete;
    TestProduct_t& operator=(const TestProduct_t&) = delete;

    // The product in the product directory, which may be changed for a test.
    tdb::Product_t& Product() const;
    std::uint32_t Id() const { return mId; }
    // A position inside the region's square (and those of the regions of its place only).
    geo::Position_t Centre(std::uint32_t region) const;
    geo::Box_t Box(std::uint32_t region) const;
    // A position that no region covers, on the base map.
    geo::Position_t Outside() const;
    // The box of every region.
    geo::Box_t All() const;

    // Openings of the region's map so far, and the product's databases open now.
    int Opens(std::uint32_t region) const;
    int OpenDatabases() const;
    void Fail(std::uint32_t region, TestFailure_t failure) const;

private:
    std::uint32_t mId;
    tst::ScratchFolder_t mFolder;
    std::map<std::uint32_t, geo::Box_t> mBoxes;
};

// A base map constant elevation of the test products' base maps, in metres.
inline constexpr std::int16_t gcTestBaseElevation = 7;
} // namespace map::test
