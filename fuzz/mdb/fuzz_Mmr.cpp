// Reads arbitrary bytes as a transit data (MMR) file: opens it, walks every strand with its
// line and stops, reads every stop with its steps (both ways) and their timetables, every
// access point of every map, the lines' names and labels, companies and systems, the
// identification and the fprs block, and closes it.
// Nothing may crash, read outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/sidefiles/mdb_MmrRecords.h"
#include "UNT/MDB/transit/mdb_TransitAdj.h"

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

void FuzzMmrStopSteps(const _MDB_multi_nod_wa_type* wa, std::uint32_t id)
{
    _MDB_multi_stop_node_type stop{};
    if (RTE_get_stop_info(wa, id, 0, &stop) != MDB_STATUS_SUCCESS)
        return;
    for (std::uint8_t backwards = 0; backwards < 2; ++backwards)
    {
        RTE_multimodal_seg_iter_type iter{};
        _RTE_multimodal_adj_type adj{};
        std::uint32_t sched = 0;
        std::uint8_t first = 1;
        for (std::uint32_t n = 0;
             n < 64 && get_next_adjacency_segment(wa, first, &stop, backwards, 1 << 30, &iter, &adj,
                                                  &sched) == MDB_STATUS_SUCCESS;
             ++n, first = 0)
        {
            if (sched == gcMdbMultiNone)
                continue;
            _rte_interval_frequency intervals[gcRteMaxSchedules];
            std::uint16_t times[gcRteMaxSchedules];
            std::uint32_t ni = 0, nt = 0;
            (void)read_adjacency_schedules(wa, sched, backwards, 0x7F, 600, intervals, &ni, times,
                                           &nt);
        }
    }
    const RTE_multimodal_adj_source source{wa, 1 << 30};
    const RTE_multimodal_node_type node{id, stop.map_id, RTE_MULTIMODAL_STOP};
    RTE_multimodal_transfer_ctx ctx{};
    ctx.line = 0;
    ctx.entry_exit_time = 3;
    _RTE_multimodal_adj_type adjs[8];
    std::uint32_t count = 0;
    (void)RTE_get_multimodal_adjs(&source, &node, nullptr, nullptr, adjs, 8, &count);
    (void)RTE_get_multimodal_adjs(&source, &node, nullptr, &ctx, adjs, 8, &count);
    // Departures from timetables, both ways, across a change of line.
    RTE_multimodal_adj_query query{};
    query.mode_mask = 0xFFFF;
    query.minute = 20;
    query.day = 2;
    query.want_schedules = 1;
    query.want_segments = 1;
    for (query.backwards = 0; query.backwards < 2; ++query.backwards)
        (void)RTE_get_multimodal_adjs(&source, &node, &query, &ctx, adjs, 8, &count);
    date_type date{12, 14, 2026};
    time_type time{23, 50, 30};
    (void)RTE_get_multi_adj_next_time(wa, &date, &time, id, stop.map_id, nullptr, nullptr);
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
        FuzzMmrStopSteps(wa, id);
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
            const RTE_multimodal_adj_source source{wa, 1 << 30};
            const RTE_multimodal_node_type entrance{id, map.map_id, RTE_MULTIMODAL_ENTRANCE};
            _RTE_multimodal_adj_type adj{};
            std::uint32_t count = 0;
            (void)RTE_get_multimodal_adjs(&source, &entrance, nullptr, nullptr, &adj, 1, &count);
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
    _MDB_multi_nod_wa_type wa{};
    wa.file = mdbw::OpenMemoryFile(data, static_cast<std::uint32_t>(size), 64);
    if (MDB_open_multimodal_wa(&wa) == MDB_STATUS_SUCCESS)
        FuzzMmrWalk(&wa);
    else
        mdb_fclose(&wa.file);
    (void)MDB_close_multimodal_wa(&wa);
    return 0;
}
