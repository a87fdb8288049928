#pragma once
// The application protocol's exceptions.

#include "IOL/iol_Exception.h"

#include <cstdint>
#include <string>

namespace ioa
{
class Exception_t : public iol::Exception_t
{
public:
    Exception_t(const char* file, std::uint16_t line, const std::wstring& reason);
};

// A data type for which no record class exists.
class DataTypeNotFound_t : public Exception_t
{
public:
    DataTypeNotFound_t(const char* file, std::uint16_t line);
};
} // namespace ioa
