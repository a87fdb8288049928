#pragma once
// Shared drawing tools: a pen (colour and line width) and a brush (fill colour and whether the
// fill is solid). Reference-counted so that one tool can serve every drawing that uses it.

#include "GDI/gdi_Color.h"

#include "GLO/glo_RefCounter.h"

namespace gdi
{
class CoreGraphicsPen_t : public glo::ThreadSafeRefCounter_t
{
public:
    // The width is in drawing units.
    CoreGraphicsPen_t(const Color_t& color, float width) : mColor(color), mWidth(width) {}

    const Color_t& GetColor() const { return mColor; }
    float GetWidth() const { return mWidth; }

private:
    Color_t mColor;
    float mWidth;
};

class CoreGraphicsBrush_t : public glo::ThreadSafeRefCounter_t
{
public:
    CoreGraphicsBrush_t(const Color_t& color, bool solid) : mColor(color), mSolid(solid) {}

    const Color_t& GetColor() const { return mColor; }
    bool IsSolid() const { return mSolid; }

private:
    Color_t mColor;
    bool mSolid;
};
} // namespace gdi
