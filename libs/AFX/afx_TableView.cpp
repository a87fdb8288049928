#include "AFX/afx_TableView.h"

#include "GUI/gui_TableCopy.h"

namespace afx
{
namespace
{
// Return and Enter end an edit with this hint (Tab and Backtab with EditNextItem and
// EditPreviousItem, Escape with RevertModelCache).
bool EndedByReturn(QAbstractItemDelegate::EndEditHint hint)
{
    return hint == QAbstractItemDelegate::SubmitModelCache;
}
} // namespace

void AFXTableView::keyPressEvent(QKeyEvent* event)
{
    if (!gui::copyOnCopyKey(this, event))
        QTableView::keyPressEvent(event);
}

void AFXTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    if (EndedByReturn(hint))
        setFocus();
}

void AFXOutlineView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTreeView::closeEditor(editor, hint);
    if (EndedByReturn(hint))
        setFocus();
}
} // namespace afx
