#pragma once
// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP) end the application as
// closing its window does: the event loop quits, so that what the program holds, a build's
// temporary file among it, is let go. A second such signal ends the process at once.

namespace app
{
// Needs the application object; once per process.
void QuitOnSignals();
// The signal that made the event loops end; 0 when none came. One that came before the main
// loop started (during a question at launch) leaves that loop to be ended by its caller.
int QuitSignal();
} // namespace app
