/*
 * Paints table rows into a rectangle given by the caller, in two independent ways. GUITableRowView
 * is built by one of two factories and paints a rounded selection and a plain background, each
 * colour being optional. GUIGroupedTableRowView sends both its background and its selection
 * through drawWithFillColor, which takes the outline from shapeRect and adds a separator line. No
 * method here sets a clip, so what runs past the rectangle shows unless the painter is clipped.
 */
#include "GUI/gui_TableRowView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace gui
{
namespace
{
constexpr double gcGroupInset = 2.5;
constexpr double gcDash = 2;
} // namespace

// The flat colour stays unset. An empty stroke or background leaves out that painting step.
GUITableRowView GUITableRowView::gradientSelectionRow(const QColor& top, const QColor& bottom,
                                                      const std::optional<QColor>& selStroke,
                                                      double selCornerRadius,
                                                      const std::optional<QColor>& background)
{
    GUITableRowView row;
    row.mSelGradient = std::make_pair(top, bottom);
    row.mSelStrokeColor = selStroke;
    row.mSelCornerRadius = selCornerRadius;
    row.mBgColor = background;
    return row;
}

// The gradient must stay unset here, since drawSelectionInRect tests it before the flat colour.
GUITableRowView GUITableRowView::flatSelectionRow(const QColor& fill,
                                                  const std::optional<QColor>& selStroke,
                                                  double selCornerRadius,
                                                  const std::optional<QColor>& background)
{
    GUITableRowView row;
    row.mSelColor = fill;
    row.mSelStrokeColor = selStroke;
    row.mSelCornerRadius = selCornerRadius;
    row.mBgColor = background;
    return row;
}

void GUITableRowView::drawSelectionInRect(QPainter& painter, const QRectF& bounds) const
{
    QPainterPath shape;
    shape.addRoundedRect(bounds, mSelCornerRadius, mSelCornerRadius);
    if (mSelGradient)
    {
        // A table is a flipped view: the top colour starts at the top edge.
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
        gradient.setColorAt(0, mSelGradient->first);
        gradient.setColorAt(1, mSelGradient->second);
        painter.fillPath(shape, gradient);
    }
    else if (mSelColor)
        painter.fillPath(shape, *mSelColor);
    // Stroked after the fill, which would otherwise cover the inner half of the line.
    if (mSelStrokeColor)
        painter.strokePath(shape, QPen(*mSelStrokeColor, 1));
}

void GUITableRowView::drawBackgroundInRect(QPainter& painter, const QRectF& bounds) const
{
    if (mBgColor)
        painter.fillRect(bounds, *mBgColor);
}

GUIGroupedTableRowView::GUIGroupedTableRowView(std::int32_t type, const QColor& fill,
                                               const QColor& selectedFill, const QColor& stroke,
                                               double cornerRadius, std::uint32_t gridStyle)
    : mBgColor(fill), mSelBgColor(selectedFill), mStrokeColor(stroke), mCornerRadius(cornerRadius),
      mGridStyle(gridStyle), mType(type)
{
}

QRectF GUIGroupedTableRowView::shapeRect(const QRectF& bounds, bool floating) const
{
    // With a radius of 6, d is 8.5. A middle row from y = 0 to 20 is first inset to 2.5 to 17.5,
    // then stretched to -6 to 26. Its corners thus end exactly at 0 and 20, and only straight
    // sides lie within the row, ready to meet those of its neighbours.
    const double d = mCornerRadius + gcGroupInset;
    QRectF r = bounds.adjusted(gcGroupInset, gcGroupInset, -gcGroupInset, -gcGroupInset);
    switch (effectiveType(floating))
    {
    case eLast:
        r.setTop(r.top() - d);
        break;
    case eMiddle:
        r.setTop(r.top() - d);
        r.setBottom(r.bottom() + d);
        break;
    case eFirst:
        r.setBottom(r.bottom() + d);
        break;
    // A single row, and a type outside the enum, keeps all four rounded corners.
    default:
        break;
    }
    return r;
}

void GUIGroupedTableRowView::drawBackgroundInRect(QPainter& painter, const QRectF& bounds,
                                                  bool floating) const
{
    drawWithFillColor(painter, mBgColor, bounds, floating);
}

void GUIGroupedTableRowView::drawSelectionInRect(QPainter& painter, const QRectF& bounds,
                                                 bool floating) const
{
    drawWithFillColor(painter, mSelBgColor, bounds, floating);
}

void GUIGroupedTableRowView::drawWithFillColor(QPainter& painter, const QColor& fill,
                                               const QRectF& bounds, bool floating) const
{
    if (!painter.isActive())
        return;
    QPainterPath shape;
    shape.addRoundedRect(shapeRect(bounds, floating), mCornerRadius, mCornerRadius);
    painter.fillPath(shape, fill);
    painter.strokePath(shape, QPen(mStrokeColor, 1));
    // Types compared unsigned: negative types count as 2 or more.
    const auto type = static_cast<std::uint32_t>(effectiveType(floating));
    // Middle and last rows draw the line at their own top edge, so each joint gets one line and
    // the group's outer edges get none.
    if (mGridStyle == 0 || type < eMiddle)
        return;
    QPen pen(mStrokeColor, 1);
    // An equality test, not a bit test: 8 gives dashes, while 9 gives a solid line as other
    // non-zero styles do.
    if (mGridStyle == gcDashedHorizontalGridLineMask)
        pen.setDashPattern({gcDash, gcDash});
    painter.setPen(pen);
    painter.drawLine(QPointF(bounds.left() + gcGroupInset, bounds.top()),
                     QPointF(bounds.right() - gcGroupInset, bounds.top()));
}
} // namespace gui
