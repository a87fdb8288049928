/*
 * Builds the outline of a bubble with a tail and paints it. The view's setters only store values
 * and ask for a repaint; bubblePath passes them to popUpBubblePath, which walks the four edges in
 * turn and rounds each corner through ArcFromPoint. All of that geometry counts y upwards, and
 * paintEvent alone turns it into Qt's downward direction.
 */
#include "GUI/gui_PopUpView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace gui
{
namespace
{
constexpr double gcTailHeightShare = 0.2;

double Length(const QPointF& v)
{
    return std::hypot(v.x(), v.y());
}

// A line towards the corner, then an arc of the radius tangent to the lines from the
// current point to the corner and from the corner to the next point.
void ArcFromPoint(QPainterPath& path, const QPointF& corner, const QPointF& next, double radius)
{
    const QPointF toCurrent = path.currentPosition() - corner;
    const QPointF toNext = next - corner;
    const double a = Length(toCurrent);
    const double b = Length(toNext);
    // A zero length has no direction to divide out, and a zero radius no arc, so the corner stays
    // sharp.
    if (a <= 0 || b <= 0 || radius <= 0)
    {
        path.lineTo(corner);
        return;
    }
    const QPointF u = toCurrent / a;
    const QPointF v = toNext / b;
    // Rounding can push the product just past 1 or -1, where acos would give NaN.
    const double angle = std::acos(std::clamp(u.x() * v.x() + u.y() * v.y(), -1.0, 1.0));
    // Lines that fold back or run straight on have no tangent arc to draw.
    if (angle <= 0 || angle >= M_PI)
    {
        path.lineTo(corner);
        return;
    }
    const double reach = radius / std::tan(angle / 2);
    const QPointF start = corner + u * reach;
    const QPointF end = corner + v * reach;
    // Cubic approximation of the circular arc between the two tangent points.
    const double kappa = 4.0 / 3.0 * std::tan((M_PI - angle) / 4) / std::tan(angle / 2);
    path.lineTo(start);
    path.cubicTo(start - u * (reach * kappa), end - v * (reach * kappa), end);
}
} // namespace

QPainterPath popUpBubblePath(const QRectF& bubbleRect, const QPointF& calloutPoint,
                             double tailWidth, double cornerRadius, bool drawCallout,
                             bool shouldStroke)
{
    // The pen is centred on the outline, so without the inset half of the line would fall outside
    // the rectangle.
    const QRectF body = shouldStroke ? bubbleRect.adjusted(1, 1, -1, -1) : bubbleRect;
    const double x = body.x();
    const double y = body.y();
    const double w = body.width();
    const double h = body.height();
    // Whole-numbered edges keep straight lines on the pixel grid. As y counts upwards, bottom is
    // the smaller value.
    const double left = std::trunc(x);
    const double bottom = std::trunc(y);
    const double right = std::trunc(x + w);
    const double top = std::trunc(y + h);
    const double midX = std::trunc(x + w * 0.5);
    const double midY = std::trunc(y + h * 0.5);
    const double r = cornerRadius;
    const double half = tailWidth / 2;
    const double cx = calloutPoint.x();
    const double cy = calloutPoint.y();
    // Strict on both sides: a callout point diagonally off a corner is within neither span and
    // gets no tail.
    const bool betweenX = left < cx && cx < right;
    const bool betweenY = bottom < cy && cy < top;

    QPainterPath path;
    path.moveTo(left, midY);
    ArcFromPoint(path, {left, bottom}, {midX - half, bottom}, r);
    // Each tail's base is entered from the side the walk comes from, or the outline would cross
    // itself. The bottom edge runs left to right: with its line at y 24, a callout at (100, 0) and
    // a width of 24, the points are (88, 24), (100, 0) and (112, 24).
    if (drawCallout && betweenX && cy < bottom)
    {
        path.lineTo(cx - half, bottom);
        path.lineTo(cx, cy);
        path.lineTo(cx + half, bottom);
    }
    ArcFromPoint(path, {right, bottom}, {right, midY}, r);
    if (drawCallout && betweenY && cx > right)
    {
        path.lineTo(right, cy - half);
        path.lineTo(cx, cy);
        path.lineTo(right, cy + half);
    }
    ArcFromPoint(path, {right, top}, {midX - half, top}, r);
    // The top edge runs right to left, so the base starts at its right end.
    if (drawCallout && betweenX && cy > top)
    {
        path.lineTo(cx + half, top);
        path.lineTo(cx, cy);
        path.lineTo(cx - half, top);
    }
    ArcFromPoint(path, {left, top}, {left, midY}, r);
    if (drawCallout && betweenY && cx < left)
    {
        path.lineTo(left, cy + half);
        path.lineTo(cx, cy);
        path.lineTo(left, cy - half);
    }
    path.closeSubpath();
    return path;
}

GUIPopUpView::GUIPopUpView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

GUIPopUpView::GUIPopUpView(const QRect& frame, QWidget* parent) : GUIPopUpView(parent)
{
    setGeometry(frame);
    // A frame 100 high gets a tail width of 20 and a body 80 high; from a height of 120 on, the
    // tail stays at 24.
    mTailWidth = std::min(gcTailHeightShare * frame.height(), gcPopUpTailWidth);
    mBubbleRect = QRectF(0, mTailWidth, frame.width(), frame.height() - mTailWidth);
    mCalloutPoint = QPointF(frame.width() * 0.5, 0);
}

void GUIPopUpView::setBubbleRect(const QRectF& rect)
{
    mBubbleRect = rect;
    update();
}

void GUIPopUpView::setCalloutPoint(const QPointF& point)
{
    mCalloutPoint = point;
    update();
}

void GUIPopUpView::setTailWidth(double width)
{
    mTailWidth = width;
    update();
}

void GUIPopUpView::setCornerRadius(double radius)
{
    mCornerRadius = radius;
    update();
}

void GUIPopUpView::setBackgroundColor(const QColor& colour)
{
    mBackgroundColor = colour;
    update();
}

void GUIPopUpView::setStrokeColor(const QColor& colour)
{
    mStrokeColor = colour;
    update();
}

void GUIPopUpView::setDrawCallout(bool flag)
{
    mDrawCallout = flag;
    update();
}

void GUIPopUpView::setShouldStroke(bool flag)
{
    mShouldStroke = flag;
    update();
}

// Nothing is cached, so the path follows the latest values of the setters.
QPainterPath GUIPopUpView::bubblePath() const
{
    return popUpBubblePath(mBubbleRect, mCalloutPoint, mTailWidth, mCornerRadius, mDrawCallout,
                           mShouldStroke);
}

void GUIPopUpView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shift must come before the flip: in a view 100 high, y 10 then lands 90 below the top
    // edge.
    painter.translate(0, height());
    painter.scale(1, -1);
    const QPainterPath path = bubblePath();
    painter.fillPath(path, mBackgroundColor);
    // Stroked after the fill, so that the line lies on top of it.
    if (mShouldStroke)
        painter.strokePath(path, QPen(mStrokeColor, 1));
}
} // namespace gui
