#pragma once
// The frameless, floating window of a callout pop-up; whether it takes the keyboard focus
// is its delegate's answer (the pop-up controller's canBecomeKeyWindow).

#include "GUI/gui_GlassWindow.h"

namespace gui
{
class GUIPopUpWindow : public GUIGlassWindow
{
public:
    explicit GUIPopUpWindow(QWidget* parent = nullptr);
};
} // namespace gui
