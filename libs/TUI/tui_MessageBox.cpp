/*
 * The interactive box goes to gui::MessageBox with time-out 0.0; the silent one only lays the
 * style out and answers slot 0, the default button.
 */
#include "TUI/tui_MessageBox.h"

#include "GUI/gui_Alert.h"
#include "GUI/gui_MessageBoxStyle.h"

namespace tui
{
int MessageBox_t::Ask(const std::wstring& text, std::uint32_t style)
{
    return gui::MessageBox(nullptr, text, L"", style, 0.0);
}

int DummyMessageBox_t::Ask(const std::wstring&, std::uint32_t style)
{
    return gui::MessageBoxLayout(style).answers[0];
}

DummyMessageBox_t& DummyMessageBox()
{
    static DummyMessageBox_t box;
    return box;
}
} // namespace tui
