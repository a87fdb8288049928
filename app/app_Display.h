#pragma once
// Whether the program can open a window: a display server is named (DISPLAY or
// WAYLAND_DISPLAY) or a Qt platform is chosen (QT_QPA_PLATFORM).

namespace app
{
bool HasDisplay();
// The line printed when there is none.
const char* NoDisplayMessage();
} // namespace app
