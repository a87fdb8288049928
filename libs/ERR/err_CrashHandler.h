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
// the folder and why.
bool InstallCrashHandler();
} // namespace err
