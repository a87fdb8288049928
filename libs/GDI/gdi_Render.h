#pragma once
// The drawing interface that map drawing uses: the current font and text measures, the
// current pen and brush, and stroking and filling through them. BitmapRender_t draws on a
// bitmap (docs/graphics.md says how the tools become the platform's).

#include "GDI/gdi_Font.h"
#include "GDI/gdi_Geometry.h"
#include "GDI/gdi_PenBrush.h"

#include <cstddef>
#include <memory>
#include <string>

class QFontMetricsF;
class QPainter;

namespace gdi
{
class Bitmap_t;

class RenderIntf_t
{
public:
    virtual ~RenderIntf_t() = default;
    // A copy of the font becomes the current font.
    virtual void SetFont(const Font_t& font) = 0;
    // The advance width and the line height of the text in the current font; 0 × 0 before a
    // font is set.
    virtual Size_t MeasureString(const std::wstring& text) const = 0;
    // Dash lengths and phase are multiplied by the larger of the width and 1, with flat caps;
    // a solid pen has round caps; joins are round; a pen with a pattern strokes with it.
    virtual void SetPen(const CoreGraphicsPen_t& pen) = 0;
    // A pattern repeats from the origin (in drawing units).
    virtual void SetBrush(const CoreGraphicsBrush_t& brush, const Point_t& patternOrigin) = 0;
    virtual void StrokePolyline(const Point_t* points, std::size_t count) = 0;
    virtual void FillPolygon(const Point_t* points, std::size_t count) = 0;
};

// Draws on a bitmap in its pixel coordinates (origin top left, y downwards), without
// antialiasing. The bitmap must outlive the render and is read once the render is gone.
class BitmapRender_t : public RenderIntf_t
{
public:
    explicit BitmapRender_t(Bitmap_t& bitmap);
    BitmapRender_t(const BitmapRender_t&) = delete;
    BitmapRender_t& operator=(const BitmapRender_t&) = delete;
    ~BitmapRender_t() override;

    void SetFont(const Font_t& font) override;
    Size_t MeasureString(const std::wstring& text) const override;
    void SetPen(const CoreGraphicsPen_t& pen) override;
    void SetBrush(const CoreGraphicsBrush_t& brush, const Point_t& patternOrigin) override;
    void StrokePolyline(const Point_t* points, std::size_t count) override;
    void FillPolygon(const Point_t* points, std::size_t count) override;

private:
    std::unique_ptr<QPainter> mPainter;
    std::unique_ptr<Font_t> mFont;
    std::unique_ptr<QFontMetricsF> mMetrics;
};
} // namespace gdi
