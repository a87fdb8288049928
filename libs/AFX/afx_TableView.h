#pragma once
// A table and a tree whose edits, when ended with Return or Enter, leave the edited row
// current and selected without editing the next one, and give the view the focus. Ending
// an edit with Tab or Backtab moves on as usual. In the table the Copy key copies the
// selected rows (gui::copy).

#include <QTableView>
#include <QTreeView>

namespace afx
{
class AFXTableView : public QTableView
{
public:
    using QTableView::QTableView;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
};

class AFXOutlineView : public QTreeView
{
public:
    using QTreeView::QTreeView;

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
};
} // namespace afx
