#pragma once
// The map library's exceptions, and mpl::MdbAssert, the one place where a map engine status
// that the caller does not accept becomes an exception (with a line in the crash black box).
// An engine status travels as the exception's sub-id (decimal) and in its reason.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace mpl
{
class Exception_t : public glo::Exception_t
{
public:
    Exception_t(const char* file, std::uint16_t line, const std::wstring& text);

protected:
    Exception_t(const char* file, std::uint16_t line, const std::wstring& text,
                const std::string& subId);
};

// An engine call failed. The reason is the text, then "Error code: ", the status and a line
// feed; the sub-id is the status. It keeps the status, and when its thrower names them the
// engine function that returned it and the id of the map it read.
class MdbException_t : public Exception_t
{
public:
    MdbException_t(const char* file, std::uint16_t line, int status, const std::wstring& text,
                   const char* function = nullptr, std::uint32_t mapId = 0);

    int Status() const { return mStatus; }
    // Empty when not named.
    const std::string& Function() const { return mFunction; }
    // 0 when not named.
    std::uint32_t MapId() const { return mMapId; }

private:
    int mStatus;
    std::string mFunction;
    std::uint32_t mMapId;
};

// A search of a map set's index failed: the reason is the status line, then "String: ", the
// searched name and a line feed.
class SearchException_t : public MdbException_t
{
public:
    SearchException_t(const char* file, std::uint16_t line, int status, const std::wstring& text,
                      const char* function = nullptr);
};

// A map cannot be found or opened.
class MapException_t : public Exception_t
{
public:
    MapException_t(const char* file, std::uint16_t line, const std::wstring& text);
};

// Which engine statuses mpl::MdbAssert accepts.
enum MdbReturnCodes_t : std::uint32_t
{
    // 0 only: reads that must succeed.
    MdbStrict = 0,
    // 0, 3 (nothing found) and 4 (stopped early): searches and look-ups.
    MdbNotFoundOk = 1,
    // Everything but the engine's general failure 1.
    MdbFailureOnly = 2
};

// Returns when the status passes for the kind; otherwise rethrows the exception that a host
// hook kept during the engine call (mdb_CallbackException.h), if any, and else adds " Error:
// <status> Map: <map id>\n File: <file> Line: <line>" (and " Function: <function>") to the
// black box and throws MdbException_t whose reason starts with "Map: <map id>\n" (nothing for
// map id 0), keeping the status, the function and the map id. A kept exception is forgotten
// when the status passes: the engine did without what failed. file and line are the caller's,
// function the engine function that returned the status.
void MdbAssert(int status, const char* file, std::uint16_t line, MdbReturnCodes_t kind,
               std::uint32_t mapId, const char* function = nullptr);
// The same for a condition, with status 1 and no " Error: " part in the black-box line.
void MdbAssert(bool ok, const char* file, std::uint16_t line, std::uint32_t mapId);
} // namespace mpl
