/*
 * Names the pop-up's window and puts it at the floating level.
 */
#include "GUI/gui_PopUpWindow.h"

namespace gui
{
GUIPopUpWindow::GUIPopUpWindow(QWidget* parent) : GUIGlassWindow(parent)
{
    setObjectName(QStringLiteral("GUIPopUpWindow"));
    setWindowLevel(gcFloatingWindowLevel);
}
} // namespace gui
