/*
 * Answers the engine's node, adjacency and link queries from a small constant table, and feeds a
 * reader its in-memory files one per call. RteData turns a map id into a graph pointer; the node
 * and adjacency fakes get that pointer back and use its table_offset as the map id of their
 * lookup. The fakes sit in the seams table while a JcvFakeGraph_t is alive. The file set keeps a
 * cursor, so each callback continues where the last one stopped.
 */
#include "mapwriter/mdbw_JcvHost.h"

#include "mapwriter/mdbw_TileHost.h"

namespace mdbw
{
namespace
{
struct JcvFakeAdj_t
{
    std::uint32_t node, link;
    std::uint8_t direction;
};

struct JcvFakeNode_t
{
    std::uint32_t map, node;
    bool leaves;
    std::vector<JcvFakeAdj_t> adjacencies;
};

const std::vector<JcvFakeNode_t>& JcvFakeNodes()
{
    static const std::vector<JcvFakeNode_t> nodes = {
        {1, 10, false, {{20, 1001, 0}, {30, 1002, 1}}},
        {1, 20, false, {{10, 2001, 1}}},
        {1, 30, true, {}},
        {1, 50, false, {}},
        {2, 40, false, {{41, 4001, 0}, {42, 4002, 1}, {43, 4003, 0}}},
    };
    return nodes;
}

// The graphs of maps 1 and 2; the fake keeps the map id in the table offset.
MDB_rte_nod_wa_type gJcvFakeGraphs[2] = {{nullptr, 1}, {nullptr, 2}};

const JcvFakeNode_t* JcvFakeFind(const MDB_rte_nod_wa_type* graph, std::uint32_t node)
{
    for (const JcvFakeNode_t& n : JcvFakeNodes())
        if (n.map == graph->table_offset && n.node == node)
            return &n;
    return nullptr;
}

int JcvFakeNodeInfo(MDB_rte_nod_wa_type* graph, MDB_rte_node_block_type* block,
                    MDB_rte_node_info_type* node)
{
    const JcvFakeNode_t* n = JcvFakeFind(graph, node->offset);
    if (!n)
        return 1;
    *block = {};
    node->block_index = n->map;
    node->index = 0;
    node->flags = n->leaves ? 8 : 0;
    return 0;
}

int JcvFakeAdjList(MDB_rte_nod_wa_type* graph, MDB_rte_node_info_type* node,
                   MDB_rte_node_block_type*, MDB_adj_node_info_type* adjacencies,
                   std::uint32_t capacity, std::uint32_t* count)
{
    const JcvFakeNode_t* n = JcvFakeFind(graph, node->offset);
    if (!n)
        return 1;
    *count = 0;
    // Entries beyond capacity are dropped without an error: node 40 with capacity 2 gives nodes 41
    // and 42, a count of 2 and result 0.
    for (const JcvFakeAdj_t& a : n->adjacencies)
        if (*count < capacity)
        {
            MDB_adj_node_info_type& out = adjacencies[(*count)++];
            out = {};
            out.adj_flags = a.direction ? 4u : 0u;
            out.node_id = a.node;
            out.link_ref = a.link;
        }
    return 0;
}

int JcvFakeLinkByIndex(MDB_rte_nod_wa_type*, const MDB_rte_link_req_type* request,
                       MDB_rte_node_block_type*, MDB_rte_link_info_frmt2_type* info)
{
    *info = {};
    // The node is not looked up, so any offset gets an answer: node 10 with index 2 gives 9000 +
    // 100 + 2 = 9102.
    info->link_ref = 9000 + 10 * request->node->offset + request->link_index;
    return 0;
}
} // namespace

JcvFakeGraph_t::JcvFakeGraph_t() : mSaved(mdb_seams())
{
    mdb_seams().get_node_info = JcvFakeNodeInfo;
    mdb_seams().rte_get_node_adj_list = JcvFakeAdjList;
    mdb_seams().rte_get_link_info_by_index = JcvFakeLinkByIndex;
}

JcvFakeGraph_t::~JcvFakeGraph_t()
{
    // Writes back the whole table, so seams changed by others during the object's life are
    // reverted too; nested objects must end in reverse order of construction.
    mdb_seams() = mSaved;
}

int JcvFakeGraph_t::RteData(std::uint32_t map_id, void*, MDB_rte_nod_wa_type** graph)
{
    if (map_id != 1 && map_id != 2)
        return 1;
    *graph = &gJcvFakeGraphs[map_id - 1];
    return 0;
}

JcvFileSet_t::JcvFileSet_t(std::vector<Bytes_t> files, std::uint32_t page_size)
    : mFiles(std::move(files)), mPageSize(page_size)
{
}

int JcvFileSet_t::Open(MDB_jcv_wa_type* work_area, std::uint8_t first, void* user)
{
    auto* set = static_cast<JcvFileSet_t*>(user);
    // The close comes before the check for a next file, so it also happens when the set is
    // exhausted and 3 is returned.
    MDB_jcv_close_wa(work_area);
    // Rewinding leaves mOpens alone; it keeps counting over all passes.
    if (first)
        set->mNext = 0;
    if (set->mNext >= set->mFiles.size())
        return 3;
    const Bytes_t& bytes = set->mFiles[set->mNext++];
    ++set->mOpens;
    work_area->file =
        OpenMemoryFile(bytes.data(), static_cast<std::uint32_t>(bytes.size()), set->mPageSize);
    return MDB_jcv_open_wa(work_area);
}
} // namespace mdbw
