/*
 * Builds the texts of this library's exceptions; errors tied to a source go through SourceLine,
 * the same function that words the CSV reader's skipped records, so both read alike.
 */
#include "POI/poi_Exception.h"

#include "POI/poi_Localized.h"
#include "WIN/win_FsPath.h"

namespace poi
{
std::wstring SourceLine(const std::wstring& source, std::uint64_t line, const std::wstring& what)
{
    const std::wstring shown = win::NameForMessage(source);
    if (line == 0)
        return shown + L": " + what;
    return shown + L":" + std::to_wstring(line) + L": " + what;
}

Exception_t::Exception_t(const char* file, std::uint16_t line, const std::wstring& reason)
    : glo::Exception_t(file, line, reason, "POI", false)
{
}

SourceError_t::SourceError_t(const char* file, std::uint16_t line, const std::wstring& source,
                             std::uint64_t sourceLine, const std::wstring& what)
    : Exception_t(file, line, SourceLine(source, sourceLine, what))
{
}

ChangedWhileRead_t::ChangedWhileRead_t(const char* file, std::uint16_t line,
                                       const std::wstring& source)
    : SourceError_t(file, line, source, 0, Localized(L"changed while it was read"))
{
}

std::wstring EmptySourceText(const std::wstring& source)
{
    return win::NameForMessage(source) + L" is empty";
}

// Derives from Exception_t directly, so a handler for SourceError_t does not catch it.
EmptySource_t::EmptySource_t(const char* file, std::uint16_t line, const std::wstring& source)
    : Exception_t(file, line, EmptySourceText(source))
{
}

InvalidOpfFile_t::InvalidOpfFile_t(const char* file, std::uint16_t line, const std::wstring& what)
    : Exception_t(file, line, L"Invalid POI file: " + what)
{
}
} // namespace poi
