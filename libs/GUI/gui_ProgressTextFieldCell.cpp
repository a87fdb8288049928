/*
 * Draws one table cell from stored state. A value is unpacked into the members, one routine splits
 * the cell rectangle between icon and text, and painting and editing share that split, so an
 * editor lies over the drawn name. The percentage alone decides whether a bar is painted.
 */
#include "GUI/gui_ProgressTextFieldCell.h"

#include <QLinearGradient>
#include <QPainter>

namespace gui
{
namespace
{
constexpr int gcProgressImageMargin = 3;
constexpr int gcTextGap = 6;

void FillGradient(QPainter& painter, const QRectF& rect, const QColor& start, const QColor& end)
{
    // Drawn at 90° in a table, a flipped view: the start colour at the top edge
    // (docs/interface-kit.md, "Vertical gradients").
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    painter.fillRect(rect, gradient);
}
} // namespace

void GUIProgressTextFieldCell::setObjectValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantMap)
    {
        const QVariantMap map = value.toMap();
        // A map without this key keeps the percentage set before it, while a missing image or name
        // clears the old one. The control size below then follows the kept percentage.
        if (map.contains(QStringLiteral("ProgressKey")))
            mProgressPercentage = map.value(QStringLiteral("ProgressKey")).toUInt();
        mImage = map.value(QStringLiteral("ImageKey")).value<QImage>();
        mControlSize = mProgressPercentage < gcNoProgress ? eSmallControlSize : eRegularControlSize;
        mText = map.value(QStringLiteral("NameKey")).toString();
    }
    else if (value.typeId() == QMetaType::QString)
        mText = value.toString();
}

void GUIProgressTextFieldCell::divideFrame(const QRect& cellFrame, QRect& imageFrame,
                                           QRect& textFrame) const
{
    if (mImage.isNull())
    {
        imageFrame = QRect();
        textFrame = cellFrame;
        return;
    }
    // Logical pixels: a 32 x 32 image with a device pixel ratio of 2 takes 16 x 16.
    const QSize icon = mImage.deviceIndependentSize().toSize();
    // Integer division truncates toward zero, also for an icon taller than the cell.
    const int offset = (cellFrame.height() - icon.height()) / 2;
    // With a cell at (10, 0) of 200 x 19 and a 16 x 16 icon, the offset is 3 / 2 = 1: the icon
    // lies at (13, 1), the text starts at x = 32 and is 178 wide, ending at the cell's right edge.
    imageFrame = QRect(cellFrame.x() + gcProgressImageMargin, cellFrame.y() + offset, icon.width(),
                       icon.height());
    textFrame = QRect(cellFrame.x() + gcTextGap + icon.width(), cellFrame.y(),
                      cellFrame.width() - gcTextGap - icon.width(), cellFrame.height());
}

QRect GUIProgressTextFieldCell::editFrame(const QRect& cellFrame) const
{
    QRect imageFrame;
    QRect textFrame;
    divideFrame(cellFrame, imageFrame, textFrame);
    return textFrame;
}

void GUIProgressTextFieldCell::drawWithFrame(QPainter& painter, const QRect& cellFrame) const
{
    QRect imageFrame;
    QRect textFrame;
    divideFrame(cellFrame, imageFrame, textFrame);
    if (!mImage.isNull())
    {
        if (mBackgroundColor.isValid())
            painter.fillRect(imageFrame, mBackgroundColor);
        // Qt's y already grows downwards: the icon is drawn upright as it is.
        painter.drawImage(imageFrame, mImage);
    }
    if (mProgressPercentage < gcNoProgress)
    {
        const QRectF track(textFrame);
        if (mDarkBackground)
        {
            const QColor tint = QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.4f);
            FillGradient(painter, track, tint, tint);
        }
        else
            FillGradient(painter, track, QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.8f),
                         QColor::fromRgbF(1, 1, 1, 0.8f));
        // At 25 percent a text frame 178 wide gets a bar of 44.5. At 0 percent only the track
        // shows.
        const QRectF bar(track.x(), track.y(), track.width() * mProgressPercentage / 100.0,
                         track.height());
        if (bar.width() > 0)
            FillGradient(painter, bar, QColor::fromRgbF(0.65f, 0.85f, 1, 1),
                         QColor::fromRgbF(0.23f, 0.53f, 0.9f, 1));
    }
    // Painted last, so that the name stays readable on top of the bar.
    painter.drawText(textFrame, Qt::AlignLeft | Qt::AlignVCenter, mText);
}
} // namespace gui
