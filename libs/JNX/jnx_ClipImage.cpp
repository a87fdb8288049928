/*
 * Turns the position of one geographic box within another into a pixel rectangle, cuts the image
 * to it and encodes the result. Box sizes become fractions of the image box, then pixels, and the
 * rectangle is adjusted and checked before the cut. Failures of the image and box libraries caught
 * here leave as this library's own exception.
 */
#include "JNX/jnx_ClipImage.h"

#include "JNX/jnx_Exception.h"

#include "GDI/gdi_CoreGraphicsImage.h"
#include "GDI/gdi_Exception.h"
#include "GLO/glo_Exception.h"

namespace jnx
{
void ClipImage(const std::wstring& imagePath, bin::ostream& out, const geo::Box_t& imageBox,
               const geo::Box_t& targetBox, std::uint16_t& width, std::uint16_t& height)
{
    try
    {
        gdi::CoreGraphicsImage_t image(imagePath, 0);
        const float w = static_cast<float>(image.Width());
        const float h = static_cast<float>(image.Height());
        const float boxWidth = static_cast<float>(imageBox.Width().Value());
        const float boxHeight = static_cast<float>(imageBox.Height().Value());
        const float fw = static_cast<float>(targetBox.Width().Value()) / boxWidth;
        const float fh = static_cast<float>(targetBox.Height().Value()) / boxHeight;
        // Equal west edges give exactly 0, as rounding in the subtraction could fall just below 0
        // and fail the bounds check. Otherwise, for an image box from 0 to 10 and a target from 4
        // to 6, it is 1 - 0.4 - 0.2 = 0.4.
        const float fx =
            targetBox.West() == imageBox.West()
                ? 0.0f
                : 1.0f -
                      static_cast<float>((imageBox.East() - targetBox.East()).Value()) / boxWidth -
                      fw;
        // Measured from the top: with latitudes 0 to 10 and a target from 2 to 4, it is -0.2 + 1 -
        // 0.2 = 0.6.
        const float fy =
            targetBox.North() == imageBox.North()
                ? 0.0f
                : static_cast<float>((imageBox.South() - targetBox.South()).Value()) / boxHeight +
                      1.0f - fh;
        gdi::Rect_t crop(fx * w, fy * h, fw * w, fh * h);
        // A sliver is widened to one pixel and moved back inside if needed: at x 255.7 in an image
        // 256 wide, x becomes 255.
        if (crop.width >= 0 && crop.width < 1)
        {
            crop.width = 1;
            if (crop.GetRight() > w)
                crop.x = w - 1;
        }
        if (crop.height >= 0 && crop.height < 1)
        {
            crop.height = 1;
            if (crop.GetBottom() > h)
                crop.y = h - 1;
        }
        if (crop.x < 0 || crop.y < 0 || crop.GetRight() > w || crop.GetBottom() > h)
            throw Exception_t(__FILE__, __LINE__, L"The clip box lies outside the image.");
        image.Crop(crop);
        image.ImageToJpgStream(out, false);
        // Read after the crop, so these are the cut image's sizes.
        width = static_cast<std::uint16_t>(image.Width());
        height = static_cast<std::uint16_t>(image.Height());
    }
    catch (const gdi::InvalidImage_t& e)
    {
        throw Exception_t(__FILE__, __LINE__, e.Reason());
    }
    catch (const gdi::RenderFailed_t& e)
    {
        throw Exception_t(__FILE__, __LINE__, e.Reason());
    }
    catch (const glo::OutOfRange_t& e)
    {
        throw Exception_t(__FILE__, __LINE__, e.Reason());
    }
}
} // namespace jnx
