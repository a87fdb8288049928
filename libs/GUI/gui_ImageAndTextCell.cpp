/*
 * Draws an item in three steps: the style paints the background and selection, then the image and
 * the text are laid over it by hand. Painting, sizing and editor placement all fetch the image
 * through Image and measure it in device-independent pixels, so they work from the same image
 * size. For painting and sizing the decoration is taken out of the style's option, or the style
 * would draw or count the icon a second time.
 */
#include "GUI/gui_ImageAndTextCell.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace gui
{
namespace
{
// Space before the image and after the image's slice.
constexpr int scImageGap = 3;
// How far the text moves right, and down in a tree.
constexpr int scTextOffset = 2;

// The type of the decoration decides: a pixmap is used as it is, an image is converted and an icon
// is rendered at the view's icon size. Anything else, a plain colour included, gives a null
// pixmap, which the callers treat as no image.
QPixmap Image(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QVariant value = index.data(Qt::DecorationRole);
    if (value.typeId() == QMetaType::QPixmap)
        return value.value<QPixmap>();
    if (value.typeId() == QMetaType::QImage)
        return QPixmap::fromImage(value.value<QImage>());
    if (value.typeId() == QMetaType::QIcon)
        return value.value<QIcon>().pixmap(option.decorationSize);
    return {};
}

int SliceWidth(const QSize& imageSize)
{
    // An image 16 wide takes 19: it starts 3 in and ends exactly at the slice's edge.
    return imageSize.isEmpty() ? 0 : imageSize.width() + scImageGap;
}

QStyle* Style(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}
} // namespace

QRect GUIImageAndTextCell::imageFrameForCellFrame(const QRect& cellFrame, const QSize& imageSize)
{
    if (imageSize.isEmpty())
        return {};
    // Rounding up puts the odd pixel above the image: a row of 21 and an image of 16 give 2.5, so
    // 3 above and 2 below. An image taller than the cell starts above it.
    const int y = cellFrame.y() +
                  static_cast<int>(std::ceil((cellFrame.height() - imageSize.height()) * 0.5));
    return QRect(QPoint(cellFrame.x() + scImageGap, y), imageSize);
}

QRect GUIImageAndTextCell::textFrameForCellFrame(const QRect& cellFrame, const QSize& imageSize,
                                                 bool inOutlineView)
{
    // For a cell 100 wide at x 0 and an image of 16, the rest is 81 wide from x 19; the shift
    // keeps that width, so the text frame starts at 21.
    const QRect rest = cellFrame.adjusted(SliceWidth(imageSize), 0, 0, 0);
    return rest.translated(scTextOffset, inOutlineView ? scTextOffset : 0);
}

void GUIImageAndTextCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QPixmap image = Image(option, index);
    const QSize imageSize = image.deviceIndependentSize().toSize();
    item.features &= ~QStyleOptionViewItem::HasDecoration;
    item.icon = QIcon();
    // Kept aside before it is cleared, so that the style paints an empty item and the text is
    // drawn once, below.
    const QString text = item.text;
    item.text.clear();
    QStyle* style = Style(option);
    // The background and selection span the whole cell, image slice included.
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    if (!image.isNull())
        painter->drawPixmap(imageFrameForCellFrame(option.rect, imageSize), image);
    const bool inTree = qobject_cast<const QTreeView*>(option.widget) != nullptr;
    const QRect textFrame = textFrameForCellFrame(option.rect, imageSize, inTree);
    const QPalette::ColorRole role =
        (option.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    // The font and pen are put back afterwards, because the view goes on using the painter for
    // other items.
    painter->save();
    painter->setFont(item.font);
    painter->setPen(option.palette.color(role));
    // In a tree the text hangs from the top of its lowered frame, as the original's text
    // cells draw; elsewhere it is centred.
    Qt::Alignment alignment = item.displayAlignment;
    if (inTree)
        alignment = (alignment & ~Qt::AlignVertical_Mask) | Qt::AlignTop;
    painter->drawText(textFrame, static_cast<int>(alignment),
                      item.fontMetrics.elidedText(text, item.textElideMode, textFrame.width()));
    painter->restore();
}

QSize GUIImageAndTextCell::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    item.features &= ~QStyleOptionViewItem::HasDecoration;
    item.icon = QIcon();
    const QSize plain =
        Style(option)->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), item.widget);
    const QSize imageSize = Image(option, index).deviceIndependentSize().toSize();
    // A plain size of 50 by 14 becomes 69 by 16 with a 16 pixel image, and 53 by 14 without one.
    const QSize wide = plain + QSize(imageSize.isEmpty() ? scImageGap : SliceWidth(imageSize), 0);
    // A row never cuts its image: a 16 px icon beside a small font needs the taller row.
    return {wide.width(), std::max(wide.height(), imageSize.height())};
}

void GUIImageAndTextCell::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    const QSize imageSize = Image(option, index).deviceIndependentSize().toSize();
    // Only the left edge moves: by 19 for an image 16 wide, and by 3 when there is none.
    item.rect = option.rect.adjusted(imageSize.width() + scImageGap, 0, 0, 0);
    QStyledItemDelegate::updateEditorGeometry(editor, item, index);
}
} // namespace gui
