#include "GUI/gui_RoundedRectBox.h"

#include <QPainter>

namespace gui
{
GUIRoundedRectBox::GUIRoundedRectBox(QWidget* parent) : QWidget(parent) {}

void GUIRoundedRectBox::setCornerRadius(int radius)
{
    mCornerRadius = radius;
    update();
}

void GUIRoundedRectBox::setFillColor(const QColor& colour)
{
    mFillColor = colour;
    update();
}

void GUIRoundedRectBox::setBorderColor(const QColor& colour)
{
    mBorderColor = colour;
    update();
}

void GUIRoundedRectBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so that the 1-px border lies on whole pixels.
    const QRectF shape(0.5, 0.5, width() - 1.0, height() - 1.0);
    painter.setPen(mBorderColor);
    painter.setBrush(mFillColor);
    painter.drawRoundedRect(shape, mCornerRadius, mCornerRadius);
}
} // namespace gui
