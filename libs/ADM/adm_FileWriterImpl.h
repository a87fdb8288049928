#pragma once
// The steps of writing an ADM file (adm_FileWriter.h).

#include "ADM/adm_Descriptor.h"
#include "ADM/adm_Waypoint.h"
#include "FIL/fil_FileIntf.h"
#include "ODB/database/odb_Database.h"
#include "THR/thr_Progress.h"

#include <cstdint>
#include <vector>

namespace adm
{
class FileWriterImpl_t
{
public:
    explicit FileWriterImpl_t(const odb::Database_t& database) : mDatabase(database) {}

    void WriteUserWaypoints(fil::FileIntf_t& file, thr::Progress_t& progress);
    void WriteProxWaypoints(fil::FileIntf_t& file, thr::Progress_t& progress);
    void WriteRoutes(fil::FileIntf_t& file, thr::Progress_t& progress);
    void WriteTracks(fil::FileIntf_t& file, thr::Progress_t& progress);

    // The 15-byte header at the current position: list offset 15, version 100.
    void WriteFileHeader(fil::FileIntf_t& file, std::uint32_t footerOffset, std::uint8_t kind);
    // Sizes the table's text fields, then writes list header, table and records.
    void WriteWaypointList(fil::FileIntf_t& file, DescriptorTable_t& table,
                           const std::vector<Waypoint_t>& waypoints, thr::Progress_t& progress);
    // The footer behind everything written so far, with the byte sum of it.
    void WriteFileFooter(fil::FileIntf_t& file);

private:
    void WriteWaypoints(fil::FileIntf_t& file, std::uint8_t kind, bool proximity,
                        thr::Progress_t& progress);
    // Header with footer offset 0 until the list is written, then header and footer.
    template <class Write> void WriteFile(fil::FileIntf_t& file, std::uint8_t kind, Write write);

    const odb::Database_t& mDatabase;
};
} // namespace adm
