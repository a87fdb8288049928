#pragma once
// The one reporter of library code for errors it cannot throw: a thread's last catch, a
// message that finds no handler, a failure a function reports only in its result. A report
// is one line in the debug log, which installs itself as the reporter's hook when it is made;
// until then the line goes to standard error. Any thread may report.

#include <string>
#include <string_view>

namespace glo
{
// The text within one line of a log, as UTF-8: each byte that is not part of a UTF-8
// character, and each byte of a control character (C0, DEL, C1: a line feed, ESC, NEL among
// them) or of a line or paragraph separator (U+2028, U+2029), written as "\xNN" ("\x0A" for a
// line feed). A text written so comes back unchanged.
std::string OneLogLine(std::string_view bytes);

// Reports the text as one line, as OneLogLine writes it (a line end is added).
void ReportError(const std::string& text) noexcept;
// Only inside a catch block: reports the exception being handled as "Exception thrown at <its
// file>, <its line>; caught at <file>, <line>: <its reason>" for a glo::Exception_t, "Exception
// caught at <file>, <line>: <its what()>" for another std::exception, else "Unknown exception
// caught at <file>, <line>". The reason is left out with its ": " when empty; it is written as
// OneLogLine writes it, as is every report.
void ReportCaughtException(const char* file, int line) noexcept;

// Receives each report's line without its line end.
using ErrorReportHook_t = void (*)(const std::string& line);
// Installs the hook (null: standard error again) and returns the one it replaces.
ErrorReportHook_t SetErrorReportHook(ErrorReportHook_t hook);
} // namespace glo
