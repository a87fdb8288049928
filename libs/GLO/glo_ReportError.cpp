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

// The text within one line of UTF-8: each byte that is not part of a UTF-8 character, and each
// control character (a line end among them), written as "\xNN". An exception's what() may
// carry any bytes, those of a path made on another system among them.
std::string OneLine(std::string_view bytes)
{
    const auto* text = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int32_t>(bytes.size());
    std::string line;
    line.reserve(bytes.size());
    for (std::int32_t i = 0; i < length;)
    {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(text, i, length, c);
        if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0))
        {
            line.append(
                bytes.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
            continue;
        }
        for (std::int32_t k = start; k < i; ++k)
        {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", text[k]);
            line += escaped;
        }
    }
    return line;
}

// What the report adds after the place: ": " and the reason, when there is one.
std::string ReasonPart(std::string_view reason)
{
    return reason.empty() ? std::string() : ": " + OneLine(reason);
}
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
    return gHook.exchange(hook);
}
} // namespace glo
