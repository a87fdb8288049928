#pragma once
// One photo file and the EXIF tags that matter to a GPS: the GPS position, altitude and map
// datum, the image description and the capture time. Setters change memory only;
// SaveExifData and ExportExifData write. A photo is replaced whole and only when the new
// one is complete: a failed write leaves the file as it was. A photo may also be held in
// memory, as the bytes its caller read from a file the caller opened and checked: it is then
// saved into those bytes, never into a file.
#include "GEO/geo_Position.h"
#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xif
{
class ImageImpl_t;

// Photo waypoints show the built-in symbol "Scenic Area" with display mode 3.
inline constexpr odb::Symbol_t gcPhotoSymbol = 48;
inline constexpr odb::DisplayMode_t gcPhotoDisplayMode = 3;

class Image_t
{
public:
    // Throws xif::UnknownImage_t when the path is not an existing file or not an image the
    // library reads, xif::InvalidExifData_t when a latitude or longitude is malformed.
    explicit Image_t(const std::wstring& path);
    // The photo in memory; `name` stands for its file in FileName and CreateWaypoint. Throws
    // as the path form for bytes that are no image.
    Image_t(const std::wstring& name, std::vector<unsigned char> bytes);
    Image_t(const Image_t&) = delete;
    Image_t& operator=(const Image_t&) = delete;
    // Closes the photo without writing.
    ~Image_t();

    const std::wstring& FileName() const;
    const glo::Optional_t<geo::Position_t>& Position() const;
    // Also makes the display name of the datum of the geodesy settings the map datum text;
    // throws geo::DatumNameNotFound_t (the position stays set) when it has none.
    void Position(const geo::Position_t& position);
    const std::wstring& Description() const;
    void Description(const std::wstring& description);
    const glo::Optional_t<double>& Altitude() const;
    void Altitude(const glo::Optional_t<double>& altitude);
    // The original date and time as the computer's local time; unknown when missing or
    // malformed.
    glo::Optional_t<glo::Time_t> TimeCreated() const;

    // Throws xif::ExivError_t.
    void SaveExifData();
    // The bytes of a photo in memory, with what the last SaveExifData wrote (the bytes given
    // until then); empty for a photo read from its file.
    const std::vector<unsigned char>& Bytes() const;
    // Writes this photo's EXIF block, less the orientation, into another image file. Throws
    // xif::UnknownImage_t when that is no image, xif::ExivError_t when writing fails.
    void ExportExifData(const std::wstring& path);
    // The same into the bytes of an image file, given back with the block in them. Throws
    // xif::ExivError_t when they are no image or writing fails.
    std::string ExportedExifData(std::string_view image) const;
    bool IsValid() const;
    // A geotagged-photo waypoint named after the file; needs a known position.
    std::pair<odb::WaypointId_t, odb::Waypoint_t> CreateWaypoint() const;

private:
    glo::AutoPtr<ImageImpl_t> mImpl;
};
} // namespace xif
