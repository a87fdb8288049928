/*
 * Paints splitter dividers as a two-colour gradient with an optional border and a round grip. The
 * splitter gets its handles from createHandle, and each handle passes its painting back to the
 * view, so the dividers share one set of colours and switches. The gradient's two colours are
 * copied at the first painting, while the border colour, the inset and the grip switch are read at
 * each one.
 */
#include "GUI/gui_GradientSplitView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace gui
{
namespace
{
constexpr int scThickness = 8;
// The grip's gradient: calibrated white 0.5 to 0.8, both at alpha 0.8.
const QColor gcDimpleStart = QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.8f);
const QColor gcDimpleEnd = QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.8f);

QColor White(float level)
{
    return QColor::fromRgbF(level, level, level, 1.0f);
}

class Handle_t : public QSplitterHandle
{
public:
    Handle_t(Qt::Orientation orientation, GUIGradientSplitView* parent)
        : QSplitterHandle(orientation, parent), mView(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        mView->drawDividerInRect(painter, rect());
    }

private:
    // Not owned: the splitter is the handle's parent and deletes it.
    GUIGradientSplitView* mView;
};
} // namespace

GUIGradientSplitView::GUIGradientSplitView(QWidget* parent) : QSplitter(parent)
{
    commonInit();
}

GUIGradientSplitView::GUIGradientSplitView(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
{
    commonInit();
}

void GUIGradientSplitView::commonInit()
{
    setHandleWidth(scThickness);
    mBorderColor = White(2.0f / 3.0f);
    mGradientStartColor = White(0.98f);
    mGradientEndColor = White(0.9f);
}

QSplitterHandle* GUIGradientSplitView::createHandle()
{
    return new Handle_t(orientation(), this);
}

void GUIGradientSplitView::drawDividerInRect(QPainter& painter, const QRect& rect)
{
    if (!mGradient)
        mGradient = Gradient_t{mGradientStartColor, mGradientEndColor};
    // The grip's diameter is half the thickness: 4 for a divider of 8.
    const double d = dividerThickness() * 0.5;
    const QRectF r(rect);
    QRectF fill = r;
    QLinearGradient gradient;
    QRectF grip;
    // Dividers between widgets side by side are vertical.
    if (orientation() == Qt::Horizontal)
    {
        if (mShouldInsetGradient)
            fill.adjust(1, 0, -1, 0);
        gradient = QLinearGradient(fill.topLeft(), fill.topRight());
        // For a divider of 8 by 100 at the origin, d is 4, so x is floor((8 - 4) / 2) = 2 and y is
        // floor(50 - 2) = 48.
        grip = QRectF(std::floor((r.width() - d) * 0.5) + r.x(),
                      std::floor(r.height() * 0.5 - d * 0.5), d, d);
    }
    else
    {
        if (mShouldInsetGradient)
            fill.adjust(0, 1, 0, -1);
        gradient = QLinearGradient(fill.topLeft(), fill.bottomLeft());
        grip = QRectF(std::floor(r.width() * 0.5 - d * 0.5),
                      std::floor((r.height() - d) * 0.5) + r.y(), d, d);
    }
    gradient.setColorAt(0, mGradient->start);
    gradient.setColorAt(1, mGradient->end);
    // The border colour goes under the whole divider first; the inset gradient then covers all but
    // one pixel along each long side.
    if (mShouldInsetGradient)
        painter.fillRect(r, mBorderColor);
    painter.fillRect(fill, gradient);
    if (!mShouldDrawDimple)
        return;
    // Antialiasing is wanted for the round grip alone, so the caller's painter gets its old state
    // back.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath oval;
    oval.addEllipse(grip);
    QLinearGradient dimple(grip.topLeft(), grip.bottomLeft());
    dimple.setColorAt(0, gcDimpleStart);
    dimple.setColorAt(1, gcDimpleEnd);
    painter.fillPath(oval, dimple);
    painter.restore();
}
} // namespace gui
