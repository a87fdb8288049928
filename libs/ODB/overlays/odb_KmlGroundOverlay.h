#pragma once
// One ground overlay of a KML document: the fields of a KML GroundOverlay element, the KML
// file it came from, where its image lies and the image's download state and cached size.
// The image path, the size and the dimensions are cached in the record; a positive
// valid-image answer is kept until the images are cleared.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GEO/geo_Box.h"
#include "GLO/glo_Optional.h"
#include "ODB/overlays/odb_DegreesBox.h"

#include <cstdint>
#include <string>

namespace odb
{
class OldGroundOverlay_t;

class KmlGroundOverlay_t
{
public:
    // Values 0 to 2 in the order of KML's altitudeMode.
    enum AltitudeMode_t : std::uint32_t
    {
        eClampToGround = 0,
        eRelativeToGround = 1,
        eAbsolute = 2
    };
    // 4 is complete, 0 cleared; below 2 counts as not downloaded.
    using DownloadState_t = std::int32_t;
    static constexpr DownloadState_t gcDownloadComplete = 4;

    // A KML LookAt: the position with its altitude, then three view values carried as they
    // are.
    struct LookAtType_t
    {
        glo::Optional_t<geo::Position_t> position;
        glo::Optional_t<double> altitude;
        glo::Optional_t<double> value1;
        glo::Optional_t<double> value2;
        glo::Optional_t<double> value3;

        void Read(doc::Input_t& in);
        void Write(doc::Output_t& out) const;
    };

    struct Icon_t
    {
        // Values 0 to 2 in the order of KML's refreshMode.
        enum RefreshMode_t : std::uint32_t
        {
            eOnChange = 0,
            eOnInterval = 1,
            eOnExpire = 2
        };

        Icon_t() = default;
        Icon_t(const glo::Optional_t<std::wstring>& href,
               const glo::Optional_t<RefreshMode_t>& refreshMode,
               const glo::Optional_t<float>& refreshInterval,
               const glo::Optional_t<float>& viewBoundScale,
               const glo::Optional_t<std::wstring>& viewFormat,
               const glo::Optional_t<std::wstring>& httpQuery);

        glo::Optional_t<std::wstring> href;
        glo::Optional_t<RefreshMode_t> refreshMode;
        glo::Optional_t<float> refreshInterval;
        glo::Optional_t<float> viewBoundScale;
        glo::Optional_t<std::wstring> viewFormat;
        glo::Optional_t<std::wstring> httpQuery;

        void Read(doc::Input_t& in);
        void Write(doc::Output_t& out) const;
    };

    KmlGroundOverlay_t() = default;
    // Visibility is true when not given; icon, altitude and mode unknown, paths empty.
    KmlGroundOverlay_t(const glo::Optional_t<std::wstring>& name,
                       const glo::Optional_t<bool>& visibility, const glo::Optional_t<bool>& open,
                       const glo::Optional_t<std::wstring>& address,
                       const glo::Optional_t<std::wstring>& phoneNumber,
                       const glo::Optional_t<std::wstring>& snippet,
                       const glo::Optional_t<std::wstring>& description,
                       const glo::Optional_t<LookAtType_t>& lookAt,
                       const glo::Optional_t<std::wstring>& styleUrl,
                       const glo::Optional_t<std::uint32_t>& color,
                       const glo::Optional_t<std::int32_t>& drawOrder,
                       const glo::Optional_t<DegreesBox_t>& latLonBox);
    // The KML fields, paths, flags, download state, image size and file size of an old
    // ground overlay without tile metadata (glo::Assert); its boxes are not used.
    explicit KmlGroundOverlay_t(const OldGroundOverlay_t& old);
    // A copy with both paths replaced; the image path is taken as absolute.
    KmlGroundOverlay_t(const KmlGroundOverlay_t& source, const std::wstring& filePath,
                       const std::wstring& imagePath);
    KmlGroundOverlay_t(const KmlGroundOverlay_t&) = default;
    KmlGroundOverlay_t& operator=(const KmlGroundOverlay_t&) = default;

    const glo::Optional_t<std::wstring>& Name() const { return mName; }
    bool Visibility() const { return mVisibility; }
    const glo::Optional_t<bool>& Open() const { return mOpen; }
    const glo::Optional_t<std::wstring>& Address() const { return mAddress; }
    const glo::Optional_t<std::wstring>& PhoneNumber() const { return mPhoneNumber; }
    const glo::Optional_t<std::wstring>& Snippet() const { return mSnippet; }
    const glo::Optional_t<std::wstring>& Description() const { return mDescription; }
    const glo::Optional_t<LookAtType_t>& LookAtType() const { return mLookAt; }
    const glo::Optional_t<std::wstring>& StyleURL() const { return mStyleUrl; }
    const glo::Optional_t<std::uint32_t>& Color() const { return mColor; }
    const glo::Optional_t<std::int32_t>& DrawOrder() const { return mDrawOrder; }
    void DrawOrder(std::int32_t drawOrder) { mDrawOrder = drawOrder; }
    const glo::Optional_t<Icon_t>& Icon() const { return mIcon; }
    const glo::Optional_t<double>& Altitude() const { return mAltitude; }
    void Altitude(const glo::Optional_t<double>& altitude) { mAltitude = altitude; }
    const glo::Optional_t<AltitudeMode_t>& AltitudeMode() const { return mAltitudeMode; }
    void AltitudeMode(const glo::Optional_t<AltitudeMode_t>& mode) { mAltitudeMode = mode; }
    const glo::Optional_t<DegreesBox_t>& LatLonBox() const { return mLatLonBox; }

    const std::wstring& FilePath() const { return mFilePath; }
    // Replaces the file path alone: a resolved image path stays.
    void FilePath(const std::wstring& path) { mFilePath = path; }
    const std::wstring& StoredImagePath() const { return mImagePath; }
    bool ImagePathIsRelative() const { return mImagePathIsRelative; }
    bool ImageIsDownloadable() const { return mImageIsDownloadable; }
    DownloadState_t DownloadState() const { return mDownloadState; }
    float ImageWidth() const { return mImageWidth; }
    float ImageHeight() const { return mImageHeight; }
    std::uint32_t ImageFileSize() const { return mImageFileSize; }

    // The setters below forget the resolved image path and run GetImageInfo, so they may
    // throw odb::InvalidOverlay_t.
    void Icon(const glo::Optional_t<Icon_t>& icon);
    // A non-downloadable image is complete (state 4).
    void ImagePath(const std::wstring& path, bool isRelative, bool isDownloadable);
    void DownloadState(DownloadState_t state);
    void DownloadComplete();

    // The relative path after the workspace, the absolute path, or the icon's href beside
    // the KML file; throws odb::InvalidOverlay_t when none locates the image.
    std::wstring ImagePath() const;
    // Fills the size and dimensions from an image file in place.
    void GetImageInfo();
    bool HasValidImage() const;
    // The lat/lon box's bounding box; glo::OutOfRange_t for an absent or incomplete box.
    geo::Box_t BoundingBox() const;
    // Degrees, 0 when unknown; the lat/lon box must be present.
    double Rotation() const;
    // Deletes the image file when it lies inside the workspace's KML overlay folder, then
    // forgets the image's state in every case.
    void ClearGroundOverlayImages();
    void ClearDownloadableGroundOverlayImages();

    // The workspace, taken at the first call.
    static const std::wstring& RelativePathRoot();

    // UTF-8 whatever the data version; paths are stored workspace-relative. The record is
    // replaced only when the stream has not failed.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    glo::Optional_t<std::wstring> mName;
    bool mVisibility = true;
    glo::Optional_t<bool> mOpen;
    glo::Optional_t<std::wstring> mAddress;
    glo::Optional_t<std::wstring> mPhoneNumber;
    glo::Optional_t<std::wstring> mSnippet;
    glo::Optional_t<std::wstring> mDescription;
    glo::Optional_t<LookAtType_t> mLookAt;
    glo::Optional_t<std::wstring> mStyleUrl;
    glo::Optional_t<std::uint32_t> mColor;
    glo::Optional_t<std::int32_t> mDrawOrder;
    glo::Optional_t<Icon_t> mIcon;
    glo::Optional_t<double> mAltitude;
    glo::Optional_t<AltitudeMode_t> mAltitudeMode;
    glo::Optional_t<DegreesBox_t> mLatLonBox;
    std::wstring mFilePath;
    std::wstring mImagePath;
    mutable std::wstring mResolvedImagePath;
    bool mImagePathIsRelative = false;
    bool mImageIsDownloadable = false;
    DownloadState_t mDownloadState = 0;
    float mImageWidth = 0;
    float mImageHeight = 0;
    std::uint32_t mImageFileSize = 0;
    mutable bool mHasValidImage = false;
};
} // namespace odb
