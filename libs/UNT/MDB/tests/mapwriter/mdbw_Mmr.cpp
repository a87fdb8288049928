#include "mapwriter/mdbw_Mmr.h"

#include <algorithm>

namespace mdbw
{
namespace
{
void MmrPutLe(Bytes_t& out, std::uint32_t value, std::uint32_t bytes)
{
    for (std::uint32_t i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void MmrPutAt(Bytes_t& out, std::uint32_t at, std::uint32_t value, std::uint32_t bytes)
{
    for (std::uint32_t i = 0; i < bytes; ++i)
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t MmrWidth(std::uint16_t codes, unsigned shift)
{
    return (codes >> shift & 3u) + 1;
}

std::uint32_t MmrAppend(Bytes_t& section, const Bytes_t& bytes)
{
    const auto at = static_cast<std::uint32_t>(section.size());
    section.insert(section.end(), bytes.begin(), bytes.end());
    return at;
}
} // namespace

Bytes_t MmrVarSize(std::uint32_t value)
{
    Bytes_t out;
    if (value < 0x80)
        MmrPutLe(out, value << 1 | 1, 1);
    else if (value < 0x4000)
        MmrPutLe(out, value << 2 | 2, 2);
    else if (value < 0x200000)
        MmrPutLe(out, value << 3 | 4, 3);
    else
        MmrPutLe(out, value << 3, 4);
    return out;
}

std::uint16_t MmrBuilder_t::StopRecSize() const
{
    if (stop_rec_size != 0)
        return stop_rec_size;
    return static_cast<std::uint16_t>(6 + MmrWidth(stop_codes, 0) * (stop_codes & 0x10 ? 2 : 1) +
                                      MmrWidth(stop_codes, 2));
}

std::uint16_t MmrBuilder_t::AccessRecSize() const
{
    if (access_rec_size != 0)
        return access_rec_size;
    return static_cast<std::uint16_t>(8 + MmrWidth(access_codes, 0) + MmrWidth(access_codes, 2) +
                                      MmrWidth(access_codes, 4));
}

std::uint32_t MmrBuilder_t::AddStop(const MmrStop_t& stop)
{
    Bytes_t r;
    MmrPutLe(r, static_cast<std::uint32_t>(stop.lat) >> 8, 3);
    MmrPutLe(r, static_cast<std::uint32_t>(stop.lon) >> 8, 3);
    MmrPutLe(r, stop.fwd_index, MmrWidth(stop_codes, 0));
    MmrPutLe(r, stop.poi_key, MmrWidth(stop_codes, 2));
    if (stop_codes & 0x10)
        MmrPutLe(r, stop.rev_index, MmrWidth(stop_codes, 0));
    r.resize(std::max<std::size_t>(r.size(), StopRecSize()));
    return MmrAppend(mStops, r) / StopRecSize() + 1;
}

std::uint32_t MmrBuilder_t::AddAccess(const MmrAccess_t& access)
{
    Bytes_t r;
    MmrPutLe(r, access.flags, 2);
    MmrPutLe(r, access.stop_index, MmrWidth(access_codes, 0));
    MmrPutLe(r, access.walk, MmrWidth(access_codes, 2));
    MmrPutLe(r, access.poi_key, MmrWidth(access_codes, 4));
    MmrPutLe(r, static_cast<std::uint32_t>(access.lat) >> 8, 3);
    MmrPutLe(r, static_cast<std::uint32_t>(access.lon) >> 8, 3);
    r.resize(std::max<std::size_t>(r.size(), AccessRecSize()));
    return MmrAppend(mAccess, r) / AccessRecSize() + 1;
}

std::uint32_t MmrBuilder_t::AddStrand(std::uint32_t line_ref,
                                      const std::vector<std::uint32_t>& stops)
{
    const std::uint32_t b = MmrWidth(strand_codes, 2);
    Bytes_t r{0};
    MmrPutLe(r, line_ref, MmrWidth(strand_codes, 0));
    const Bytes_t length = MmrVarSize(static_cast<std::uint32_t>(stops.size() * b));
    r.insert(r.end(), length.begin(), length.end());
    for (std::uint32_t s : stops)
        MmrPutLe(r, s, b);
    return MmrAppend(mStrands, r);
}

Bytes_t MmrBuilder_t::NameList(const std::vector<MmrName_t>& names) const
{
    const std::uint32_t w = MmrWidth(lbl_codes, 0);
    Bytes_t r = MmrVarSize(static_cast<std::uint32_t>(names.size() * (w + 1)));
    for (const MmrName_t& n : names)
    {
        r.push_back(n.code);
        MmrPutLe(r, n.lbl, w);
    }
    return r;
}

std::uint32_t MmrBuilder_t::AddLine(const MmrLine_t& line)
{
    const std::uint8_t flags =
        static_cast<std::uint8_t>((line.extra_name ? 1 : 0) | (line.extra ? 2 : 0) |
                                  (line.company_ref ? 4 : 0) | (line.system_ref ? 8 : 0));
    Bytes_t r{flags, line.kind};
    const Bytes_t names = NameList(line.names);
    r.insert(r.end(), names.begin(), names.end());
    if (line.extra_name)
    {
        r.push_back(line.extra_name->code);
        MmrPutLe(r, line.extra_name->lbl, MmrWidth(lbl_codes, 0));
    }
    if (line.extra)
        r.insert(r.end(), line.extra->begin(), line.extra->end());
    if (line.company_ref)
        MmrPutLe(r, *line.company_ref, MmrWidth(company_codes, 0));
    if (line.system_ref)
        MmrPutLe(r, *line.system_ref, MmrWidth(system_codes, 0));
    return MmrAppend(mLines, r);
}

std::uint32_t MmrBuilder_t::AddCompany(const std::vector<MmrName_t>& names,
                                       const std::optional<std::vector<MmrName_t>>& names2)
{
    Bytes_t r{static_cast<std::uint8_t>(names2 ? 1 : 0)};
    const Bytes_t list = NameList(names);
    r.insert(r.end(), list.begin(), list.end());
    if (names2)
    {
        const Bytes_t list2 = NameList(*names2);
        r.insert(r.end(), list2.begin(), list2.end());
    }
    return MmrAppend(mCompanies, r);
}

std::uint32_t MmrBuilder_t::AddSystem(const std::vector<MmrName_t>& names,
                                      std::optional<std::uint32_t> company_ref)
{
    Bytes_t r{static_cast<std::uint8_t>(company_ref ? 1 : 0)};
    const Bytes_t list = NameList(names);
    r.insert(r.end(), list.begin(), list.end());
    if (company_ref)
        MmrPutLe(r, *company_ref, MmrWidth(company_codes, 0));
    return MmrAppend(mSystems, r);
}

std::uint32_t MmrBuilder_t::AddLabel(const std::string& text)
{
    Bytes_t r;
    MmrPutLe(r, static_cast<std::uint32_t>(text.size()), MmrWidth(lbl_codes, 2));
    for (char c : text)
        r.push_back(static_cast<std::uint8_t>(c ^ lbl_mask));
    return MmrAppend(mLabels, r);
}

std::uint32_t MmrBuilder_t::AddRawStrand(const Bytes_t& bytes)
{
    return MmrAppend(mStrands, bytes);
}

std::uint32_t MmrBuilder_t::AddRawLine(const Bytes_t& bytes)
{
    return MmrAppend(mLines, bytes);
}

Bytes_t MmrBuilder_t::Build() const
{
    // The header is written whole and cut to hdr_len (padded when longer), so that fields
    // beyond a short header are not in the file.
    Bytes_t h(182, 0);
    MmrPutAt(h, 0, hdr_len, 2);
    std::copy_n("MMR DATA  ", 10, h.begin() + 2);
    MmrPutAt(h, 12, version, 2);
    MmrPutAt(h, 14, 2026, 2);
    for (std::uint32_t i = 0; i < 5; ++i)
        h[16 + i] = static_cast<std::uint8_t>(i + 1);
    std::copy_n(part_num.begin(), std::min<std::size_t>(12, part_num.size()), h.begin() + 21);
    h[33] = 'A';
    h[34] = 'B';
    h[35] = lbl_mask;
    for (std::uint32_t i = 0; i < 4; ++i)
        MmrPutAt(h, 40 + 4 * i, bounds[i], 4);
    MmrPutAt(h, 74, stop_codes, 2);
    MmrPutAt(h, 84, StopRecSize(), 2);
    MmrPutAt(h, 86, access_codes, 2);
    MmrPutAt(h, 96, AccessRecSize(), 2);
    MmrPutAt(h, 98, strand_codes, 2);
    MmrPutAt(h, 116, seg_codes, 2);
    MmrPutAt(h, 126, fwd_seg_stride, 2);
    MmrPutAt(h, 136, map_rec_size, 2);
    MmrPutAt(h, 138, lbl_codes, 2);
    MmrPutAt(h, 160, rev_seg_stride, 2);
    MmrPutAt(h, 162, company_codes, 2);
    MmrPutAt(h, 172, system_codes, 2);
    h.resize(hdr_len, 0);

    Bytes_t out = h;
    // Places a section and writes its offset and size where the header still has them.
    auto place = [this, &out](const Bytes_t& section, std::uint32_t off_at, bool zero_when_empty)
    {
        const auto off = static_cast<std::uint32_t>(out.size());
        out.insert(out.end(), section.begin(), section.end());
        if (off_at + 8 <= hdr_len)
        {
            MmrPutAt(out, off_at, section.empty() && zero_when_empty ? 0 : off, 4);
            MmrPutAt(out, off_at + 4, static_cast<std::uint32_t>(section.size()), 4);
        }
    };
    Bytes_t maps;
    for (const MmrMap_t& m : mMaps)
    {
        Bytes_t r;
        for (std::uint32_t v :
             {m.map_id, m.stop_start, m.stop_bytes, m.access_start, m.access_bytes})
            MmrPutLe(r, v, 4);
        r.resize(map_rec_size, 0);
        maps.insert(maps.end(), r.begin(), r.end());
    }
    place(maps, 128, false);
    place(mStops, 76, false);
    place(mAccess, 88, false);
    place(mStrands, 100, false);
    place(mLines, 66, false);
    place(mCompanies, 164, true);
    place(mSystems, 174, true);
    place(mLabels, 142, false);
    place(fwd_segs, 118, false);
    place(rev_segs, 152, false);
    place(scheds, 108, true);
    place(fprs, 56, false);
    return out;
}
} // namespace mdbw

namespace mdbw
{
Bytes_t MmrSegments(const std::vector<MmrSegment_t>& segments)
{
    Bytes_t out;
    for (const MmrSegment_t& s : segments)
        out.insert(out.end(), {s.flags, s.target, s.strand, s.mode, s.time, s.sched});
    return out;
}

Bytes_t MmrSchedule(std::uint8_t days, const std::vector<MmrInterval_t>& intervals,
                    const std::vector<MmrTimes_t>& groups)
{
    Bytes_t out{static_cast<std::uint8_t>((intervals.empty() ? 0 : 1) | (groups.empty() ? 0 : 2)),
                days};
    if (!intervals.empty())
        out.push_back(static_cast<std::uint8_t>(intervals.size()));
    if (!groups.empty())
        out.push_back(static_cast<std::uint8_t>(groups.size()));
    for (const MmrInterval_t& i : intervals)
    {
        out.push_back(i.days);
        MmrPutLe(out, i.first | i.count << 11 | i.headway << 22, 4);
    }
    if (groups.empty())
        return out;
    Bytes_t block;
    for (const MmrTimes_t& g : groups)
    {
        block.push_back(g.days);
        block.push_back(static_cast<std::uint8_t>(g.minutes.size()));
        std::size_t i = 0;
        for (; i + 1 < g.minutes.size(); i += 2)
        {
            const std::uint32_t a = g.minutes[i], b = g.minutes[i + 1];
            block.insert(block.end(), {static_cast<std::uint8_t>(a >> 4),
                                       static_cast<std::uint8_t>((a & 0x0F) << 4 | b >> 8),
                                       static_cast<std::uint8_t>(b)});
        }
        if (i < g.minutes.size())
            MmrPutLe(block, g.minutes[i], 2);
    }
    const Bytes_t length = MmrVarSize(static_cast<std::uint32_t>(block.size()));
    out.insert(out.end(), length.begin(), length.end());
    out.insert(out.end(), block.begin(), block.end());
    return out;
}
} // namespace mdbw
