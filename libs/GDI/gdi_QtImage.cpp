/*
 * Decodes images through Qt to 32-bit premultiplied ARGB and encodes them at a fixed resolution.
 * The byte-array Decode wraps its data in a buffer and passes it to the device Decode at full
 * size. That one asks FitSize for a target before reading and again afterwards. Failures come back
 * as a null image or empty bytes.
 */
#include "GDI/gdi_QtImage.h"

#include "GDI/gdi_CoreGraphicsImage.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>

#include <algorithm>
#include <cmath>

namespace gdi::detail
{
namespace
{
// 72 dots per inch.
constexpr int gcDotsPerMeter = 2835;
} // namespace

QSize FitSize(const QSize& size, const QSize& bounds)
{
    if (size.width() <= bounds.width() && size.height() <= bounds.height())
        return size;
    // The tighter side decides: 400 × 300 into 128 × 128 takes min(0.32, 0.43) and gives 128 × 96.
    const double scale = std::min(static_cast<double>(bounds.width()) / size.width(),
                                  static_cast<double>(bounds.height()) / size.height());
    return QSize(std::max(1, static_cast<int>(std::lround(size.width() * scale))),
                 std::max(1, static_cast<int>(std::lround(size.height() * scale))));
}

QImage Decode(QIODevice& device, const char* format, unsigned size)
{
    QImageReader reader(&device, format);
    // This is a static setting of QImageReader, so it holds for the whole process.
    reader.setAllocationLimit(gcMaxDecodedMegabytes);
    // The cap keeps a huge unsigned size from turning negative as an int.
    const QSize bounds(static_cast<int>(std::min(size, 1u << 30)),
                       static_cast<int>(std::min(size, 1u << 30)));
    if (size > 0)
    {
        // The JPEG decoder then decodes at a fraction of the full size.
        const QSize full = reader.size();
        if (full.isValid() && FitSize(full, bounds) != full)
            reader.setScaledSize(FitSize(full, bounds));
    }
    QImage image = reader.read();
    if (image.isNull())
        return image;
    // Catches images whose size the reader could not tell before decoding.
    if (size > 0 && FitSize(image.size(), bounds) != image.size())
        image = image.scaled(FitSize(image.size(), bounds), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    return std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Decode(const QByteArray& bytes, const char* format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    return Decode(buffer, format, 0);
}

QByteArray Encode(const QImage& image, const char* format)
{
    // The setters detach this copy, so the caller's image keeps its own resolution.
    QImage marked = image;
    marked.setDotsPerMeterX(gcDotsPerMeter);
    marked.setDotsPerMeterY(gcDotsPerMeter);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return QByteArray();
    QImageWriter writer(&buffer, format);
    if (!writer.write(marked))
        return QByteArray();
    return bytes;
}
} // namespace gdi::detail
