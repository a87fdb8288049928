// The transit lines of the benchmarks' street grids: a stop beside every node of a grid of
// side n, lines on every fourth row and column (from the third) in both directions, a minute a
// stop, every 5 minutes from 06:00 to 22:00 (the k-th stop of a strand k minutes later); every
// stop is left through its entrance.
#pragma once

#include "UNT/MDB/transit/tests/mdb_TransitNet.h"

#include <cstdint>
#include <vector>

namespace bench
{
// A segment record of codes 0xA1.
inline void TransitGridPutSeg(mdbw::Bytes_t& out, std::uint8_t flags, std::uint32_t target,
                              std::uint32_t strand, std::uint8_t mode, std::uint8_t time,
                              std::uint32_t sched)
{
    // Target, strand and schedule two bytes each.
    out.insert(out.end(),
               {flags, static_cast<std::uint8_t>(target), static_cast<std::uint8_t>(target >> 8),
                static_cast<std::uint8_t>(strand), static_cast<std::uint8_t>(strand >> 8), mode,
                time, static_cast<std::uint8_t>(sched), static_cast<std::uint8_t>(sched >> 8)});
}

// The transit data of the grid whose nodes lie `step` units apart.
inline mdbw::Bytes_t TransitGridLines(std::uint32_t side, std::int32_t step)
{
    mdbw::MmrBuilder_t b;
    b.stop_codes = 0x15;
    b.seg_codes = 0xA1;
    b.fwd_seg_stride = b.rev_seg_stride = 9;
    const std::uint32_t n = side * side;
    // The strands as lists of stops (1-based), both directions of each line.
    std::vector<std::vector<std::uint32_t>> strands;
    for (std::uint32_t k = 2; k < side; k += 4)
    {
        std::vector<std::uint32_t> row, col;
        for (std::uint32_t i = 0; i < side; ++i)
        {
            row.push_back(k * side + i + 1);
            col.push_back(i * side + k + 1);
        }
        for (auto* s : {&row, &col})
        {
            strands.push_back(*s);
            strands.push_back(std::vector<std::uint32_t>(s->rbegin(), s->rend()));
        }
    }
    std::vector<std::uint32_t> strand_ref;
    for (const auto& s : strands)
        strand_ref.push_back(b.AddStrand(b.AddLine({}), s));
    // The timetable of the k-th stop of a strand.
    std::vector<std::uint32_t> sched;
    for (std::uint32_t k = 0; k < side; ++k)
    {
        sched.push_back(static_cast<std::uint32_t>(b.scheds.size()));
        const mdbw::Bytes_t t = mdbw::MmrSchedule(0x7F, {{0x7F, 360 + k, 193, 5}}, {});
        b.scheds.insert(b.scheds.end(), t.begin(), t.end());
    }
    // Rides out of (fwd) and into (rev) each stop, then the walk out through its access point.
    struct Ride_t
    {
        std::uint32_t stop, strand, sched;
    };
    std::vector<std::vector<Ride_t>> out(n + 1), in(n + 1);
    for (std::size_t k = 0; k < strands.size(); ++k)
        for (std::size_t i = 0; i + 1 < strands[k].size(); ++i)
        {
            out[strands[k][i]].push_back({strands[k][i + 1], strand_ref[k], sched[i]});
            in[strands[k][i + 1]].push_back({strands[k][i], strand_ref[k], sched[i]});
        }
    std::uint32_t fwd = 0, rev = 0;
    for (std::uint32_t id = 1; id <= n; ++id)
    {
        const std::int32_t lat = static_cast<std::int32_t>((id - 1) / side) * step + 0x100;
        const std::int32_t lon = static_cast<std::int32_t>((id - 1) % side) * step;
        b.AddStop({lat, lon, fwd + 1, id, rev + 1});
        b.AddAccess({0, id, 10, id, lat, lon});
        for (const Ride_t& r : out[id])
            TransitGridPutSeg(b.fwd_segs, 0x04, r.stop, r.strand, 3, 1, r.sched);
        for (const Ride_t& r : in[id])
            TransitGridPutSeg(b.rev_segs, 0x04, r.stop, r.strand, 3, 1, r.sched);
        TransitGridPutSeg(b.fwd_segs, 0x2B, id, 0, 1, 20, 0);
        TransitGridPutSeg(b.rev_segs, 0x2B, id, 0, 1, 20, 0);
        fwd += static_cast<std::uint32_t>(out[id].size()) + 1;
        rev += static_cast<std::uint32_t>(in[id].size()) + 1;
    }
    b.AddMap({gcTransitNetMap, 0, n * b.StopRecSize(), 0, n * b.AccessRecSize()});
    return b.Build();
}
} // namespace bench
