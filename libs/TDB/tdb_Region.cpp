/*
 * Reads map regions from product records, writes them as table lines and compares their areas. A
 * derived Read or Write first runs the shared part in AbstRegion_t and then adds its own fields,
 * so the order of the calls fixes the layout. Fields a tile must have end in an exception when cut
 * off, while those after them may be absent.
 */
#include "TDB/tdb_Region.h"

#include "TDB/tdb_Record.h"

#include "BIN/bin_istream.h"
#include "GLO/glo_Assert.h"

namespace tdb
{
namespace
{
// Files without a name never match, so a tile whose record gave no names yields 0.
std::uint32_t SizeOfFilesNamed(const std::vector<LeafRegion_t::FileInfo_t>& files,
                               const wchar_t* part)
{
    std::uint32_t size = 0;
    for (const LeafRegion_t::FileInfo_t& file : files)
        if (file.mName.find(part) != std::wstring::npos)
            size += file.mSize;
    return size;
}
} // namespace

geo::Box_t BoundingBox_t::Box() const
{
    return geo::Box_t(geo::Position_t(geo::Semicircle_t(mNorth), geo::Semicircle_t(mEast)),
                      geo::Position_t(geo::Semicircle_t(mSouth), geo::Semicircle_t(mWest)));
}

bool BoundingBox_t::Overlaps(const BoundingBox_t& other) const
{
    if (other.mSouth > mNorth || other.mNorth < mSouth)
        return false;
    // Arcs in modular arithmetic: one begins inside the other.
    const auto inArc = [](std::int32_t lon, std::int32_t west, std::int32_t east) {
        // The unsigned difference is the distance east of `west` and wraps at 180 degrees. For
        // west 0x7FFFFFF0 and east 0x80000010 the arc is 0x20 long; 0x80000000 lies 0x10 along it
        // and is inside, while 0 gives 0x80000010 and is outside.
        return std::uint32_t(lon) - std::uint32_t(west) <=
               std::uint32_t(east) - std::uint32_t(west);
    };
    // Both directions are needed, since an arc that holds the other whole does not begin inside
    // it.
    return inArc(other.mWest, mWest, mEast) || inArc(mWest, other.mWest, other.mEast);
}

bool Region_t::operator<(const Region_t& other) const
{
    if (ProductId() != other.ProductId())
        return ProductId() < other.ProductId();
    return Id() < other.Id();
}

AbstRegion_t::AbstRegion_t(std::uint32_t productId, std::uint32_t id, std::uint32_t parentId,
                           const BoundingBox_t& box, const std::wstring& name)
    : mProductId(productId), mId(id), mParentId(parentId), mBoundingBox(box), mName(name)
{
}

void AbstRegion_t::Read(bin::istream& in)
{
    // The encoding must be set on the stream beforehand, because the name arrives as bytes and is
    // decoded with it.
    glo::Assert(in.encodingg().IsKnown(), __FILE__, __LINE__);
    std::string name;
    in >> mId >> mParentId >> mBoundingBox.mNorth >> mBoundingBox.mEast >> mBoundingBox.mSouth >>
        mBoundingBox.mWest >> name;
    if (in.fail())
        ThrowBadProduct(__FILE__, __LINE__, L"Error reading record");
    mName = DecodeProductText(name, in.encodingg().Value());
}

void AbstRegion_t::Write(std::wostream& out) const
{
    // The line is left open after a tab, so that the derived Write can add its columns and the
    // line end.
    out << mName << L'\t' << mId << L'\t' << mParentId << L'\t' << mBoundingBox.mNorth << L'\t'
        << mBoundingBox.mEast << L'\t' << mBoundingBox.mSouth << L'\t' << mBoundingBox.mWest
        << L'\t';
}

CompositeRegion_t::CompositeRegion_t(std::uint32_t productId)
    : CompositeRegion_t(productId, 0, 0, BoundingBox_t(), std::wstring())
{
}

CompositeRegion_t::CompositeRegion_t(std::uint32_t productId, std::uint32_t id,
                                     std::uint32_t parentId, const BoundingBox_t& box,
                                     const std::wstring& name)
    : AbstRegion_t(productId, id, parentId, box, name), mSubRegions(new RegionDir_t)
{
}

void CompositeRegion_t::Write(std::wostream& out) const
{
    AbstRegion_t::Write(out);
    out << L"\t\n";
}

LeafRegion_t::LeafRegion_t(std::uint32_t productId)
    : AbstRegion_t(productId, 0, 0, BoundingBox_t(), std::wstring())
{
}

void LeafRegion_t::AddSubRegion(Region_t&)
{
    glo::Assert(false, __FILE__, __LINE__);
}

void LeafRegion_t::Read(bin::istream& in)
{
    AbstRegion_t::Read(in);
    std::uint16_t fileCount = 0;
    in >> mRootFileCount >> fileCount;
    // Asked once, so that both loops agree: were the answer to turn true between them, mFiles[i]
    // would reach past the end.
    const bool keepFiles = AllowMapInstallation();
    mSize = 0;
    for (std::uint32_t i = 0; i < fileCount && !in.fail(); ++i)
    {
        std::uint32_t size = 0;
        // The size is read even when it is not kept, since mDisk follows the list in the stream.
        if ((in >> size).fail() || !keepFiles)
            continue;
        mSize += size;
        mFiles.push_back(FileInfo_t{size, std::wstring()});
    }
    in >> mDisk;
    if (in.fail())
        ThrowBadProduct(__FILE__, __LINE__, L"Error reading record");

    // Each optional group is read only when bytes remain at its start; a field cut off by
    // the end of the body stays at its default.
    if (in.peek() != -1)
    {
        RgnSubRgn_t pair;
        if (!(in >> pair.mRegion >> pair.mSubRegion).fail())
            mRgnSubRgns.push_back(pair);
        in >> mMdrSize;
    }
    if (in.peek() != -1)
    {
        // A failure among the sizes has thrown by now, so with keepFiles on, mFiles has an entry
        // for each i.
        for (std::uint32_t i = 0; i < fileCount && !in.fail(); ++i)
        {
            if (!keepFiles)
                in.ignore_string();
            else
                in >> mFiles[i].mName;
        }
    }
    if (in.peek() != -1)
    {
        // These pairs join the one read above: a count of 2 followed by four bytes brings a tile
        // with one pair to three.
        std::uint16_t pairCount = 0;
        in >> pairCount;
        for (std::uint32_t i = 0; i < pairCount && !in.fail(); ++i)
        {
            RgnSubRgn_t pair;
            if (!(in >> pair.mRegion >> pair.mSubRegion).fail())
                mRgnSubRgns.push_back(pair);
        }
    }
}

void LeafRegion_t::Write(std::wostream& out) const
{
    AbstRegion_t::Write(out);
    out << mSize << L'\t' << unsigned(mDisk) << L'\t' << mMdrSize << L'\t' << mRootFileCount
        << L'\t';
    for (const RgnSubRgn_t& pair : mRgnSubRgns)
        out << unsigned(pair.mRegion) << L',' << unsigned(pair.mSubRegion) << L"; ";
    out << L'\t';
    for (const FileInfo_t& file : mFiles)
        out << file.mName << L',' << file.mSize << L"; ";
    out << L'\n';
}

std::uint32_t LeafRegion_t::SizeOfNodFiles() const
{
    // Five .NOD files of 20 bytes each sum to 100, which equals mSize; in product 0x00020001 the
    // fifth is then added again, giving 120.
    std::uint32_t size = SizeOfFilesNamed(mFiles, L".NOD");
    // Kept as the product catalogue has always counted the routing files of product
    // 0x00020001's five-file tiles.
    if (mProductId == 0x00020001 && size == mSize && mFiles.size() == 5)
        size += mFiles[4].mSize;
    return size;
}

std::uint32_t LeafRegion_t::SizeOfDemFiles() const
{
    return SizeOfFilesNamed(mFiles, L".DEM");
}
} // namespace tdb
