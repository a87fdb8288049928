#pragma once
// A route node at a routing node of a map: a copy of the engine's route node record with what
// the map says of its place (position, segment point on its link, line type and label) and
// the record's flag word.
//
// OmapLinkId is the link id with attribute bits, except for turn kinds 20 to 23, where it is
// the plain link id: bit 22 whole link (record flag 7), 23 whole link and leaving towards the
// link's first node (flags 7 and not 6), 24 the link header's attribute flag, 25 controlled
// access (flag 8), 26 record flag 19, 27 toll (flag 9), 28-29 lane information (flags 10-11),
// 30 junction view (flag 12).

#include "ART/art_AbstNode.h"

#include "MPL/factory/mpl_MapReference.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/graph/mdb_RteRecords.h"

namespace art
{
class Node_t : public AbstNode_t
{
public:
    // nodWa: the routing graph of the record's map; block: a scratch record reused from node to
    // node. The map reference must outlive the node. Engine and map failures throw
    // mpl::MdbException_t (or what the map object throws), also for a link without lines.
    Node_t(const MDB_rte_node_id_type& record, std::uint32_t linkId, const mpl::MapReference_t& map,
           MDB_rte_nod_wa_type& nodWa, MDB_rte_node_block_type& block);

    AbstNode_t* Clone() const override { return new Node_t(*this); }
    std::wstring Label() const override { return mLabel; }
    std::uint32_t LinkId() const override { return mSegpoint.link_id; }
    std::uint32_t OmapLinkId() const override { return mOmapLinkId; }
    std::uint16_t LinkType() const override { return mLinkType; }
    std::uint32_t NodeId() const override { return mSegpoint.node_id; }
    mpl::Link_t::iterator PointOn(const mpl::Link_t& link) const override;
    geo::Position_t Position() const override { return mPosition; }
    std::uint32_t MapId() const override { return mRecord.map_id; }
    Maneuver_t Maneuver() const override { return Maneuver_t(odb::Maneuver_t(mRecord.spare_a)); }
    std::uint32_t SublinkLength() const override { return SemicircleUnits(mRecord.length); }
    std::uint32_t AlongLinkDistance() const override { return mSegpoint.distance; }
    double TravelTime() const override { return mRecord.time; }
    // As the base, with the flags of the record.
    MDB_omap_id_type OmapId() const override;

    bool WholeLink() const { return (mRecord.flags & 1u << 7) != 0; }
    bool ControlledAccess() const { return (mRecord.flags & 1u << 8) != 0; }
    bool TollRoad() const { return (mRecord.flags & 1u << 9) != 0; }
    std::uint8_t LaneInfo() const { return static_cast<std::uint8_t>(mRecord.flags >> 10 & 3); }
    bool HasJcv() const { return (mRecord.flags & 1u << 12) != 0; }
    bool Reverse() const { return (mRecord.flags & 1u << 13) != 0; }
    bool InProcess() const { return false; }
    bool HasAdvancedLaneGuidance() const { return false; }

    const MDB_rte_node_id_type& Record() const { return mRecord; }

private:
    MDB_rte_node_id_type mRecord;
    std::uint32_t mOmapLinkId;
    geo::Position_t mPosition;
    const mpl::MapReference_t* mMap;
    std::uint16_t mLinkType = 0;
    std::wstring mLabel;
    MDB_rte_aseg_info_tag_type mSegpoint{};
};
} // namespace art
