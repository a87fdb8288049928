#pragma once
// Layout operations that every control, text edit, tree view and menu has: titles and
// fonts that shrink to fit, sizing to content against one edge, drop retargeting and
// enabling the items of a menu.
//
// A control is a button, a label or a line edit; its text is its text() and its frame its
// geometry(). The text area is the frame less the widget's contents margins. Sizes are in
// points (QFont::pointSizeF). Vertical alignment bits flip as gui_GUIUtilities.h says.

#include <QModelIndex>
#include <QSizeF>
#include <QString>

class QMenu;
class QRectF;
class QTextEdit;
class QTreeView;
class QWidget;

namespace gui
{
// Sets the title in the largest application font, below the maximum size in steps of
// 0.1 pt, whose single-line width fits the control's width less the padding; never below
// the minimum. The maximum itself is never tried: a title that fits gets maximum − 0.1.
// Returns the point size set.
double setAutoSizedTitle(QWidget* control, const QString& title, double maximumFontSize,
                         double minimumFontSize, double padding);

// Sizes the control to its size hint plus twice the padding on each side length, placed
// against the old frame with frameFromOldFrame.
void sizeToFitWithAlignment(QWidget* control, unsigned alignment, double widthPadding = 0,
                            double heightPadding = 0);

// Sets the control's font face at the maximum size, then lowers it by 0.1 pt while the
// text clips and the size is above the minimum. When it still clips, writes
// "autosize font point size minimum reached, may have clipping for "<text>"" through
// win::Log (the text cut to 25 characters and "..."), unless suppressed.
void autosizeFont(QWidget* control, double maximumFontSize, double minimumFontSize,
                  bool usesSingleLineMode, bool suppressClippingWarningLog = false);

// Single line: the text's width with flexible width exceeds the frame width; else the
// height of the text wrapped at the frame width exceeds the frame height.
bool isTextClipping(const QWidget* control, bool usesSingleLineMode);
// The text's size wrapped at the frame width (height up to 10000), margins included.
QSizeF optimalSizeHeightFlexible(const QWidget* control);
// The text's size on one line (width up to 10000), margins included.
QSizeF optimalSizeWidthFlexible(const QWidget* control);

// Puts the text into the edit in its own font when the text laid out at the rectangle's
// width is lower than the rectangle there; otherwise in the application font at the
// first size at which it is, stepping down by 1 pt from the edit's size while the size is
// above the minimum (so the last step may end up to 1 pt below a minimum that is not a
// whole step away).
void setAutoSizedStringValue(QTextEdit* view, const QString& text, const QRectF& rect,
                             double minimumFontSize);

// Turns a proposed drop between the item's children into a drop onto a child: child
// index 0 or 1 gives the first child, N the N-th, counted over the rows the view shows.
// Invalid when the item has no row, the index is negative or there is no such child.
QModelIndex setDropOnItemForProposedItem(const QTreeView* view, const QModelIndex& item,
                                         int proposedChildIndex);

// Enables or disables every action of the menu except those whose object name (their
// action name) begins with "_", which keep their state.
void setAllItemsEnabled(QMenu* menu, bool enabled);
} // namespace gui
