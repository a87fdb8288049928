#pragma once
// Keeps the error reports made while it lives, in place of the debug log or standard error.

#include "GLO/glo_ReportError.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace glo::test
{
class ReportedErrors_t
{
public:
    ReportedErrors_t() : mOld(SetErrorReportHook(&Record))
    {
        const std::lock_guard lock(Mutex());
        Lines().clear();
    }
    ~ReportedErrors_t() { SetErrorReportHook(mOld); }
    ReportedErrors_t(const ReportedErrors_t&) = delete;
    ReportedErrors_t& operator=(const ReportedErrors_t&) = delete;

    std::vector<std::string> Get() const
    {
        const std::lock_guard lock(Mutex());
        return Lines();
    }
    // True when a report begins with the text.
    bool Has(const std::string& text) const
    {
        const std::vector<std::string> lines = Get();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.rfind(text, 0) == 0; });
    }

private:
    static void Record(const std::string& line)
    {
        const std::lock_guard lock(Mutex());
        Lines().push_back(line);
    }
    static std::mutex& Mutex()
    {
        static std::mutex theMutex;
        return theMutex;
    }
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> theLines;
        return theLines;
    }

    ErrorReportHook_t mOld;
};
} // namespace glo::test
