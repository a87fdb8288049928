/*
 * Keeps the nodes of a leg as owning raw pointers and hands out the route's map-jump records in
 * step with them. The Add methods build a node and pass it to Append, which takes ownership even
 * when growing the vector fails. Copying clones node by node, and assignment, destruction and a
 * failed copy all free through ClearNodeList.
 */
#include "ART/art_NodeList.h"

#include "GLO/glo_Assert.h"
#include "UNT/MDB/guidance/mdb_RteGuidanceRecords.h"

#include <memory>

namespace art
{
NodeList_t::NodeList_t(const NodeList_t& other) : mJumpsTaken(other.mJumpsTaken)
{
    // With the room reserved, push_back cannot throw and lose a clone just made.
    mNodes.reserve(other.mNodes.size());
    try
    {
        for (const AbstNode_t* node : other.mNodes)
            mNodes.push_back(node->Clone());
    }
    catch (...)
    {
        // The destructor does not run for an object whose constructor throws, so the clones made
        // so far are freed here.
        ClearNodeList();
        throw;
    }
}

NodeList_t& NodeList_t::operator=(const NodeList_t& other)
{
    if (this != &other)
    {
        // Cloning comes first: if it throws, this list still has its old nodes.
        NodeList_t copy(other);
        ClearNodeList();
        mNodes.swap(copy.mNodes);
        // ClearNodeList has set the counter to 0, so it is taken over only now.
        mJumpsTaken = other.mJumpsTaken;
    }
    return *this;
}

NodeList_t::~NodeList_t()
{
    ClearNodeList();
}

void NodeList_t::Append(AbstNode_t* node)
{
    // Holds the node while push_back may throw; released once the vector has it.
    std::unique_ptr<AbstNode_t> owned(node);
    mNodes.push_back(owned.get());
    owned.release();
}

void NodeList_t::AddGoal(const MDB_rte_goal_type& goal, std::uint32_t adjacentNode, bool isStart,
                         const mpl::Map_t& map, glo::TimeSpan_t time)
{
    Append(new Goal_t(goal, adjacentNode, isStart, map, time));
}

void NodeList_t::AddGoal(const MDB_rte_node_id_type& record, std::uint32_t linkId,
                         const mpl::Map_t& map, const MDB_rte_type& route)
{
    const Maneuver_t maneuver{odb::Maneuver_t(record.spare_a)};
    const MDB_rte_jump_type* jump = nullptr;
    if (maneuver.IsMapJump() && mJumpsTaken < route.map_change_count &&
        route.map_changes != nullptr)
        jump = reinterpret_cast<const MDB_rte_jump_type*>(&route.map_changes[mJumpsTaken]);
    // The counter moves only after the goal is in the list, so a throwing constructor does not use
    // up a jump record.
    Append(new Goal_t(record, linkId, map, jump));
    if (jump != nullptr)
        ++mJumpsTaken;
}

void NodeList_t::AddNode(const MDB_rte_node_id_type& record, std::uint32_t linkId,
                         const mpl::MapReference_t& map, MDB_rte_nod_wa_type& nodWa,
                         MDB_rte_node_block_type& block)
{
    Append(new Node_t(record, linkId, map, nodWa, block));
}

void NodeList_t::ClearNodeList()
{
    for (AbstNode_t* node : mNodes)
        delete node;
    mNodes.clear();
    mJumpsTaken = 0;
}

AbstNode_t& NodeList_t::FrontNode()
{
    glo::Assert(!mNodes.empty(), __FILE__, __LINE__);
    return *mNodes.front();
}

const AbstNode_t& NodeList_t::FrontNode() const
{
    glo::Assert(!mNodes.empty(), __FILE__, __LINE__);
    return *mNodes.front();
}

const AbstNode_t& NodeList_t::BackNode() const
{
    glo::Assert(!mNodes.empty(), __FILE__, __LINE__);
    return *mNodes.back();
}

AbstNode_t& NodeList_t::operator[](std::size_t i)
{
    glo::Assert(i < mNodes.size(), __FILE__, __LINE__);
    return *mNodes[i];
}

const AbstNode_t& NodeList_t::operator[](std::size_t i) const
{
    glo::Assert(i < mNodes.size(), __FILE__, __LINE__);
    return *mNodes[i];
}
} // namespace art
