#pragma once
// The exceptions of the adventure library. Each builds its reason from its arguments; the
// throw site gives its own source file and line. Adventure ids are narrow UTF-8 text.
//
// FailedRead_t, FailedWrite_t and ResampleException_t compose their reason after the base is
// built, so their debug-log line carries the place and an empty reason; CannotRemoveMainTrack_t,
// KeyNotFound_t and KeyExists_t hand their reason to the base, and their line carries it.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace adv
{
// A metadata document or database file of a package is missing or cannot be read:
// "Failed to read adventure from <path>", then "\n    Reason: <reason>" when one is given.
class FailedRead_t : public glo::Exception_t
{
public:
    FailedRead_t(const char* file, std::uint16_t line, const std::wstring& path,
                 const std::wstring& reason);
};

// A file of an adventure cannot be written: "<id>: failed to write to "<path>"", then
// "\n    Reason: <reason>" when one is given.
class FailedWrite_t : public glo::Exception_t
{
public:
    FailedWrite_t(const char* file, std::uint16_t line, const std::string& adventureId,
                  const std::wstring& path, const std::wstring& reason);
};

// A photo's image opens but cannot be rendered: "Failed to resample <name>".
class ResampleException_t : public glo::Exception_t
{
public:
    ResampleException_t(const char* file, std::uint16_t line, const std::wstring& name);
    const std::wstring& Name() const { return mName; }

private:
    std::wstring mName;
};

// The track to remove is the adventure's main track; the reason as given.
class CannotRemoveMainTrack_t : public glo::Exception_t
{
public:
    CannotRemoveMainTrack_t(const char* file, std::uint16_t line, const std::wstring& reason);
};

// The collection holds no adventure of that id: "<id> does not exist.". The key comes first,
// as with the database's own key errors.
class KeyNotFound_t : public glo::Exception_t
{
public:
    KeyNotFound_t(const std::string& adventureId, const char* file, std::uint16_t line);
};

// The collection holds an active adventure of that id already: "<id> already exists.". The
// key comes first, as with KeyNotFound_t.
class KeyExists_t : public glo::Exception_t
{
public:
    KeyExists_t(const std::string& adventureId, const char* file, std::uint16_t line);
};
} // namespace adv
