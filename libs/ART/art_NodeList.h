#pragma once
// The route nodes of one calculated leg in route order, owned by the list: a copy clones every
// node, so that a copy outlives its source and each list frees only its own nodes.
//
// The records of an engine route without routing node stand for its changes of map, in the
// order of the route's map-jump records: the list hands the map-jump goals it makes the
// records one after the other. A map jump beyond the records, and any other record without
// routing node (the off-road nodes of a route made from a track), becomes a goal at the
// record's own position.

#include "ART/art_AbstNode.h"
#include "ART/art_Goal.h"
#include "ART/art_Node.h"

#include <cstddef>
#include <vector>

namespace art
{
class NodeList_t
{
public:
    using const_iterator = std::vector<AbstNode_t*>::const_iterator;

    NodeList_t() = default;
    NodeList_t(const NodeList_t& other);
    NodeList_t& operator=(const NodeList_t& other);
    ~NodeList_t();

    // Each makes the node and appends it; what making it throws leaves the list unchanged.
    void AddGoal(const MDB_rte_goal_type& goal, std::uint32_t adjacentNode, bool isStart,
                 const mpl::Map_t& map, glo::TimeSpan_t time);
    void AddGoal(const MDB_rte_node_id_type& record, std::uint32_t linkId, const mpl::Map_t& map,
                 const MDB_rte_type& route);
    void AddNode(const MDB_rte_node_id_type& record, std::uint32_t linkId,
                 const mpl::MapReference_t& map, MDB_rte_nod_wa_type& nodWa,
                 MDB_rte_node_block_type& block);
    // Deletes every node; the next map-jump goal takes the first map-jump record again.
    void ClearNodeList();

    std::size_t Size() const { return mNodes.size(); }
    bool Empty() const { return mNodes.empty(); }
    const_iterator begin() const { return mNodes.begin(); }
    const_iterator end() const { return mNodes.end(); }
    // These halt on an empty list or an index beyond it.
    AbstNode_t& FrontNode();
    const AbstNode_t& FrontNode() const;
    const AbstNode_t& BackNode() const;
    AbstNode_t& operator[](std::size_t i);
    const AbstNode_t& operator[](std::size_t i) const;

private:
    void Append(AbstNode_t* node);

    std::vector<AbstNode_t*> mNodes;
    // Map-jump records handed out so far.
    std::uint32_t mJumpsTaken = 0;
};
} // namespace art
