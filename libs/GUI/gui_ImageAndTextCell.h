#pragma once
// An item delegate that shows a small image before an item's text, for lists and trees.
// The image is the item's decoration (a QPixmap, QImage or QIcon at the view's icon size).
//
// Image frame: x = cell x + 3, y = cell y + ceil((cell height − image height) / 2), the
// image's size. Text: the cell less a slice of image width + 3 on the left (the whole cell
// without an image), moved 2 to the right (same width) and, in a tree view, 2 down; in a
// tree it is drawn from the top of that frame, elsewhere centred vertically.
// Size: the plain text item's size widened by image width + 3 (by 3 without an image), and at
// least as high as the image.

#include <QStyledItemDelegate>

namespace gui
{
class GUIImageAndTextCell : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QRect imageFrameForCellFrame(const QRect& cellFrame, const QSize& imageSize);
    // Where the text is drawn; an empty image size for none.
    static QRect textFrameForCellFrame(const QRect& cellFrame, const QSize& imageSize,
                                       bool inOutlineView);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Editors take the cell less the image's slice.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};
} // namespace gui
