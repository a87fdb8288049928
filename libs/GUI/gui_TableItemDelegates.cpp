#include "GUI/gui_TableItemDelegates.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace gui
{
namespace
{
// Room around a progress cell's text line.
constexpr int gcProgressTextMargin = 4;
// The gaps of GUIProgressTextFieldCell::divideFrame: before the icon and after it.
constexpr int gcProgressIconGaps = 6;

// The whole row of the cell, across every column of the view (the cell alone elsewhere).
QRect RowRect(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (view == nullptr || index.model() == nullptr)
        return option.rect;
    const int last = index.model()->columnCount(index.parent()) - 1;
    const int left = view->visualRect(index.siblingAtColumn(0)).left();
    const int right = std::max(view->viewport()->width() - 1,
                               view->visualRect(index.siblingAtColumn(last)).right());
    return QRect(QPoint(std::min(left, option.rect.left()), option.rect.top()),
                 QPoint(std::max(right, option.rect.right()), option.rect.bottom()));
}

bool Selected(const QStyleOptionViewItem& option)
{
    return option.state.testFlag(QStyle::State_Selected);
}

// The item's text and decoration as the style draws them, without a selection of its own.
void PaintContent(const QStyledItemDelegate& delegate, QPainter* painter,
                  const QStyleOptionViewItem& option, const QModelIndex& index)
{
    QStyleOptionViewItem item = option;
    item.state &= ~QStyle::State_Selected;
    if (Selected(option))
        item.palette.setColor(QPalette::Text, option.palette.color(QPalette::HighlightedText));
    delegate.QStyledItemDelegate::paint(painter, item, index);
}

std::int32_t GroupType(const QModelIndex& index)
{
    bool isType = false;
    for (int column = 0; column < index.model()->columnCount(index.parent()); ++column)
    {
        const int cell = index.siblingAtColumn(column).data(gcRowGroupTypeRole).toInt(&isType);
        if (isType)
            return cell;
    }
    return GUIGroupedTableRowView::eSingle;
}

QStyle* DelegateStyle(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}
} // namespace

GUITableRowDelegate::GUITableRowDelegate(const GUITableRowView& row, QObject* parent)
    : QStyledItemDelegate(parent), mRow(row)
{
}

void GUITableRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const QRectF row(RowRect(option, index));
    painter->save();
    painter->setClipRect(option.rect);
    painter->setRenderHint(QPainter::Antialiasing);
    mRow.drawBackgroundInRect(*painter, row);
    if (Selected(option))
        mRow.drawSelectionInRect(*painter, row);
    painter->restore();
    PaintContent(*this, painter, option, index);
}

GUIGroupedTableRowDelegate::GUIGroupedTableRowDelegate(const GUIGroupedTableRowView& row,
                                                       QObject* parent)
    : QStyledItemDelegate(parent), mRow(row)
{
}

void GUIGroupedTableRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    GUIGroupedTableRowView row = mRow;
    row.setType(GroupType(index));
    const QRectF bounds(RowRect(option, index));
    painter->save();
    painter->setClipRect(option.rect);
    painter->setRenderHint(QPainter::Antialiasing);
    if (Selected(option))
        row.drawSelectionInRect(*painter, bounds, false);
    else
        row.drawBackgroundInRect(*painter, bounds, false);
    painter->restore();
    PaintContent(*this, painter, option, index);
}

void GUIProgressTextFieldDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    item.text.clear();
    item.icon = QIcon();
    item.features &= ~QStyleOptionViewItem::HasDecoration;
    // The style's panel: background and selection across the whole cell.
    DelegateStyle(option)->drawControl(QStyle::CE_ItemViewItem, &item, painter, option.widget);
    GUIProgressTextFieldCell cell;
    cell.setObjectValue(index.data(Qt::DisplayRole));
    cell.setDarkBackground(Selected(option));
    painter->save();
    painter->setFont(option.font);
    painter->setPen(
        option.palette.color(Selected(option) ? QPalette::HighlightedText : QPalette::Text));
    cell.drawWithFrame(*painter, option.rect);
    painter->restore();
}

QSize GUIProgressTextFieldDelegate::sizeHint(const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    GUIProgressTextFieldCell cell;
    cell.setObjectValue(index.data(Qt::DisplayRole));
    const QSize icon =
        cell.image().isNull() ? QSize() : cell.image().deviceIndependentSize().toSize();
    const int text = option.fontMetrics.horizontalAdvance(cell.stringValue());
    return {text + icon.width() + gcProgressIconGaps + gcProgressTextMargin,
            std::max(option.fontMetrics.height() + gcProgressTextMargin, icon.height())};
}

void GUIProgressTextFieldDelegate::updateEditorGeometry(QWidget* editor,
                                                        const QStyleOptionViewItem& option,
                                                        const QModelIndex& index) const
{
    GUIProgressTextFieldCell cell;
    cell.setObjectValue(index.data(Qt::DisplayRole));
    editor->setGeometry(cell.editFrame(option.rect));
}
} // namespace gui
