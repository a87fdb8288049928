/*
 * Hands the throwing place on to the base classes; InvalidResponse_t also copies the part number,
 * so it outlives the string of the code that threw.
 */
#include "UPD/upd_Exception.h"

namespace upd
{
UpdateFailure_t::UpdateFailure_t(const char* file, std::uint16_t line) : win::Error_t(file, line) {}

InvalidResponse_t::InvalidResponse_t(const char* file, std::uint16_t line,
                                     const std::wstring& partNumber, const std::string& request,
                                     const std::string& response)
    : net::InvalidResponse_t(file, line, request, response), mPartNumber(partNumber)
{
}
} // namespace upd
