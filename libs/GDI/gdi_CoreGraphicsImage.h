#pragma once
// The reference-counted image and the ways of loading, decoding and encoding one. Decoded
// pixels are kept as 32-bit premultiplied ARGB. Every decoder refuses an image of more than
// gcMaxDecodedMegabytes of pixels, so a small file cannot claim a huge image.

#include "GDI/gdi_Geometry.h"

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QImage;

namespace bin
{
class istream;
class ostream;
} // namespace bin

namespace gdi
{
class Bitmap_t;

// The cap on the memory of one decoded image, in megabytes.
inline constexpr int gcMaxDecodedMegabytes = 256;

class CoreGraphicsImage_t : public glo::ThreadSafeRefCounter_t
{
public:
    // Empty: no pixels, 0 × 0.
    CoreGraphicsImage_t();
    // Loads an image file of any format the platform reads. Size 0 loads it at full size; a
    // larger size reduces an image whose longer side exceeds it so that the longer side is
    // exactly size pixels, keeping the aspect ratio (never enlarged). Throws InvalidImage_t
    // when the file is missing or does not read as an image.
    CoreGraphicsImage_t(const std::wstring& path, unsigned size);
    // The same from the bytes of an image file. Throws InvalidImage_t when they do not read as
    // an image.
    CoreGraphicsImage_t(const std::vector<unsigned char>& bytes, unsigned size);
    // Reads an embedded image: a signed 32-bit byte count, then that many bytes of image data.
    // Throws BadImageStream_t when the count cannot be read, is negative or exceeds the bytes
    // the stream holds, or the bytes cannot be read; InvalidImage_t when they do not decode
    // (a count of 0 among them).
    explicit CoreGraphicsImage_t(bin::istream& stream);
    // A copy of the bitmap's current contents. Throws RenderFailed_t when memory runs out.
    explicit CoreGraphicsImage_t(const Bitmap_t& bitmap);
    CoreGraphicsImage_t(const CoreGraphicsImage_t& other);
    CoreGraphicsImage_t(CoreGraphicsImage_t&& other) noexcept;
    CoreGraphicsImage_t& operator=(const CoreGraphicsImage_t& other);
    ~CoreGraphicsImage_t() override;

    // In pixels.
    unsigned Width() const;
    unsigned Height() const;
    bool IsEmpty() const;

    // Keeps the part of the image inside the rectangle, widened to whole pixels. Throws
    // RenderFailed_t when the rectangle lies wholly outside the image.
    void Crop(const Rect_t& rectangle);

    // The image as PNG at 72 dots per inch, preceded by its byte count as unsigned 32-bit when
    // withLength is true. Throws RenderFailed_t for an empty image or a failed encoding; the
    // stream's own failures are left in its state.
    void ImageToPngStream(bin::ostream& stream, bool withLength) const;
    // The same as JPEG (quality 75, 72 dots per inch).
    void ImageToJpgStream(bin::ostream& stream, bool withLength) const;

    // The held image (a null image when empty), and taking another one over; used by the
    // graphics layer's own drawing code.
    const QImage& Image() const;
    void SetImage(const QImage& image);

private:
    std::unique_ptr<QImage> mImage;
};

// Decodes byteCount bytes of the stream as an image; null for 0 bytes. Throws
// BadImageStream_t when the stream holds fewer bytes, InvalidImage_t when they do not decode.
glo::SmartPtr_t<CoreGraphicsImage_t> ImageFromStream(bin::istream& stream, std::uint32_t byteCount);
// The width and height of an image file in pixels, read from its header. Throws InvalidImage_t
// when the file is missing or is not an image.
Size_t ImageDimensions(const std::wstring& path);
// The same from the bytes of an image file. Throws InvalidImage_t when they are not an image.
Size_t ImageDimensions(const std::vector<unsigned char>& bytes);
// PNG bytes decoded; empty when they are not a PNG image.
glo::AutoPtr<CoreGraphicsImage_t> LoadPngImage(const std::vector<unsigned char>& bytes);
// JPEG bytes decoded; empty when they are not a JPEG image.
glo::SmartPtr_t<CoreGraphicsImage_t> LoadJpgImage(const std::vector<unsigned char>& bytes);
} // namespace gdi
