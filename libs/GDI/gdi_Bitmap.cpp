#include "GDI/gdi_Bitmap.h"

#include "GDI/gdi_Exception.h"

#include <QtGui/QImage>

#include <limits>

namespace gdi
{
namespace
{
QImage ZeroedPixels(unsigned long width, unsigned long height)
{
    if (width == 0 || height == 0)
        return QImage();
    constexpr unsigned long gcMaxSide = std::numeric_limits<int>::max() / 4;
    QImage image;
    if (width <= gcMaxSide && height <= gcMaxSide)
        image = QImage(static_cast<int>(width), static_cast<int>(height),
                       QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw RenderFailed_t(__FILE__, __LINE__,
                             L"A bitmap of " + std::to_wstring(width) + L" × " +
                                 std::to_wstring(height) + L" pixels cannot get its memory");
    image.fill(0);
    return image;
}
} // namespace

CoreGraphicsBitmap_t::CoreGraphicsBitmap_t(unsigned long width, unsigned long height)
    : mImage(std::make_unique<QImage>(ZeroedPixels(width, height)))
{
}

CoreGraphicsBitmap_t::~CoreGraphicsBitmap_t() = default;

unsigned char* CoreGraphicsBitmap_t::RasterData()
{
    return mImage->isNull() ? nullptr : mImage->bits();
}

const unsigned char* CoreGraphicsBitmap_t::RasterData() const
{
    return mImage->isNull() ? nullptr : mImage->constBits();
}

QImage& CoreGraphicsBitmap_t::Image()
{
    return *mImage;
}

const QImage& CoreGraphicsBitmap_t::Image() const
{
    return *mImage;
}

Bitmap_t::Bitmap_t(unsigned long width, unsigned long height)
    : mWidth(width), mHeight(height), mBitmap(width, height)
{
}
} // namespace gdi
