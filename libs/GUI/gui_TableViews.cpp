/*
 * Changes how table views react to keys and clicks before QTableView sees them, and lets wheel
 * events through a scroll view. Both tables offer a key to copyOnCopyKey first and go on only when
 * it answers false. The beep is one function shared by the whole process, held in a static that is
 * made at first use.
 */
#include "GUI/gui_TableViews.h"

#include "GUI/gui_TableCopy.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace gui
{
namespace
{
TableBeep_t& Beep()
{
    static TableBeep_t beep;
    return beep;
}
} // namespace

TableBeep_t SetTableBeep(TableBeep_t beep)
{
    TableBeep_t old = std::move(Beep());
    // Assigned after the old function was moved out, as a moved-from std::function has no
    // specified content.
    Beep() = std::move(beep);
    return old;
}

void GUIContiguousSelTableView::keyPressEvent(QKeyEvent* event)
{
    if (!copyOnCopyKey(this, event))
        QTableView::keyPressEvent(event);
}

void GUIContiguousSelTableView::mousePressEvent(QMouseEvent* event)
{
    // Tested before the base class gets the press, so the selection stays as it was.
    if (event->modifiers().testFlag(Qt::ControlModifier))
    {
        if (Beep())
            Beep()();
        else
            QApplication::beep();
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

bool GUIKeyPressTableView::event(QEvent* event)
{
    // Tab picks a row instead of moving the focus.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab)
    {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QTableView::event(event);
}

void GUIKeyPressTableView::keyPressEvent(QKeyEvent* event)
{
    if (copyOnCopyKey(this, event))
        return;
    if (mKeyDelegate != nullptr)
    {
        switch (event->key())
        {
        case Qt::Key_Enter:
        case Qt::Key_Return:
        case Qt::Key_Tab:
            mKeyDelegate->rowSelected();
            return;
        case Qt::Key_Escape:
            mKeyDelegate->cancel();
            return;
        case Qt::Key_Up:
        {
            const QModelIndexList rows =
                selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
            // With no selected row, or with a lower one, Up moves the selection as usual.
            if (!rows.isEmpty() && rows.front().row() == 0)
            {
                mKeyDelegate->upPressedOnFirstRow();
                return;
            }
            break;
        }
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

void GUIKeyPressTableView::mousePressEvent(QMouseEvent* event)
{
    // The base class goes first, so that the selection is up to date when the delegate is told.
    QTableView::mousePressEvent(event);
    if (mKeyDelegate != nullptr)
        mKeyDelegate->rowSelected();
}

void GUIPassThroughScrollView::wheelEvent(QWheelEvent* event)
{
    // Ignored, the event goes on to the parent widget.
    event->ignore();
}
} // namespace gui
