#pragma once
// A splitter whose handles (dividers) are a gradient with an optional one-pixel border
// along their long sides and a round grip (the dimple) in their middle.
//
// A Qt::Horizontal splitter (widgets side by side) has vertical dividers: the gradient
// runs from the start colour on the left to the end colour on the right. A Qt::Vertical
// splitter has horizontal dividers: start colour at the top. The gradient's colours are
// taken at the first painting of a divider and kept.

#include <QColor>
#include <QSplitter>

#include <optional>

namespace gui
{
class GUIGradientSplitView : public QSplitter
{
public:
    explicit GUIGradientSplitView(QWidget* parent = nullptr);
    explicit GUIGradientSplitView(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The divider's thickness in pixels; 8 at creation.
    int dividerThickness() const { return handleWidth(); }
    void setDividerThickness(int thickness) { setHandleWidth(thickness); }

    // Light grey (white 2/3) at creation.
    QColor borderColor() const { return mBorderColor; }
    void setBorderColor(const QColor& colour) { mBorderColor = colour; }
    // White 0.98 and 0.9 at creation.
    QColor gradientStartColor() const { return mGradientStartColor; }
    void setGradientStartColor(const QColor& colour) { mGradientStartColor = colour; }
    QColor gradientEndColor() const { return mGradientEndColor; }
    void setGradientEndColor(const QColor& colour) { mGradientEndColor = colour; }
    // On at creation.
    bool drawDimple() const { return mShouldDrawDimple; }
    void setDrawDimple(bool draw) { mShouldDrawDimple = draw; }
    bool insetGradient() const { return mShouldInsetGradient; }
    void setInsetGradient(bool inset) { mShouldInsetGradient = inset; }

    // Paints one divider into its rectangle.
    void drawDividerInRect(QPainter& painter, const QRect& rect);

protected:
    QSplitterHandle* createHandle() override;

private:
    struct Gradient_t
    {
        QColor start;
        QColor end;
    };

    void commonInit();

    std::optional<Gradient_t> mGradient;
    bool mShouldInsetGradient = true;
    bool mShouldDrawDimple = true;
    QColor mBorderColor;
    QColor mGradientStartColor;
    QColor mGradientEndColor;
};
} // namespace gui
