#include "GUI/gui_SkewedMaskedView.h"

#include "GUI/gui_ViewAdditions.h"
#include "GUI/gui_ViewAllowsMenu.h"

#include <QPainter>

namespace gui
{
QPolygonF skewedMaskPolygon(const QSizeF& size)
{
    const double w = size.width();
    const double h = size.height();
    // The original's (0, 0), (20, H), (W, H), (W − 20, 0), counted from the bottom edge.
    return QPolygonF(
        {QPointF(0, h), QPointF(gcMaskSlant, 0), QPointF(w, 0), QPointF(w - gcMaskSlant, h)});
}

void GUISkewedMaskedView::createMaskedImage()
{
    mMaskedImage = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    mMaskedImage.fill(Qt::transparent);
    QPainter painter(&mMaskedImage);
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
    {
        const QImage content = contentImage(child);
        if (!content.isNull())
            painter.drawImage(child->geometry(), content);
    }
    // The children go; the picture stands for them.
    for (QWidget* child : children)
    {
        child->hide();
        child->setParent(nullptr);
        child->deleteLater();
    }
    QImage mask(size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        maskPainter.setPen(Qt::NoPen);
        maskPainter.setBrush(Qt::white);
        maskPainter.drawPolygon(skewedMaskPolygon(QSizeF(size())));
    }
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
    mHasMasked = true;
}

void GUISkewedMaskedView::showEvent(QShowEvent* event)
{
    if (!mHasMasked)
        createMaskedImage();
    QWidget::showEvent(event);
}

void GUISkewedMaskedView::paintEvent(QPaintEvent*)
{
    if (!mHasMasked)
        createMaskedImage();
    QPainter painter(this);
    painter.drawImage(rect(), mMaskedImage);
}

void GUISkewedMaskedView::contextMenuEvent(QContextMenuEvent* event)
{
    forwardContextMenuToParent(this, event);
}
} // namespace gui
