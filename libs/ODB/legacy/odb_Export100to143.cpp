/*
 * Turns a database into records of the old layout and writes them out. write fills the inherited
 * waypoint table and the route table, then Write100to143 writes those two tables and takes the
 * other records straight from the database. WriteOldRecord builds a record in full before it goes
 * to the output.
 */
#include "ODB/legacy/odb_Export100to143.h"

#include "BIN/bin_record.h"
#include "GLO/glo_Assert.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"
#include "ODB/database/odb_Database.h"
#include "ODB/legacy/odb_Track100to143.h"
#include "WIN/win_DebugServer.h"

#include <string>

namespace odb
{
namespace
{
constexpr std::uint16_t gcExportLastOldLayoutVersion = gcCurrentLayoutDataVersion - 1;
constexpr std::uint16_t gcExportEndMarkerVersion = 129;
const std::wstring gcExportEndOfFileText = L"EndOfFile";

template <class Body> void WriteOldRecord(doc::Output_t& out, char type, Body body)
{
    // The body is written to the record through an output of its own, which gets the info and
    // folder of the outer one, so it is written under the same document header.
    bin::record_t record(type);
    doc::Output_t recordOut(record, out.Info(), out.Folder());
    body(recordOut);
    out.Stream() << record;
}
} // namespace

doc::Output_t& Export100to143_t::write(doc::Output_t& out)
{
    // Waypoints go in before the routes, because a route is built against this table and needs the
    // waypoints of its via points there.
    for (auto entry = mDatabase.wpt_begin(); entry != mDatabase.wpt_end(); ++entry)
    {
        const WaypointId100to143_t id(entry->first, entry->second);
        if (!Waypoints().emplace(id, Waypoint100to143_t(entry->second)).second)
            win::Log(L"Old layout: waypoint " + entry->first.Name() + L" (type " +
                     entry->first.Type().String() + L") dropped, its name is taken");
    }
    for (auto entry = mDatabase.rte_begin(); entry != mDatabase.rte_end(); ++entry)
    {
        // The route gets this object as its waypoint table and its nodes end up there, so W
        // records written before this loop is done would lack them.
        const Route100to143_t route(entry->second, *this);
        mRoutes.emplace(entry->first, route);
    }
    return Write100to143(out);
}

doc::Output_t& Export100to143_t::Write100to143(doc::Output_t& out) const
{
    glo::Assert(DataVersion(out) <= gcExportLastOldLayoutVersion, __FILE__, __LINE__);
    // W records come before R records, because the importer looks up a route's via points as soon
    // as it reads the route.
    for (const auto& [id, waypoint] : Waypoints())
        WriteOldRecord(out, 'W',
                       [&](doc::Output_t& body)
                       {
                           id.Write(body);
                           waypoint.Write(body);
                       });
    for (const auto& [key, route] : mRoutes)
        WriteOldRecord(out, 'R',
                       [&](doc::Output_t& body)
                       {
                           key.Write(body);
                           route.Write(body);
                       });
    for (auto entry = mDatabase.trk_begin(); entry != mDatabase.trk_end(); ++entry)
        WriteOldRecord(out, 'T',
                       [&](doc::Output_t& body)
                       {
                           entry->first.Write(body);
                           Track100to143_t(entry->second).Write(body);
                       });
    // These follow the R records, since the importer refuses one whose route it has not read yet.
    for (const Route0_t& entry : mDatabase.rt0())
        WriteOldRecord(out, '0', [&](doc::Output_t& body) { entry.Write(body); });
    for (const Map_t& map : mDatabase.maps())
        WriteOldRecord(out, 'L', [&](doc::Output_t& body) { map.Write(body); });
    WriteOldRecord(out, 'V', [&](doc::Output_t& body) { mDatabase.vol().Write(body); });
    // Written last, so a document cut short lacks it, which the importer refuses from 1.29 on.
    if (DataVersion(out) >= gcExportEndMarkerVersion)
        WriteOldRecord(out, 'X',
                       [&](doc::Output_t& body) { String_t(gcExportEndOfFileText).Write(body); });
    return out;
}
} // namespace odb
