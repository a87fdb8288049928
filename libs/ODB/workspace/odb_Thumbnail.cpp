/*
 * Creates, loads, stores and separates thumbnails, whose picture lies either in a side file named
 * by a key or inside the record. Read only notes the side file's path; HasImage loads the picture
 * from it on first need, and Write calls HasImage before it decides what to store. A picture gets
 * its key when it is made or read from a record, and Write needs that key to name the side file.
 */
#include "ODB/workspace/odb_Thumbnail.h"

#include "BIN/bin_stringstream.h"
#include "GDI/gdi_Exception.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/workspace/odb_ImageFile.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_Guid.h"
#include "WIN/win_SafeReplace.h"

#include <cctype>

namespace odb
{
namespace
{
constexpr std::uint16_t gcFirstThumbnailVersion = 112;
constexpr std::uint16_t gcFirstSourcePathVersion = 114;

std::wstring FilePath(const std::wstring& folder, const std::string& key)
{
    return ThumbnailFolder(folder) + glo::FromUtf8(key);
}

// The image and nothing else, as PNG, through the safe-replace helper: a cut write never
// leaves a half file under the key, and a failed one throws.
void WriteImageFile(const gdi::CoreGraphicsImage_t& image, const std::wstring& path)
{
    bin::stringstream bytes;
    // With false the file holds bare PNG data; WriteImage passes true for the form with a byte
    // count in front.
    image.ImageToPngStream(bytes, false);
    // A failed encoding must throw before the path is touched, or incomplete data would be stored
    // under the key.
    if (!bytes.good())
        throw win::FileError_t(__FILE__, __LINE__, path);
    win::EnsureValidPath(path);
    win::SafeReplaceBytes(path, bytes.str());
}
} // namespace

std::wstring ThumbnailFolder(const std::wstring& folder)
{
    return folder + L"Thumbnails/";
}

bool IsGuid(const std::string& key)
{
    // 8 + 4 + 4 + 4 + 12 digits and 4 dashes make 36, which puts the dashes at 8, 13, 18 and 23.
    if (key.size() != 36)
        return false;
    for (std::size_t i = 0; i < key.size(); ++i)
    {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // std::isxdigit is undefined for negative values, which a plain char above 127 may have.
        const unsigned char c = static_cast<unsigned char>(key[i]);
        if (dash ? c != '-' : std::isxdigit(c) == 0)
            return false;
    }
    return true;
}

Thumbnail_t::Thumbnail_t(const std::wstring& source) : mSourcePath(source)
{
    if (source.empty() || !IsReadableImageFile(source))
        return;
    try
    {
        mImage = Image_t(new gdi::CoreGraphicsImage_t(source, gcThumbnailSize));
        // The key follows the decoding, so an image that throws leaves the key empty. The source
        // path is kept either way.
        mFileKey = win::CreateGUID();
    }
    catch (const gdi::InvalidImage_t&)
    {
        mImage = Image_t();
    }
}

// Take leaves the caller's pointer without the image, which this thumbnail now owns.
Thumbnail_t::Thumbnail_t(glo::AutoPtr<gdi::CoreGraphicsImage_t>& image, const std::wstring& source)
    : mImage(image.Take()), mSourcePath(source), mFileKey(win::CreateGUID())
{
}

bool Thumbnail_t::HasImage() const
{
    // Loading changes only mutable members, so const callers such as Write can trigger it.
    if (mImage.Get() == nullptr && !mImagePath.empty())
    {
        std::vector<unsigned char> bytes;
        if (ReadImageFile(mImagePath, bytes))
        {
            try
            {
                bin::stringstream stream(bytes);
                mImage = gdi::ImageFromStream(stream, static_cast<std::uint32_t>(bytes.size()));
            }
            catch (const glo::Exception_t&)
            {
                mImage = Image_t();
            }
        }
        // Forgetting the path stops later calls from trying the same file again. The key is left
        // as it was.
        if (mImage.Get() == nullptr)
            mImagePath.clear();
    }
    return mImage.Get() != nullptr;
}

void Thumbnail_t::Read(doc::Input_t& in)
{
    const std::uint16_t version = DataVersion(in);
    glo::Assert(version >= gcFirstThumbnailVersion, __FILE__, __LINE__);
    bin::istream& stream = in.Stream();
    Thumbnail_t read;
    bool hasImage = false;
    stream >> hasImage;
    if (stream.fail())
        return;
    if (hasImage)
    {
        if (version >= gcFirstSourcePathVersion)
        {
            std::wstring source;
            stream >> source;
            if (stream.fail())
                return;
            read.mSourcePath = PathFromStore(source, version);
        }
        if (version >= gcCurrentLayoutDataVersion && !in.Folder().empty())
        {
            std::string key;
            stream >> key;
            // The check comes before FilePath, so text with separators or ".." never becomes part
            // of a path. The source path already read is still kept.
            if (IsGuid(key))
            {
                read.mFileKey = key;
                read.mImagePath = FilePath(in.Folder(), key);
            }
        }
        else
        {
            // An embedded image comes without a key. It gets one now because a later Write to a
            // file document asserts that there is one.
            read.mFileKey = win::CreateGUID();
            ReadImage(in, read);
        }
    }
    // Catches a failed key as well as the fail state ReadImage sets; the old contents then stay.
    if (!stream.fail())
        *this = read;
}

void Thumbnail_t::Write(doc::Output_t& out) const
{
    const std::uint16_t version = DataVersion(out);
    glo::Assert(version >= gcFirstThumbnailVersion, __FILE__, __LINE__);
    bin::ostream& stream = out.Stream();
    // Loading comes before the flag is written: if the side file cannot be read, the record says
    // "no image" and ends there.
    const bool hasImage = HasImage();
    stream << hasImage;
    if (!hasImage)
        return;
    if (version < gcFirstSourcePathVersion)
    {
        WriteImage(out);
        return;
    }
    stream << PathToStore(mSourcePath);
    if (version >= gcCurrentLayoutDataVersion && !out.Folder().empty())
    {
        glo::Assert(!mFileKey.empty(), __FILE__, __LINE__);
        stream << mFileKey;
        // The path now points into the folder being written, which may differ from the one the
        // image came from. HasImage has already loaded the picture, so the old path is no longer
        // needed.
        mImagePath = FilePath(out.Folder(), mFileKey);
        if (!win::FileExists(mImagePath))
            WriteImageFile(*mImage, mImagePath);
        return;
    }
    WriteImage(out);
}

void Thumbnail_t::ReadImage(doc::Input_t& in, Thumbnail_t& target)
{
    try
    {
        target.mImage = Image_t(new gdi::CoreGraphicsImage_t(in.Stream()));
    }
    catch (const glo::Exception_t&)
    {
        // Turns the exception into a stream failure, which Read tests before it assigns anything.
        in.Stream().setstate(bin::ios::gcFail);
    }
}

void Thumbnail_t::WriteImage(doc::Output_t& out) const
{
    glo::Assert(HasImage(), __FILE__, __LINE__);
    mImage->ImageToPngStream(out.Stream(), true);
}

void Thumbnail_t::Cleanup()
{
    if (!mImagePath.empty() && win::FileExists(mImagePath))
    {
        win::RemoveFile(mImagePath);
        mImagePath.clear();
    }
}

void Thumbnail_t::Duplicate()
{
    // The picture must be in memory before the path is cleared, since nothing could load it
    // afterwards. The new key matters because Write skips a file that already exists under the old
    // one.
    HasImage();
    mFileKey = win::CreateGUID();
    mImagePath.clear();
}
} // namespace odb
