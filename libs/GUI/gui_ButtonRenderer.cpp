/*
 * Paints a button's bezel: a vertical gradient, an optional border and a dark shade for the
 * disabled or pressed state. The free functions work out the gradient stops, the arrow-shaped
 * outline and the shade strength, and drawBezelWithFrame puts them together. The gradient stops
 * are kept in the renderer after the first drawing that needs them.
 */
#include "GUI/gui_ButtonRenderer.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace gui
{
namespace
{
// Half a unit, so that a border of width 1, centred on the path, fills whole pixels instead of
// straddling two.
constexpr double gcFrameInset = 0.5;
constexpr double gcRgbTopBrightening = 0.45;
constexpr double gcRgbBottomDarkening = 0.25;
constexpr double gcGreyTopBrightening = 0.25;
constexpr double gcGreyBottomDarkening = 0.15;
constexpr double gcDisabledShade = 0.3;
constexpr double gcPressedShade = 0.35;

// Compares the 8-bit channels after conversion to RGB, so colours given in another model work too.
bool IsGrey(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return rgb.red() == rgb.green() && rgb.green() == rgb.blue();
}

QColor WithBrightness(const QColor& color, double delta)
{
    const QColor hsv = color.toHsv();
    return QColor::fromHsvF(hsv.hsvHueF(), hsv.hsvSaturationF(),
                            std::clamp(hsv.valueF() + static_cast<float>(delta), 0.0f, 1.0f),
                            hsv.alphaF());
}

QColor White(double white)
{
    const float level = std::clamp(static_cast<float>(white), 0.0f, 1.0f);
    return QColor::fromRgbF(level, level, level, 1.0f);
}
} // namespace

// The given colours fill the stretch from 0.1 to 0.9, and the outer tenths run to a lighter top
// and a darker bottom. A grey start of 0.6 gets a top of 0.85. Greys are shifted by white level
// and by smaller steps than other colours.
QGradientStops bezelGradientStops(const QColor& start, const QColor& end)
{
    if (IsGrey(start))
    {
        const double white = start.toRgb().redF();
        return {{0.0, White(white + gcGreyTopBrightening)},
                {0.1, start},
                {0.9, end},
                {1.0, White(white - gcGreyBottomDarkening)}};
    }
    return {{0.0, WithBrightness(start, gcRgbTopBrightening)},
            {0.1, start},
            {0.9, end},
            {1.0, WithBrightness(end, -gcRgbBottomDarkening)}};
}

// Starts at the arrow tip, halfway up the left side, and runs along the bottom, up the right side
// and back along the top. Only the right corners are rounded, over a distance d. For a rectangle
// of 100 by 20 at the origin and d = 4, the tip is (0, 10) and the lower corner curves from (96,
// 20) to (100, 16).
QPainterPath backButtonPath(const QRectF& r, double d)
{
    const double x = r.x();
    const double y = r.y();
    const double w = r.width();
    const double h = r.height();
    QPainterPath path(QPointF(x, y + h / 2));
    path.lineTo(x + gcBackArrowWidth, y + h);
    path.lineTo(x + w - d, y + h);
    path.cubicTo(x + w - d / 2, y + h, x + w, y + h - d / 2, x + w, y + h - d);
    path.lineTo(x + w, y + d);
    path.cubicTo(x + w, y + d / 2, x + w - d / 2, y, x + w - d, y);
    path.lineTo(x + gcBackArrowWidth, y);
    path.closeSubpath();
    return path;
}

// Disabled is tested first, so a button that is both disabled and highlighted gets the disabled
// shade. No value means no shade.
std::optional<double> bezelShadeAlpha(bool enabled, bool highlighted)
{
    if (!enabled)
        return gcDisabledShade;
    if (highlighted)
        return gcPressedShade;
    return std::nullopt;
}

QPainterPath GUIButtonRenderer::bezelPath(const QRectF& frame) const
{
    // A frame of 100 by 20 at the origin becomes 99 by 19 at (0.5, 0.5). drawBezelWithFrame
    // repeats this inset for its gradient and shade, so the two must stay equal.
    const QRectF r = frame.adjusted(gcFrameInset, gcFrameInset, -gcFrameInset, -gcFrameInset);
    if (mIsBackButton)
        return backButtonPath(r, mCornerRadius.value_or(gcDefaultBackCornerRadius));
    QPainterPath path;
    if (mCornerRadius)
        path.addRoundedRect(r, *mCornerRadius, *mCornerRadius);
    else
        path.addRect(r);
    return path;
}

void GUIButtonRenderer::drawBezelWithFrame(QPainter& painter, const QRectF& frame,
                                           const CellState_t& cell)
{
    // Stops that are already there win over the start colour. Without an end colour, the start
    // colour serves for both ends.
    if (mGradientStops.isEmpty() && mStartColor)
        mGradientStops = bezelGradientStops(*mStartColor, mEndColor.value_or(*mStartColor));
    const QRectF r = frame.adjusted(gcFrameInset, gcFrameInset, -gcFrameInset, -gcFrameInset);
    const QPainterPath path = bezelPath(frame);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!mGradientStops.isEmpty())
    {
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        gradient.setStops(mGradientStops);
        painter.fillPath(path, gradient);
    }
    if (mBorderColor)
        painter.strokePath(path, QPen(*mBorderColor, 1));
    if (const std::optional<double> shade = bezelShadeAlpha(cell.enabled, cell.highlighted))
    {
        // The shade is filled as a plain rectangle, so the clip is what keeps it inside rounded
        // corners or the arrow. It comes after the border and darkens the inner part of that as
        // well.
        painter.setClipPath(path);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(r, QColor::fromRgbF(0, 0, 0, static_cast<float>(*shade)));
    }
    // Undoes the clip, the render hint and the composition mode, so the caller's painter is left
    // as it was.
    painter.restore();
}
} // namespace gui
