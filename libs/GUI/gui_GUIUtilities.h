#pragma once
// Class methods of the kit's utilities as free functions: frame alignment, colours from
// hexadecimal text, the double-click interval, cross-fades, text replacement, point
// visibility, editable-text tests and text-fit tests.
//
// Coordinates are Qt's (y grows downwards). The alignment bits name edges, not
// coordinates: 0x10 keeps the bottom edge and "neither" keeps the top edge, as they do on
// screen, so with y downwards 0x10 moves y by the height difference and "neither" keeps y.

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

class QFont;
class QObject;
class QPoint;
class QWidget;

namespace gui
{
// Bits of the alignment word of frameFromOldFrame.
inline constexpr unsigned gcAlignKeepLeft = 0x01;
inline constexpr unsigned gcAlignKeepCentreX = 0x02;
inline constexpr unsigned gcAlignKeepCentreY = 0x08;
inline constexpr unsigned gcAlignKeepBottom = 0x10;

// The frame of the new size placed against the old frame. Horizontally: 0x01 keeps the
// left edge, else 0x02 the centre, else the right edge. Vertically: 0x10 keeps the bottom
// edge, else 0x08 the centre, else the top edge. Differences are whole numbers, halved
// towards zero for the centre (a difference of 5 moves by 2).
QRect frameFromOldFrame(const QRect& oldFrame, const QSize& newSize, unsigned alignment);

// An opaque colour from the number at the start of the text (blanks, an optional "0x",
// hexadecimal digits; more than 32 bits saturate): red from bits 16-23, green 8-15, blue
// 0-7. A null text, or one that does not begin with a hexadecimal number ("#FF8000"),
// gives black.
QColor colorFromHexString(const QString& text);

// Seconds: the platform's double-click interval, or 1.0 when it gives none.
double doubleClickInterval();
// The same from a platform interval in milliseconds (none when not above 0).
double doubleClickInterval(int platformMilliseconds);

// Durations of the kit's view animations in seconds; tests set them to 0, which applies
// the end state at once.
struct AnimationDurations_t
{
    double crossFade = 0.35;
    double viewExchange = 0.25;
    // Fading windows: in on show, out on close; the window closes after windowFadeOutClose.
    double windowFadeIn = 0.15;
    double windowFadeOut = 0.4;
    double windowFadeOutClose = 0.5;
    // A swipe view's swipe; a navigation stack's slide (and the title's fade and slide).
    double swipe = 0.25;
    double navigationSlide = 0.4;
};
AnimationDurations_t& AnimationDurations();

// How crossFadeView waits: 0 blocks until the animation has ended (serving the event
// loop); any other mode returns at once.
inline constexpr int gcAnimationBlocking = 0;
inline constexpr int gcAnimationNonBlocking = 1;

// Shows the new view, then fades it in and the old view out in one animation; the old
// view is hidden when the fade ends. Without an old view the new one is just shown.
void crossFadeView(QWidget* oldView, QWidget* newView, int blockingMode = gcAnimationBlocking);
// The same over that many seconds.
void crossFadeView(QWidget* oldView, QWidget* newView, int blockingMode, double seconds);

// Replaces every occurrence (case-sensitive) in the text of every label and line edit of
// the tree below the view (pages of tab widgets included).
void replaceOccurencesOf(const QString& find, const QString& replacement, QWidget* view);

// The point (in the window's coordinates) lies on the window, and the topmost window
// there is that window.
bool isPointVisible(const QPoint& point, const QWidget* window);

// The object takes typed text: an editable line edit, text edit, plain text edit or
// date-time edit.
bool isObjectEditableText(const QObject* object);

// The text laid out in the font at the rectangle's width less 32, wrapping at words, is
// at most as high as the rectangle (its height cut to a whole number).
bool willStringFit(const QString& text, const QFont& font, const QRectF& rect);
} // namespace gui
