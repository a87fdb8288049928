/*
 * Builds the display text of a route key and streams the key, reading into locals so that a
 * failure halfway never leaves a new name beside an old flag.
 */
#include "ODB/routes/odb_RouteId.h"

#include <utility>

namespace odb
{
std::wstring RouteId_t::String() const
{
    return L"Route: " + mName.Str();
}

void RouteId_t::Read(doc::Input_t& in, NameTable_t* names)
{
    Name_t name;
    bool autoName = false;
    name.Read(in, names);
    in.Stream() >> autoName;
    if (in.Stream().fail())
        return;
    mName = std::move(name);
    mAutoName = autoName;
}

void RouteId_t::Write(doc::Output_t& out) const
{
    mName.Write(out);
    out.Stream() << mAutoName;
}
} // namespace odb
