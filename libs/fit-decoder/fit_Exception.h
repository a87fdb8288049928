#pragma once
// Exceptions of the FIT decoder.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace fit
{
// Every decoding error.
class RuntimeException : public std::runtime_error
{
public:
    explicit RuntimeException(const std::string& message) : std::runtime_error(message) {}
    ~RuntimeException() override = default;
};

// A rejected unit of a string conversion; caught inside the conversion, which drops the
// units. The reason codes are listed in fit_Unicode.cpp.
class StringConversionException : public RuntimeException
{
public:
    explicit StringConversionException(std::uint8_t reason)
        : RuntimeException(std::string()), mReason(reason)
    {
    }
    ~StringConversionException() override = default;

    std::uint8_t GetReason() const { return mReason; }

private:
    std::uint8_t mReason;
};
} // namespace fit
