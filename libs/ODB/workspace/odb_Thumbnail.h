#pragma once
// The small picture of a waypoint, usually a reduced copy of its photo. In a database file
// the picture lies in a PNG file of its own, "Thumbnails/<key>" beside the database file,
// named by a GUID the record stores; other documents carry the picture inside the record.
// The picture is loaded from its file only when needed. Copies share the image and name
// the same file until Duplicate separates them.
//
// Stream form (from data version 1.12): a flag byte "has an image"; at 1.12 and 1.13 the
// embedded image; from 1.14 the source path (workspace-relative), then from 1.44 in a file
// document the key as a narrow text, otherwise the embedded image (a signed 32-bit byte
// count and the PNG data).
//
// A stored key that is not a GUID names no file: the thumbnail reads as having none.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GDI/gdi_CoreGraphicsImage.h"
#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_SmartPtr.h"

#include <string>

namespace odb
{
// The longer side of a thumbnail made from a photo, in pixels.
inline constexpr unsigned gcThumbnailSize = 128;

class Thumbnail_t
{
public:
    using Image_t = glo::SmartPtr_t<gdi::CoreGraphicsImage_t>;

    Thumbnail_t() = default;
    // The source reduced to gcThumbnailSize under a new key; no image and no key when the
    // source is empty, not a readable image file or does not decode.
    explicit Thumbnail_t(const std::wstring& source);
    // Takes the image over under a new key.
    Thumbnail_t(glo::AutoPtr<gdi::CoreGraphicsImage_t>& image, const std::wstring& source);

    // Null until loaded (HasImage).
    const Image_t& Image() const { return mImage; }
    const std::wstring& SourcePath() const { return mSourcePath; }
    const std::string& FileKey() const { return mFileKey; }
    // Empty when the thumbnail has no file yet or the file is gone.
    const std::wstring& ImagePath() const { return mImagePath; }

    // Loads the image from its file when needed; a missing or unreadable file empties the
    // image path. Whether an image is loaded.
    bool HasImage() const;

    // Reads into a fresh thumbnail and assigns it only when the stream has not failed; an
    // embedded image that does not decode fails the stream.
    void Read(doc::Input_t& in);
    // Writes the image file of a file document when none exists under the key (through the
    // safe-replace helper; a failed write throws win::FileError_t); an existing file is never
    // rewritten.
    void Write(doc::Output_t& out) const;
    // The embedded image: a signed 32-bit byte count, then the image data.
    static void ReadImage(doc::Input_t& in, Thumbnail_t& target);
    // Requires an image.
    void WriteImage(doc::Output_t& out) const;

    // Deletes the image file and forgets its path; the image in memory and the key stay.
    void Cleanup();
    // Loads the image and takes a new key, so the next write makes a file of its own.
    void Duplicate();

private:
    mutable Image_t mImage;
    std::wstring mSourcePath;
    std::string mFileKey;
    mutable std::wstring mImagePath;
};

// The folder followed by "Thumbnails/"; the folder must end with a separator.
std::wstring ThumbnailFolder(const std::wstring& folder);
// The 36-character form of a GUID: hexadecimal digits in groups of 8, 4, 4, 4 and 12
// joined by "-". Side files are named only by keys of this form.
bool IsGuid(const std::string& key);
} // namespace odb
