/*
 * Paints progress as a wedge over a translucent disc. Setting the fraction stores whole degrees
 * and schedules a repaint, and painting reads those degrees and the active flag; only the disc
 * shows while both are unset.
 */
#include "GUI/gui_CircularProgressIndicator.h"

#include <QPainter>
#include <QPainterPath>

namespace gui
{
namespace
{
constexpr int gcFullCircle = 360;
constexpr double gcStartAngle = 90;
// The wedge's radius is the disc's less a thirtieth of the width.
constexpr double gcRimShare = 30;
} // namespace

GUICircularProgressIndicator::GUICircularProgressIndicator(QWidget* parent) : QWidget(parent) {}

void GUICircularProgressIndicator::setPercentage(float fraction)
{
    // Truncation holds back the full circle: 0.999 gives 359.64, stored as 359.
    mDegrees = static_cast<std::int32_t>(fraction * gcFullCircle);
    // A fraction of 0 leaves the flag alone, so ending a task takes setActive(false).
    if (mDegrees > 0)
        mIsActive = true;
    update();
}

void GUICircularProgressIndicator::timerDidFire()
{
    if (mIsActive || (mDegrees != 0 && mDegrees != gcFullCircle))
        update();
}

void GUICircularProgressIndicator::paintEvent(QPaintEvent*)
{
    const QRectF bounds = rect();
    const QPointF centre((bounds.x() + bounds.width()) * 0.5, (bounds.y() + bounds.height()) * 0.5);
    // Half the width alone sets the radius, so a widget lower than wide cuts the disc off.
    const double radius = centre.x() - bounds.x();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    painter.fillPath(disc, QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.25f));
    if (mDegrees == 0 && !mIsActive)
        return;
    const double inner = radius - bounds.width() / gcRimShare;
    QPainterPath wedge(centre);
    // Qt's angles run counter-clockwise, hence the negative sweep.
    wedge.arcTo(QRectF(centre.x() - inner, centre.y() - inner, 2 * inner, 2 * inner), gcStartAngle,
                -mDegrees);
    wedge.closeSubpath();
    painter.fillPath(wedge, QColor::fromRgbF(0, 0.486f, 0.764f, 1.0f));
}
} // namespace gui
