#pragma once
// The regions of a map product: groups (CompositeRegion_t) gather map tiles (LeafRegion_t)
// and other groups into a tree under the product's region directory. Bodies are read from
// the region records of a product file (docs/tdb.md).

#include "TDB/tdb_RegionDir.h"

#include "GEO/geo_Box.h"
#include "GLO/glo_SmartPtr.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace bin
{
class istream;
}

namespace tdb
{
// North, east, south and west in semicircles; east below west crosses 180 degrees.
class BoundingBox_t
{
public:
    BoundingBox_t() = default;
    BoundingBox_t(std::int32_t north, std::int32_t east, std::int32_t south, std::int32_t west)
        : mNorth(north), mEast(east), mSouth(south), mWest(west)
    {
    }
    virtual ~BoundingBox_t() = default;

    // A non-empty box; throws glo::OutOfRange_t for a latitude beyond the poles.
    geo::Box_t Box() const;
    // Whether the boxes share a latitude and a longitude, edges included. The longitude
    // side of a box is the arc running east from west to east, so a box whose west lies
    // east of its east crosses 180 degrees.
    bool Overlaps(const BoundingBox_t& other) const;

    std::int32_t mNorth = 0;
    std::int32_t mEast = 0;
    std::int32_t mSouth = 0;
    std::int32_t mWest = 0;
};

class Region_t
{
public:
    virtual ~Region_t() = default;
    virtual std::uint32_t Id() const = 0;
    virtual const std::wstring& Name() const = 0;
    // A tile's file bytes; a group's is that of its sub-region directory (so 0).
    virtual std::uint32_t Size() const = 0;
    virtual std::uint32_t ParentId() const = 0;
    virtual std::uint32_t ProductId() const = 0;
    virtual const BoundingBox_t& BoundingBox() const = 0;
    virtual bool IsLeaf() const = 0;
    // A group takes the region as a direct sub-region; a tile halts.
    virtual void AddSubRegion(Region_t& region) = 0;
    // Reads the record body; throws BadProductInstallation_t "Error reading record" when it
    // lacks a required field.
    virtual void Read(bin::istream& in) = 0;
    // The region's line of the region table.
    virtual void Write(std::wostream& out) const = 0;
    // By product id, then by region id.
    virtual bool operator<(const Region_t& other) const;
};

class AbstRegion_t : public Region_t
{
public:
    AbstRegion_t(std::uint32_t productId, std::uint32_t id, std::uint32_t parentId,
                 const BoundingBox_t& box, const std::wstring& name);

    std::uint32_t Id() const override { return mId; }
    const std::wstring& Name() const override { return mName; }
    std::uint32_t ParentId() const override { return mParentId; }
    std::uint32_t ProductId() const override { return mProductId; }
    const BoundingBox_t& BoundingBox() const override { return mBoundingBox; }
    // The region part: id, parent id, north, east, south, west, name.
    void Read(bin::istream& in) override;
    void Write(std::wostream& out) const override;

protected:
    std::uint32_t mProductId;
    std::uint32_t mId;
    std::uint32_t mParentId;
    BoundingBox_t mBoundingBox;
    std::wstring mName;
};

class CompositeRegion_t : public AbstRegion_t
{
public:
    explicit CompositeRegion_t(std::uint32_t productId);
    CompositeRegion_t(std::uint32_t productId, std::uint32_t id, std::uint32_t parentId,
                      const BoundingBox_t& box, const std::wstring& name);

    std::uint32_t Size() const override { return mSubRegions->Size(); }
    bool IsLeaf() const override { return false; }
    void AddSubRegion(Region_t& region) override { mSubRegions->AddRegion(region); }
    void Write(std::wostream& out) const override;

    // The direct sub-regions, not owned; shared by copies of the group.
    const RegionDir_t& SubRegions() const { return *mSubRegions; }

private:
    glo::SmartPtr_t<RegionDir_t> mSubRegions;
};

class LeafRegion_t : public AbstRegion_t
{
public:
    // A region and sub-region index pair into the product's name tables.
    struct RgnSubRgn_t
    {
        std::uint8_t mRegion = 0;
        std::uint8_t mSubRegion = 0;
    };
    struct FileInfo_t
    {
        std::uint32_t mSize = 0;
        std::wstring mName; // empty until the names are read
    };

    explicit LeafRegion_t(std::uint32_t productId);

    std::uint32_t Size() const override { return mSize; }
    bool IsLeaf() const override { return true; }
    void AddSubRegion(Region_t& region) override;
    // File sizes and names are kept only while AllowMapInstallation() is on; otherwise the
    // tile has size 0 and no files.
    void Read(bin::istream& in) override;
    void Write(std::wostream& out) const override;

    // The summed sizes of the files whose names contain ".NOD" (routing), respectively
    // ".DEM" (elevation); case-sensitive.
    std::uint32_t SizeOfNodFiles() const;
    std::uint32_t SizeOfDemFiles() const;

    std::uint16_t RootFileCount() const { return mRootFileCount; }
    std::uint8_t Disk() const { return mDisk; }
    const std::vector<RgnSubRgn_t>& RgnSubRgns() const { return mRgnSubRgns; }
    std::uint32_t MdrSize() const { return mMdrSize; }
    const std::vector<FileInfo_t>& Files() const { return mFiles; }

private:
    std::uint16_t mRootFileCount = 0;
    std::uint32_t mSize = 0;
    std::uint8_t mDisk = 0;
    std::vector<RgnSubRgn_t> mRgnSubRgns;
    std::uint32_t mMdrSize = 0;
    std::vector<FileInfo_t> mFiles;
};
} // namespace tdb
