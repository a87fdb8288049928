/*
 * Manages the image file and the record of a JNX tile, from the finished download through clipping
 * to storage and removal. Setting state 4 runs DownloadComplete, which clips while the file can
 * still be decoded, then records its size and last lets StoreTileImage cut the marker; the
 * constructor that cuts a tile out of another keeps the same order. ImagePath and HasValidImage
 * cache their results in mutable members, so a method that changes the path or removes the file
 * has to reset them. Image files are written or deleted only at paths strictly inside the
 * workspace.
 */
#include "ODB/overlays/odb_JnxTile.h"

#include "BIN/bin_stringstream.h"
#include "GDI/gdi_CoreGraphicsImage.h"
#include "GDI/gdi_Exception.h"
#include "GEO/geo_Stream.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "ODB/workspace/odb_ImageFile.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"
#include "WIN/win_AppWorkspace.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_Guid.h"
#include "WIN/win_PathContainment.h"
#include "WIN/win_SafeReplace.h"

#include <string_view>
#include <vector>

namespace odb
{
namespace
{
using Bytes_t = std::vector<unsigned char>;

// The size test comes first, so a shorter buffer is not indexed.
bool HasStartOfImage(const Bytes_t& bytes)
{
    return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

// Tile images are written only inside the workspace: the path comes from the record.
void CheckInsideWorkspace(const std::wstring& path)
{
    if (!win::LiesStrictlyInside(JnxTile_t::RelativePathRoot(), path))
        throw gdi::BadImageStream_t(__FILE__, __LINE__,
                                    L"Tile image outside the workspace: " + path);
}

// Skips the first from bytes. It must not exceed the size of the buffer, since the unsigned
// subtraction would wrap; callers pass 0, or 2 after finding the marker.
void ReplaceWith(const std::wstring& path, const Bytes_t& bytes, std::size_t from)
{
    CheckInsideWorkspace(path);
    win::SafeReplaceBytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()) + from,
                                                 bytes.size() - from));
}

// The image is encoded in memory before the file is touched, so a failed encoding leaves the old
// file in place. The result still has its marker and needs StoreTileImage afterwards.
void WriteJpg(const gdi::CoreGraphicsImage_t& image, const std::wstring& path)
{
    bin::stringstream encoded;
    image.ImageToJpgStream(encoded, false);
    ReplaceWith(path, encoded.Buffer(), 0);
}
} // namespace

// A file starting FF D8 FF E0 is rewritten to start FF E0.
void StoreTileImage(const std::wstring& path)
{
    Bytes_t bytes;
    if (!ReadImageFile(path, bytes) || bytes.size() < 2)
        throw gdi::BadImageStream_t(__FILE__, __LINE__, L"Cannot read tile image " + path);
    // Stored already: a second completion must not cut the image again.
    if (HasStartOfImage(bytes))
        ReplaceWith(path, bytes, 2);
}

JnxTile_t::JnxTile_t(const std::wstring& imagePath, bool isRelative, double levelScale,
                     std::uint32_t levelNumber, const std::string& tileText,
                     const geo::Box_t& tileBox)
    : mPathIsRelative(isRelative), mLevelScale(levelScale), mLevelNumber(levelNumber),
      mTileText(tileText), mTileBox(tileBox)
{
    (isRelative ? mRelativePath : mAbsolutePath) = imagePath;
    PackStrings();
}

// State, numbers and texts come from the source. A caught image error still yields a tile, but
// possibly one without an image file.
JnxTile_t::JnxTile_t(const JnxTile_t& source, const geo::Box_t& box, const std::wstring& folder)
    : JnxTile_t(source)
{
    mClipBox = box;
    // The copied absolute path names the source's file. If it stayed, ImagePath would return it
    // for a relative tile and the new image would overwrite the source's.
    mAbsolutePath.clear();
    mValidImageKnown = false;
    const std::wstring guid = glo::FromUtf8(win::CreateGUID());
    mRelativePath = folder + guid;
    if (!mPathIsRelative)
        mAbsolutePath = mRelativePath;
    const std::wstring& target = ImagePath();
    try
    {
        // The check precedes the first file operation, so nothing is done at a path outside the
        // workspace.
        CheckInsideWorkspace(target);
        win::EnsureValidPath(target);
        // When the box covers the whole tile, the stored file is copied byte for byte, already
        // without its marker and with no loss from encoding it again.
        if (box.Intersect(source.mTileBox).Equals(source.mTileBox))
            win::CopyFile(source.ImagePath(), target);
        else
        {
            // The stored file lacks its first two bytes, so they are put back in memory for the
            // decoder.
            Bytes_t bytes{0xFF, 0xD8};
            Bytes_t stored;
            if (ReadImageFile(source.ImagePath(), stored))
            {
                bytes.insert(bytes.end(), stored.begin(), stored.end());
                bin::stringstream stream(bytes);
                const auto image =
                    gdi::ImageFromStream(stream, static_cast<std::uint32_t>(bytes.size()));
                if (image.Get() != nullptr)
                {
                    // Clip reads the file at the target path, so a plain JPEG has to be there
                    // first, and the marker may be cut only after Clip is done.
                    WriteJpg(*image, target);
                    Clip();
                    GetImageInfo();
                    StoreTileImage(target);
                }
            }
        }
    }
    catch (const gdi::InvalidImage_t&)
    {
    }
    catch (const gdi::RenderFailed_t&)
    {
    }
    catch (const gdi::BadImageStream_t&)
    {
    }
    PackStrings();
}

const std::wstring& JnxTile_t::RelativePathRoot()
{
    static const std::wstring root = win::AppWorkspace();
    return root;
}

void JnxTile_t::RelativeImagePath(const std::wstring& path)
{
    mRelativePath = path;
    mPathIsRelative = true;
    mAbsolutePath.clear();
    mValidImageKnown = false;
}

// Returns a reference to the cached member, which changes when the path is set or cleared; copy it
// before calling such a method.
const std::wstring& JnxTile_t::ImagePath() const
{
    if (mAbsolutePath.empty())
    {
        glo::Assert(!mRelativePath.empty(), __FILE__, __LINE__);
        mAbsolutePath = RelativePathRoot() + mRelativePath;
    }
    return mAbsolutePath;
}

// A negative answer is tested again at the next call, so a file that arrives later is noticed. A
// positive one stays until mValidImageKnown is reset, even if the file disappears.
bool JnxTile_t::HasValidImage() const
{
    if (!mValidImageKnown)
        mValidImageKnown = mDownloadState == gcDownloadComplete && win::FileExists(ImagePath());
    return mValidImageKnown;
}

void JnxTile_t::GetImageInfo()
{
    if (HasValidImage() && mImageFileSize == 0)
        mImageFileSize = static_cast<std::uint32_t>(win::FileSize(ImagePath()));
}

// After a call with 4 the state may read 3, because DownloadComplete can end in failure.
void JnxTile_t::DownloadState(DownloadState_t state)
{
    if (state == gcDownloadComplete)
        DownloadComplete();
    else
        mDownloadState = state;
}

void JnxTile_t::DownloadComplete()
{
    // The state must be 4 before GetImageInfo runs, since HasValidImage demands it.
    mDownloadState = gcDownloadComplete;
    try
    {
        if (!mClipBox.IsEmpty())
            Clip();
        // Runs before the marker is cut, so a size measured here includes those two bytes.
        GetImageInfo();
        StoreTileImage(ImagePath());
    }
    catch (const gdi::BadImageStream_t&)
    {
        mDownloadState = gcDownloadFailed;
        // GetImageInfo may have cached a positive check before the failure, so it is withdrawn.
        mValidImageKnown = false;
    }
}

void JnxTile_t::ClearImages()
{
    try
    {
        const std::wstring path = ImagePath();
        if (win::LiesStrictlyInside(RelativePathRoot(), path))
            win::RemoveFile(path);
    }
    catch (const std::exception&)
    {
    }
    mDownloadState = 0;
    mAbsolutePath.clear();
    mValidImageKnown = false;
    mImageWidth = 0;
    mImageHeight = 0;
    mImageFileSize = 0;
}

void JnxTile_t::Clip()
{
    // Before the first clip the image is taken to cover the whole tile box.
    if (mImageBox.IsEmpty())
        mImageBox = mTileBox;
    const geo::Box_t inside = mClipBox.Intersect(mImageBox);
    // Without an overlap, or with nothing to cut away, the file stays as it is. After a successful
    // clip the image box equals the overlap, so a second call with the same clip box ends here.
    if (inside.IsEmpty() || inside.Equals(mImageBox))
        return;
    // BadImageStream_t is not caught here but passes to the caller; DownloadComplete turns it into
    // state 3.
    try
    {
        Bytes_t bytes;
        if (!ReadImageFile(ImagePath(), bytes))
            return;
        bin::stringstream stream(bytes);
        const glo::SmartPtr_t<gdi::CoreGraphicsImage_t> loaded =
            gdi::ImageFromStream(stream, static_cast<std::uint32_t>(bytes.size()));
        if (loaded.Get() == nullptr)
            return;
        gdi::CoreGraphicsImage_t& image = *loaded;
        const float w = static_cast<float>(image.Width());
        const float h = static_cast<float>(image.Height());
        const float boxWidth = static_cast<float>(mImageBox.Width().Value());
        const float boxHeight = static_cast<float>(mImageBox.Height().Value());
        const float wf = static_cast<float>(inside.Width().Value()) / boxWidth;
        const float hf = static_cast<float>(inside.Height().Value()) / boxHeight;
        // The left edge as a fraction of the width. For an image 200 pixels wide, a box 1000 units
        // wide and an overlap from 250 to 750, wf is 0.5 and xf is 1 - 0.25 - 0.5 = 0.25, so the
        // crop starts at pixel 50 and is 100 wide. Equal west edges give exactly 0, free of
        // rounding.
        const float xf =
            inside.West() == mImageBox.West()
                ? 0.0f
                : 1.0f - static_cast<float>((mImageBox.East() - inside.East()).Value()) / boxWidth -
                      wf;
        const float yf =
            inside.North() == mImageBox.North()
                ? 0.0f
                : static_cast<float>((inside.South() - mImageBox.South()).Value()) / boxHeight +
                      1.0f - hf;
        gdi::Rect_t crop(xf * w, yf * h, wf * w, hf * h);
        // A strip narrower than a pixel is widened to one and kept within the image: with a width
        // of 256, x 255.6 and width 0.4 become x 255 and width 1.
        if (crop.width > 0 && crop.width < 1)
        {
            crop.width = 1;
            if (crop.x + crop.width > w)
                crop.x = w - 1;
        }
        if (crop.height > 0 && crop.height < 1)
        {
            crop.height = 1;
            if (crop.y + crop.height > h)
                crop.y = h - 1;
        }
        if (crop.x < 0 || crop.y < 0 || crop.x + crop.width > w || crop.y + crop.height > h)
            return;
        image.Crop(crop);
        WriteJpg(image, ImagePath());
        // Box and dimensions change only after the new file is written, so a failed write leaves
        // them describing the old image.
        mImageBox = inside;
        mImageWidth = static_cast<std::uint16_t>(image.Width());
        mImageHeight = static_cast<std::uint16_t>(image.Height());
    }
    catch (const gdi::InvalidImage_t&)
    {
    }
    catch (const gdi::RenderFailed_t&)
    {
    }
}

void JnxTile_t::PackStrings()
{
    mRelativePath.shrink_to_fit();
    mAbsolutePath.shrink_to_fit();
    mTileText.shrink_to_fit();
}

void JnxTile_t::Read(doc::Input_t& in)
{
    bin::istream& stream = in.Stream();
    stream.encodingg(win::Utf8Encoding());
    JnxTile_t read;
    std::wstring path;
    // Tile boxes are stored with altitudes in every data version, unlike the box of the overlay
    // record.
    geo::BoxWithAlt_t tileBox;
    geo::BoxWithAlt_t imageBox;
    geo::BoxWithAlt_t clipBox;
    stream >> read.mPathIsRelative >> path >> read.mDownloadState >> read.mImageFileSize >>
        read.mLevelScale >> read.mLevelNumber >> read.mImageWidth >> read.mImageHeight >>
        read.mTileText;
    in >> tileBox >> imageBox >> clipBox;
    if (stream.fail())
        return;
    (read.mPathIsRelative ? read.mRelativePath : read.mAbsolutePath) = path;
    read.mTileBox = tileBox;
    read.mImageBox = imageBox;
    read.mClipBox = clipBox;
    read.PackStrings();
    *this = read;
}

void JnxTile_t::Write(doc::Output_t& out) const
{
    // Read needs a path to fill one of the two members, so a tile without either is not written.
    glo::Assert(!mRelativePath.empty() || !mAbsolutePath.empty(), __FILE__, __LINE__);
    bin::ostream& stream = out.Stream();
    stream.encodingp(win::Utf8Encoding());
    stream << mPathIsRelative << (mPathIsRelative ? mRelativePath : mAbsolutePath) << mDownloadState
           << mImageFileSize << mLevelScale << mLevelNumber << mImageWidth << mImageHeight
           << mTileText;
    out << geo::BoxWithAlt_t(mTileBox) << geo::BoxWithAlt_t(mImageBox)
        << geo::BoxWithAlt_t(mClipBox);
}
} // namespace odb
