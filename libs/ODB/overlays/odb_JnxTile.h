#pragma once
// One image tile of a JNX overlay: its extent, clip area, image file and download state. A
// complete tile's image file holds JPEG data without its leading FF D8 marker; readers put
// the marker back before decoding. Tiles are many: their strings are shrunk after every read
// and construction, and a positive image check is cached.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GEO/geo_Box.h"
#include "ODB/overlays/odb_JnxOverlayData.h"

#include <cstdint>
#include <string>

namespace odb
{
class OldGroundOverlay_t;

class JnxTile_t
{
public:
    using DownloadState_t = JnxDownloadState_t;
    static constexpr DownloadState_t gcDownloadComplete = 4;
    static constexpr DownloadState_t gcDownloadFailed = 3;

    JnxTile_t() = default;
    // A tile for the path (relative to RelativePathRoot when isRelative).
    JnxTile_t(const std::wstring& imagePath, bool isRelative, double levelScale,
              std::uint32_t levelNumber, const std::string& tileText, const geo::Box_t& tileBox);
    // A tile of the source restricted to the box, with a new image file under the folder
    // (relative as the source's path is): a copy of the source's image when the box holds the
    // whole tile, else the clipped part.
    JnxTile_t(const JnxTile_t& source, const geo::Box_t& box, const std::wstring& folder);
    // An old ground overlay with tile metadata (glo::Assert): its image path taken as
    // relative, state and file size, its two boxes as image and clip box, the metadata's
    // numbers and text (as UTF-8), and the metadata's box within the clip box as tile box.
    explicit JnxTile_t(const OldGroundOverlay_t& old);
    JnxTile_t(const JnxTile_t&) = default;
    JnxTile_t& operator=(const JnxTile_t&) = default;

    const std::wstring& RelativeImagePath() const { return mRelativePath; }
    // A new path relative to RelativePathRoot; the absolute path is built again on use.
    void RelativeImagePath(const std::wstring& path);
    bool PathIsRelative() const { return mPathIsRelative; }
    DownloadState_t DownloadState() const { return mDownloadState; }
    std::uint32_t ImageFileSize() const { return mImageFileSize; }
    double LevelScale() const { return mLevelScale; }
    std::uint32_t LevelNumber() const { return mLevelNumber; }
    std::uint16_t ImageWidth() const { return mImageWidth; }
    std::uint16_t ImageHeight() const { return mImageHeight; }
    const std::string& TileText() const { return mTileText; }
    const geo::Box_t& ImageBox() const { return mImageBox; }
    const geo::Box_t& ClipBox() const { return mClipBox; }
    void ClipBox(const geo::Box_t& box) { mClipBox = box; }
    const geo::Box_t& TileBox() const { return mTileBox; }

    // Either path is set, so ImagePath may be asked.
    bool HasImagePath() const { return !mAbsolutePath.empty() || !mRelativePath.empty(); }
    // The absolute image path, built from the relative one on first use. A tile without
    // either halts (glo::Assert).
    const std::wstring& ImagePath() const;
    // The workspace, taken at the first call.
    static const std::wstring& RelativePathRoot();
    // State 4 and a file at the image path.
    bool HasValidImage() const;
    // Fills an unknown file size from a valid image.
    void GetImageInfo();
    // State 4 completes the download (DownloadComplete).
    void DownloadState(DownloadState_t state);
    // Clips to the clip box, records the size and puts the file into the stored form; an
    // unusable file turns the state to 3.
    void DownloadComplete();
    // Deletes the image file when it lies inside the tile root, and forgets the image.
    void ClearImages();
    // Crops the plain JPEG image to the clip box; decoding and rendering failures leave the
    // tile as it was.
    void Clip();
    void PackStrings();

    // No field depends on the data version; texts in UTF-8. A failed stream leaves the tile
    // unchanged.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    std::wstring mRelativePath;
    mutable std::wstring mAbsolutePath;
    bool mPathIsRelative = false;
    DownloadState_t mDownloadState = 0;
    std::uint32_t mImageFileSize = 0;
    double mLevelScale = 0;
    std::uint32_t mLevelNumber = 0;
    std::uint16_t mImageWidth = 0;
    std::uint16_t mImageHeight = 0;
    std::string mTileText;
    geo::Box_t mImageBox;
    geo::Box_t mClipBox;
    geo::Box_t mTileBox;
    mutable bool mValidImageKnown = false;
};

// Puts the JPEG file into the stored tile form: a leading FF D8 is dropped (a file without it
// is taken as stored already), through a temporary file renamed over it. Throws
// gdi::BadImageStream_t when the file cannot be read or holds fewer than two bytes.
void StoreTileImage(const std::wstring& path);
} // namespace odb
