#pragma once
// Hands a failure report to the application's report script.

#include <string>

namespace glo
{
// No report script comes with the application on Linux, so the call does nothing; the
// error-report window keeps its own report file.
void sendErrorReport(const std::wstring& applicationName, const std::wstring& version,
                     const std::wstring& partNumber, const std::wstring& sourceFile, int line,
                     const std::wstring& details);
} // namespace glo
