#pragma once
// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP) end the application as
// closing its window does. Before the window takes them, the event loops quit, so that what
// the program holds, a build's temporary file among it, is let go, and a second such signal
// ends the process at once; one the program was started to ignore stays ignored. Once the
// window takes them (QuitSignalsThrough), every such
// signal, a second one too, goes its way: a build is stopped, a file being written is finished
// or taken back, before the program ends.

#include <functional>

namespace app
{
// Needs the application object; once per process.
void QuitOnSignals();
// From now on the signals end the program through quit, on the main thread; none gives them
// back to the event loops' quit.
void QuitSignalsThrough(std::function<void()> quit);
// The signal that made the event loops end; 0 when none came. One that came before the main
// loop started (during a question at launch) leaves that loop to be ended by its caller.
int QuitSignal();
} // namespace app
