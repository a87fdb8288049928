/*
 * Paints push buttons and pop-up buttons in layers: the renderer's bezel with its shade first,
 * then the icon or double arrow, then the title, so the shade never darkens the text. Each cell
 * holds its own renderer, and the dark variants only configure it in their constructors. The back
 * button changes the layout through the virtual titleFrame and a wider size hint, while painting
 * stays in the base class.
 */
#include "GUI/gui_CustomButtonCells.h"

#include <QPainter>

namespace gui
{
namespace
{
constexpr double gcDarkStartWhite = 0.29;
constexpr double gcDarkEndWhite = 0.15;
constexpr double gcDarkCornerRadius = 3;
constexpr double gcDarkTextWhite = 0.9;
// The platform's dark grey.
constexpr double gcDisabledTitleWhite = 1.0 / 3.0;
constexpr int gcBackButtonExtraWidth = 14;
constexpr double gcBackTitleShift = 3;
constexpr double gcImageShift = 0.5;
constexpr double gcImageMargin = 6;
constexpr double gcPopUpInset = 1;
constexpr double gcPopUpTitleMargin = 8;
constexpr double gcPopUpArrowSpace = 14;

QColor CellWhite(double white)
{
    return QColor::fromRgbF(static_cast<float>(white), static_cast<float>(white),
                            static_cast<float>(white), 1.0f);
}
} // namespace

QColor cellTitleColor(const GUIButtonRenderer& renderer, bool enabled)
{
    // The disabled grey replaces even a text colour that was set; black stands in when an enabled
    // cell has none.
    if (!enabled)
        return CellWhite(gcDisabledTitleWhite);
    return renderer.textColor().value_or(QColor(Qt::black));
}

// Belongs before the first draw: the renderer keeps the gradient it builds then, so a later call
// would change the text and outline but not the gradient.
void setDarkLook(GUIButtonRenderer& renderer, bool isBackButton)
{
    renderer.setStartColor(CellWhite(gcDarkStartWhite));
    renderer.setEndColor(CellWhite(gcDarkEndWhite));
    renderer.setCornerRadius(gcDarkCornerRadius);
    renderer.setTextColor(CellWhite(gcDarkTextWhite));
    renderer.setBorderColor(QColor(Qt::black));
    renderer.setIsBackButton(isBackButton);
}

QPainterPath popUpDoubleArrowPath(const QRectF& frame)
{
    const double r = frame.right();
    const double m = frame.y() + frame.height() / 2;
    QPainterPath path;
    // Mirrors one triangle about the middle line. In a frame 100 by 24 the lower one runs from x
    // 88 to 93 at y 14 with its tip at (90.5, 18); the upper has its base at y 10 and tip at y 6.
    for (const double side : {1.0, -1.0})
    {
        path.moveTo(r - 12, m + 2 * side);
        path.lineTo(r - 7, m + 2 * side);
        path.lineTo(r - 9.5, m + 6 * side);
        path.closeSubpath();
    }
    return path;
}

GUICustomButtonCell::GUICustomButtonCell(const QString& title, QWidget* parent)
    : QPushButton(title, parent)
{
}

QRectF GUICustomButtonCell::titleFrame(const QRectF& frame) const
{
    return mControlSize == ControlSize_t::eRegular ? frame.translated(0, -1) : frame;
}

void GUICustomButtonCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = rect();
    mButtonRenderer.drawBezelWithFrame(painter, frame, {isEnabled(), isDown()});
    QRectF content = titleFrame(frame);
    if (!icon().isNull())
    {
        const QSize size = iconSize();
        // The icon follows the title's shift: in a regular cell 24 high, a 16-pixel icon starts at
        // y 11 - 8 + 0.5 = 3.5.
        const QPointF at(content.x() + gcImageMargin,
                         content.center().y() - size.height() / 2.0 + gcImageShift);
        painter.drawPixmap(at, icon().pixmap(size, isEnabled() ? QIcon::Normal : QIcon::Disabled));
        // The title is centred in what remains to the right of the icon, not in the whole cell.
        content.setLeft(at.x() + size.width());
    }
    painter.setPen(cellTitleColor(mButtonRenderer, isEnabled()));
    painter.drawText(content, Qt::AlignCenter, text());
}

GUIDarkButtonCell::GUIDarkButtonCell(const QString& title, QWidget* parent)
    : GUICustomButtonCell(title, parent)
{
    setDarkLook(buttonRenderer(), false);
}

GUIDarkBackButtonCell::GUIDarkBackButtonCell(const QString& title, QWidget* parent)
    : GUICustomButtonCell(title, parent)
{
    setDarkLook(buttonRenderer(), true);
}

QSize GUIDarkBackButtonCell::sizeHint() const
{
    return GUICustomButtonCell::sizeHint() + QSize(gcBackButtonExtraWidth, 0);
}

QRectF GUIDarkBackButtonCell::titleFrame(const QRectF& frame) const
{
    // Adds to the base shift, so a regular title moves 3 right and 1 up.
    return GUICustomButtonCell::titleFrame(frame).translated(gcBackTitleShift, 0);
}

GUICustomPopUpButtonCell::GUICustomPopUpButtonCell(QWidget* parent) : QComboBox(parent) {}

void GUICustomPopUpButtonCell::setPullsDown(bool flag)
{
    mPullsDown = flag;
    update();
}

void GUICustomPopUpButtonCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = rect();
    // Passes false for highlighted, so an open pop-up button gets no pressed shade.
    mButtonRenderer.drawBezelWithFrame(
        painter, frame.adjusted(gcPopUpInset, gcPopUpInset, -gcPopUpInset, -gcPopUpInset),
        {isEnabled(), false});
    if (!mPullsDown)
    {
        painter.setRenderHint(QPainter::Antialiasing);
        // The arrow keeps the text colour when the cell is disabled; only the title turns grey.
        painter.fillPath(popUpDoubleArrowPath(frame),
                         mButtonRenderer.textColor().value_or(QColor(Qt::black)));
    }
    painter.setPen(cellTitleColor(mButtonRenderer, isEnabled()));
    // The right-hand space stays reserved when no arrow is drawn. The arrow starts 12 from the
    // edge, which leaves 2 clear of the title.
    painter.drawText(frame.adjusted(gcPopUpTitleMargin, 0, -gcPopUpArrowSpace, 0),
                     Qt::AlignLeft | Qt::AlignVCenter, currentText());
}

GUIDarkPopUpButtonCell::GUIDarkPopUpButtonCell(QWidget* parent) : GUICustomPopUpButtonCell(parent)
{
    setDarkLook(buttonRenderer(), false);
}
} // namespace gui
