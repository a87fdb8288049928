#pragma once
// Writes one list of a geographic database as one ADM file: user waypoints, proximity
// waypoints, routes or tracks. The file must allow seeking and reading back what was written
// (for the byte sum). A write that fails leaves a file whose header names footer offset 0,
// which readers refuse.

#include "FIL/fil_FileIntf.h"
#include "ODB/database/odb_Database.h"
#include "THR/thr_Progress.h"

#include <memory>

namespace adm
{
class FileWriterImpl_t;

class FileWriter_t
{
public:
    // The database must outlive the writer.
    explicit FileWriter_t(const odb::Database_t& database);
    ~FileWriter_t();
    FileWriter_t(const FileWriter_t&) = delete;
    FileWriter_t& operator=(const FileWriter_t&) = delete;

    // Each writes a complete file from position 0. Waypoints of user types; waypoints of any
    // type with a known proximity distance; every route (odb::KeyNotFound_t for a route
    // point that is not stored); every track (glo::OutOfRange_t for 65,536 points or more).
    void WriteUserWaypoints(fil::FileIntf_t& file, thr::Progress_t& progress);
    void WriteProxWaypoints(fil::FileIntf_t& file, thr::Progress_t& progress);
    void WriteRoutes(fil::FileIntf_t& file, thr::Progress_t& progress);
    void WriteTracks(fil::FileIntf_t& file, thr::Progress_t& progress);

private:
    std::unique_ptr<FileWriterImpl_t> mImpl;
};
} // namespace adm
