#pragma once
// Table views that change how clicks and keys are handled, and a scroll view that hands
// wheel events on to the widget around it.

#include <QScrollArea>
#include <QTableView>

#include <functional>

namespace gui
{
// The beep of a refused click; QApplication::beep until replaced. An empty function
// restores it; returns the one it replaces.
using TableBeep_t = std::function<void()>;
TableBeep_t SetTableBeep(TableBeep_t beep);

// A Ctrl-click beeps and is ignored, so that no selection with gaps can be made. The Copy
// key copies the selected rows (gui::copy).
class GUIContiguousSelTableView : public QTableView
{
public:
    using QTableView::QTableView;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

class GUIKeyPressTableDelegate
{
public:
    virtual ~GUIKeyPressTableDelegate() = default;
    virtual void rowSelected() = 0;
    virtual void cancel() = 0;
    virtual void upPressedOnFirstRow() = 0;
};

// Enter, Return and Tab pick the selected row, Escape cancels, Up on the first row goes
// to the delegate; a click picks the row clicked. The Copy key copies the selected rows.
class GUIKeyPressTableView : public QTableView
{
public:
    using QTableView::QTableView;

    // Not owned.
    void setKeyDelegate(GUIKeyPressTableDelegate* delegate) { mKeyDelegate = delegate; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    GUIKeyPressTableDelegate* mKeyDelegate = nullptr;
};

class GUIPassThroughScrollView : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent* event) override;
};
} // namespace gui
