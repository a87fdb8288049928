/*
 * Turns engine statuses into exceptions. MdbAssert asks ExceptionStatusPasses whether the caller
 * accepts the status; if not, an exception kept from a callback goes first, and otherwise
 * ExceptionFail logs to the black box and throws MdbException_t. The constructors build the reason
 * in steps, each class appending its own line after its base has run.
 */
#include "MPL/core/mpl_Exception.h"

#include "GLO/glo_Blackbox.h"
#include "UNT/MDB/core/mdb_CallbackException.h"
#include "UNT/MDB/core/mdb_Status.h"

namespace mpl
{
namespace
{
bool ExceptionStatusPasses(int status, MdbReturnCodes_t kind)
{
    switch (kind)
    {
    case MdbStrict:
        return status == MDB_STATUS_SUCCESS;
    case MdbNotFoundOk:
        return status == MDB_STATUS_SUCCESS || status == MDB_STATUS_NOTHING ||
               status == MDB_STATUS_STOPPED;
    case MdbFailureOnly:
        return status != MDB_STATUS_FAILURE;
    }
    // A value outside the enumeration accepts no status, not even success.
    return false;
}

[[noreturn]] void ExceptionFail(int status, const char* file, std::uint16_t line,
                                std::uint32_t mapId, const std::string& blackboxHead,
                                const char* function)
{
    // The entry is added before the throw, so it stays even if a caller swallows the exception.
    // Null names are replaced first, since a std::string must not be built from a null pointer.
    glo::Blackbox().Add(blackboxHead + " Map: " + std::to_string(mapId) +
                        "\n File: " + (file ? file : "") + " Line: " + std::to_string(line) +
                        (function ? std::string(" Function: ") + function : std::string()));
    // Map id 0 is left out of the reason, though the black box still shows "Map: 0". Status 3 on
    // map 7 under MdbStrict gives "Map: 7\nError code: 3\n".
    const std::wstring message =
        mapId != 0 ? L"Map: " + std::to_wstring(mapId) + L"\n" : std::wstring();
    throw MdbException_t(file, line, status, message, function, mapId);
}
} // namespace

Exception_t::Exception_t(const char* file, std::uint16_t line, const std::wstring& text)
    : glo::Exception_t(file, line, text, std::string(), false)
{
}

Exception_t::Exception_t(const char* file, std::uint16_t line, const std::wstring& text,
                         const std::string& subId)
    : glo::Exception_t(file, line, text, subId, false)
{
}

MdbException_t::MdbException_t(const char* file, std::uint16_t line, int status,
                               const std::wstring& text, const char* function, std::uint32_t mapId)
    : Exception_t(file, line, text, std::to_string(status)), mStatus(status),
      mFunction(function ? function : ""), mMapId(mapId)
{
    AppendToWhat(L"Error code: " + std::to_wstring(status) + L"\n");
}

// The base gets an empty text so that the status line comes first and the searched name after it.
// The map id stays 0.
SearchException_t::SearchException_t(const char* file, std::uint16_t line, int status,
                                     const std::wstring& text, const char* function)
    : MdbException_t(file, line, status, std::wstring(), function)
{
    AppendToWhat(L"String: " + text + L"\n");
}

MapException_t::MapException_t(const char* file, std::uint16_t line, const std::wstring& text)
    : Exception_t(file, line, text)
{
}

void MdbAssert(int status, const char* file, std::uint16_t line, MdbReturnCodes_t kind,
               std::uint32_t mapId, const char* function)
{
    if (ExceptionStatusPasses(status, kind))
    {
        mdb::ClearCallbackException();
        return;
    }
    // Returns only when no exception was kept. A rethrown one leaves from here, without the
    // black-box entry below.
    mdb::RethrowCallbackException();
    ExceptionFail(status, file, line, mapId, " Error: " + std::to_string(status), function);
}

void MdbAssert(bool ok, const char* file, std::uint16_t line, std::uint32_t mapId)
{
    // Unlike the status overload, this one neither rethrows nor clears a kept callback exception.
    if (!ok)
        ExceptionFail(1, file, line, mapId, std::string(), nullptr);
}
} // namespace mpl
