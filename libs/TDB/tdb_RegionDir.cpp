/*
 * Loads a product's regions from a run of records into a map keyed by id, links each to its
 * parent, and answers look-ups, totals and a text table from that map. Read fills a directory that
 * owns its regions, AddRegion one that borrows them, and Destroy uses that difference to decide
 * what to delete. The spatial index is derived from the map on demand, so the methods that change
 * the map drop it first.
 */
#include "TDB/tdb_RegionDir.h"

#include "TDB/tdb_LeafIndex.h"
#include "TDB/tdb_Record.h"
#include "TDB/tdb_Region.h"

#include "BIN/bin_record.h"
#include "GLO/glo_Assert.h"

#include <atomic>
#include <memory>

namespace tdb
{
namespace
{
std::atomic<bool> sAllowMapInstallation{false};
std::atomic<ProductNameLookup_t> sProductNameLookup{nullptr};

// The product 6 tile that only the basemap patch brings.
constexpr std::uint32_t scBasemapPatchProduct = 6;
constexpr std::uint32_t scBasemapPatchRegion = 0x0055C908;

std::wstring RegionNotFoundText(std::uint32_t productId, std::uint32_t regionId)
{
    // Loaded once into a local, so the null test and the call use the same pointer even if another
    // thread replaces the look-up in between.
    const ProductNameLookup_t lookup = sProductNameLookup.load();
    const glo::Optional_t<std::wstring> name =
        lookup ? lookup(productId) : glo::Optional_t<std::wstring>();
    std::wstring text;
    if (name.IsKnown())
        text = L"\nPlease re-install the following map product: \nProduct Name: " + name.Value();
    else
        text = L"\nProduct " + std::to_wstring(productId) + L" not found.\n";
    // With no known name, product 7 and region 12 give "Product 7 not found.", a blank line and
    // "Region ID: 12".
    return text + L"\nRegion ID: " + std::to_wstring(regionId);
}
} // namespace

bool AllowMapInstallation()
{
    return sAllowMapInstallation.load();
}

void AllowMapInstallation(bool allow)
{
    sAllowMapInstallation.store(allow);
}

void SetProductNameLookup(ProductNameLookup_t lookup)
{
    sProductNameLookup.store(lookup);
}

RegionDir_t::RegionNotFound_t::RegionNotFound_t(const char* file, std::uint16_t line,
                                                std::uint32_t productId, std::uint32_t regionId)
    : RegionNotFound_t(file, line, std::wstring())
{
    AppendToWhat(RegionNotFoundText(productId, regionId));
}

RegionDir_t::RegionNotFound_t::RegionNotFound_t(const char* file, std::uint16_t line,
                                                const std::wstring& text)
    : glo::Exception_t(file, line, text, std::string(), false)
{
}

RegionDir_t::NeedUSQuarrowBasemapPatch_t::NeedUSQuarrowBasemapPatch_t(const char* file,
                                                                      std::uint16_t line)
    : RegionNotFound_t(file, line,
                       L"Please install the US Quarrow Basemap patch available on the Orvelt "
                       L"website.")
{
}

RegionDir_t::RegionDir_t() = default;

RegionDir_t::~RegionDir_t()
{
    Destroy();
}

void RegionDir_t::Read(bin::istream& in)
{
    mLeafIndex.reset();
    mOwnsRegions = true;
    // peek leaves the type byte in the stream for ReadRecord; any other byte, or the end of the
    // stream, ends the run and stays unread.
    for (int type = in.peek(); type == 'B' || type == 'L'; type = in.peek())
    {
        bin::oldrecord_t record('\0');
        ReadRecord(in, record);
        std::unique_ptr<Region_t> region;
        if (type == 'B')
            region = std::make_unique<CompositeRegion_t>(mProductId);
        else
            region = std::make_unique<LeafRegion_t>(mProductId);
        region->Read(record);

        Region_t& placed = *region;
        // The unique_ptr keeps ownership until the map has accepted the region: a duplicate id
        // throws here and the new region is deleted, while the first one stays. After the release,
        // Destroy is responsible for it.
        if (!mRegions.emplace(placed.Id(), region.get()).second)
            ThrowBadProduct(__FILE__, __LINE__, L"Duplicate region");
        region.release();

        if (placed.ParentId() == 0)
            continue;
        const auto parent = mRegions.find(placed.ParentId());
        if (parent == mRegions.end())
            ThrowBadProduct(__FILE__, __LINE__, L"Can't find parent region");
        if (parent->second->IsLeaf())
            ThrowBadProduct(__FILE__, __LINE__, L"Parent region is a map tile");
        parent->second->AddSubRegion(placed);
    }
}

const Region_t& RegionDir_t::Region(std::uint32_t id) const
{
    const auto found = mRegions.find(id);
    if (found != mRegions.end())
        return *found->second;
    // This exception derives from RegionNotFound_t, so a handler that treats it apart must come
    // before one for the general case.
    if (mProductId == scBasemapPatchProduct && id == scBasemapPatchRegion)
        throw NeedUSQuarrowBasemapPatch_t(__FILE__, __LINE__);
    throw RegionNotFound_t(__FILE__, __LINE__, mProductId, id);
}

void RegionDir_t::AddRegion(Region_t& region)
{
    // Destroy deletes every entry of an owning directory, so a borrowed region in one would be
    // deleted while its real owner still holds it.
    glo::Assert(!mOwnsRegions, __FILE__, __LINE__);
    mLeafIndex.reset();
    mRegions.emplace(region.Id(), &region);
}

void RegionDir_t::Destroy()
{
    // The index was built from these regions, so it goes before they do. mOwnsRegions keeps its
    // value: a directory that was once read into refuses AddRegion even when empty.
    mLeafIndex.reset();
    if (mOwnsRegions)
        for (const auto& [id, region] : mRegions)
            delete region;
    mRegions.clear();
}

const LeafIndex_t& RegionDir_t::LeafIndex() const
{
    // The mutable member lets a const call build the index; the returned reference lasts until the
    // next Read, AddRegion or Destroy.
    if (!mLeafIndex)
        mLeafIndex = std::make_unique<LeafIndex_t>(*this);
    return *mLeafIndex;
}

geo::Box_t RegionDir_t::BuildBoundingBox() const
{
    geo::Box_t box;
    for (const auto& [id, region] : mRegions)
        if (region->IsLeaf())
            box = box.Union(region->BoundingBox().Box());
    return box;
}

std::uint32_t RegionDir_t::LeafRegionCount() const
{
    std::uint32_t count = 0;
    for (const auto& [id, region] : mRegions)
        count += region->IsLeaf() ? 1 : 0;
    return count;
}

std::uint32_t RegionDir_t::Size() const
{
    std::uint32_t size = 0;
    for (const auto& [id, region] : mRegions)
        if (region->ParentId() == 0)
            size += region->Size();
    return size;
}

void RegionDir_t::Write(std::wostream& out) const
{
    out << L"\nRegion\tID\tParent ID\tNE Lat\tNE Lon\tSW Lat\tSW Lon\tSize\tDisk\tMDR Size\tRoot "
           L"File Count\tRgn,SubRgn\tFile Name,Size\n";
    for (const auto& [id, region] : mRegions)
        region->Write(out);
}
} // namespace tdb
