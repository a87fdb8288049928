/*
 * Composes the reason texts of the adventure exceptions. Failed reads, writes and resampling start
 * the base with an empty reason and set the text through Reason() in the constructor body; the
 * others hand the base a finished text. Ids are converted from UTF-8 before they join the wide
 * text.
 */
#include "ADV/adv_Exception.h"

#include "GLO/glo_String.h"

namespace adv
{
namespace
{
// An empty reason returns the text unchanged, so no "Reason:" label stands without content.
std::wstring WithReason(const std::wstring& text, const std::wstring& reason)
{
    return reason.empty() ? text : text + L"\n    Reason: " + reason;
}
} // namespace

FailedRead_t::FailedRead_t(const char* file, std::uint16_t line, const std::wstring& path,
                           const std::wstring& reason)
    : glo::Exception_t(file, line, std::wstring(), std::string(), false)
{
    Reason(WithReason(L"Failed to read adventure from " + path, reason));
}

FailedWrite_t::FailedWrite_t(const char* file, std::uint16_t line, const std::string& adventureId,
                             const std::wstring& path, const std::wstring& reason)
    : glo::Exception_t(file, line, std::wstring(), std::string(), false)
{
    // The path is set in quotation marks, so blanks at its ends stay visible in the message.
    Reason(
        WithReason(glo::FromUtf8(adventureId) + L": failed to write to \"" + path + L"\"", reason));
}

// The name is also stored on its own, so a handler can get it from Name() without taking the
// message apart.
ResampleException_t::ResampleException_t(const char* file, std::uint16_t line,
                                         const std::wstring& name)
    : glo::Exception_t(file, line, std::wstring(), std::string(), false), mName(name)
{
    Reason(L"Failed to resample " + name);
}

// The reason reaches the base as given, with no prefix, so the throw site must supply the whole
// sentence.
CannotRemoveMainTrack_t::CannotRemoveMainTrack_t(const char* file, std::uint16_t line,
                                                 const std::wstring& reason)
    : glo::Exception_t(file, line, reason, std::string(), false)
{
}

KeyNotFound_t::KeyNotFound_t(const std::string& adventureId, const char* file, std::uint16_t line)
    : glo::Exception_t(file, line, glo::FromUtf8(adventureId) + L" does not exist.", std::string(),
                       false)
{
}

KeyExists_t::KeyExists_t(const std::string& adventureId, const char* file, std::uint16_t line)
    : glo::Exception_t(file, line, glo::FromUtf8(adventureId) + L" already exists.", std::string(),
                       false)
{
}
} // namespace adv
