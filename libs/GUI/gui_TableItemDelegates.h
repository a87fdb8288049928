#pragma once
// Item delegates through which a table view paints with the kit's row and cell painters:
// rows with a GUITableRowView or a GUIGroupedTableRowView, a column of progress cells with
// GUIProgressTextFieldCell. The row delegates paint, in each cell, the part of the whole
// row that falls inside it, so that a row's shape runs unbroken across the columns; the
// item's text and decoration then come from the style, without the style's selection.

#include "GUI/gui_ProgressTextFieldCell.h"
#include "GUI/gui_TableRowView.h"

#include <QStyledItemDelegate>

namespace gui
{
// The place of a row in its group (GUIGroupedTableRowView::Type_t): an integer under this
// role of any cell of the row; a row without it stands alone (eSingle).
inline constexpr int gcRowGroupTypeRole = Qt::UserRole + 0x4750;

class GUITableRowDelegate : public QStyledItemDelegate
{
public:
    explicit GUITableRowDelegate(const GUITableRowView& row, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    GUITableRowView mRow;
};

class GUIGroupedTableRowDelegate : public QStyledItemDelegate
{
public:
    // The row view's own type is replaced by each row's.
    explicit GUIGroupedTableRowDelegate(const GUIGroupedTableRowView& row,
                                        QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    GUIGroupedTableRowView mRow;
};

// The cell's value (Qt::DisplayRole) is what GUIProgressTextFieldCell::setObjectValue takes:
// a text, or a map with "NameKey", "ProgressKey" and "ImageKey". A selected row tints the
// bar's track and draws the text in the highlighted text colour. Editors take the text frame.
class GUIProgressTextFieldDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The text's width after the icon, and the higher of the text line and the icon.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};
} // namespace gui
