#pragma once
// The bubble of a callout pop-up: a rounded body with at most one pointed tail towards the
// callout point. The bubble rectangle and the callout point count y upwards from the
// view's bottom edge, as the window rectangles of the original do; drawing turns them over.

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QWidget>

namespace gui
{
inline constexpr double gcPopUpTailWidth = 24;
inline constexpr double gcPopUpCornerRadius = 6;

// The bubble's outline (y upwards), counter-clockwise from the middle of the left edge.
// The body is inset by 1 when stroked; a tail is drawn only for a callout point beyond one
// edge and within the span of that edge.
QPainterPath popUpBubblePath(const QRectF& bubbleRect, const QPointF& calloutPoint,
                             double tailWidth, double cornerRadius, bool drawCallout,
                             bool shouldStroke);

class GUIPopUpView : public QWidget
{
public:
    // Tail width 24; bubble rectangle and callout point zero until set.
    explicit GUIPopUpView(QWidget* parent = nullptr);
    // For a frame: tail width min(0.2 × height, 24), the body above the tail, the tail
    // pointing down from the middle of the bottom edge.
    explicit GUIPopUpView(const QRect& frame, QWidget* parent = nullptr);

    QRectF bubbleRect() const { return mBubbleRect; }
    void setBubbleRect(const QRectF& rect);
    QPointF calloutPoint() const { return mCalloutPoint; }
    void setCalloutPoint(const QPointF& point);
    double tailWidth() const { return mTailWidth; }
    void setTailWidth(double width);
    double cornerRadius() const { return mCornerRadius; }
    void setCornerRadius(double radius);
    QColor backgroundColor() const { return mBackgroundColor; }
    void setBackgroundColor(const QColor& colour);
    QColor strokeColor() const { return mStrokeColor; }
    void setStrokeColor(const QColor& colour);
    bool drawCallout() const { return mDrawCallout; }
    void setDrawCallout(bool flag);
    bool shouldStroke() const { return mShouldStroke; }
    void setShouldStroke(bool flag);

    QPainterPath bubblePath() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF mBubbleRect;
    QPointF mCalloutPoint;
    double mTailWidth = gcPopUpTailWidth;
    double mCornerRadius = gcPopUpCornerRadius;
    QColor mBackgroundColor = Qt::white;
    QColor mStrokeColor = Qt::white;
    bool mDrawCallout = true;
    bool mShouldStroke = false;
};
} // namespace gui
