#pragma once
// The map engine's status codes, named once. Every engine operation returns one of these as
// its result (results go to out-parameters); a status that a host file hook returned is passed
// on unchanged, so a caller also meets other values and treats them as failures. Declare every
// function that returns a status [[nodiscard]]: a status dropped on the floor is a failure
// nobody sees. Nothing in the engine throws; C++ callers above it turn a status they do not
// accept into StatusError_t through CheckStatus, the one place where that happens.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>
#include <string_view>

// Plain constants, so that the engine's C-style functions return them as their integer status.
enum MDB_status_type : int
{
    // Done; the out-parameters hold the result.
    MDB_STATUS_SUCCESS = 0,
    // A file missing or not openable, a read error, a wrong signature or version, a header too
    // short, malformed data, a bad argument, an index beyond its table, an unsupported kind.
    MDB_STATUS_FAILURE = 1,
    // A resource limit: a caller's buffer, table or capacity too small, no memory, a text too
    // long; also a point stream that decoded no point.
    MDB_STATUS_LIMIT = 2,
    // Nothing (more) to return: the end of an iteration, not found, a feature filtered out,
    // optional data absent.
    MDB_STATUS_NOTHING = 3,
    // The host's progress callback stopped a search; what was found so far stands.
    MDB_STATUS_STOPPED = 4,
    // Route calculation (MDB_calc_route): no routable road near the start, none near the
    // destination, no route between them, the search's memory used up.
    MDB_STATUS_NO_START = 5,
    MDB_STATUS_NO_DEST = 6,
    MDB_STATUS_NO_ROUTE = 7,
    MDB_STATUS_NO_MEMORY = 8,
};

namespace mdb
{
// An engine status that its caller did not accept, with the map and the subfile it concerned.
// The status is also the sub-id (decimal text); the reason names map, subfile and status.
class StatusError_t : public glo::Exception_t
{
public:
    StatusError_t(const char* file, std::uint16_t line, int status, std::string_view map,
                  std::string_view subfile);

    int Status() const { return mStatus; }
    const std::string& Map() const { return mMap; }
    const std::string& Subfile() const { return mSubfile; }

private:
    int mStatus;
    std::string mMap;
    std::string mSubfile;
};

// Returns on MDB_STATUS_SUCCESS and throws StatusError_t for every other status; a caller that
// accepts MDB_STATUS_NOTHING tests for it first. map is the map's name (its file or tile name)
// and subfile the subfile read ("TRE", "RGN", ...; empty when none is concerned); file and
// line are the caller's place.
void CheckStatus(int status, std::string_view map, std::string_view subfile, const char* file,
                 std::uint16_t line);
} // namespace mdb
