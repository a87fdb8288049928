#include "ODB/tracks/odb_TrackId.h"

#include "ODB/core/odb_Stream.h"

#include <utility>

namespace odb
{
namespace
{
// The last data version that stores no track type.
constexpr std::uint16_t gcUntypedTrackDataVersion = 164;
} // namespace

std::wstring TrackId_t::String() const
{
    return L"Track: " + mName.Str();
}

void TrackId_t::Read(doc::Input_t& in, NameTable_t* names)
{
    Name_t name;
    TrackType_t type;
    name.Read(in, names);
    if (DataVersion(in) > gcUntypedTrackDataVersion)
        type.Read(in);
    if (in.Stream().fail())
        return;
    mName = std::move(name);
    mType = type;
}

void TrackId_t::Write(doc::Output_t& out) const
{
    mName.Write(out);
    if (DataVersion(out) > gcUntypedTrackDataVersion)
        mType.Write(out);
}
} // namespace odb
