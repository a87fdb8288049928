/*
 * Takes the identifier out of a map engine id, tells routing nodes by its first byte, and streams
 * it as raw bytes.
 */
#include "ODB/core/odb_ExtFeatureId.h"

#include <algorithm>

namespace odb
{
namespace
{
constexpr std::uint8_t gcRouteNodeKind = 31;
constexpr std::uint8_t gcGoalNodeKind = 33;
constexpr std::size_t gcEngineIdOffset = 8;
} // namespace

ExtFeatureId_t::ExtFeatureId_t(const MDB_omap_id_type& id)
{
    std::copy_n(id.bytes + gcEngineIdOffset, mBytes.size(), mBytes.begin());
}

bool ExtFeatureId_t::IsRouteNode() const
{
    // The shaping kinds 13 and 15 give false, and so does a cleared identifier, whose kind is 255.
    return Kind() == gcRouteNodeKind || Kind() == gcGoalNodeKind;
}

void ExtFeatureId_t::Read(bin::istream& in)
{
    Bytes_t bytes;
    in.BinInput(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    if (!in.fail())
        mBytes = bytes;
}

void ExtFeatureId_t::Write(bin::ostream& out) const
{
    out.write(mBytes.data(), static_cast<std::uint32_t>(mBytes.size()));
}
} // namespace odb
