/*
 * Writes a file in one forward pass with steps back to fill in values known only later. WriteFile
 * frames each list: a provisional file header, the list from a callback, the final header, then
 * the footer. The callbacks gather all records in memory first, because the text fields of the
 * tables must be wide enough for every record before a table is written. A waypoint list can state
 * its size at once, while route and track lists measure theirs after writing and rewrite the list
 * header.
 */
#include "ADM/adm_FileWriterImpl.h"

#include "ADM/adm_Fields.h"
#include "ADM/adm_FileRecords.h"
#include "ADM/adm_Route.h"
#include "ADM/adm_Track.h"

namespace adm
{
namespace
{
// Every record made from the entries of [first, last), the tables sized to their texts; then
// the list header with total size 0, both tables and the records; then the list header again
// with the total size.
template <class ListHeader, class Record, class Iterator, class Make>
void WriteItemList(fil::FileIntf_t& file, DescriptorTableName_t headerName,
                   DescriptorTableName_t itemName, Iterator first, Iterator last, Make make,
                   thr::Progress_t& progress)
{
    DescriptorTable_t headerTable = GetDescriptorTable(headerName);
    DescriptorTable_t itemTable = GetDescriptorTable(itemName);
    std::vector<Record> records;
    // First pass: no byte of the list goes out until each record has widened the tables, since the
    // tables written and the records behind them must agree on the field sizes.
    for (; first != last; ++first)
    {
        records.push_back(make(*first));
        records.back().UpdateDTableStringSizes(headerTable, itemTable);
    }
    const auto count = static_cast<std::uint32_t>(records.size());
    const std::uint32_t offset = CurrentOffset(file);
    // The offsets are already final here, as they depend on the number of fields and not on their
    // widths; only the total size is open.
    ListHeader header(offset, 0, headerTable, itemTable, count);
    header.Write(file);
    headerTable.Write(file);
    itemTable.Write(file);
    progress.Total(count);
    for (const Record& record : records)
    {
        record.Write(file, headerTable, itemTable);
        progress.Increment(1);
    }
    const std::uint32_t end = CurrentOffset(file);
    // Header, tables and records all count: a list from offset 15 to 500 has total size 485.
    header.mTotalSize = end - offset;
    file.AbsoluteSeek(offset);
    header.Write(file);
    // WriteFile takes the position after the callback as the end of the list, so it must not stay
    // behind the rewritten header.
    file.AbsoluteSeek(end);
}
} // namespace

// The callback must start writing at the current position and leave the position behind its last
// byte. If it throws, the final header and the footer are not written.
template <class Write>
void FileWriterImpl_t::WriteFile(fil::FileIntf_t& file, std::uint8_t kind, Write write)
{
    file.AbsoluteSeek(0);
    WriteFileHeader(file, 0, kind);
    write();
    const std::uint32_t end = CurrentOffset(file);
    file.AbsoluteSeek(0);
    // The final header has to be in place before the footer, because the byte sum reads the header
    // back too; a sum taken over the provisional one would not match the file.
    WriteFileHeader(file, end, kind);
    file.AbsoluteSeek(end);
    WriteFileFooter(file);
}

void FileWriterImpl_t::WriteUserWaypoints(fil::FileIntf_t& file, thr::Progress_t& progress)
{
    WriteWaypoints(file, eUserWaypoints, false, progress);
}

void FileWriterImpl_t::WriteProxWaypoints(fil::FileIntf_t& file, thr::Progress_t& progress)
{
    WriteWaypoints(file, eProximityWaypoints, true, progress);
}

void FileWriterImpl_t::WriteWaypoints(fil::FileIntf_t& file, std::uint8_t kind, bool proximity,
                                      thr::Progress_t& progress)
{
    WriteFile(file, kind,
              [&]
              {
                  DescriptorTable_t table =
                      GetDescriptorTable(proximity ? eProximityWaypointTable : eUserWaypointTable);
                  std::vector<Waypoint_t> waypoints;
                  // The two lists are not exclusive: a user waypoint with a known proximity
                  // distance belongs to both.
                  for (auto entry = mDatabase.wpt_begin(); entry != mDatabase.wpt_end(); ++entry)
                      if (proximity ? entry->second.Proximity().IsKnown()
                                    : entry->first.Type().IsUser())
                          waypoints.emplace_back(entry->first, entry->second);
                  WriteWaypointList(file, table, waypoints, progress);
              });
}

void FileWriterImpl_t::WriteRoutes(fil::FileIntf_t& file, thr::Progress_t& progress)
{
    WriteFile(file, eRoutes,
              [&]
              {
                  WriteItemList<RteListHeaderRecord_t, Route_t>(
                      file, eRouteHeaderTable, eRouteWaypointTable, mDatabase.rte_begin(),
                      mDatabase.rte_end(),
                      [&](const auto& entry)
                      { return Route_t(mDatabase, entry.first, entry.second); },
                      progress);
              });
}

void FileWriterImpl_t::WriteTracks(fil::FileIntf_t& file, thr::Progress_t& progress)
{
    WriteFile(file, eTracks,
              [&]
              {
                  WriteItemList<TrkListHeaderRecord_t, Track_t>(
                      file, eTrackHeaderTable, eTrackPointTable, mDatabase.trk_begin(),
                      mDatabase.trk_end(),
                      [](const auto& entry) { return Track_t(entry.first, entry.second); },
                      progress);
              });
}

void FileWriterImpl_t::WriteFileHeader(fil::FileIntf_t& file, std::uint32_t footerOffset,
                                       std::uint8_t kind)
{
    FileHeaderRecord_t(footerOffset, kind).Write(file);
}

void FileWriterImpl_t::WriteWaypointList(fil::FileIntf_t& file, DescriptorTable_t& table,
                                         const std::vector<Waypoint_t>& waypoints,
                                         thr::Progress_t& progress)
{
    for (const Waypoint_t& waypoint : waypoints)
        waypoint.UpdateDTableStringSizes(table);
    const auto count = static_cast<std::uint32_t>(waypoints.size());
    // The total size is computed from the record size, so this must follow the widening loop. The
    // waypoint records have no items and share one size, hence no second write of the header.
    WptListHeaderRecord_t(CurrentOffset(file), table, count).Write(file);
    table.Write(file);
    progress.Total(count);
    for (const Waypoint_t& waypoint : waypoints)
    {
        waypoint.Write(file, table);
        progress.Increment(1);
    }
}

void FileWriterImpl_t::WriteFileFooter(fil::FileIntf_t& file)
{
    // The end is taken before the sum moves the position; the footer's own bytes are not part of
    // the sum.
    const std::uint32_t end = CurrentOffset(file);
    const std::uint32_t sum = ByteSum(file, end);
    // The footer must begin exactly at the offset named in the file header.
    file.AbsoluteSeek(end);
    FileFooterRecord_t(sum).Write(file);
}
} // namespace adm
