#pragma once
// A slider drawn as a thin rounded bar: a gradient left of the knob, another right of it, and
// an optional highlighted section (the part of a video already loaded, for example) given as
// fractions of the bar's width. The scrubber tells its delegate each time the knob's
// rectangle changes; any change repaints the whole scrubber (QSlider's own updates do).

#include <QColor>
#include <QGradientStops>
#include <QPainterPath>
#include <QRectF>
#include <QSlider>

class QPainter;

namespace gui
{
class GUIScrubber;

class GUIScrubberDelegate
{
public:
    virtual ~GUIScrubberDelegate() = default;
    virtual void knobUpdated(GUIScrubber* scrubber) = 0;
};

inline constexpr double gcScrubberBarHeight = 8;
inline constexpr double gcScrubberBarRadius = 4;

// The section's shape in the bar rectangle, as fractions s and e of its width: round on the
// ends that reach the bar's ends. A start below 0 counts as 0.
QPainterPath videoSectionPath(const QRectF& bar, double start, double end);

class GUIScrubberCell
{
public:
    explicit GUIScrubberCell(GUIScrubber* controlView = nullptr);

    QGradientStops leftGradient() const { return mLeftGradient; }
    void setLeftGradient(const QGradientStops& stops) { mLeftGradient = stops; }
    QGradientStops rightGradient() const { return mRightGradient; }
    void setRightGradient(const QGradientStops& stops) { mRightGradient = stops; }
    QColor outlineColor() const { return mOutlineColor; }
    void setOutlineColor(const QColor& color) { mOutlineColor = color; }
    QGradientStops videoSectionGradient() const { return mVideoSectionGradient; }
    void setVideoSectionGradient(const QGradientStops& stops) { mVideoSectionGradient = stops; }
    QRectF knobRect() const { return mKnobRect; }
    bool willDrawVideoSection() const { return mWillDrawVideoSection; }
    double videoStartPoint() const { return mVideoStartPoint; }
    double videoEndPoint() const { return mVideoEndPoint; }

    // Stores the knob's rectangle; a change is told to the scrubber (knobUpdated).
    void drawKnob(const QRectF& knobRect);
    // The 8-px bar in the bar rectangle (4 px lower with tick marks unless flipped, higher
    // when flipped), split at the knob's centre, and the section when it is on.
    void drawBarInside(QPainter& painter, const QRectF& bar, bool flipped,
                       bool hasTickMarks = false) const;
    void setVideoSection(double start, double end);
    void removeVideoGradientSection() { mWillDrawVideoSection = false; }

private:
    GUIScrubber* mControlView;
    QGradientStops mLeftGradient;
    QGradientStops mRightGradient;
    QColor mOutlineColor;
    QRectF mKnobRect;
    QGradientStops mVideoSectionGradient;
    double mVideoStartPoint = 0;
    double mVideoEndPoint = 0;
    bool mWillDrawVideoSection = false;
};

class GUIScrubber : public QSlider
{
public:
    explicit GUIScrubber(QWidget* parent = nullptr);

    GUIScrubberCell& cell() { return mCell; }
    // Not owned.
    void setScrubberDelegate(GUIScrubberDelegate* delegate) { mScrubberDelegate = delegate; }
    void knobUpdated();
    // The section from the current value over that length (slider units).
    void drawVideoGradient(double length);
    // The section from the current value to the position, when the position lies beyond it.
    void drawVideoGradientFromCurrentValueToPosition(double position);
    void removeVideoGradientSection();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GUIScrubberCell mCell;
    GUIScrubberDelegate* mScrubberDelegate = nullptr;
};
} // namespace gui
