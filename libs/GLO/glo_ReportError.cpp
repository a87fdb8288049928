/*
 * Turns errors into single log lines and passes them to the installed hook, or to standard error
 * without one. ReportCaughtException describes the exception being handled and calls ReportError,
 * which cleans the text with OneLogLine. The hook is the only shared state and is atomic, so it
 * can be replaced while other threads report.
 */
#include "GLO/glo_ReportError.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"

#include <unicode/utf8.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string_view>

namespace glo
{
namespace
{
std::atomic<ErrorReportHook_t> gHook{nullptr};

// Breaks a line as a line feed does wherever Unicode line breaking is read.
bool IsSeparator(UChar32 c)
{
    return c == 0x2028 || c == 0x2029;
}

// What the report adds after the place: ": " and the reason, when there is one.
std::string ReasonPart(std::string_view reason)
{
    return reason.empty() ? std::string() : ": " + std::string(reason);
}
} // namespace

// An exception's what() may carry any bytes, those of a path made on another system among them.
std::string OneLogLine(std::string_view bytes)
{
    const auto* text = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int32_t>(bytes.size());
    std::string line;
    line.reserve(bytes.size());
    for (std::int32_t i = 0; i < length;)
    {
        const std::int32_t start = i;
        UChar32 c = 0;
        // Moves i past one character and makes c negative for a malformed sequence, which the test
        // against 0x20 then rejects as well.
        U8_NEXT(text, i, length, c);
        if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && !IsSeparator(c))
        {
            line.append(
                bytes.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
            continue;
        }
        // Escapes the bytes, not the code point: U+0085 becomes \xC2\x85. A backslash itself is
        // not escaped, so text written this way passes through unchanged.
        for (std::int32_t k = start; k < i; ++k)
        {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", text[k]);
            line += escaped;
        }
    }
    return line;
}

void ReportError(const std::string& text) noexcept
{
    try
    {
        const std::string line = OneLogLine(text);
        // Loaded once, so a hook removed between test and call cannot leave a null pointer to
        // call. Exceptions from the hook are swallowed below, as one leaving a noexcept function
        // would end the program.
        if (const ErrorReportHook_t hook = gHook.load())
            hook(line);
        else
            std::fprintf(stderr, "%s\n", line.c_str());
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
            // Rethrows the current exception to learn its type; with none being handled this would
            // terminate the program. The outer handler catches what building the text throws.
            throw;
        }
        catch (const Exception_t& e)
        {
            ReportError("Exception thrown at " + e.File() + ", " + std::to_string(e.Line()) +
                        "; caught at " + where + ReasonPart(Utf8(e.Reason())));
        }
        catch (const std::exception& e)
        {
            ReportError("Exception caught at " + where + ReasonPart(e.what()));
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
    // Another thread may have loaded the old hook just before, so it can still be called after
    // this returns.
    return gHook.exchange(hook);
}
} // namespace glo
