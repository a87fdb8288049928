/*
 * Composes the complete reason text while the exception is being constructed, so a handler can
 * show it without further work. Two of the classes hand a finished message to ioa::Exception_t.
 * The third goes to glo::Exception_t with an empty reason and carries just a flag for the handler
 * to act on.
 */
#include "IOG/iog_Exception.h"

#include "GLO/glo_String.h"
#include "WIN/win_Encoding.h"

namespace iog
{
namespace
{
std::wstring Describe(InvalidUserData_t::DataType_t kind, const std::string& name)
{
    static const wchar_t* const scKinds[] = {L"waypoint", L"route", L"track", L"track log"};
    // The table follows the order of the enum values, and the range check keeps any other value
    // from indexing past it: 3 gives "track log", 4 gives "record".
    const wchar_t* text = kind >= 0 && kind <= 3 ? scKinds[kind] : L"record";
    return L"Invalid " + std::wstring(text) + L" received: \"" +
           glo::wstring(name, win::SystemEncoding()) + L"\"";
}
} // namespace

InvalidUserData_t::InvalidUserData_t(DataType_t kind, const std::string& name, const char* file,
                                     std::uint16_t line)
    : ioa::Exception_t(file, line, Describe(kind, name)), mKind(kind), mName(name)
{
}

SendLimitExceeded_t::SendLimitExceeded_t(std::size_t records, std::size_t limit, const char* file,
                                         std::uint16_t line)
    : ioa::Exception_t(file, line,
                       L"Too many records to send to the device: " + std::to_wstring(records) +
                           L", at most " + std::to_wstring(limit) + L" in one transfer.")
{
}

TrackPositionUnknown_t::TrackPositionUnknown_t(bool newSegment, const char* file,
                                               std::uint16_t line)
    : glo::Exception_t(file, line, std::wstring(), std::string(), false), mNewSegment(newSegment)
{
}
} // namespace iog
