#include "IOA/ioa_Exception.h"

namespace ioa
{
Exception_t::Exception_t(const char* file, std::uint16_t line, const std::wstring& reason)
    : iol::Exception_t(file, line, reason)
{
}

DataTypeNotFound_t::DataTypeNotFound_t(const char* file, std::uint16_t line)
    : Exception_t(file, line, L"The device's data type is not supported")
{
}
} // namespace ioa
