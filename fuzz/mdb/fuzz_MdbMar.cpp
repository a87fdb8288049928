// Reads arbitrary bytes as the MAR subfile of a writer-made tile's OMP container (appended on
// a 16-byte boundary, slot 49). Every layer (by index and by depth), every node with its
// adjacencies and radius entries, and a range of bridge keys are read, within bounds per table.
// Nothing may crash, read outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/sidefiles/mdb_Mar.h"

#include "mapwriter/mdbw_Tile.h"
#include "mapwriter/mdbw_TileHost.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace
{
constexpr std::uint32_t gcFuzzMarMaxLayers = 8;
constexpr std::uint32_t gcFuzzMarMaxRecords = 64;

void FuzzMarLayer(mdb_mar_wa_t* wa)
{
    const std::uint32_t nodes = std::min(wa->layer.nodes, gcFuzzMarMaxRecords);
    for (std::uint32_t index = 0; index < nodes; ++index)
    {
        mdb_mar_adj_read_wa_t state{};
        state.node.index = index;
        if (mdb_mar_read_node(wa, &state.node) != 0)
            continue;
        mdb_mar_adj_t adjacency{};
        int status = mdb_mar_read_frst_adj(wa, &state, &adjacency);
        for (std::uint32_t guard = 0; status == 0 && guard < gcFuzzMarMaxRecords; ++guard)
            status = mdb_mar_read_nxt_adj(wa, &state, &adjacency);
        for (const std::uint32_t entry : {0u, 1u, 5u, 40u, 0xFFFFFFFFu})
        {
            std::uint8_t radius = 0;
            (void)mdb_mar_read_radius(wa, &state.node, entry, &radius);
        }
    }
    for (std::uint32_t key = 0; key < gcFuzzMarMaxRecords; ++key)
    {
        std::uint32_t height = 0;
        (void)mdb_mar_read_bridge_height(wa, key, &height);
    }
    const std::uint32_t back_refs = std::min(wa->layer.back_refs, gcFuzzMarMaxRecords);
    for (std::uint32_t index = 0; index < back_refs; ++index)
    {
        mdb_mar_adj_t adjacency{};
        (void)mdb_mar_read_bk_adj(wa, index, index, &adjacency);
    }
}
} // namespace

KELVANE_FUZZ_TARGET(MdbMar, data, size)
{
    mdbw::Bytes_t container = mdbw::MakeTile({}).Omp();
    container.resize((container.size() + 15) / 16 * 16, 0);
    const auto base = static_cast<std::uint32_t>(container.size());
    for (unsigned i = 0; i < 4; ++i)
        container[49 + i] = static_cast<std::uint8_t>(base >> (8 * i));
    container.insert(container.end(), data, data + size);
    mdbw::TileHost_t host({{"F.OMP", container}}, true, 64);
    mdb_mar_wa_t wa{};
    if (mdb_mar_read_header(&wa, "F", host.Handle(), 1) == 0)
    {
        const std::uint32_t layers = std::min(wa.layer_count, gcFuzzMarMaxLayers);
        for (std::uint32_t index = 0; index < layers; ++index)
        {
            mdb_mar_lyr_info_t layer{};
            if (mdb_mar_read_layer_header(&wa, index, &layer) != 0)
                continue;
            if (mdb_mar_open_layer_at_depth(&wa, layer.depth) == 0)
                FuzzMarLayer(&wa);
        }
    }
    if (MDB_fopen_chk(wa.mar_file))
        mdb_fclose(&wa.mar_file);
    return 0;
}
