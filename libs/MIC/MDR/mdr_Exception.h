#pragma once
// Failures of the search-index trimmer. Every check throws one of these with the source file
// and line of the check; the cancellation carries nothing.

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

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

// A read of the source index that the engine refused: the engine reader (whose name names the
// table), the record and the engine's status, all in the message too ("city table
// (MDB_mdr_get_city), record 12: engine status 1"). A reader that reads bytes rather than
// records names what the number counts ("source index (mdb_mdr_read), byte 4096: engine
// status 1").
class StatusError_t : public Exception_t
{
public:
    StatusError_t(const char* file, std::uint16_t line, const char* reader, std::uint32_t record,
                  int status, const char* unit = "record");

    const std::string& Reader() const { return mReader; }
    std::uint32_t Record() const { return mRecord; }
    int Status() const { return mStatus; }

private:
    std::string mReader;
    std::uint32_t mRecord;
    int mStatus;
};

// A failed internal check, or a source the trimmer cannot handle.
class Assert_t : public Exception_t
{
public:
    Assert_t(const char* file, std::uint16_t line, std::string message = {})
        : Exception_t(file, line, std::move(message))
    {
    }
};

// The request does not fit the installed index (a map it does not hold, a map asked twice,
// a record-number block larger than its room).
class InstallationError_t : public Exception_t
{
public:
    InstallationError_t(const char* file, std::uint16_t line, std::string message = {})
        : Exception_t(file, line, std::move(message))
    {
    }
};

// The progress callback asked to stop.
class Abort_t : public std::exception
{
public:
    const char* what() const noexcept override { return "mdr::Abort_t"; }
};
} // namespace mdr
