/*
 * Turns a waypoint key into display text and moves it to and from a document stream.
 */
#include "ODB/waypoints/odb_WaypointId.h"

#include "GLO/glo_Assert.h"
#include "ODB/core/odb_Stream.h"

#include <utility>

namespace odb
{
std::wstring WaypointId_t::String() const
{
    return L"Waypoint: " + mName.Str();
}

void WaypointId_t::Read(doc::Input_t& in, NameTable_t* names)
{
    glo::Assert(DataVersion(in) >= gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    // Read into locals, so that a failure in the type cannot leave a new name beside the old type.
    Name_t name;
    WaypointType_t type;
    name.Read(in, names);
    type.Read(in);
    if (in.Stream().fail())
        return;
    mName = std::move(name);
    mType = type;
}

void WaypointId_t::Write(doc::Output_t& out) const
{
    glo::Assert(DataVersion(out) >= gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    mName.Write(out);
    mType.Write(out);
}
} // namespace odb
