/*
 * Paints a widget in layers: a vertical gradient in a plain or rounded rectangle, then an outline,
 * then one-pixel edge lines. The setters here go through Change, which stores the value, drops the
 * cached gradient and schedules a repaint; paintEvent builds the gradient again when it finds
 * none. Only the start and end settings enter that cache, while the radius, stroke and line
 * settings are read at each painting.
 */
#include "GUI/gui_GradientView.h"

#include "GUI/gui_GUIUtilities.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace gui
{
namespace
{
// The colour of a role: the colour where set, else the text's colour where set.
std::optional<QColor> RoleColour(const std::optional<QColor>& colour, const QString& text)
{
    if (colour)
        return colour;
    // A null text means the role is unset and nothing is drawn. A text that is set but not
    // hexadecimal, such as "#FF8000", still counts and gives black.
    if (!text.isNull())
        return colorFromHexString(text);
    return std::nullopt;
}

// The alpha belongs to the text: a colour set directly keeps its own. Without an alpha the result
// is opaque.
QColor TextColour(const QString& text, const std::optional<double>& alpha)
{
    QColor colour = colorFromHexString(text);
    if (alpha)
        colour.setAlphaF(static_cast<float>(*alpha));
    return colour;
}

// One path for colours, texts and numbers. The old and new values are not compared, so setting the
// same value again also costs a new gradient and a repaint.
template <class T, class V> void Change(GUIGradientView& view, T& member, const V& value)
{
    member = value;
    view.invalidateGradient();
}
} // namespace

// The names are only listed here; what makes a property observed is that its setter calls Change.
// A new observed property needs both.
GUIGradientView::GUIGradientView(QWidget* parent)
    : QWidget(parent), mPropertiesForDisplay{QStringLiteral("startColor"),
                                             QStringLiteral("endColor"),
                                             QStringLiteral("topLineColor"),
                                             QStringLiteral("bottomLineColor"),
                                             QStringLiteral("cornerRadius"),
                                             QStringLiteral("startColorString"),
                                             QStringLiteral("endColorString"),
                                             QStringLiteral("topLineColorString"),
                                             QStringLiteral("bottomLineColorString"),
                                             QStringLiteral("startColorAlpha"),
                                             QStringLiteral("endColorAlpha")}
{
}

void GUIGradientView::invalidateGradient()
{
    mGradient.reset();
    update();
}

void GUIGradientView::setStartColor(const std::optional<QColor>& colour)
{
    Change(*this, mStartColor, colour);
}

void GUIGradientView::setEndColor(const std::optional<QColor>& colour)
{
    Change(*this, mEndColor, colour);
}

void GUIGradientView::setTopLineColor(const std::optional<QColor>& colour)
{
    Change(*this, mTopLineColor, colour);
}

void GUIGradientView::setBottomLineColor(const std::optional<QColor>& colour)
{
    Change(*this, mBottomLineColor, colour);
}

void GUIGradientView::setCornerRadius(const std::optional<double>& radius)
{
    Change(*this, mCornerRadius, radius);
}

void GUIGradientView::setStartColorString(const QString& text)
{
    Change(*this, mStartColorString, text);
}

void GUIGradientView::setEndColorString(const QString& text)
{
    Change(*this, mEndColorString, text);
}

void GUIGradientView::setTopLineColorString(const QString& text)
{
    Change(*this, mTopLineColorString, text);
}

void GUIGradientView::setBottomLineColorString(const QString& text)
{
    Change(*this, mBottomLineColorString, text);
}

void GUIGradientView::setStartColorAlpha(const std::optional<double>& alpha)
{
    Change(*this, mStartColorAlpha, alpha);
}

void GUIGradientView::setEndColorAlpha(const std::optional<double>& alpha)
{
    Change(*this, mEndColorAlpha, alpha);
}

// The start role decides whether there is a gradient: with neither a start colour nor a start text
// there is none, even where an end is set.
std::optional<GUIGradientView::Gradient_t> GUIGradientView::MakeGradient() const
{
    // Without an end colour the end text is used with its alpha, and a null end text gives black:
    // a white start with no end settings fades from white to black.
    if (mStartColor)
        return Gradient_t{*mStartColor,
                          mEndColor.value_or(TextColour(mEndColorString, mEndColorAlpha))};
    if (!mStartColorString.isNull())
        return Gradient_t{TextColour(mStartColorString, mStartColorAlpha),
                          TextColour(mEndColorString, mEndColorAlpha)};
    return std::nullopt;
}

void GUIGradientView::paintEvent(QPaintEvent*)
{
    const QRectF bounds(rect());
    // A pen one pixel wide is centred on its path, so the half-pixel inset makes the outline fill
    // whole pixels: at width 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
    const QRectF r = mStrokeColor ? bounds.adjusted(0.5, 0.5, -0.5, -0.5) : bounds;
    // Stays empty when no start is set; the fill is then skipped, but the outline and lines are
    // still drawn.
    if (!mGradient)
        mGradient = MakeGradient();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    if (mCornerRadius)
        shape.addRoundedRect(r, *mCornerRadius, *mCornerRadius);
    else
        shape.addRect(r);
    if (mGradient)
    {
        QLinearGradient fill(r.topLeft(), r.bottomLeft());
        fill.setColorAt(0, mGradient->start);
        fill.setColorAt(1, mGradient->end);
        painter.fillPath(shape, fill);
    }
    if (mStrokeColor)
        painter.strokePath(shape, QPen(*mStrokeColor, 1.0));

    // The lines are placed as in the unflipped original: (x, y from the bottom, w, h) in R's
    // size, turned into rows from the top of the bounds.
    const double w = r.width();
    const double h = r.height();
    const double height = bounds.height();
    // With a height of 50 and no stroke, the top line has yUp 49 and lands on row 50 - 49 - 1 = 0.
    // With a stroke h is 49, yUp is 48 and the row is 1.
    const auto line = [&](const std::optional<QColor>& colour, const QString& text, double x,
                          double yUp, double lineW, double lineH)
    {
        if (const std::optional<QColor> c = RoleColour(colour, text))
            painter.fillRect(QRectF(x, height - yUp - lineH, lineW, lineH), *c);
    };
    // Lines of one pixel are filled without smoothing to stay sharp. Being last, they cover the
    // gradient and outline, and they are not clipped to rounded corners.
    painter.setRenderHint(QPainter::Antialiasing, false);
    line(mTopLineColor, mTopLineColorString, 0, h - 1, w, 1);
    line(mBottomLineColor, mBottomLineColorString, 0, 0, w, 1);
    line(mLeftLineColor, mLeftLineColorString, 0, 0, 1, h);
    line(mRightLineColor, mRightLineColorString, w - 1, 0, 1, h);
}
} // namespace gui
