#pragma once
// The two exceptions of the traffic-table code. Every failure of the namespace raises
// trf::Assert_t; trf::Abort_t ends a build that its progress callback stopped.

#include <cstdint>
#include <exception>
#include <string>

namespace trf
{
class Assert_t : public std::exception
{
public:
    // what() is the message, a line feed, then "At <file>:<line>".
    Assert_t(const char* message, const char* file, unsigned line);

    const char* what() const noexcept override { return mWhat.c_str(); }
    const std::string& Message() const { return mMessage; }
    const std::string& File() const { return mFile; }
    std::uint16_t Line() const { return mLine; }

private:
    std::string mMessage;
    std::string mFile;
    std::uint16_t mLine;
    std::string mWhat;
};

class Abort_t : public std::exception
{
public:
    const char* what() const noexcept override { return "The traffic table build was cancelled"; }
};
} // namespace trf
