#pragma once
// The bezel of the kit's dark buttons and pop-up buttons: a four-stop vertical gradient in a
// rectangle, a rounded rectangle or a back-arrow shape, a one-pixel outline, and a black shade
// over disabled and pressed buttons.
//
// Colours whose red, green and blue are equal count as grey (calibrated white) colours: Qt
// keeps no grey colour space of its own. The back-arrow shape is the same either way up.

#include <QColor>
#include <QGradientStops>
#include <QPainterPath>
#include <QRectF>

#include <optional>

class QPainter;

namespace gui
{
// Stops at 0.0, 0.1, 0.9 and 1.0. RGB start colours: start brightened by 0.45, start, end,
// end darkened by 0.25 (same hue, saturation and alpha). Grey start colours: white of the
// start + 0.25, start, end, white of the start − 0.15 (opaque; not from the end colour).
QGradientStops bezelGradientStops(const QColor& start, const QColor& end);
// The frame's back-arrow outline: the tip at the middle of the left edge, 12 wide, corners
// of radius d on the right.
QPainterPath backButtonPath(const QRectF& rect, double d);
// The black shade's alpha: 0.3 disabled, 0.35 pressed, none otherwise.
std::optional<double> bezelShadeAlpha(bool enabled, bool highlighted);

inline constexpr double gcDefaultBackCornerRadius = 3;
inline constexpr double gcBackArrowWidth = 12;

class GUIButtonRenderer
{
public:
    // The state of the cell being drawn.
    struct CellState_t
    {
        bool enabled = true;
        bool highlighted = false;
    };

    std::optional<QColor> startColor() const { return mStartColor; }
    void setStartColor(std::optional<QColor> color) { mStartColor = color; }
    std::optional<QColor> endColor() const { return mEndColor; }
    void setEndColor(std::optional<QColor> color) { mEndColor = color; }
    // None for square corners.
    std::optional<double> cornerRadius() const { return mCornerRadius; }
    void setCornerRadius(std::optional<double> radius) { mCornerRadius = radius; }
    std::optional<QColor> textColor() const { return mTextColor; }
    void setTextColor(std::optional<QColor> color) { mTextColor = color; }
    std::optional<QColor> borderColor() const { return mBorderColor; }
    void setBorderColor(std::optional<QColor> color) { mBorderColor = color; }
    bool isBackButton() const { return mIsBackButton; }
    void setIsBackButton(bool flag) { mIsBackButton = flag; }

    // Built at the first draw with a start colour and kept: later colour changes do not
    // rebuild it. Empty until then.
    const QGradientStops& gradientStops() const { return mGradientStops; }
    // The shape the bezel of the frame takes.
    QPainterPath bezelPath(const QRectF& frame) const;
    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, const CellState_t& cell);

private:
    QGradientStops mGradientStops;
    std::optional<QColor> mStartColor;
    std::optional<QColor> mEndColor;
    std::optional<double> mCornerRadius;
    std::optional<QColor> mTextColor;
    std::optional<QColor> mBorderColor;
    bool mIsBackButton = false;
};
} // namespace gui
