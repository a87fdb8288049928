/*
 * Builds small maps in a scratch folder, installs them as a product and watches how the library
 * opens them. The constructor writes the base map first, reads the region boxes back through the
 * library, and then writes one detailed map to fit each box. Openings of detailed maps arrive at a
 * strategy registered once, which counts them and may throw a requested failure. Those counters
 * are shared static state behind one mutex, keyed by product id, and the query methods read the
 * same entries.
 */
#include "map_TestProduct.h"

#include "MPL/databases/mpl_CoverageStrategy.h"
#include "MPL/databases/mpl_FolderMapsDatabase.h"
#include "MPL/databases/mpl_MapsDataFactory.h"
#include "MPL/databases/mpl_StandardStrategy.h"
#include "MPL/host/mpl_HostFiles.h"

#include "FIL/fil_Exception.h"
#include "FIL/fil_Path.h"
#include "TDB/tdb_ProductDir.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FileException.h"
#include "mapwriter/mdbw_Aux.h"
#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Dem.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_LocalFields.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <mutex>
#include <string>

namespace map::test
{
namespace
{
// The storage of the test products' families.
constexpr tdb::FileSystemType_t gcTestFileSystem = 0x4D;
// Squares in one row of the base map's grid. With 48 columns the last square starts at -0x380 + 47
// * 16 = -144, so the columns stay west of the subdivision's centre and Outside() can use the
// east.
constexpr std::uint32_t gcTestPlaces = 48;
constexpr std::uint8_t gcCoverageType = static_cast<std::uint8_t>(mpl::gcCoverageAreaType);

// Entries are made on first access: a region nobody opened counts 0, and one nobody set to fail
// reads as TestFailure_t::None.
struct ProductCounters_t
{
    // Counts attempts, including those that end in a requested failure.
    std::map<std::uint32_t, int> opens;
    std::map<std::uint32_t, TestFailure_t> failures;
    int open = 0;
};

std::mutex& CountersMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Callers hold CountersMutex() while they use the result. Entries outlive the TestProduct_t, so a
// later product with the same id continues the old counts and failures.
std::map<std::uint32_t, ProductCounters_t>& Counters()
{
    static std::map<std::uint32_t, ProductCounters_t> counters;
    return counters;
}

// Ties the open count to the object's lifetime. If the base constructor throws, neither body here
// runs and the count stays balanced.
class CountedDatabase_t : public mpl::FolderMapsDatabase_t
{
public:
    CountedDatabase_t(const std::wstring& folder, std::uint32_t productId)
        : mpl::FolderMapsDatabase_t(folder), mProductId(productId)
    {
        const std::lock_guard<std::mutex> lock(CountersMutex());
        ++Counters()[mProductId].open;
    }
    ~CountedDatabase_t() override
    {
        const std::lock_guard<std::mutex> lock(CountersMutex());
        --Counters()[mProductId].open;
    }

private:
    std::uint32_t mProductId;
};

class CountingStrategy_t : public mpl::BundleMapsDbStrategy_t
{
public:
    mpl::MapsDatabase_t OpenMapsDatabase(const tdb::Product_t& product, const std::wstring& image,
                                         const std::wstring&) const override
    {
        // The image name is the zero-padded decimal region number, so "00000012" gives 12. A name
        // that does not start with a number makes std::stoul throw.
        const auto region = static_cast<std::uint32_t>(std::stoul(image));
        TestFailure_t failure = TestFailure_t::None;
        {
            // The lock must end with this block: CountedDatabase_t's constructor below takes the
            // same non-recursive mutex and would deadlock if it were still held.
            const std::lock_guard<std::mutex> lock(CountersMutex());
            ProductCounters_t& counters = Counters()[product.mId];
            ++counters.opens[region];
            failure = counters.failures[region];
        }
        if (failure == TestFailure_t::FileNotFound)
            throw win::FileNotFound_t(__FILE__, __LINE__, image);
        if (failure == TestFailure_t::MediaUnavailable)
            throw fil::MediaUnavailable_t(__FILE__, __LINE__, image);
        return mpl::MapsDatabase_t(
            new CountedDatabase_t(fil::PathInFolder(image, product.mProductPath), product.mId));
    }
    using mpl::BundleMapsDbStrategy_t::OpenMapsDatabase;
    // The override above hides the base class's other overloads of the name; the using declaration
    // keeps them callable. This test takes only the storage type that the constructor of
    // TestProduct_t gives its family.
    bool Accepts(tdb::FileSystemType_t type) const override { return type == gcTestFileSystem; }
};

// Claims products by the same storage type as CountingStrategy_t, so that the base map's coverage
// is loaded for them by the inherited code.
class TestCoverageStrategy_t : public mpl::CoverageStrategy_t
{
public:
    bool Accepts(const tdb::Product_t& product) const override
    {
        return mpl::ProductFileSystemType(product) == gcTestFileSystem;
    }
};

void RegisterTestStrategies()
{
    // Each run of the lambda would add another pair of strategies to the shared factory, so it
    // must succeed only once, however many products the tests build. If it throws, the flag stays
    // unset and the next product tries again.
    static std::once_flag registered;
    std::call_once(registered,
                   []
                   {
                       win::test::TestTree();
                       tdb::ProductDir_t::AllowNoMap(true);
                       mpl::RegisterStandardStrategies();
                       mpl::InstallHostFileHooks();
                       glo::AutoPtr<mpl::OpenMapsDbStrategyIntf_t> maps(new CountingStrategy_t);
                       mpl::MapsDataFactory().AddOpenMapsDbStrategy(maps);
                       glo::AutoPtr<mpl::LoadProductInfoStrategyIntf_t> info(
                           new TestCoverageStrategy_t);
                       mpl::MapsDataFactory().AddLoadProductInfoStrategy(info);
                   });
}

// Region 3 becomes "00000003". The name serves as coverage label, image name and folder name, and
// OpenMapsDatabase parses it back, so these must change together. Sixteen characters hold even the
// ten digits of the largest region number.
std::string ImageName(std::uint32_t region)
{
    char image[16];
    std::snprintf(image, sizeof image, "%08u", region);
    return image;
}

// The path is plain concatenation, so below must end with a slash. Building the string from
// iterators keeps zero bytes in the map data.
void WriteFiles(const tst::ScratchFolder_t& folder, const std::string& below,
                const std::map<std::string, mdbw::Bytes_t>& files)
{
    for (const auto& [name, bytes] : files)
        folder.Write(below + name, std::string(bytes.begin(), bytes.end()));
}

// A constant DEM at levels 0 and 1 from (north, west), 8 × 8 samples of the step.
mdbw::DemValues_t ConstantDem(std::int16_t metres, std::int32_t north, std::int32_t west,
                              std::int32_t step)
{
    mdbw::DemValues_t dem;
    for (const std::uint8_t level : {std::uint8_t{0}, std::uint8_t{1}})
    {
        mdbw::DemLayer_t layer = mdbw::DemGridLayer(
            std::vector<std::vector<std::int16_t>>(8, std::vector<std::int16_t>(8, metres)), 4, 4);
        layer.level = level;
        // The layer's range must agree with its samples; as they are all equal, lowest and highest
        // are the same value.
        layer.lowest = layer.highest = metres;
        layer.north = north;
        layer.west = west;
        // Both levels get the same step and corner, so they cover the same ground: eight steps
        // each way.
        layer.lat_step = layer.lon_step = step;
        dem.layers.push_back(layer);
    }
    return dem;
}

// The base map: one coverage square per region, 4 units wide, on a grid of 16-unit cells in
// one detailed subdivision; a DEM over the whole map.
std::map<std::string, mdbw::Bytes_t> BaseMap(const std::vector<TestRegion_t>& regions)
{
    mdbw::LabelArea_t labels;
    std::vector<mdbw::Bytes_t> squares;
    const mdbw::Bytes_t square = mdbw::EncodeDeltas({{4, 0}, {0, 4}, {-4, 0}});
    for (std::uint32_t i = 0; i < regions.size(); ++i)
    {
        const std::uint32_t place = regions[i].place;
        // Place 50 is column 2 of row 1, giving dlon = -896 + 32 = -864 and dlat = -896 + 16 =
        // -880. The sum is unsigned and wraps for negative offsets; the cast to 16 bits restores
        // the sign.
        const auto dlon = static_cast<std::int16_t>(-0x380 + (place % gcTestPlaces) * 16);
        const auto dlat = static_cast<std::int16_t>(-0x380 + (place / gcTestPlaces) * 16);
        // The label carries the region number, which is how the loaded coverage boxes are matched
        // to regions later. Numbers start at 1, hence i + 1.
        const std::uint32_t label = labels.Add(mdbw::EightBitLabel(ImageName(i + 1)));
        squares.push_back(mdbw::ShapeRecord(gcCoverageType, label, dlon, dlat, square));
    }
    mdbw::Bytes_t areas;
    for (const mdbw::Bytes_t& record : squares)
        areas.insert(areas.end(), record.begin(), record.end());
    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0x1000, 0x400, 0x400, {}, 0};
    // The records must be in place before PutSubdivisions takes the subdivisions over into the
    // tile values.
    s[1].sections[3] = areas;
    mdbw::TileValues_t v;
    v.map_id = 1;
    v.north = 0x2000;
    v.south = 0;
    v.east = 0x1000;
    v.west = -0x1000;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[1] = {gcCoverageType, 0, 0};
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    mdbw::PutLabelArea(tile.Get("LBL"), labels, 9);
    std::map<std::string, mdbw::Bytes_t> files = tile.SeparateFiles("00000000");
    // The corner is the map's north and west shifted left by 8, and 8 steps of 0x40000 make
    // 0x200000, the full height and width of the map.
    mdbw::AddDemFile(files, "00000000",
                     ConstantDem(gcTestBaseElevation, 0x200000, -0x100000, 0x40000));
    return files;
}

// A detailed map over the box, 24-bit units; with a water-level area over its square.
std::map<std::string, mdbw::Bytes_t> DetailedMap(std::uint32_t region, const TestRegion_t& spec,
                                                 const geo::Box_t& box)
{
    // Box values are semicircles, while the map header and subdivisions use 24-bit units, 256
    // semicircles each: 0xC8400 becomes 0xC84.
    const std::int32_t north = box.North().Value() >> 8, south = box.South().Value() >> 8;
    const std::int32_t east = box.East().Value() >> 8, west = box.West().Value() >> 8;
    const std::int32_t lat = (north + south) / 2, lon = (east + west) / 2;
    mdbw::TileValues_t v;
    v.map_id = 5000 + region;
    v.date.year = 2005;
    v.north = north;
    v.south = south;
    v.east = east;
    v.west = west;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, lon, lat, 0x10, 0x10, {}, 0};
    s[1] = {0, 1, lon, lat, 0x8, 0x8, {}, 0};
    mdbw::PutSubdivisions(v, s);
    if (spec.waterLevel.IsKnown())
    {
        mdbw::LocalFieldTable_t table;
        table.fields = {{3, 3}};
        // The level is stored low byte first: 300 is 0x012C and becomes 0x2C, 0x01.
        const std::uint16_t level = spec.waterLevel.Value();
        // Height (bit 0) in metres (unit 2), two bytes.
        const mdbw::Bytes_t height = {0x0D, static_cast<std::uint8_t>(level & 0xFF),
                                      static_cast<std::uint8_t>(level >> 8)};
        mdbw::AuxRecord_t area;
        area.type_byte = 0x86 - 0x80;
        area.subtype = 20;
        // Starting 2 units south and west of the centre, the 4-unit outline covers exactly the
        // coverage square.
        area.dlat = -2;
        area.dlon = -2;
        area.geometry = mdbw::AuxGeometry({{4, 0}, {0, 4}, {-4, 0}});
        area.local_fields = mdbw::LocalFields(table, {{3, height}});
        const mdbw::Bytes_t areas = mdbw::AuxRecord(area);
        v.ext_types = {0x86 - 0x80, 0, 20};
        v.ext_types_rec_size = 3;
        v.ext_types_counts[1] = 1;
        // The entries are running offsets: the area's bytes lie between the second and third, so
        // they belong to the detailed subdivision and the first one has none.
        const mdbw::AuxLocations_t locations = mdbw::AuxLocations(
            {{0, 0, 0}, {0, 0, 0}, {static_cast<std::uint32_t>(areas.size()), 0, 0}}, 0x7);
        v.ext_offsets = locations.records;
        v.ext_offsets_rec_size = locations.rec_size;
        v.ext_offsets_flags = locations.flags;
        v.aux_data[0] = areas;
        table.Words(v.aux_words[0]);
    }
    const std::string image = ImageName(region);
    std::map<std::string, mdbw::Bytes_t> files = mdbw::MakeTile(v).SeparateFiles(image);
    // The DEM starts one step of 0x100 outside the north-west corner. Its 8 steps span 0x800,
    // which leaves a margin around a square of 0x400.
    if (spec.dem.IsKnown())
        mdbw::AddDemFile(files, image,
                         ConstantDem(spec.dem.Value(), box.North().Value() + 0x100,
                                     box.West().Value() - 0x100, 0x100));
    return files;
}
} // namespace

TestProduct_t::TestProduct_t(std::uint32_t productId, const std::vector<TestRegion_t>& regions)
    : mId(productId)
{
    RegisterTestStrategies();
    WriteFiles(mFolder, "base/", BaseMap(regions));
    tdb::Family_t family;
    // The family number is the upper half of the product id: 0x00070001 belongs to family 7.
    family.mId = static_cast<std::uint16_t>(productId >> 16);
    family.mFileSystemType = gcTestFileSystem;
    tdb::Product_t product(L"Test", mFolder.W("product"), mFolder.W("base"), L"", {}, {}, {}, false,
                           0, tdb::eBundle, {}, false);
    product.mId = productId;
    product.mHasDem = true;
    tdb::ProductDir().AddProduct(family, product);

    std::vector<mpl::PolyInfo_t> boxes;
    // Needs the base map on disk and the product in the directory. The detailed maps come
    // afterwards because their extents are taken from these boxes.
    mpl::MapsDataFactory().LoadProductPolyBoundingBoxes(Product(), boxes);
    for (const mpl::PolyInfo_t& box : boxes)
        mBoxes[box.mapNumber] = box.box;
    for (std::uint32_t i = 0; i < regions.size(); ++i)
        WriteFiles(mFolder, "product/" + ImageName(i + 1) + "/",
                   DetailedMap(i + 1, regions[i], mBoxes.at(i + 1)));
}

tdb::Product_t& TestProduct_t::Product() const
{
    // The directory keeps its own copy; tests change its flags.
    return const_cast<tdb::Product_t&>(tdb::ProductDir().FindProduct(mId));
}

geo::Box_t TestProduct_t::Box(std::uint32_t region) const
{
    return mBoxes.at(region);
}

geo::Position_t TestProduct_t::Centre(std::uint32_t region) const
{
    // The offset of 0x10 moves the position off the exact middle, which would fall on a DEM sample
    // line, yet keeps it well inside the square. An unknown region makes at() throw.
    const geo::Box_t& box = mBoxes.at(region);
    return geo::Position_t(
        geo::Semicircle_t((box.North().Value() + box.South().Value()) / 2 + 0x10),
        geo::Semicircle_t((box.East().Value() + box.West().Value()) / 2 + 0x10));
}

geo::Position_t TestProduct_t::Outside() const
{
    return geo::Position_t(geo::Semicircle_t((0x1000 + 0x3C0) << 8), geo::Semicircle_t(0x3C0 << 8));
}

geo::Box_t TestProduct_t::All() const
{
    // The start values lose against any real edge. Without regions they remain, and the box is
    // inverted.
    std::int32_t north = INT32_MIN, east = INT32_MIN, south = INT32_MAX, west = INT32_MAX;
    for (const auto& [region, box] : mBoxes)
    {
        north = std::max(north, box.North().Value());
        east = std::max(east, box.East().Value());
        south = std::min(south, box.South().Value());
        west = std::min(west, box.West().Value());
    }
    return geo::Box_t(geo::Position_t(geo::Semicircle_t(north), geo::Semicircle_t(east)),
                      geo::Position_t(geo::Semicircle_t(south), geo::Semicircle_t(west)));
}

int TestProduct_t::Opens(std::uint32_t region) const
{
    const std::lock_guard<std::mutex> lock(CountersMutex());
    return Counters()[mId].opens[region];
}

int TestProduct_t::OpenDatabases() const
{
    const std::lock_guard<std::mutex> lock(CountersMutex());
    return Counters()[mId].open;
}

void TestProduct_t::Fail(std::uint32_t region, TestFailure_t failure) const
{
    const std::lock_guard<std::mutex> lock(CountersMutex());
    // Stays in force for later openings until set to None; databases already open are not
    // affected.
    Counters()[mId].failures[region] = failure;
}
} // namespace map::test
