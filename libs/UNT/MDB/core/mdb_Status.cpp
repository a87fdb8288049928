/*
 * Turns an engine status other than success into an exception that carries the status, the map and
 * the subfile, both as values and in its message.
 */
#include "UNT/MDB/core/mdb_Status.h"

namespace mdb
{
namespace
{
std::string StatusReason(int status, std::string_view map, std::string_view subfile)
{
    std::string reason = "Map: ";
    reason += map;
    reason += "\nSubfile: ";
    reason += subfile;
    reason += "\nError code: " + std::to_string(status) + "\n";
    return reason;
}
} // namespace

StatusError_t::StatusError_t(const char* file, std::uint16_t line, int status, std::string_view map,
                             std::string_view subfile)
    : glo::Exception_t(file, line, StatusReason(status, map, subfile), std::to_string(status),
                       false),
      mStatus(status), mMap(map), mSubfile(subfile)
{
}

// MDB_STATUS_NOTHING throws too, so a caller that expects an iteration to end must test for it
// before calling this.
void CheckStatus(int status, std::string_view map, std::string_view subfile, const char* file,
                 std::uint16_t line)
{
    if (status != MDB_STATUS_SUCCESS)
        throw StatusError_t(file, line, status, map, subfile);
}
} // namespace mdb
