/*
 * Copies one engine route node record and adds what the map knows of its place. The constructor
 * does the engine and map reads in order: segment point, node position, link header, then the
 * link's lines for type and label. Later calls answer from the stored members, except PointOn,
 * which asks the map again and so needs the map reference to be alive still.
 */
#include "ART/art_Node.h"

#include "MPL/core/mpl_Exception.h"
#include "UNT/MDB/graph/mdb_RteAdjList.h"

namespace art
{
namespace
{

bool JumpOrGoal(Maneuver_t::Turn_t turn)
{
    return turn == Maneuver_t::MapJump || turn == Maneuver_t::MapJumpEnd ||
           turn == Maneuver_t::JoinRoad || turn == Maneuver_t::LeaveRoad;
}

std::uint32_t Bit(std::uint32_t flags, unsigned from, unsigned to)
{
    return (flags >> from & 1u) << to;
}
} // namespace

Node_t::Node_t(const MDB_rte_node_id_type& record, std::uint32_t linkId,
               const mpl::MapReference_t& map, MDB_rte_nod_wa_type& nodWa,
               MDB_rte_node_block_type& block)
    : mRecord(record), mOmapLinkId(linkId), mMap(&map)
{
    const mpl::Map_t& m = map.Map();
    mSegpoint = m.GetNodeSegpoint(linkId, mdb_rte_node_ofs(&record));

    MDB_rte_node_info_type info{};
    info.node_id = mSegpoint.node_id;
    mpl::MdbAssert(MDB_get_node_info(&nodWa, &block, &info), __FILE__, __LINE__, mpl::MdbStrict,
                   record.map_id, "MDB_get_node_info");
    mPosition = scposn_type{info.lat, info.lon};

    MDB_ulnk_hdr_type header{};
    m.GetLnkHdr(linkId, false, header);
    // Maneuver() reads mRecord, which the initializer list has already set.
    if (!JumpOrGoal(Maneuver().Turn()))
    {
        const std::uint32_t f = record.flags;
        // Flags 0x1080 (7 and 12 set, 6 clear) with road_flag2 zero add bits 22, 23 and 30, that
        // is 0x40C00000. The link id has to stay below bit 22, or the OR would run into it.
        mOmapLinkId |= Bit(f, 7, 22) | ((f >> 7 & 1u) & ~(f >> 6) & 1u) << 23 |
                       std::uint32_t{header.road_flag2 != 0} << 24 | Bit(f, 8, 25) |
                       Bit(f, 19, 26) | Bit(f, 9, 27) | (f >> 10 & 3u) << 28 | Bit(f, 12, 30);
    }

    // A link without lines comes from damaged map data: an engine failure, not a halt.
    mpl::FoundLinkLines_t lines = m.FindLinkLines(header);
    auto first = lines.begin();
    mpl::MdbAssert(first != lines.end(), __FILE__, __LINE__, record.map_id);
    mLinkType = first->main.ual.type;
    mpl::Line_t line = *first;
    mLabel = RoadLabel(m, line);
}

mpl::Link_t::iterator Node_t::PointOn(const mpl::Link_t& link) const
{
    // The stored segment point belongs to the node's own link. The link passed in may be another
    // one, so its point is looked up anew.
    const MDB_rte_aseg_info_tag_type point = mMap->Map().GetNodeSegpoint(link.Id(), NodeId());
    return link.findMapLine(point.line_index, point.point_index);
}

MDB_omap_id_type Node_t::OmapId() const
{
    OmapFlags_t flags;
    flags.wholeLink = WholeLink();
    flags.reverse = Reverse();
    flags.controlledAccess = ControlledAccess();
    flags.tollRoad = TollRoad();
    flags.junctionView = HasJcv();
    flags.laneInfo = LaneInfo();
    return BuildOmapId(flags, __FILE__, __LINE__);
}
} // namespace art
