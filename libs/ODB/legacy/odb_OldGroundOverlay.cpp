/*
 * Reads a ground overlay record and turns it into one of the two current records.
 * OldGroundOverlay_t::Read fills a local record and copies it over the target only if the stream
 * has not failed by the end. The converting constructors of KmlGroundOverlay_t and JnxTile_t then
 * take the fields over; jnxTileMetadata decides between them, as the first asserts that it is
 * unknown and the second that it is known. Keys pass through Ascii on the way to the narrow ids.
 */
#include "ODB/legacy/odb_OldGroundOverlay.h"

#include "DOC/doc_Optional.h"
#include "GEO/geo_Stream.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"
#include "ODB/overlays/odb_JnxTile.h"
#include "ODB/overlays/odb_OverlayIds.h"
#include "WIN/win_Encoding.h"

#include <algorithm>
#include <cstdint>

namespace odb
{
namespace
{
constexpr wchar_t gcLastAscii = 127;

// The current records keep 32 bits of the stored 64; larger sizes stay at the maximum.
std::uint32_t FileSize32(std::uint64_t size)
{
    // The limit comes before the cast: a size of 4294967296 gives 4294967295, where the cast alone
    // would give 0.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(size, UINT32_MAX));
}

// The five optional doubles of a lat/lon box; the corners are derived from them.
void ReadLatLonBox(doc::Input_t& in, glo::Optional_t<DegreesBox_t>& box)
{
    bin::istream& stream = in.Stream();
    if (stream.fail())
        return;
    bool known = false;
    stream >> known;
    if (stream.fail())
        return;
    glo::Optional_t<double> edges[5];
    // An unknown box can still be followed by its five edges when the document has placeholders.
    // They are read and dropped then, or the next field would start at the wrong byte.
    if (known || doc::detail::HasPlaceholder(in.Info()))
        for (auto& edge : edges)
            in >> edge;
    if (stream.fail())
        return;
    if (!known)
    {
        box.MakeUnknown();
        return;
    }
    try
    {
        box = DegreesBox_t(edges[0], edges[1], edges[2], edges[3], edges[4]);
    }
    catch (const glo::OutOfRange_t&)
    {
        // The range error becomes a stream failure, which OldGroundOverlay_t::Read sees in its
        // last test, so this exception does not reach the caller.
        stream.setstate(bin::ios::gcFail);
    }
}
} // namespace

std::string OldGroundOverlayId_t::Ascii() const
{
    std::string ascii;
    ascii.reserve(mText.size());
    // A wchar_t is signed on some platforms, hence the lower bound. Each element gives exactly one
    // char, so the result is as long as the key.
    for (const wchar_t c : mText)
        ascii.push_back(c >= 0 && c <= gcLastAscii ? static_cast<char>(c) : '?');
    return ascii;
}

void OldGroundOverlayId_t::Read(doc::Input_t& in)
{
    String_t text;
    text.Read(in);
    if (!in.Stream().fail())
        mText = text.Str();
}

void OldGroundOverlay_t::JnxTileMetadata_t::Read(doc::Input_t& in)
{
    // A failure in here is noticed only by the caller's test after the last field.
    in.Stream() >> levelScale >> levelNumber >> width >> height >> text;
    in >> box;
}

void OldGroundOverlay_t::Read(doc::Input_t& in)
{
    bin::istream& stream = in.Stream();
    if (stream.fail() || DataVersion(in) < gcOldOverlayDataVersion)
        return;
    // Set before the first text, since the two paths come first in the record.
    stream.encodingg(win::Utf8Encoding());
    OldGroundOverlay_t read;
    glo::Optional_t<std::uint32_t> mode;
    stream >> read.filePath >> read.imagePath;
    in >> read.name;
    stream >> read.visibility;
    in >> read.open >> read.address >> read.phoneNumber >> read.snippet >> read.description >>
        read.lookAt >> read.styleUrl >> read.color >> read.drawOrder >> read.icon >>
        read.altitude >> mode;
    ReadLatLonBox(in, read.latLonBox);
    in >> read.jnxTileMetadata;
    unsigned long long fileSize = 0;
    stream >> read.downloadState >> read.imagePathRelative >> read.downloadable >>
        read.imageWidth >> read.imageHeight >> fileSize;
    in >> read.tileBox >> read.clipBox;
    if (stream.fail())
        return;
    if (mode.IsKnown())
        read.altitudeMode = static_cast<KmlGroundOverlay_t::AltitudeMode_t>(mode.Value());
    read.imageFileSize = fileSize;
    *this = read;
}
KmlGroundOverlayId_t::KmlGroundOverlayId_t(const OldGroundOverlayId_t& old)
    : NarrowId_t(old.Ascii())
{
}

JnxTileId_t::JnxTileId_t(const OldGroundOverlayId_t& old) : NarrowId_t(old.Ascii()) {}

KmlGroundOverlay_t::KmlGroundOverlay_t(const OldGroundOverlay_t& old)
    : mName(old.name), mVisibility(old.visibility), mOpen(old.open), mAddress(old.address),
      mPhoneNumber(old.phoneNumber), mSnippet(old.snippet), mDescription(old.description),
      mLookAt(old.lookAt), mStyleUrl(old.styleUrl), mColor(old.color), mDrawOrder(old.drawOrder),
      mIcon(old.icon), mAltitude(old.altitude), mAltitudeMode(old.altitudeMode),
      mLatLonBox(old.latLonBox), mFilePath(old.filePath), mImagePath(old.imagePath),
      mImagePathIsRelative(old.imagePathRelative), mImageIsDownloadable(old.downloadable),
      mDownloadState(old.downloadState), mImageWidth(old.imageWidth), mImageHeight(old.imageHeight),
      mImageFileSize(FileSize32(old.imageFileSize))
{
    glo::Assert(!old.jnxTileMetadata.IsKnown(), __FILE__, __LINE__);
}

JnxTile_t::JnxTile_t(const OldGroundOverlay_t& old)
    : mRelativePath(old.imagePath), mPathIsRelative(true), mDownloadState(old.downloadState),
      mImageFileSize(FileSize32(old.imageFileSize)), mImageBox(old.tileBox), mClipBox(old.clipBox)
{
    glo::Assert(old.jnxTileMetadata.IsKnown(), __FILE__, __LINE__);
    const OldGroundOverlay_t::JnxTileMetadata_t& metadata = old.jnxTileMetadata.Value();
    mLevelScale = metadata.levelScale;
    mLevelNumber = metadata.levelNumber;
    mImageWidth = metadata.width;
    mImageHeight = metadata.height;
    mTileText = glo::Utf8(metadata.text);
    // Needs mClipBox, which the initializer list has already set: the tile box is the metadata box
    // cut to the clip box, while mImageBox keeps the whole tileBox.
    mTileBox = geo::Box_t(metadata.box).Intersect(mClipBox);
    PackStrings();
}
} // namespace odb
