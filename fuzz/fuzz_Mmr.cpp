// Reads arbitrary bytes as a transit data (MMR) file: opens it, walks every strand with its
// line and stops, reads every stop, every access point of every map, the lines' names and
// labels, companies and systems, the identification and the fprs block, and closes it.
// Nothing may crash, read outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/mdb_MmrRecords.h"
#include "UNT/MDB/mdb_Status.h"

#include "mapwriter/mdbw_TileHost.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
// Caps the work of one input; the readers bound themselves, this bounds the fuzz run's time.
constexpr std::uint32_t kFuzzMmrMaxRecords = 4096;

void FuzzMmrNames(const _MDB_multi_nod_wa_type* wa, const MDB_multi_name_type* names,
                  std::uint32_t count)
{
    char text[64];
    for (std::uint32_t i = 0; i < count; ++i)
        if (names[i].lbl != gcMdbMultiNone)
            (void)MDB_get_multi_lbl(names[i].lbl, wa, text, sizeof text);
}

void FuzzMmrWalk(_MDB_multi_nod_wa_type* wa)
{
    std::uint32_t ofs = 0;
    MDB_multi_link_info_type link{};
    int status = MDB_get_first_strand(wa, &ofs, &link);
    for (std::uint32_t n = 0; status != MDB_STATUS_NOTHING && n < kFuzzMmrMaxRecords; ++n)
    {
        if (status == MDB_STATUS_SUCCESS)
        {
            FuzzMmrNames(wa, link.names, gcMdbMultiMaxNames);
            FuzzMmrNames(wa, &link.extra_name, 1);
            MDB_multi_company_info_type company{};
            MDB_multi_system_info_type system{};
            (void)MDB_get_multi_company_info(link.company_ref, wa, &company);
            (void)MDB_get_multi_system_info(link.system_ref, wa, &system);
        }
        else
        {
            // A damaged strand: go on with the next byte, as a reader of the section could.
            ofs = link.strand_ofs + 1;
        }
        status = MDB_get_next_strand(wa, &ofs, &link);
    }
    const std::uint32_t stops =
        wa->stop_rec_size ? std::min(wa->stop_size / wa->stop_rec_size, kFuzzMmrMaxRecords) : 0;
    for (std::uint32_t id = 1; id <= stops; ++id)
    {
        _MDB_multi_stop_node_type stop{};
        (void)RTE_get_stop_info(wa, id, 0, &stop);
    }
    for (std::uint32_t i = 0; i < wa->map_count; ++i)
    {
        _MDB_multi_map_table_type map{};
        if (MDB_get_multimodal_map_info(wa, &map, i) != MDB_STATUS_SUCCESS)
            continue;
        std::uint8_t flag = 0;
        (void)MDB_is_multi_rte_map(wa, map.map_id, &flag);
        const std::uint32_t accesses =
            wa->access_rec_size ? std::min(map.access_bytes / wa->access_rec_size, 64u) : 0;
        for (std::uint32_t id = 1; id <= accesses; ++id)
        {
            _RTE_multi_access_node_type access{};
            (void)RTE_get_access_info(wa, id, map.map_id, &access);
        }
    }
    MDB_multi_part_num_type part{};
    (void)MDB_get_multimodal_part_num(wa->file, &part);
    // The block lies inside the file (checked at open), so the input bounds it.
    std::vector<std::uint8_t> block(wa->fprs_size);
    (void)MDB_get_mmr_fprs_info(wa, block.data());
}
} // namespace

KELVANE_FUZZ_TARGET(Mmr, data, size)
{
    mdbw::TileHost_t::Install();
    _MDB_multi_nod_wa_type wa{};
    wa.file = mdbw::OpenMemoryFile(data, static_cast<std::uint32_t>(size), 64);
    if (MDB_open_multimodal_wa(&wa) == MDB_STATUS_SUCCESS)
        FuzzMmrWalk(&wa);
    else
        mdb_fclose(&wa.file);
    (void)MDB_close_multimodal_wa(&wa);
    return 0;
}
