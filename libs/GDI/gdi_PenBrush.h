#pragma once
// Shared drawing tools: the line dash styles, a pen (dash, width, colour and an optional image
// pattern) and a brush (colour, a flag and an optional image pattern). Reference-counted so
// that one tool can serve every drawing that uses it; a pattern image is shared by the copies
// of a tool. How a drawing applies them: gdi_Render.h.

#include "GDI/gdi_Color.h"
#include "GDI/gdi_CoreGraphicsImage.h"

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"

#include <vector>

namespace win
{
class ResourceId_t;
}

namespace gdi
{
// A phase and the lengths of the dashes and gaps, in multiples of the line width (at least
// 1); no lengths: a solid line.
class CoreGraphicsLineDash_t
{
public:
    CoreGraphicsLineDash_t(float phase, const std::vector<float>& lengths)
        : mPhase(phase), mLengths(lengths)
    {
    }

    // The shared styles, each made once: solid, dash (6 on, 3.5 off) and dot (2 on, 2 off),
    // all with phase 0.
    static const CoreGraphicsLineDash_t& Solid();
    static const CoreGraphicsLineDash_t& Dash();
    static const CoreGraphicsLineDash_t& Dot();

    float Phase() const { return mPhase; }
    const std::vector<float>& Lengths() const { return mLengths; }

private:
    float mPhase;
    std::vector<float> mLengths;
};

class CoreGraphicsPen_t : public glo::ThreadSafeRefCounter_t
{
public:
    // A solid pen. The width is in drawing units.
    CoreGraphicsPen_t(const Color_t& color, float width);
    CoreGraphicsPen_t(const CoreGraphicsLineDash_t& dash, float width, const Color_t& color);
    // A solid pen of width 1 that strokes with the PNG image resource of the id as its pattern,
    // the image's alpha tinted with the colour (a missing image gives the blank 16 × 16 one).
    CoreGraphicsPen_t(const win::ResourceId_t& pattern, const Color_t& color);
    // Shares the other pen's pattern and its tinted form.
    CoreGraphicsPen_t(const CoreGraphicsPen_t& other) = default;

    const Color_t& GetColor() const { return mColor; }
    float GetWidth() const { return mWidth; }
    void SetWidth(float width) { mWidth = width; }
    const CoreGraphicsLineDash_t& GetDash() const { return mDash; }
    // Null without a pattern.
    const CoreGraphicsImage_t* Pattern() const { return mPattern.Get(); }
    // The pattern's alpha in the pen's colour, made once with the pen: what strokes draw with.
    // Null without a pattern.
    const CoreGraphicsImage_t* TintedPattern() const { return mTinted.Get(); }

private:
    CoreGraphicsLineDash_t mDash;
    float mWidth;
    Color_t mColor;
    glo::SmartPtr_t<CoreGraphicsImage_t> mPattern;
    glo::SmartPtr_t<CoreGraphicsImage_t> mTinted;
};

class CoreGraphicsBrush_t : public glo::ThreadSafeRefCounter_t
{
public:
    // A plain fill of the colour; the flag tells a solid fill.
    CoreGraphicsBrush_t(const Color_t& color, bool solid);
    // A fill with the image as its pattern, which the brush takes over (the pointer is left
    // empty); the colour is transparent and the flag set. An empty pointer halts.
    explicit CoreGraphicsBrush_t(glo::AutoPtr<CoreGraphicsImage_t>& pattern);
    CoreGraphicsBrush_t(const CoreGraphicsBrush_t& other) = default;

    const Color_t& GetColor() const { return mColor; }
    bool IsSolid() const { return mSolid; }
    // Null without a pattern.
    const CoreGraphicsImage_t* Pattern() const { return mPattern.Get(); }

private:
    Color_t mColor;
    bool mSolid;
    glo::SmartPtr_t<CoreGraphicsImage_t> mPattern;
};
} // namespace gdi
