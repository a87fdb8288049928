#pragma once
// The map engine's status codes, named once. Every engine operation returns one of these as
// its result (results go to out-parameters); a status that a host file hook returned is passed
// on unchanged, so a caller also meets other values and treats them as failures. Declare every
// function that returns a status [[nodiscard]]: a status dropped on the floor is a failure
// nobody sees. Nothing in the engine throws; a library above it turns a status it does not
// accept into an exception of its own family in one helper, which keeps the status, the engine
// function and the map (the map library's mpl::MdbAssert, which the map display and automatic
// routing use too).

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
