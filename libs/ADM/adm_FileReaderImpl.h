#pragma once
// The steps of reading an ADM file (adm_FileReader.h).

#include "FIL/fil_FileIntf.h"
#include "JNL/jnl_UndoJournal.h"
#include "ODB/database/odb_Database.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"
#include "THR/thr_Progress.h"

#include <cstdint>

namespace adm
{
class FileReaderImpl_t
{
public:
    explicit FileReaderImpl_t(odb::Database_t& database);

    void Read(fil::FileIntf_t& file, thr::Progress_t& progress);

    void ReadWaypointList(fil::FileIntf_t& file, std::uint32_t listOffset,
                          thr::Progress_t& progress);
    // Routes with points, each under its name or a free one, with the direct profile and
    // great-circle legs.
    void ReadRouteList(fil::FileIntf_t& file, std::uint32_t listOffset, thr::Progress_t& progress);
    // One track per segment; the second and later get free names.
    void ReadTrackList(fil::FileIntf_t& file, std::uint32_t listOffset, thr::Progress_t& progress);
    // Stores a route point's waypoint: nothing when an equal one has its name; a user
    // waypoint takes the name of a map waypoint (types 8 to 12), which moves to a free name;
    // otherwise the point takes a free name, and key changes to it.
    void SaveRouteWaypoint(odb::WaypointId_t& key, const odb::Waypoint_t& waypoint);

private:
    odb::Database_t& mDatabase;
    jnl::UndoJournal_t mJournal;
};
} // namespace adm
