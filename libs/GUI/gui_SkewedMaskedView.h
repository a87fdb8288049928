#pragma once
// A view that flattens its child widgets into one picture when it is shown (or at its first
// paint, whichever comes first) and shows it cut to a parallelogram slanting right by 20 px:
// on screen its bottom edge runs from x = 0 to W − 20 and its top edge from 20 to W. From
// then on it has no children; later changes of the former children do not show. Making the
// picture on showing matters: a child that paints its own background and covers the view
// keeps the view's own paint from being called at all.

#include <QImage>
#include <QPolygonF>
#include <QWidget>

namespace gui
{
inline constexpr double gcMaskSlant = 20;

// The parallelogram of a view of that size, in Qt coordinates (y down).
QPolygonF skewedMaskPolygon(const QSizeF& size);

class GUISkewedMaskedView : public QWidget
{
public:
    using QWidget::QWidget;

    // Makes the picture again at the next paint (from the children there are then).
    void awakeFromNib() { mHasMasked = false; }
    bool hasMasked() const { return mHasMasked; }
    const QImage& maskedImage() const { return mMaskedImage; }
    void createMaskedImage();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool mHasMasked = false;
    QImage mMaskedImage;
};
} // namespace gui
