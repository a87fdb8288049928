#include "GDI/gdi_CoreGraphicsImage.h"

#include "GDI/gdi_Bitmap.h"
#include "GDI/gdi_Exception.h"
#include "GDI/gdi_QtImage.h"

#include "BIN/bin_istream.h"
#include "BIN/bin_ostream.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QImageReader>

#include <cmath>
#include <limits>

namespace gdi
{
namespace
{
QString FileName(const std::wstring& path)
{
    return QString::fromStdWString(path);
}

// Reads count bytes, refusing a count beyond what a stream of known size still holds before
// anything is allocated.
QByteArray ReadBytes(bin::istream& stream, std::uint32_t count)
{
    if (stream.fail())
        throw BadImageStream_t(__FILE__, __LINE__, L"The image stream has failed");
    const std::uint32_t remaining = stream.RemainingSize();
    if (remaining != bin::ios::gcNoPosition && count > remaining)
        throw BadImageStream_t(__FILE__, __LINE__,
                               L"The image claims " + std::to_wstring(count) +
                                   L" bytes; the stream holds " + std::to_wstring(remaining));
    QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
    stream.BinInput(bytes.data(), count);
    if (stream.fail())
        throw BadImageStream_t(__FILE__, __LINE__,
                               L"The image's " + std::to_wstring(count) + L" bytes cannot be read");
    return bytes;
}

QImage DecodeOrThrow(const QByteArray& bytes)
{
    QImage image = detail::Decode(bytes, nullptr);
    if (image.isNull())
        throw InvalidImage_t(__FILE__, __LINE__,
                             L"The " + std::to_wstring(bytes.size()) +
                                 L" bytes do not decode as an image");
    return image;
}

// The bytes unread and uncopied; they must outlive the array.
QByteArray RawBytes(const std::vector<unsigned char>& bytes)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                   static_cast<qsizetype>(bytes.size()));
}

QImage DecodeVector(const std::vector<unsigned char>& bytes, const char* format)
{
    return detail::Decode(RawBytes(bytes), format);
}

// A new image holding the pixels; null for a null image.
CoreGraphicsImage_t* NewImage(const QImage& pixels)
{
    if (pixels.isNull())
        return nullptr;
    auto* image = new CoreGraphicsImage_t;
    image->SetImage(pixels);
    return image;
}

void WriteEncoded(bin::ostream& stream, const QImage& image, const char* format, bool withLength)
{
    if (image.isNull())
        throw RenderFailed_t(__FILE__, __LINE__, L"An empty image cannot be encoded");
    const QByteArray bytes = detail::Encode(image, format);
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<std::uint32_t>::max())
        throw RenderFailed_t(__FILE__, __LINE__, L"The image cannot be encoded");
    const auto length = static_cast<std::uint32_t>(bytes.size());
    if (withLength)
        stream << length;
    stream.write(bytes.constData(), length);
}
} // namespace

CoreGraphicsImage_t::CoreGraphicsImage_t() : mImage(std::make_unique<QImage>()) {}

CoreGraphicsImage_t::CoreGraphicsImage_t(const std::wstring& path, unsigned size)
    : CoreGraphicsImage_t()
{
    QFile file(FileName(path));
    if (!file.open(QIODevice::ReadOnly))
        throw InvalidImage_t(__FILE__, __LINE__, L"The image file cannot be opened: " + path);
    SetImage(detail::Decode(file, nullptr, size));
    if (IsEmpty())
        throw InvalidImage_t(__FILE__, __LINE__, L"The file is not an image: " + path);
}

CoreGraphicsImage_t::CoreGraphicsImage_t(const std::vector<unsigned char>& bytes, unsigned size)
    : CoreGraphicsImage_t()
{
    QBuffer buffer;
    buffer.setData(RawBytes(bytes));
    if (buffer.open(QIODevice::ReadOnly))
        SetImage(detail::Decode(buffer, nullptr, size));
    if (IsEmpty())
        throw InvalidImage_t(__FILE__, __LINE__,
                             L"The " + std::to_wstring(bytes.size()) +
                                 L" bytes do not decode as an image");
}

CoreGraphicsImage_t::CoreGraphicsImage_t(bin::istream& stream) : CoreGraphicsImage_t()
{
    std::int32_t count = 0;
    stream >> count;
    if (stream.fail())
        throw BadImageStream_t(__FILE__, __LINE__, L"The image's byte count cannot be read");
    if (count < 0)
        throw BadImageStream_t(__FILE__, __LINE__,
                               L"The image's byte count is negative: " + std::to_wstring(count));
    SetImage(DecodeOrThrow(ReadBytes(stream, static_cast<std::uint32_t>(count))));
}

CoreGraphicsImage_t::CoreGraphicsImage_t(const Bitmap_t& bitmap)
    : mImage(std::make_unique<QImage>(bitmap.CoreGraphicsBitmap().Image().copy()))
{
    if (mImage->isNull() && bitmap.Width() > 0 && bitmap.Height() > 0)
        throw RenderFailed_t(__FILE__, __LINE__, L"The bitmap's image cannot get its memory");
}

CoreGraphicsImage_t::CoreGraphicsImage_t(const CoreGraphicsImage_t& other)
    : glo::ThreadSafeRefCounter_t(other), mImage(std::make_unique<QImage>(*other.mImage))
{
}

CoreGraphicsImage_t::CoreGraphicsImage_t(CoreGraphicsImage_t&& other) noexcept
    : mImage(std::make_unique<QImage>(std::move(*other.mImage)))
{
}

CoreGraphicsImage_t& CoreGraphicsImage_t::operator=(const CoreGraphicsImage_t& other)
{
    *mImage = *other.mImage;
    return *this;
}

CoreGraphicsImage_t::~CoreGraphicsImage_t() = default;

unsigned CoreGraphicsImage_t::Width() const
{
    return static_cast<unsigned>(mImage->width());
}

unsigned CoreGraphicsImage_t::Height() const
{
    return static_cast<unsigned>(mImage->height());
}

bool CoreGraphicsImage_t::IsEmpty() const
{
    return mImage->isNull();
}

void CoreGraphicsImage_t::Crop(const Rect_t& rectangle)
{
    const int left = static_cast<int>(std::floor(rectangle.x));
    const int top = static_cast<int>(std::floor(rectangle.y));
    const QRect wanted(QPoint(left, top),
                       QPoint(static_cast<int>(std::ceil(rectangle.GetRight())) - 1,
                              static_cast<int>(std::ceil(rectangle.GetBottom())) - 1));
    const QRect kept = wanted.intersected(mImage->rect());
    if (kept.isEmpty())
        throw RenderFailed_t(__FILE__, __LINE__, L"The crop rectangle lies outside the image");
    const QImage cropped = mImage->copy(kept);
    if (cropped.isNull())
        throw RenderFailed_t(__FILE__, __LINE__, L"The cropped image cannot get its memory");
    *mImage = cropped;
}

void CoreGraphicsImage_t::ImageToPngStream(bin::ostream& stream, bool withLength) const
{
    WriteEncoded(stream, *mImage, "png", withLength);
}

void CoreGraphicsImage_t::ImageToJpgStream(bin::ostream& stream, bool withLength) const
{
    WriteEncoded(stream, *mImage, "jpg", withLength);
}

const QImage& CoreGraphicsImage_t::Image() const
{
    return *mImage;
}

void CoreGraphicsImage_t::SetImage(const QImage& image)
{
    *mImage = image.format() == QImage::Format_ARGB32_Premultiplied
                  ? image
                  : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

glo::SmartPtr_t<CoreGraphicsImage_t> ImageFromStream(bin::istream& stream, std::uint32_t byteCount)
{
    if (byteCount == 0)
        return glo::SmartPtr_t<CoreGraphicsImage_t>();
    return glo::SmartPtr_t<CoreGraphicsImage_t>(
        NewImage(DecodeOrThrow(ReadBytes(stream, byteCount))));
}

Size_t ImageDimensions(const std::wstring& path)
{
    QImageReader reader(FileName(path));
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        throw InvalidImage_t(__FILE__, __LINE__, L"The file is not an image: " + path);
    return Size_t(static_cast<float>(size.width()), static_cast<float>(size.height()));
}

Size_t ImageDimensions(const std::vector<unsigned char>& bytes)
{
    QBuffer buffer;
    buffer.setData(RawBytes(bytes));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        throw InvalidImage_t(__FILE__, __LINE__,
                             L"The " + std::to_wstring(bytes.size()) + L" bytes are not an image");
    return Size_t(static_cast<float>(size.width()), static_cast<float>(size.height()));
}

glo::AutoPtr<CoreGraphicsImage_t> LoadPngImage(const std::vector<unsigned char>& bytes)
{
    return glo::AutoPtr<CoreGraphicsImage_t>(NewImage(DecodeVector(bytes, "png")));
}

glo::SmartPtr_t<CoreGraphicsImage_t> LoadJpgImage(const std::vector<unsigned char>& bytes)
{
    return glo::SmartPtr_t<CoreGraphicsImage_t>(NewImage(DecodeVector(bytes, "jpeg")));
}
} // namespace gdi
