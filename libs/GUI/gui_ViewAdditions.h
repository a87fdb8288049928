#pragma once
// Operations that every widget, window and button group has: screen conversions, width
// relative to another widget, placing subviews, snapshots of a widget's drawing, enabling
// a group of controls and clearing a group of toggle buttons.
//
// Coordinates are Qt's (y grows downwards); sizes are frame sizes. Centring is the same
// either way. The placements that measure from the origin (moveSubviewToTopLeft,
// addSubviewBelowSiblingViews) measure from Qt's origin, the top-left corner.

#include <QImage>
#include <QPointF>
#include <QRectF>

class QButtonGroup;
class QWidget;

namespace gui
{
// A widget is in a window when its top-level widget has a platform window (it has been
// shown). Then: the rectangle (widget coordinates) in global screen coordinates. Else:
// writes "-[NSView convertRectToScreen:]: trying to get screen frame from view that has no
// window attached" through win::Log and answers the rectangle in its top-level widget's
// coordinates.
QRectF convertRectToScreen(const QWidget* view, const QRectF& rect);
// The origin of convertRectToScreen of an empty rectangle at the point.
QPointF convertPointToScreen(const QWidget* view, const QPointF& point);
// convertRectToScreen of the widget's own rectangle.
QRectF screenRect(const QWidget* view);
// The screen point in the window's coordinates.
QPointF convertPointFromScreen(const QWidget* window, const QPointF& point);

// Sets the view's width from the reference's width w: 0 when margin + minimum > w, else
// w − margin + minimum kept within [minimum, maximum]. The height stays.
void resizeWidthRelativeToView(QWidget* view, const QWidget* reference, double margin,
                               double minWidth, double maxWidth);

// Centres the subview in the view's size along one or both axes, at whole coordinates; an
// axis along which the subview is larger than the view is left as it is.
void centerSubview(const QWidget* view, QWidget* subview);
void centerSubviewHorizontally(const QWidget* view, QWidget* subview);
void centerSubviewVertically(const QWidget* view, QWidget* subview);
// x = 0 and, when the subview is not higher than the view, y = 0.
void moveSubviewToTopLeft(const QWidget* view, QWidget* subview);

// The widget's drawing with its children on a transparent image of its size; a null image
// for a widget of no size.
QImage contentImage(QWidget* view);

// Moves every child widget down by the new subview's height, puts the new subview at
// (0, 0) and adds it; the view's own frame stays.
void addSubviewBelowSiblingViews(QWidget* view, QWidget* subview);

// For each direct child: labels and line edits keep their enabled state and take the palette's text
// colour of the enabled or disabled state; buttons, combo boxes, sliders and spin boxes
// are enabled or disabled; other widgets are left alone.
void setSubviewsEnabled(QWidget* view, bool enabled);

// Unchecks every button of the group, exclusive or not; the group's exclusiveness stays.
void deselectAllSegments(QButtonGroup* group);
} // namespace gui
