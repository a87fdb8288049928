/*
 * Keeps a frameless tool window's stacking and its focus behaviour in line with a level and a
 * delegate's answer. The delegate is asked again when it is set and at each show.
 */
#include "GUI/gui_GlassWindow.h"

namespace gui
{
GUIGlassWindow::GUIGlassWindow(QWidget* parent, Qt::WindowFlags)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setWindowLevel(std::nullopt);
}

void GUIGlassWindow::setGlassWindowDelegate(GUIGlassWindowDelegate* delegate)
{
    mGlassWindowDelegate = delegate;
    applyKeyPolicy();
}

bool GUIGlassWindow::canBecomeKeyWindow() const
{
    return mGlassWindowDelegate == nullptr || mGlassWindowDelegate->canBecomeKeyWindow();
}

void GUIGlassWindow::setWindowLevel(std::optional<int> level)
{
    mWindowLevel = level;
    // An unset level counts as 20 and so stays on top; a level of 0 or below does not.
    const bool onTop = level.value_or(gcDockWindowLevel) > 0;
    // Read before the flag changes, since afterwards the window is hidden and the answer is lost.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing a flag hides the window.
    if (visible)
        show();
}

void GUIGlassWindow::showEvent(QShowEvent* event)
{
    applyKeyPolicy();
    QWidget::showEvent(event);
}

void GUIGlassWindow::applyKeyPolicy()
{
    const bool key = canBecomeKeyWindow();
    setAttribute(Qt::WA_ShowWithoutActivating, !key);
    if (!isVisible())
        setWindowFlag(Qt::WindowDoesNotAcceptFocus, !key);
}
} // namespace gui
