/*
 * Builds the engine's extended id of a route node and converts lengths and road labels for the
 * route code. OmapId hands an all-default flag set to BuildOmapId, which collects the node's data
 * through its virtual getters and lets the engine encode it. A derived class can call BuildOmapId
 * with flags of its own, and its own file and line then go into the error report.
 */
#include "ART/art_AbstNode.h"

#include "GEO/geo_GreatCircle.h"
#include "MPL/core/mpl_Exception.h"
#include "UNT/MDB/core/mdb_ObjectId.h"

#include <cmath>
#include <string>

namespace art
{
namespace
{
// The label options of a node's or goal's line, and the engine's answer of a line without one.
constexpr std::uint32_t gcRoadLabelOptions = 2156;
constexpr int gcNothingFound = 3;
} // namespace

std::uint32_t SemicircleUnits(double metres)
{
    // With 0.00933 m to a unit, 2 m are 214.35 units and give 214. The length must not be negative
    // and must stay below about 40,075 km to fit 32 bits.
    return static_cast<std::uint32_t>(std::round(metres / geo::gcMetresPerSemicircle));
}

std::wstring RoadLabel(const mpl::Map_t& map, mpl::Line_t& line)
{
    try
    {
        return map.GetLabelAndId(line.main, gcRoadLabelOptions).first;
    }
    catch (const mpl::MdbException_t& e)
    {
        // The exception carries the engine's code as text, so the number is compared as a string.
        if (e.SubId() == std::to_string(gcNothingFound))
            return std::wstring();
        throw;
    }
}

MDB_omap_id_type AbstNode_t::OmapId() const
{
    return BuildOmapId({}, __FILE__, __LINE__);
}

MDB_omap_id_type AbstNode_t::BuildOmapId(const OmapFlags_t& flags, const char* file,
                                         std::uint16_t line) const
{
    const Maneuver_t maneuver = Maneuver();
    const Maneuver_t::Turn_t turn = maneuver.Turn();
    const bool jumpOrGoal = turn == Maneuver_t::MapJump || turn == Maneuver_t::MapJumpEnd ||
                            turn == Maneuver_t::JoinRoad || turn == Maneuver_t::LeaveRoad;
    // Zeroed first, so that the fields not set below, such as f[0], reach the engine as 0.
    MDB_bld_omap_id_input_type input{};
    input.map_id = MapId();
    input.k31.p = LinkId();
    input.k31.x = static_cast<std::int32_t>(SublinkLength());
    input.k31.v = static_cast<std::int32_t>(NodeId());
    input.k31.y = static_cast<std::int32_t>(AlongLinkDistance());
    input.k31.q = maneuver.Byte().Byte();
    input.k31.f[1] = flags.wholeLink;
    input.k31.f[2] = flags.reverse;
    input.k31.f[3] = flags.inProcess;
    input.k31.f[4] = flags.controlledAccess;
    input.k31.f[5] = flags.advancedLaneGuidance;
    input.k31.f[6] = flags.tollRoad;
    input.k31.f[7] = flags.junctionView;
    input.k31.g0 = flags.laneInfo;
    MDB_omap_id_type id{};
    mpl::MdbAssert(MDB_bld_omap_id(jumpOrGoal ? 33 : 31, &id, &input), file, line, mpl::MdbStrict,
                   MapId(), "MDB_bld_omap_id");
    return id;
}
} // namespace art
