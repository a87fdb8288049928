#pragma once
// The crash handler: on SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL it writes
// "<product>_<YYYYMMDD-HHMMSS>.crash" (UTC) into err::CrashReportFolder() with the signal,
// the crash black box and the call stack, then lets the signal end the process as it would
// have. The handler uses only async-signal-safe calls and takes no lock; everything it needs
// is prepared when it is installed.

namespace err
{
// Makes the crash folder and installs the handler on an alternate signal stack; a second
// call does nothing. False when the folder is unknown (nothing installed). Where the folder
// cannot be made, or takes no log at the crash, the handler says so on standard error with
// the folder and why, naming the folder that refused: the one the crash folder or a folder on
// its way could not be made in while that is still missing, else the first folder on its way
// that may not be passed ("the folder <folder> may not be opened: Permission denied").
bool InstallCrashHandler();
} // namespace err
