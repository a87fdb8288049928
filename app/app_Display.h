#pragma once
// Whether the program can open a window: a display server is named (DISPLAY or
// WAYLAND_DISPLAY) or a Qt platform is chosen (QT_QPA_PLATFORM); and the opening itself.

#include <memory>
#include <string>

class QApplication;

namespace app
{
bool HasDisplay();
// The line printed when there is none.
const char* NoDisplayMessage();
// The line printed when the display cannot be opened, naming the display variables set.
std::string DisplayFailureMessage();
// Makes the application object, named "Kelvane" for the window titles. When Qt cannot open
// the display (no server where DISPLAY or WAYLAND_DISPLAY points, a platform that does not
// exist), prints DisplayFailureMessage and ends the process with status 1, as without a
// display, instead of Qt's abort. Qt's messages of the attempt are printed only once the
// display is open.
std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv);
} // namespace app
