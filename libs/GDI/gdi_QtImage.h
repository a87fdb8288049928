#pragma once
// The platform's image code behind the graphics layer: decoding with the memory cap, fitting
// sizes, and encoding. Included by the layer's own sources only.

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtGui/QImage>

class QIODevice;

namespace gdi::detail
{
// The size that fits into bounds keeping the aspect ratio (each side at least 1); the size
// itself when it fits already.
QSize FitSize(const QSize& size, const QSize& bounds);
// Decodes the device's image of the given format (null: any, told by the content) as 32-bit
// premultiplied ARGB, reduced as CoreGraphicsImage_t's size says (0: full size). A null image
// when the data does not decode or would exceed gcMaxDecodedMegabytes.
QImage Decode(QIODevice& device, const char* format, unsigned size);
QImage Decode(const QByteArray& bytes, const char* format);
// The image encoded in the format ("png", "jpg") at 72 dots per inch; empty on failure.
QByteArray Encode(const QImage& image, const char* format);
} // namespace gdi::detail
