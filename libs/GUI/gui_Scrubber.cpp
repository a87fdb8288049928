#include "GUI/gui_Scrubber.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionSlider>

#include <algorithm>

namespace gui
{
namespace
{
constexpr double gcBarWhiteDark = 0.05;
constexpr double gcBarWhiteLight = 0.15;
constexpr double gcTickShift = 4;

QColor ScrubberWhite(double white)
{
    const auto level = static_cast<float>(white);
    return QColor::fromRgbF(level, level, level, 1.0f);
}

QPainterPath Rounded(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, gcScrubberBarRadius, gcScrubberBarRadius);
    return path;
}

// A gradient at 90° as in an unflipped view: the first stop at the bottom edge.
void FillGradient(QPainter& painter, const QPainterPath& path, const QRectF& rect,
                  const QGradientStops& stops)
{
    QLinearGradient gradient(rect.bottomLeft(), rect.topLeft());
    gradient.setStops(stops);
    painter.fillPath(path, gradient);
}
} // namespace

QPainterPath videoSectionPath(const QRectF& bar, double start, double end)
{
    const double w = bar.width();
    const double x = bar.x();
    const double s = std::max(start, 0.0);
    const double cap = 2 * gcScrubberBarRadius;
    QPainterPath path;
    if (s > 0 && end < 1)
        path.addRect(QRectF(x + w * s, bar.y(), w * (end - s), bar.height()));
    else if (s == 0 && end >= 1)
        return Rounded(bar);
    else if (s == 0)
    {
        path.addRect(
            QRectF(x + gcScrubberBarRadius, bar.y(), w * end - gcScrubberBarRadius, bar.height()));
        path = path.united(Rounded(QRectF(x, bar.y(), cap, cap)));
    }
    else
    {
        path.addRect(QRectF(x + w * s, bar.y(), w - gcScrubberBarRadius - w * s, bar.height()));
        path = path.united(Rounded(QRectF(x + w - cap, bar.y(), cap, cap)));
    }
    return path;
}

GUIScrubberCell::GUIScrubberCell(GUIScrubber* controlView)
    : mControlView(controlView),
      mLeftGradient({{0, ScrubberWhite(gcBarWhiteDark)}, {1, ScrubberWhite(gcBarWhiteLight)}}),
      mRightGradient({{0, ScrubberWhite(gcBarWhiteDark)}, {1, ScrubberWhite(gcBarWhiteLight)}}),
      mOutlineColor(ScrubberWhite(gcBarWhiteDark)),
      mVideoSectionGradient({{0, QColor(Qt::transparent)}, {1, QColor(255, 149, 0)}})
{
}

void GUIScrubberCell::drawKnob(const QRectF& knobRect)
{
    const bool changed = knobRect != mKnobRect;
    mKnobRect = knobRect;
    if (changed && mControlView)
        mControlView->knobUpdated();
}

void GUIScrubberCell::drawBarInside(QPainter& painter, const QRectF& bar, bool flipped,
                                    bool hasTickMarks) const
{
    double y = bar.height() * 0.5 - gcScrubberBarHeight / 2;
    if (hasTickMarks)
        y += flipped ? -gcTickShift : gcTickShift;
    const double centre = mKnobRect.x() + mKnobRect.width() * 0.5;
    const QRectF left(0, y, centre, gcScrubberBarHeight);
    const QRectF right(centre, y, bar.width() - centre, gcScrubberBarHeight);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& [part, stops] :
         {std::pair(left, mLeftGradient), std::pair(right, mRightGradient)})
    {
        const QPainterPath path = Rounded(part);
        if (part.width() > 0)
            FillGradient(painter, path, part, stops);
        painter.strokePath(path, QPen(mOutlineColor, 1));
    }
    if (mWillDrawVideoSection)
    {
        const QRectF whole(bar.x(), y, bar.width(), gcScrubberBarHeight);
        FillGradient(painter, videoSectionPath(whole, mVideoStartPoint, mVideoEndPoint), whole,
                     mVideoSectionGradient);
    }
    painter.restore();
}

void GUIScrubberCell::setVideoSection(double start, double end)
{
    mVideoStartPoint = start;
    mVideoEndPoint = end;
    mWillDrawVideoSection = true;
}

GUIScrubber::GUIScrubber(QWidget* parent) : QSlider(Qt::Horizontal, parent), mCell(this) {}

void GUIScrubber::knobUpdated()
{
    if (mScrubberDelegate)
        mScrubberDelegate->knobUpdated(this);
}

void GUIScrubber::drawVideoGradient(double length)
{
    const double maximum = this->maximum();
    if (maximum == 0)
        return;
    mCell.setVideoSection(value() / maximum, (value() + length) / maximum);
    update();
}

void GUIScrubber::drawVideoGradientFromCurrentValueToPosition(double position)
{
    if (position > value())
        drawVideoGradient(position - value());
}

void GUIScrubber::removeVideoGradientSection()
{
    mCell.removeVideoGradientSection();
    update();
}

void GUIScrubber::paintEvent(QPaintEvent*)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect knob =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    mCell.drawKnob(knob);
    QPainter painter(this);
    mCell.drawBarInside(painter, rect(), true, tickPosition() != QSlider::NoTicks);
    option.subControls = QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}
} // namespace gui
