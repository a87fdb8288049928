#pragma once
// Failures of the search-index trimmer. Every check throws one of these with the source file
// and line of the check; the cancellation carries nothing.

#include <cstdint>
#include <exception>
#include <string>

namespace mdr
{
class Exception_t : public std::exception
{
public:
    Exception_t(const char* file, std::uint16_t line, std::string message = {});
    const char* what() const noexcept override { return mMessage.c_str(); }
    const std::string& File() const { return mFile; }
    std::uint16_t Line() const { return mLine; }

private:
    std::string mFile;
    std::uint16_t mLine;
    std::string mMessage;
};

// A failed internal check, or a source the trimmer cannot handle.
class Assert_t : public Exception_t
{
public:
    Assert_t(const char* file, std::uint16_t line) : Exception_t(file, line) {}
};

// The request does not fit the installed index (a map it does not hold, a map asked twice,
// a record-number block larger than its room).
class InstallationError_t : public Exception_t
{
public:
    InstallationError_t(const char* file, std::uint16_t line) : Exception_t(file, line) {}
};

// The progress callback asked to stop.
class Abort_t : public std::exception
{
public:
    const char* what() const noexcept override { return "mdr::Abort_t"; }
};
} // namespace mdr
