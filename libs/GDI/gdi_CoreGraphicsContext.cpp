#include "GDI/gdi_CoreGraphicsContext.h"

#include "GDI/gdi_Bitmap.h"
#include "GDI/gdi_CoreGraphicsImage.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QTransform>

namespace gdi
{
namespace
{
QTransform FlipVertically(double height)
{
    return QTransform(1, 0, 0, -1, 0, height);
}
} // namespace

CoreGraphicsContext_t::CoreGraphicsContext_t(Bitmap_t& bitmap)
    : mBitmap(bitmap),
      mTransform(std::make_unique<QTransform>(FlipVertically(static_cast<double>(bitmap.Height()))))
{
}

CoreGraphicsContext_t::~CoreGraphicsContext_t() = default;

void CoreGraphicsContext_t::NormalizeOrientation()
{
    *mTransform = FlipVertically(static_cast<double>(mBitmap.Height())) * *mTransform;
}

// The rectangle's place on the bitmap, whichever way the coordinates run, with the image upright.
void CoreGraphicsContext_t::Draw(const Rect_t& rectangle, const QImage& image)
{
    QImage& target = mBitmap.CoreGraphicsBitmap().Image();
    if (target.isNull() || image.isNull())
        return;
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        mTransform->mapRect(QRectF(rectangle.x, rectangle.y, rectangle.width, rectangle.height)),
        image);
}

void CoreGraphicsContext_t::DrawImage(const Point_t& point, const CoreGraphicsImage_t& image)
{
    Draw(Rect_t(point.x, point.y, static_cast<float>(image.Width()),
                static_cast<float>(image.Height())),
         image.Image());
}

void CoreGraphicsContext_t::DrawBitmap(const Rect_t& rectangle, const Bitmap_t& bitmap)
{
    Draw(rectangle, bitmap.CoreGraphicsBitmap().Image());
}
} // namespace gdi
