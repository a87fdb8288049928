/*
 * Turns the one list of an ADM file into database entries. Read checks the version and then the
 * footer's byte sum before it picks a list reader by the list kind, so a wrong sum is refused
 * before the database changes. The list readers take records from the current file position,
 * insert as they go and report progress for each record. Their inserts form one transaction: an
 * exception rolls the journal back, success completes it.
 */
#include "ADM/adm_FileReaderImpl.h"

#include "ADM/adm_Descriptor.h"
#include "ADM/adm_Exception.h"
#include "ADM/adm_Fields.h"
#include "ADM/adm_FileRecords.h"
#include "ADM/adm_Route.h"
#include "ADM/adm_Track.h"
#include "ADM/adm_Waypoint.h"
#include "GEO/geo_Line.h"
#include "GLO/glo_Assert.h"
#include "ODB/routes/odb_Path.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/routes/odb_RouteWaypoint.h"

#include <algorithm>
#include <optional>

namespace adm
{
namespace
{
// The list header and both tables of a route or track list, the count reported; the position
// stands at the first record, and the header records fit the bytes behind it.
struct ItemList_t
{
    ItemListHeaderRecord_t header;
    DescriptorTable_t headerTable;
    DescriptorTable_t itemTable;
    // The bytes of the items read so far, each counted as at least one.
    std::uint64_t itemBytes = 0;

    // Item records of a list do not overlap: all of them fit the file. Headers that point at
    // the same items again and again would otherwise read them without end.
    void CountItems(const fil::FileIntf_t& file, std::uint32_t count)
    {
        // The 64-bit product cannot overflow. With track points of 21 bytes in a file of 50,000
        // bytes, three headers of 1,000 points each bring the sum to 21,000, 42,000 and 63,000, so
        // the third is refused.
        itemBytes += std::uint64_t{count} * std::max<std::uint32_t>(itemTable.GetDataSize(), 1);
        if (itemBytes > file.Size())
            throw InvalidFileFormat_t(__FILE__, __LINE__);
    }
};

ItemList_t OpenItemList(fil::FileIntf_t& file, std::uint32_t listOffset, thr::Progress_t& progress)
{
    const ItemListHeaderRecord_t header(file, listOffset);
    ItemList_t list{header,
                    DescriptorTable_t(file, header.mHeaderTableOffset, header.mHeaderTableCount),
                    DescriptorTable_t(file, header.mItemTableOffset, header.mItemTableCount)};
    progress.Total(header.mRecordCount);
    // Each header record must fit, so a huge stored count fails here and not after a long loop.
    RequireRecords(file, header.mFirstRecordOffset, header.mRecordCount,
                   list.headerTable.GetDataSize());
    // Reading the two tables moved the position, so this seek has to come after them.
    SeekWithin(file, header.mFirstRecordOffset);
    return list;
}

bool IsMapType(const odb::WaypointType_t& type)
{
    // Relies on the map types having consecutive values from MapPoint to MapLine.
    return type.Value() >= odb::WaypointType_t::MapPoint &&
           type.Value() <= odb::WaypointType_t::MapLine;
}
} // namespace

FileReaderImpl_t::FileReaderImpl_t(odb::Database_t& database)
    : mDatabase(database), mJournal(database)
{
}

void FileReaderImpl_t::Read(fil::FileIntf_t& file, thr::Progress_t& progress)
{
    const FileHeaderRecord_t header(file);
    // Tested before the footer, so that a file of a newer version is reported as such even if its
    // footer cannot be read.
    if (header.mVersion >= gcFirstUnreadableVersion)
        throw VersionMismatch_t(__FILE__, __LINE__);
    const FileFooterRecord_t footer(file, header.mFooterOffset);
    if (ByteSum(file, header.mFooterOffset) != footer.mByteSum)
        throw InvalidFileFormat_t(__FILE__, __LINE__);
    try
    {
        switch (header.mListKind)
        {
        case eUserWaypoints:
        case eProximityWaypoints:
            ReadWaypointList(file, header.mListOffset, progress);
            break;
        case eRoutes:
            ReadRouteList(file, header.mListOffset, progress);
            break;
        case eTracks:
            ReadTrackList(file, header.mListOffset, progress);
            break;
        // Other list kinds are accepted and change nothing.
        default:
            break;
        }
    }
    catch (const glo::OutOfRange_t&)
    {
        // A latitude beyond 90 degrees in a waypoint list: damaged bytes like any other.
        mJournal.rollback();
        throw InvalidFileFormat_t(__FILE__, __LINE__);
    }
    catch (...)
    {
        // Records before the failing one are already inserted; the rollback takes them out again
        // before the exception goes on.
        mJournal.rollback();
        throw;
    }
    mDatabase.transaction_complete();
}

void FileReaderImpl_t::ReadWaypointList(fil::FileIntf_t& file, std::uint32_t listOffset,
                                        thr::Progress_t& progress)
{
    const WptListHeaderRecord_t header(file, listOffset);
    const DescriptorTable_t table(file, header.mTableOffset, header.mTableCount);
    progress.Total(header.mRecordCount);
    RequireRecords(file, header.mFirstRecordOffset, header.mRecordCount, table.GetDataSize());
    SeekWithin(file, header.mFirstRecordOffset);
    for (std::uint32_t i = 0; i < header.mRecordCount; ++i)
    {
        const auto [key, waypoint] = Waypoint_t(file, table).ProduceOdbWaypoint();
        // The lookup also sees waypoints inserted earlier in this loop, so of two with the same
        // key in one file the first is kept.
        if (mDatabase.wpt_find(key) == mDatabase.wpt_end())
            mDatabase.wpt_insert(key, waypoint);
        progress.Increment(1);
    }
}

void FileReaderImpl_t::ReadRouteList(fil::FileIntf_t& file, std::uint32_t listOffset,
                                     thr::Progress_t& progress)
{
    ItemList_t list = OpenItemList(file, listOffset, progress);
    for (std::uint32_t i = 0; i < list.header.mRecordCount; ++i)
    {
        // The loop does not seek between records, so reading a route must leave the position at
        // the next header record.
        const Route_t record(file, list.headerTable, list.itemTable);
        list.CountItems(file, record.StoredPointCount());
        // A route without points is not stored but still counts as progress.
        if (!record.Points().empty())
        {
            odb::RouteId_t routeKey = record.ProduceOdbRouteId();
            odb::Route_t route;
            route.ProfileId(odb::Route_t::gcDirectProfileId);
            std::optional<odb::WaypointId_t> previous;
            for (const Waypoint_t& point : record.Points())
            {
                auto [key, waypoint] = point.ProduceOdbWaypoint();
                // May change key, so it must run before the key goes into the route and into
                // previous.
                SaveRouteWaypoint(key, waypoint);
                odb::Path_t path;
                // The first point has no predecessor and gets an empty path; each later one gets
                // the great circle line from the point before it. Three points thus make two
                // lines.
                if (previous)
                {
                    const auto from = mDatabase.wpt_find(*previous);
                    glo::Assert(from != mDatabase.wpt_end(), __FILE__, __LINE__);
                    path.Polyline(
                        geo::Line_t(from->second.Position(), waypoint.Position()).GreatCircle());
                }
                route.push_back(odb::RouteWaypoint_t(key, odb::Path_t()), path);
                previous = key;
            }
            // Tested for each route, so two routes of the same name within one file are told apart
            // too.
            if (mDatabase.rte_find(routeKey) != mDatabase.rte_end())
                mDatabase.rte_unique_key(routeKey);
            mDatabase.rte_insert(routeKey, route);
        }
        progress.Increment(1);
    }
}

void FileReaderImpl_t::ReadTrackList(fil::FileIntf_t& file, std::uint32_t listOffset,
                                     thr::Progress_t& progress)
{
    ItemList_t list = OpenItemList(file, listOffset, progress);
    for (std::uint32_t i = 0; i < list.header.mRecordCount; ++i)
    {
        const Track_t record(file, list.headerTable, list.itemTable);
        list.CountItems(file, record.StoredPointCount());
        // One track record can yield several tracks, each stored under a key of its own.
        if (!record.Points().empty())
            for (auto& [key, track] : record.ProduceOdbTracks())
            {
                if (track.empty())
                    continue;
                odb::TrackId_t trackKey = key;
                if (mDatabase.trk_find(trackKey) != mDatabase.trk_end())
                    mDatabase.trk_unique_key(trackKey);
                mDatabase.trk_insert(trackKey, track);
            }
        progress.Increment(1);
    }
}

// Stores a route point without overwriting a different waypoint under the same key. The key is
// passed by reference: on return it names the entry the route has to use, which may be a renamed
// one.
void FileReaderImpl_t::SaveRouteWaypoint(odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    const auto stored = mDatabase.wpt_find(key);
    if (stored == mDatabase.wpt_end())
    {
        mDatabase.wpt_insert(key, waypoint);
        return;
    }
    // An equal waypoint is already stored, so the route shares it and no duplicate arises.
    if (stored->second.Equals(waypoint))
        return;
    // A user waypoint takes the name from a stored map point: if both are called A, the map point
    // moves to a free key and the user waypoint is inserted as A.
    if (key.Type().IsUser() && IsMapType(stored->first.Type()))
    {
        // Copied, because the entry that stored points to is given another key below.
        const odb::WaypointId_t storedKey = stored->first;
        odb::WaypointId_t moved = storedKey;
        mDatabase.wpt_unique_key(moved);
        mDatabase.wpt_change_key(storedKey, moved);
        mDatabase.wpt_insert(key, waypoint);
        return;
    }
    // In the remaining conflicts the stored waypoint keeps its key and the new one gets a free
    // key, which the caller receives through the reference.
    mDatabase.wpt_unique_key(key);
    mDatabase.wpt_insert(key, waypoint);
}
} // namespace adm
