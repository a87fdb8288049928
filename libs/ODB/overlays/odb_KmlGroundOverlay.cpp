/*
 * Finds, measures and deletes the image of a KML ground overlay, and reads and writes the
 * overlay's record. ImagePath chooses the file from the stored path or the icon's href and caches
 * the result; GetImageInfo takes that path to fill in file size and dimensions. Changing the icon
 * or path, or setting state 4, runs GetImageInfo, and a downloadable image is not measured before
 * state 4. Code that changes where the image lies has to clear the resolved path first, or the old
 * file would be measured.
 */
#include "ODB/overlays/odb_KmlGroundOverlay.h"

#include "DOC/doc_Optional.h"
#include "GDI/gdi_CoreGraphicsImage.h"
#include "GEO/geo_Stream.h"
#include "GLO/glo_Exception.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/overlays/odb_InvalidOverlay.h"
#include "ODB/workspace/odb_ImageFile.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"
#include "WIN/win_AppWorkspace.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_PathContainment.h"

namespace odb
{
namespace
{
// A 32-bit enumeration stored as an optional unsigned 32-bit number.
template <class E> glo::Optional_t<std::uint32_t> AsNumber(const glo::Optional_t<E>& value)
{
    glo::Optional_t<std::uint32_t> number;
    if (value.IsKnown())
        number = static_cast<std::uint32_t>(value.Value());
    return number;
}

// The number is cast as it stands, so the result need not be one of the named enumerators.
template <class E> glo::Optional_t<E> AsEnum(const glo::Optional_t<std::uint32_t>& number)
{
    glo::Optional_t<E> value;
    if (number.IsKnown())
        value = static_cast<E>(number.Value());
    return value;
}

// The slash is kept, so a file name can be appended directly: maps/a/doc.kml gives maps/a/, while
// doc.kml gives an empty text.
std::wstring FolderPart(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

} // namespace

void KmlGroundOverlay_t::LookAtType_t::Read(doc::Input_t& in)
{
    LookAtType_t read;
    bin::istream& stream = in.Stream();
    bool known = false;
    stream >> known;
    // Some stream layouts hold a placeholder position even when none is known. It must be read and
    // discarded, or the three values after it would be taken from the wrong bytes.
    if (known || doc::detail::HasPlaceholder(in.Info()))
    {
        geo::PositionWithAlt_t position;
        in >> position;
        if (known)
        {
            read.position = position.Position();
            read.altitude = position.Altitude();
        }
    }
    in >> read.value1 >> read.value2 >> read.value3;
    if (!stream.fail())
        *this = read;
}

void KmlGroundOverlay_t::LookAtType_t::Write(doc::Output_t& out) const
{
    out.Stream() << position.IsKnown();
    // The altitude travels with the position, so an altitude without a position is not stored.
    if (position.IsKnown())
        out << geo::PositionWithAlt_t(position.Value(), altitude);
    else if (doc::detail::HasPlaceholder(out.Info()))
        out << geo::PositionWithAlt_t();
    out << value1 << value2 << value3;
}

KmlGroundOverlay_t::Icon_t::Icon_t(const glo::Optional_t<std::wstring>& href,
                                   const glo::Optional_t<RefreshMode_t>& refreshMode,
                                   const glo::Optional_t<float>& refreshInterval,
                                   const glo::Optional_t<float>& viewBoundScale,
                                   const glo::Optional_t<std::wstring>& viewFormat,
                                   const glo::Optional_t<std::wstring>& httpQuery)
    : href(href), refreshMode(refreshMode), refreshInterval(refreshInterval),
      viewBoundScale(viewBoundScale), viewFormat(viewFormat), httpQuery(httpQuery)
{
}

void KmlGroundOverlay_t::Icon_t::Read(doc::Input_t& in)
{
    Icon_t read;
    glo::Optional_t<std::uint32_t> mode;
    in >> read.href >> mode >> read.refreshInterval >> read.viewBoundScale >> read.viewFormat >>
        read.httpQuery;
    read.refreshMode = AsEnum<RefreshMode_t>(mode);
    if (!in.Stream().fail())
        *this = read;
}

void KmlGroundOverlay_t::Icon_t::Write(doc::Output_t& out) const
{
    out << href << AsNumber(refreshMode) << refreshInterval << viewBoundScale << viewFormat
        << httpQuery;
}

// An overlay with unknown visibility counts as visible; the other values are taken over as they
// are, unknown ones included.
KmlGroundOverlay_t::KmlGroundOverlay_t(
    const glo::Optional_t<std::wstring>& name, const glo::Optional_t<bool>& visibility,
    const glo::Optional_t<bool>& open, const glo::Optional_t<std::wstring>& address,
    const glo::Optional_t<std::wstring>& phoneNumber, const glo::Optional_t<std::wstring>& snippet,
    const glo::Optional_t<std::wstring>& description, const glo::Optional_t<LookAtType_t>& lookAt,
    const glo::Optional_t<std::wstring>& styleUrl, const glo::Optional_t<std::uint32_t>& color,
    const glo::Optional_t<std::int32_t>& drawOrder, const glo::Optional_t<DegreesBox_t>& latLonBox)
    : mName(name), mVisibility(!visibility.IsKnown() || visibility.Value()), mOpen(open),
      mAddress(address), mPhoneNumber(phoneNumber), mSnippet(snippet), mDescription(description),
      mLookAt(lookAt), mStyleUrl(styleUrl), mColor(color), mDrawOrder(drawOrder),
      mLatLonBox(latLonBox)
{
}

// The new image path is taken as absolute. If it is empty, ImagePath falls back to the icon's href
// beside the new file path.
KmlGroundOverlay_t::KmlGroundOverlay_t(const KmlGroundOverlay_t& source,
                                       const std::wstring& filePath, const std::wstring& imagePath)
    : KmlGroundOverlay_t(source)
{
    mFilePath = filePath;
    mImagePath = imagePath;
    // The copied cache still names the source's image and would otherwise hide both new paths.
    mResolvedImagePath.clear();
    mImagePathIsRelative = false;
}

// The icon decides the image only while no image path is set. GetImageInfo may throw
// InvalidOverlay_t, and the new icon is already stored by then.
void KmlGroundOverlay_t::Icon(const glo::Optional_t<Icon_t>& icon)
{
    mIcon = icon;
    mResolvedImagePath.clear();
    GetImageInfo();
}

void KmlGroundOverlay_t::ImagePath(const std::wstring& path, bool isRelative, bool isDownloadable)
{
    mImagePath = path;
    mImagePathIsRelative = isRelative;
    mImageIsDownloadable = isDownloadable;
    // An image that needs no download counts as complete at once. A downloadable one keeps its
    // present state.
    if (!isDownloadable)
        mDownloadState = gcDownloadComplete;
    mResolvedImagePath.clear();
    // Comes last because it depends on the path, the downloadable flag and the state set above.
    GetImageInfo();
}

// Any other state is only recorded. State 4 also looks at the file, so this call may throw
// InvalidOverlay_t when no path can be found.
void KmlGroundOverlay_t::DownloadState(DownloadState_t state)
{
    mDownloadState = state;
    if (state == gcDownloadComplete)
        GetImageInfo();
}

void KmlGroundOverlay_t::DownloadComplete()
{
    DownloadState(gcDownloadComplete);
}

const std::wstring& KmlGroundOverlay_t::RelativePathRoot()
{
    static const std::wstring root = win::AppWorkspace();
    return root;
}

std::wstring KmlGroundOverlay_t::ImagePath() const
{
    if (!mResolvedImagePath.empty())
        return mResolvedImagePath;
    std::wstring path;
    if (mImagePathIsRelative)
    {
        if (mImagePath.empty())
            throw InvalidOverlay_t(__FILE__, __LINE__,
                                   L"GroundOverlay: Empty relative image path!");
        path = RelativePathRoot() + mImagePath;
    }
    else if (!mImagePath.empty())
        path = mImagePath;
    else if (!mIcon.IsKnown())
        throw InvalidOverlay_t(__FILE__, __LINE__, L"No icon specified.");
    else if (!mIcon.Value().href.IsKnown())
        throw InvalidOverlay_t(__FILE__, __LINE__, L"No icon path specified.");
    else
        path = FolderPart(mFilePath) + mIcon.Value().href.Value();
    // Cached without checking that the file exists; whoever changes a path or the icon must clear
    // it.
    mResolvedImagePath = path;
    return path;
}

void KmlGroundOverlay_t::GetImageInfo()
{
    // Until the download is complete the path is not even resolved, so an overlay still waiting
    // for its image does not throw here.
    if (mImageIsDownloadable && mDownloadState != gcDownloadComplete)
        return;
    // Zero stands for unknown. Once all three figures are known they are kept, and the file is not
    // opened again.
    if (mImageFileSize != 0 && mImageWidth != 0 && mImageHeight != 0)
        return;
    const std::wstring path = ImagePath();
    // Only a regular file: a pipe or device named by the record would block or never end.
    if (!IsReadableImageFile(path))
        return;
    mImageFileSize = static_cast<std::uint32_t>(win::FileSize(path));
    // The image is examined only when a dimension is missing; a missing file size alone needs no
    // look inside the image.
    if (mImageWidth != 0 && mImageHeight != 0)
        return;
    const gdi::Size_t size = gdi::ImageDimensions(path);
    mImageWidth = size.width;
    mImageHeight = size.height;
}

// Only a positive answer is kept, until ClearGroundOverlayImages resets it. ImagePath is asked
// only when the state allows an image, and may then throw InvalidOverlay_t.
bool KmlGroundOverlay_t::HasValidImage() const
{
    if (!mHasValidImage)
        mHasValidImage = (!mImageIsDownloadable || mDownloadState == gcDownloadComplete) &&
                         win::FileExists(ImagePath());
    return mHasValidImage;
}

// A box with an unknown edge would be empty, so it is refused here instead of being passed on as
// an extent.
geo::Box_t KmlGroundOverlay_t::BoundingBox() const
{
    if (!mLatLonBox.IsKnown() || !mLatLonBox.Value().IsComplete())
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"Invalid map box in KML ground overlay.");
    return mLatLonBox.Value().Box();
}

// The box itself must be known; only its rotation may be absent, which counts as 0 degrees.
double KmlGroundOverlay_t::Rotation() const
{
    const glo::Optional_t<double>& rotation = mLatLonBox.Value().Rotation();
    return rotation.IsKnown() ? rotation.Value() : 0.0;
}

void KmlGroundOverlay_t::ClearGroundOverlayImages()
{
    try
    {
        const std::wstring path = ImagePath();
        // Only files under the KML folder are deleted. An image elsewhere stays on disk, though
        // the overlay forgets its figures too.
        if (win::LiesStrictlyInside(KmlFilesPath(), path))
            win::RemoveFile(path);
    }
    catch (const std::exception&)
    {
    }
    // Runs also after a caught failure. The image path and the icon are kept, so ImagePath can
    // work out the same place again.
    mDownloadState = 0;
    mResolvedImagePath.clear();
    mImageWidth = 0;
    mImageHeight = 0;
    mImageFileSize = 0;
    mHasValidImage = false;
}

void KmlGroundOverlay_t::ClearDownloadableGroundOverlayImages()
{
    if (mImageIsDownloadable)
        ClearGroundOverlayImages();
}

void KmlGroundOverlay_t::Read(doc::Input_t& in)
{
    bin::istream& stream = in.Stream();
    // Set before the first text is read, matching the encoding that Write sets.
    stream.encodingg(win::Utf8Encoding());
    KmlGroundOverlay_t read;
    glo::Optional_t<std::uint32_t> altitudeMode;
    stream >> read.mFilePath >> read.mImagePath;
    in >> read.mName;
    stream >> read.mVisibility;
    in >> read.mOpen >> read.mAddress >> read.mPhoneNumber >> read.mSnippet >> read.mDescription >>
        read.mLookAt >> read.mStyleUrl >> read.mColor >> read.mDrawOrder >> read.mIcon >>
        read.mAltitude >> altitudeMode >> read.mLatLonBox;
    stream >> read.mDownloadState >> read.mImagePathIsRelative >> read.mImageIsDownloadable >>
        read.mImageWidth >> read.mImageHeight >> read.mImageFileSize;
    read.mAltitudeMode = AsEnum<AltitudeMode_t>(altitudeMode);
    // Leaves before any path is converted, and this overlay keeps its old values.
    if (stream.fail())
        return;
    const std::uint16_t version = DataVersion(in);
    read.mFilePath = PathFromStore(read.mFilePath, version);
    // A relative path is stored unconverted, so only the other kind is converted back.
    if (!read.mImagePathIsRelative)
        read.mImagePath = PathFromStore(read.mImagePath, version);
    *this = read;
}

void KmlGroundOverlay_t::Write(doc::Output_t& out) const
{
    bin::ostream& stream = out.Stream();
    stream.encodingp(win::Utf8Encoding());
    // The path goes out before the flag that tells its kind, so Read can convert it only after
    // reading both. The resolved path is not stored.
    stream << PathToStore(mFilePath)
           << (mImagePathIsRelative ? mImagePath : PathToStore(mImagePath));
    out << mName;
    stream << mVisibility;
    // The order here is the only key to the fields, so a change must be made in Read as well.
    out << mOpen << mAddress << mPhoneNumber << mSnippet << mDescription << mLookAt << mStyleUrl
        << mColor << mDrawOrder << mIcon << mAltitude << AsNumber(mAltitudeMode) << mLatLonBox;
    stream << mDownloadState << mImagePathIsRelative << mImageIsDownloadable << mImageWidth
           << mImageHeight << mImageFileSize;
}
} // namespace odb
