/*
 * Holds one entry of an old route's list and streams it. Route100to143_t builds entries from via
 * points or route nodes and calls Read and Write once per entry. The same version tests guard both
 * directions, so the field order in one has to match the other.
 */
#include "ODB/legacy/odb_RouteWaypoint100to143.h"

#include "DOC/doc_Optional.h"
#include "GLO/glo_Assert.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/routes/odb_RouteWaypoint.h"

namespace odb
{
namespace
{
constexpr std::uint16_t gcTimesDataVersion = 109;
constexpr std::uint16_t gcLayoverDataVersion = 117;
constexpr std::uint16_t gcFlagDataVersion = 118;
} // namespace

RouteWaypoint100to143_t::RouteWaypoint100to143_t() : waypointId(Name_t()) {}

RouteWaypoint100to143_t::RouteWaypoint100to143_t(const RouteWaypoint_t& via,
                                                 const WaypointId100to143_t& id)
    : waypointId(id), path(via.Path()), arrivalTime(via.ArrivalTime()),
      departureTime(via.DepartureTime()), layover(via.Layover()), firstNumber(via.StoredValue1()),
      secondNumber(via.StoredValue2()), flag(via.StoredFlag())
{
}

RouteWaypoint100to143_t::RouteWaypoint100to143_t(const WaypointId100to143_t& id, const Path_t& path)
    : waypointId(id), path(path)
{
}

void RouteWaypoint100to143_t::Read(doc::Input_t& in)
{
    const std::uint16_t version = DataVersion(in);
    glo::Assert(version < gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    if (in.Stream().fail())
        return;
    // Optionals that the version lacks stay unknown, whatever this object held before: a 1.16
    // entry has times but no layover, numbers or flag.
    RouteWaypoint100to143_t read;
    read.waypointId.Read(in);
    read.path.Read(in);
    if (version >= gcTimesDataVersion)
    {
        ReadTime(in, read.arrivalTime);
        ReadTime(in, read.departureTime);
    }
    // The two numbers arrived in different versions: at 1.17 an entry ends after the first number,
    // and the second follows with the flag from 1.18.
    if (version >= gcLayoverDataVersion)
    {
        ReadTimeSpan(in, read.layover);
        in >> read.firstNumber;
    }
    if (version >= gcFlagDataVersion)
        in >> read.secondNumber >> read.flag;
    // A failure halfway leaves this entry as it was; the stream stays failed, so the route being
    // read is dropped too.
    if (!in.Stream().fail())
        *this = read;
}

void RouteWaypoint100to143_t::Write(doc::Output_t& out) const
{
    const std::uint16_t version = DataVersion(out);
    glo::Assert(version < gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    waypointId.Write(out);
    path.Write(out);
    if (version >= gcTimesDataVersion)
    {
        WriteTime(out, arrivalTime);
        WriteTime(out, departureTime);
    }
    if (version >= gcLayoverDataVersion)
    {
        WriteTimeSpan(out, layover);
        out << firstNumber;
    }
    // An unknown optional is still written in its optional form, which keeps the following fields
    // in place for the reader.
    if (version >= gcFlagDataVersion)
        out << secondNumber << flag;
}
} // namespace odb
