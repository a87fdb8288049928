/*
 * Fills in the exception objects. For a refused engine read the whole message is composed first
 * and handed to the base constructor, so what() has nothing left to build.
 */
#include "MIC/MDR/mdr_Exception.h"

#include <string>
#include <utility>

namespace mdr
{
Exception_t::Exception_t(const char* file, std::uint16_t line, std::string message)
    : mFile(file), mLine(line), mMessage(std::move(message))
{
}

namespace
{
// "city table (MDB_mdr_get_city), record 12: engine status 1".
std::string StatusErrorText(const std::string& reader, std::uint32_t record, int status,
                            const char* unit)
{
    const std::string prefix = "MDB_mdr_get_";
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    // mdb_mdr_read differs in case, fails it and gets the source index wording.
    const std::string table = reader.rfind(prefix, 0) == 0
                                  ? reader.substr(prefix.size()) + " table (" + reader + ")"
                                  : "source index (" + reader + ")";
    return table + ", " + unit + " " + std::to_string(record) + ": engine status " +
           std::to_string(status);
}
} // namespace

StatusError_t::StatusError_t(const char* file, std::uint16_t line, const char* reader,
                             std::uint32_t record, int status, const char* unit)
    : Exception_t(file, line, StatusErrorText(reader, record, status, unit)), mReader(reader),
      mRecord(record), mStatus(status)
{
}
} // namespace mdr
