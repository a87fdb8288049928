#pragma once
// Stand-ins for the readers LPL groups take from the search code and the routing graph (the
// seams table), installed while the object lives:
// - the position stream: 8 bits of latitude and 8 of longitude per delta in level units of
//   0x100 semicircles, read backwards after the bits already consumed, each with its sign
//   code (none: positive);
// - address headers: the next link of a link from next_links; the city list at position 1 and
//   the postcode list at position 2; a second range stream on second_link;
// - list entry i of the list at position p: p * 100 + i + 1 on the first side,
//   p * 100 + 50 + i + 1 on the second;
// - range i of the first stream runs from 120 + 100 i up by 20 on side A and down by 20 on
//   side B, eight ranges; range i of the second starts at 1000 + 100 i on both sides, rising,
//   label mask 1 for even i and 2 for odd i, without end.

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/tile/mdb_AuxSpan.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <cstdint>
#include <map>

namespace mdbt
{
class LplStandIns_t
{
public:
    LplStandIns_t() : mSaved(mdb_seams())
    {
        NextLinks().clear();
        SecondLink() = 0xFFFFFFFF;
        mdb_seams().fetch_aux_pnt_huff_frmt2 = PointReader;
        mdb_seams().get_adr_hdr = AdrHdr;
        mdb_seams().get_nxt_list_item = ListItem;
        mdb_seams().get_nxt_anum_rng = Range;
    }
    ~LplStandIns_t() { mdb_seams() = mSaved; }
    LplStandIns_t(const LplStandIns_t&) = delete;
    LplStandIns_t& operator=(const LplStandIns_t&) = delete;

    static std::map<std::uint32_t, std::uint32_t>& NextLinks()
    {
        static std::map<std::uint32_t, std::uint32_t> links;
        return links;
    }
    static std::uint32_t& SecondLink()
    {
        static std::uint32_t link = 0xFFFFFFFF;
        return link;
    }

private:
    static int PointReader(MDB_work_area_tag_type* wa)
    {
        MDB_lpl_state_type& s = wa->aux.lpl;
        // The reader's own end test is the traversal's: past the stream it may read the type
        // bytes, never below the file's start.
        if (std::uint64_t{s.consumed_bits} + 15 >= std::uint64_t{s.group_end} * 8)
            return 1;
        const std::uint32_t high = s.group_end - 1 - s.consumed_bits / 8;
        const std::uint32_t low = s.group_end - 1 - (s.consumed_bits + 15) / 8;
        mdb_aux_span_type span;
        mdb_aux_span_init(&span, wa, low, high + 1);
        std::uint32_t bytes = 0;
        const int status = mdb_aux_span_le(&span, high - low + 1, &bytes);
        if (status != 0)
            return status;
        // The bytes from the highest down, top bit first.
        const std::uint32_t width = 8 * (high - low + 1);
        const std::uint32_t bits = bytes >> (width - s.consumed_bits % 8 - 16) & 0xFFFF;
        const auto sign = [](std::int8_t code) { return code < 0 ? -1 : 1; };
        s.position.lat += sign(s.signs[0]) * static_cast<std::int32_t>(bits >> 8) * 0x100;
        s.position.lon += sign(s.signs[1]) * static_cast<std::int32_t>(bits & 0xFF) * 0x100;
        s.consumed_bits += 16;
        return 0;
    }
    static int AdrHdr(MDB_work_area_tag_type*, const MDB_ulnk_hdr_type* link, mdb_uadr_hdr_type* a,
                      void* location, void* state)
    {
        if (location || state)
            return 1;
        *a = {};
        const auto next = NextLinks().find(link->link_id);
        a->next_link = next == NextLinks().end() ? 0xFFFFFFFF : next->second;
        a->cities.position = 1;
        a->postcodes.position = 2;
        a->points.bytes_left = link->link_id == SecondLink() ? 1 : 0;
        return 0;
    }
    static int ListItem(mdb_list_state_type* list, mdb_fbuf_type* reader)
    {
        if (!reader)
            return 1;
        const std::int32_t i = list->repeat++;
        list->first = list->position * 100 + i + 1;
        list->second = list->position * 100 + 50 + i + 1;
        return 0;
    }
    static int Range(MDB_work_area_tag_type*, mdb_strm_state_type* s, mdb_fbuf_type*,
                     std::uint8_t second)
    {
        const std::int32_t i = s->pending_skips++;
        if (!second && i >= 8)
        {
            s->end_of_stream = 1;
            return 0;
        }
        const std::int32_t start = (second ? 1000 : 120) + 100 * i;
        s->start_a = s->start_b = start;
        s->end_a = start + 20;
        s->end_b = second ? start + 20 : start - 20;
        s->label_mask = static_cast<std::uint8_t>(second ? (i % 2 ? 2 : 1) : 0xFF);
        return 0;
    }

    MDB_seams_type mSaved;
};
} // namespace mdbt
