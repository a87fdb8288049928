#pragma once
// The program's end through exit() taken as a quit. Qt's X11 platform ends the program with
// exit(1) from inside the event loop when the connection to the display breaks (the X server
// gone, a logout); a file being written would be cut there. While a road is set, exit() on
// the main thread first takes it, before anything else of the process ends, and exit goes on
// once it returns.
//
// At that point the stack of the thread that called exit is still there (main's objects, the
// QApplication and the window among them) and other threads still run, but the main thread's
// thread_local objects are gone, and so is every static object made after the last Arm: a
// road uses the main run loop by thr::RunLoop_t::Main() and nothing that first comes to life
// after the work it waits for started.

#include <functional>

namespace app
{
// From now on, exit() on the main thread takes the road (on that thread, once); an empty one
// ends that. On the main thread.
void QuitAtExitThrough(std::function<void()> quit);
// Puts the road first in exit()'s order again: called as a work starts, so that what the
// process made before is still there when the road runs. On the main thread.
void ArmQuitAtExit();
} // namespace app
