#pragma once
// A drawing context on a bitmap. Its coordinates start as those of the bitmap seen from below:
// origin at the bottom left, y growing upwards, one unit per pixel; NormalizeOrientation turns
// them over. Images and bitmaps are always drawn upright. The bitmap must outlive the context.

#include "GDI/gdi_Geometry.h"

#include <memory>

class QImage;
class QTransform;

namespace gdi
{
class Bitmap_t;
class CoreGraphicsImage_t;

class CoreGraphicsContext_t
{
public:
    explicit CoreGraphicsContext_t(Bitmap_t& bitmap);
    CoreGraphicsContext_t(const CoreGraphicsContext_t&) = delete;
    CoreGraphicsContext_t& operator=(const CoreGraphicsContext_t&) = delete;
    ~CoreGraphicsContext_t();

    // Flips the coordinate system upside down: called once on a new context, the origin is at
    // the top left and y grows downwards; a second call flips it back.
    void NormalizeOrientation();
    // The image at its own size with the corner nearest the origin at the point.
    void DrawImage(const Point_t& point, const CoreGraphicsImage_t& image);
    // The whole bitmap scaled into the rectangle.
    void DrawBitmap(const Rect_t& rectangle, const Bitmap_t& bitmap);

private:
    void Draw(const Rect_t& rectangle, const QImage& image);

    Bitmap_t& mBitmap;
    std::unique_ptr<QTransform> mTransform;
};
} // namespace gdi
