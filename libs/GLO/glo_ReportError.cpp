#include "GLO/glo_ReportError.h"

#include "GLO/glo_Exception.h"

#include <atomic>
#include <cstdio>

namespace glo
{
namespace
{
std::atomic<ErrorReportHook_t> gHook{nullptr};
} // namespace

void ReportError(const std::string& text) noexcept
{
    try
    {
        if (const ErrorReportHook_t hook = gHook.load())
            hook(text);
        else
            std::fprintf(stderr, "%s\n", text.c_str());
    }
    catch (...)
    {
    }
}

void ReportCaughtException(const char* file, int line) noexcept
{
    try
    {
        const std::string where = std::string(file) + ", " + std::to_string(line);
        try
        {
            throw;
        }
        catch (const Exception_t& e)
        {
            ReportError("Exception thrown at " + e.File() + ", " + std::to_string(e.Line()) +
                        "; caught at " + where);
        }
        catch (...)
        {
            ReportError("Unknown exception caught at " + where);
        }
    }
    catch (...)
    {
    }
}

ErrorReportHook_t SetErrorReportHook(ErrorReportHook_t hook)
{
    return gHook.exchange(hook);
}
} // namespace glo
