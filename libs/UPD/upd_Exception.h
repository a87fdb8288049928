#pragma once
// The update client's exceptions.

#include "NET/net_Exception.h"
#include "WIN/win_Error.h"

#include <cstdint>
#include <string>

namespace upd
{
// A local update folder could not be made or found; the reason is empty.
class UpdateFailure_t : public win::Error_t
{
public:
    UpdateFailure_t(const char* file, std::uint16_t line);
};

// An answer that is not the expected answer document; keeps the part number of the request
// it failed for (empty when not known).
class InvalidResponse_t : public net::InvalidResponse_t
{
public:
    InvalidResponse_t(const char* file, std::uint16_t line, const std::wstring& partNumber,
                      const std::string& request, const std::string& response);
    const std::wstring& PartNumber() const { return mPartNumber; }

private:
    std::wstring mPartNumber;
};
} // namespace upd
