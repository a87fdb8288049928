// The photos of an adventure made ready for publishing (reduced copies and square web
// previews), the waypoints' values written into their photos, and the main track's
// altitudes taken from a map product's elevation model.
#include "ADV/adv_Adventure.h"
#include "ADV/adv_Exception.h"
#include "ADV/adv_PackageNames.h"
#include "ADV/adv_PackagePhotos.h"
#include "ADV/adv_PublishPhotoNames.h"
#include "BIN/bin_stringstream.h"
#include "GDI/gdi_CoreGraphicsImage.h"
#include "GDI/gdi_Exception.h"
#include "GDI/gdi_Geometry.h"
#include "GLO/glo_Exception.h"
#include "MAP/map_Elevation.h"
#include "ODB/workspace/odb_ImageFile.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_PackageFolder.h"
#include "WIN/win_PathNames.h"
#include "XIF/xif_Exception.h"
#include "XIF/xif_Geotagging.h"
#include "XIF/xif_Image.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace adv
{
namespace
{
constexpr unsigned gcMaxPublishedSide = 1200;
constexpr unsigned gcPreviewDecodeSide = 266;
constexpr unsigned gcPreviewSide = 200;

void PollPhotoCancel(const thr::CancelRequested_t& cancel, std::uint16_t line)
{
    if (cancel())
        throw glo::Terminate_t(__FILE__, line);
}

// The photo's bytes decoded with the longer side at most `size`; null when they do not
// decode.
std::unique_ptr<gdi::CoreGraphicsImage_t> Decode(const std::vector<unsigned char>& photo,
                                                 const std::wstring& name, unsigned size)
{
    try
    {
        return std::make_unique<gdi::CoreGraphicsImage_t>(photo, size);
    }
    catch (const gdi::RenderFailed_t&)
    {
        throw ResampleException_t(__FILE__, __LINE__, name);
    }
    catch (const gdi::InvalidImage_t&)
    {
        return nullptr;
    }
}

// The image as JPEG at the name below the package folder, with the photo's EXIF data when
// there is any (a failed copy of it leaves the JPEG without), the file replaced whole.
void WritePublishedJpeg(const gdi::CoreGraphicsImage_t& image, const std::wstring& root,
                        const std::wstring& name, const xif::Image_t* exif,
                        const std::string& adventureId)
{
    const std::wstring path = win::NormalizePath(root + name);
    try
    {
        bin::stringstream encoded;
        image.ImageToJpgStream(encoded, false);
        if (encoded.fail())
            throw FailedWrite_t(__FILE__, __LINE__, adventureId, path, std::wstring());
        std::string bytes = encoded.str();
        if (exif != nullptr)
        {
            try
            {
                bytes = exif->ExportedExifData(bytes);
            }
            catch (const xif::ExivError_t&)
            {
            }
        }
        win::ReplacePackageFile(root, name, std::string_view(bytes));
    }
    catch (const FailedWrite_t&)
    {
        throw;
    }
    catch (const glo::Exception_t& e)
    {
        throw FailedWrite_t(__FILE__, __LINE__, adventureId, path, e.Reason());
    }
    catch (const std::exception&)
    {
        throw FailedWrite_t(__FILE__, __LINE__, adventureId, path, std::wstring());
    }
}

// A geotagged photo's bytes read from the package (PackagePhotos_t); false for another
// waypoint, for a path without an image extension and for a photo that cannot be read.
bool ReadPhoto(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint,
               const PackagePhotos_t& photos, std::vector<unsigned char>& bytes)
{
    return key.Type().IsGeotaggedPhoto() && odb::HasSupportedImageExtension(waypoint.PhotoPath()) &&
           photos.Read(waypoint.PhotoPath(), bytes);
}
} // namespace

void Adventure_t::ResamplePhotos(const thr::CancelRequested_t& cancel)
{
    const auto names = PublishPhotoNames(mDatabase);
    const PackagePhotos_t photos(mRootFolderPath, mPhotosFolderPath);
    for (auto entry = mDatabase.wpt_begin(); entry != mDatabase.wpt_end(); ++entry)
    {
        PollPhotoCancel(cancel, __LINE__);
        const odb::Waypoint_t& waypoint = entry->second;
        std::vector<unsigned char> photo;
        if (!ReadPhoto(entry->first, waypoint, photos, photo))
            continue;
        const std::wstring waypointName = entry->first.Name();

        // A photo whose EXIF data cannot be read (none, or a malformed position) goes without.
        std::unique_ptr<xif::Image_t> exif;
        try
        {
            exif = std::make_unique<xif::Image_t>(waypoint.PhotoPath(), photo);
        }
        catch (const xif::Exception_t&)
        {
        }
        const std::wstring& outputName = names.at(entry->first);

        // The size from the file's header: decoding the whole photo only to measure it would
        // cost more than both reduced decodes together. A file that is no image is skipped.
        unsigned largest = 0;
        try
        {
            const gdi::Size_t size = gdi::ImageDimensions(photo);
            largest = static_cast<unsigned>(std::max(size.width, size.height));
        }
        catch (const gdi::InvalidImage_t&)
        {
            continue;
        }
        if (largest == 0)
            continue;
        PollPhotoCancel(cancel, __LINE__);

        const std::wstring publishName = gcPackagePublishFolder + outputName;
        if (const auto copy = Decode(photo, waypointName, std::min(largest, gcMaxPublishedSide)))
            WritePublishedJpeg(*copy, mRootFolderPath, publishName, exif.get(), mId);
        PollPhotoCancel(cancel, __LINE__);

        const bool cut = largest > gcPreviewSide;
        const auto preview = Decode(photo, waypointName, cut ? gcPreviewDecodeSide : largest);
        if (preview == nullptr)
            continue;
        if (cut)
        {
            const unsigned w = preview->Width();
            const unsigned h = preview->Height();
            const unsigned left = h < w ? (w - gcPreviewSide) / 2 : 0;
            const unsigned top = w < h ? (h - gcPreviewSide) / 2 : 0;
            try
            {
                preview->Crop(gdi::Rect_t(static_cast<float>(left), static_cast<float>(top),
                                          static_cast<float>(gcPreviewSide),
                                          static_cast<float>(gcPreviewSide)));
            }
            catch (const gdi::RenderFailed_t&)
            {
                throw ResampleException_t(__FILE__, __LINE__, waypointName);
            }
        }
        WritePublishedJpeg(*preview, mRootFolderPath,
                           gcPackagePublishFolder + (gcPublishWebPreviewFolder + outputName),
                           exif.get(), mId);
    }
}

void Adventure_t::GeotagPhotos()
{
    const PackagePhotos_t photos(mRootFolderPath, mPhotosFolderPath);
    for (auto entry = mDatabase.wpt_begin(); entry != mDatabase.wpt_end(); ++entry)
    {
        const odb::Waypoint_t& waypoint = entry->second;
        std::vector<unsigned char> photo;
        if (!ReadPhoto(entry->first, waypoint, photos, photo))
            continue;
        try
        {
            xif::Image_t image(waypoint.PhotoPath(), std::move(photo));
            if (xif::UpdatePhotoExifData(waypoint, image))
            {
                photos.Replace(waypoint.PhotoPath(), image.Bytes());
                continue;
            }
        }
        catch (const glo::Exception_t&)
        {
        }
        win::Log(L"Error: the photo " + waypoint.PhotoPath() + L" of " + entry->first.Name() +
                 L" could not be geotagged.\n");
    }
}

bool Adventure_t::AddElevationToMainTrack(const tdb::Product_t& product,
                                          const map::MapCache_t& cache)
{
    return AddElevationToMainTrack(product, cache, &map::GetDemElevation);
}

bool Adventure_t::AddElevationToMainTrack(const tdb::Product_t& product,
                                          const map::MapCache_t& cache,
                                          const DemElevation_t& elevation)
{
    const auto found = mDatabase.trk_find(mMetadata.MainTrackId());
    if (found == mDatabase.trk_end())
        return false;
    const odb::TrackId_t id = found->first;
    odb::Track_t track = found->second;
    bool complete = true;
    for (auto point = track.begin(); point != track.end(); ++point)
    {
        const glo::Optional_t<double> altitude = elevation(point->Position(), product, cache);
        if (altitude.IsKnown())
            point->Alt(altitude);
        else
            complete = false;
    }
    mDatabase.trk_update(id, track);
    return complete;
}
} // namespace adv
