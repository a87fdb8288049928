#pragma once
// Hosts of junction-view readers in tests, the fuzz target and the benchmark: a fake routing
// graph installed into the engine's neighbour-services table, and a set of JCV files in memory
// that the file callback opens one after the other.
//
// The graph: map 1 holds junction A (node 10) with two adjacencies (to B by link 1001, to C by
// link 1002, direction 1), B (node 20) with one (to A by link 2001, direction 1), C (node 30),
// which leaves the map, and node 50 with none; map 2 holds D (node 40) with three (to nodes 41,
// 42 and 43 by links 4001-4003). A link asked for by index i at node n is link
// 9000 + 10 n + i.

#include "mapwriter/mdbw_Subfile.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/graph/mdb_Jcv.h"

#include <cstdint>
#include <vector>

namespace mdbw
{
class JcvFakeGraph_t
{
public:
    // Installs the graph's readers; the destructor restores the table.
    JcvFakeGraph_t();
    ~JcvFakeGraph_t();
    JcvFakeGraph_t(const JcvFakeGraph_t&) = delete;
    JcvFakeGraph_t& operator=(const JcvFakeGraph_t&) = delete;

    // The routing-data callback: maps 1 and 2, else 1.
    static int RteData(std::uint32_t map_id, void* user, MDB_rte_nod_wa_type** graph);

private:
    MDB_seams_type mSaved;
};

// JCV files in memory, opened in order by the file callback (user: the set).
class JcvFileSet_t
{
public:
    explicit JcvFileSet_t(std::vector<Bytes_t> files, std::uint32_t page_size = 64);
    static int Open(MDB_jcv_wa_type* work_area, std::uint8_t first, void* user);
    // Files opened by the callback so far.
    int Opens() const { return mOpens; }

private:
    std::vector<Bytes_t> mFiles;
    std::uint32_t mPageSize;
    std::size_t mNext = 0;
    int mOpens = 0;
};
} // namespace mdbw
