// Reads arbitrary bytes as each record body of the old database layout: the first byte picks
// the data version (1.00 to 1.43) and the header version (1.01 or 1.02), the rest is the
// body. A body read whole is converted to the current record and written again. Nothing may
// throw, crash, hang or allocate more than the input holds: only the stream may fail.
#include "fuzz_Target.h"

#include "fuzz_OldDocumentInfo.h"

#include "BIN/bin_stringstream.h"
#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "ODB/geocaches/odb_GeocacheData.h"
#include "ODB/legacy/odb_GeocacheData100to143.h"
#include "ODB/legacy/odb_Route100to143.h"
#include "ODB/legacy/odb_Track100to143.h"
#include "ODB/legacy/odb_WaypointTable100to143.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <cstdint>
#include <vector>

namespace
{
// Reads the body; when it was read whole, hands the record on and writes it again.
template <class T, class Use_t>
void Body(const doc::Info_t& info, const std::vector<unsigned char>& bytes, T record, Use_t use)
{
    bin::stringstream stream(bytes);
    doc::Input_t in(stream, info, L"");
    record.Read(in);
    if (stream.fail())
        return;
    use(record);
    bin::stringstream written;
    doc::Output_t out(written, info, L"");
    record.Write(out);
}
} // namespace

KELVANE_FUZZ_TARGET(OdbOldRecords, data, size)
{
    if (size < 1)
        return 0;
    const doc::Info_t info = OldDocumentInfo(data[0]);
    const std::vector<unsigned char> bytes(data + 1, data + size);
    const odb::WaypointId100to143_t unnamed{odb::Name_t()};

    Body(info, bytes, unnamed,
         [&unnamed](const odb::WaypointId100to143_t& id)
         {
             odb::WaypointTable100to143_t table;
             table.Waypoints().emplace(id, odb::Waypoint100to143_t());
             odb::WaypointId100to143_t copy = id;
             table.UniqueKey(copy);
             (void)id.OldStyleless_than(unnamed);
         });
    Body(info, bytes, odb::Waypoint100to143_t(),
         [&unnamed](const odb::Waypoint100to143_t& waypoint)
         {
             const odb::Waypoint_t current(unnamed, waypoint);
             const odb::Waypoint100to143_t again(current);
         });
    Body(info, bytes, odb::GeocacheData100to143_t(),
         [](const odb::GeocacheData100to143_t& data)
         {
             const odb::GeocacheData_t current(data);
             const odb::GeocacheData100to143_t again(current);
         });
    Body(info, bytes, odb::RouteWaypoint100to143_t(), [](const odb::RouteWaypoint100to143_t&) {});
    Body(info, bytes, odb::Route100to143_t(),
         [](const odb::Route100to143_t& route)
         {
             // Every via point's waypoint is there, as the importer makes sure.
             odb::WaypointTable100to143_t table;
             for (const odb::RouteWaypoint100to143_t& via : route.viaPoints)
                 table.Waypoints().emplace(via.waypointId, odb::Waypoint100to143_t());
             const odb::Route_t current(route, table);
             odb::WaypointTable100to143_t exported = table;
             const odb::Route100to143_t again(current, exported);
         });
    Body(info, bytes, odb::Track100to143_t(),
         [](const odb::Track100to143_t& track)
         {
             const odb::Track_t current(track);
             const odb::Track100to143_t again(current);
         });
    return 0;
}
