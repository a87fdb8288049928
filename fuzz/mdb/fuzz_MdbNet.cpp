// Reads arbitrary bytes as the NET and NOD data of a writer-made tile. Byte 0: bit 0 the
// bytes are format-2 link records (NET 67) instead of classic road records (NET 21), bits 1-2
// the record shift, bit 3 the NET flags word's bit 0. Bytes 1-2: the length of the NET data
// that follows; the rest is the NOD road-data section. The NET data also serves as the sorted
// road table and the link-block location table. The tile's level-0 subdivision holds two lines
// with segment-point marks. Every link header is read (with and without its box), its lines
// are walked both ways, and its routing information, guidance, node walks and segment-point
// blocks are read against a fake routing graph; sublinks and chains over it are walked. Nothing may
// crash, read outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_NetLines.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"
#include "mapwriter/mdbw_TileHost.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace
{
// Needs at least 3 bytes, which the caller checks: the first three are read unconditionally and
// size - 3 would wrap below that.
mdbw::Tile_t FuzzNetTile(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t control = data[0];
    // The little-endian length is cut to what is there. Bytes 0x10 0x00 ask for 16, but an input
    // of 10 bytes gives 7 and leaves the NOD data empty.
    const std::size_t net_size = std::min<std::size_t>(data[1] | data[2] << 8, size - 3);
    const mdbw::Bytes_t net_data(data + 3, data + 3 + net_size);
    const mdbw::Bytes_t nod_data(data + 3 + net_size, data + size);

    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0x1000, 0x800, 0x800, {}, 0};
    s[0].sections[2] = mdbw::ShapeRecord(0x06, 1, 0, 0, mdbw::EncodeDeltas({{0x20, 0}}));
    s[1].sections[2] = mdbw::Concat({
        mdbw::ShapeRecord(0x06, 0xC00000, 0, 0,
                          mdbw::EncodeDeltas({{0x40, 1}, {0x40, 0}}, 15, true)),
        mdbw::ShapeRecord(0x0B, 0xC00000, 0x80, 1,
                          mdbw::EncodeDeltas({{0x40, 2}, {0x40, 1}}, 15, true)),
    });
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    // The values 6 and 11 are the 0x06 and 0x0B given to the shape records above, so keep both
    // places in step.
    v.type_lists[0] = {6, 0, 0, 11, 0, 0};
    v.net = true;
    v.nod = true;
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    mdbw::Subfile_t& net = tile.Get("NET");
    // The bytes are appended once and all the tables set below point at this one copy, so the same
    // input is parsed under several record layouts.
    const std::uint32_t at = net.Append(net_data);
    const auto length = static_cast<std::uint32_t>(net_data.size());
    // The shift binds tighter than the mask. A control byte of 0x0D picks the slots at 67, gives a
    // record shift of 2 and sets the flag at 63.
    const auto shift = static_cast<std::uint8_t>(control >> 1 & 3);
    net.PutPosition((control & 1) ? 67 : 21, at);
    net.Put32((control & 1) ? 71 : 25, length);
    net.Put8((control & 1) ? 75 : 29, shift);
    net.Put8(53, 1);
    net.Put32(63, control >> 3 & 1);
    net.PutPosition(39, at);
    net.Put32(43, length);
    net.Put16(47, 3);
    net.PutPosition(76, at);
    net.Put32(80, length);
    net.Put16(84, 13);
    net.PutPosition(86, at);
    net.Put32(90, length);
    net.Put16(94, 2);
    net.Put32(96, 1);
    mdbw::Subfile_t& nod = tile.Get("NOD");
    nod.PutPosition(37, nod.Append(nod_data));
    nod.Put32(41, static_cast<std::uint32_t>(nod_data.size()));
    return tile;
}

// Lengths run from 0 to 4 by link id, so link 5 gets 0 and link 7 gets 2.
int FuzzNetAddress(MDB_work_area_tag_type*, const MDB_ulnk_hdr_type* link,
                   mdb_uadr_hdr_type* address, void*, void*)
{
    address->next_link = 0xFFFFFFFF;
    address->length = link->link_id % 5;
    return 0;
}

int FuzzNetFetch(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint32_t cap, void*)
{
    MDB_init_line(line, 0x20001u + wa->road_ref.feature_index % 2);
    return MDB_get_line(wa, line, static_cast<std::uint16_t>(cap), nullptr);
}

int FuzzNetNodeInfo(MDB_work_area_tag_type*, std::uint32_t link_id, std::uint32_t,
                    std::uint16_t* link_index, std::uint16_t* line_count)
{
    *link_index = static_cast<std::uint16_t>(link_id & 0xFF);
    // The count is optional for the caller, the index is not.
    if (line_count)
        *line_count = static_cast<std::uint16_t>(link_id % 4);
    return 0;
}

// The first end is always the nearest point, and the distance looks at longitude alone. A
// difference of 0x80 gives 8; a negative one turns into a large unsigned number, -16 giving
// 0x0FFFFFFF.
std::uint32_t FuzzNetNearest(const scposn_type* a, const scposn_type*, const scposn_type* p,
                             scposn_type* nearest, std::int32_t)
{
    *nearest = *a;
    return static_cast<std::uint32_t>(p->lon - a->lon) >> 4;
}

// For ids 0 to 255 the nearest distance stays below the length, 255 giving 0xFF00 against 0x10000.
// An id with 0x400000 set would lie beyond it.
int FuzzNetDistances(MDB_work_area_tag_type*, std::uint32_t link_id, const scposn_type*,
                     MDB_uline_type*, std::uint32_t, std::uint32_t* nearest, std::uint32_t* length)
{
    *nearest = link_id << 8;
    *length = 0x10000;
    return 0;
}

int FuzzNetSplits(MDB_work_area_tag_type*, std::uint32_t, MDB_2d_split_type* splits,
                  std::uint8_t* count)
{
    // The caller's array must have room for two entries, whatever line is asked about.
    splits[0] = {0, 100, 0x12};
    splits[1] = {1, 0, 0x34};
    *count = 2;
    return 0;
}

int FuzzNetOpen(MDB_work_area_tag_type*, MDB_rte_nod_wa_type*)
{
    return 0;
}

// Gives each node exactly one neighbour, for example 0x12345 gives {0x2345, 0x12346}. The list is
// never empty, so a walk over nodes has to be ended by the code that walks.
int FuzzNetAdjacency(MDB_rte_nod_wa_type*, std::uint32_t node, MDB_adj_node_info_type* adj,
                     std::uint8_t, std::uint16_t* count, void*, std::uint32_t, std::uint8_t)
{
    adj[0] = {node & 0xFFFF, node + 1};
    *count = 1;
    return 0;
}

// The line belongs to the caller and is used again by all calls here, so its storage is released
// once, after the last link.
void FuzzNetLink(MDB_work_area_tag_type* wa, std::uint32_t link_id, MDB_uline_type* line)
{
    // At most this many lines per walk, so that a large count cannot make a run slow.
    constexpr unsigned kMaxLines = 16;
    for (const std::uint8_t reversed : {0, 1})
    {
        MDB_ulnk_hdr_type h{};
        h.link_id = link_id;
        (void)MDB_get_lnk_hdr(wa, &h, reversed, line, 10);
        // This second read, without a line, decides whether the link exists. On failure the whole
        // function ends, since everything after it works from a valid header.
        if (MDB_get_lnk_hdr(wa, &h, reversed) != 0)
            return;
        unsigned lines = 0;
        for (int status = MDB_get_lnk_1st_line(wa, &h, line, 10); status == 0 && lines < kMaxLines;
             status = MDB_get_lnk_next_line(wa, &h, line, 10))
            ++lines;
        std::uint16_t index = 0;
        (void)MDB_line_2_lnk_feat_ndx(wa, &h, 0x20002, &index);
        (void)MDB_get_line_from_lnk_feat_ndx(wa, &h, 1, line, 10);
        std::uint8_t has = 0;
        (void)MDB_lnk_has_geo_at_lvl(wa, &h, &has);
    }
    // A fresh forward header, so that nothing left over from the reversed walk reaches the routing
    // calls.
    MDB_ulnk_hdr_type h{};
    h.link_id = link_id;
    if (MDB_get_lnk_hdr(wa, &h, 0) != 0)
        return;
    std::uint8_t road_class = 0, speed = 0, kind = 0, both = 0, special = 0;
    (void)MDB_get_lnk_rte_info(wa, &h, &road_class, &speed, &kind, &both, &special);
    MDB_lnk_rte_info_ex_wa_t attributes{};
    attributes.road_kind = &kind;
    attributes.both_ends = &both;
    (void)MDB_get_lnk_rte_info_ex2(wa, &h, 2, &attributes);
    std::uint32_t position = 0;
    std::uint8_t size_code = 0, second = 0;
    // Segments 0 to 3 are asked for whatever the link really has, and only if a guidance position
    // was found.
    if (MDB_get_seg_guidance_offset(wa, &h, &position, &size_code, &second) == 0)
        for (std::uint16_t segment = 0; segment < 4; ++segment)
            (void)MDB_get_seg_guidance_attrs(wa, position, size_code, segment, &special);
    (void)MDB_get_lnk_rush_hour_info(wa, &h, &road_class, &speed);
    // Starting at 0 gives the segment-point lookup below a defined node even if the node lookup
    // fails.
    std::uint32_t before = 0, after = 0, nodes[4];
    (void)MDB_get_lnk_seg_nodes(wa, &h, 1, 2, &before, &after);
    std::uint16_t count = 0, segpoint = 0, ordinal = 0;
    (void)MDB_lnk_all_seg_nodes(wa, link_id, 0, 5, nodes, &count, 4, true);
    (void)MDB_get_node_segpoint_idx(wa, before, &h, &segpoint, &ordinal);
    void* block = nullptr;
    (void)MDB_get_link_aseg_line(wa, link_id, 0, 2, 1, &block);
    // No status check is needed: the pointer starts as null, and free accepts null.
    std::free(block);
    scposn_type a{}, b{};
    MDB_sublink_type sublink{};
    (void)MDB_get_sublink_aseg_idxs(wa, line, 10, link_id, 0, 1, &a, &b, &sublink);
    // Sublinks by projection and by mode, their walks with splits, and a chain of this link.
    const scposn_type positions[2] = {{0x1000 << 8, 0x10 << 8}, {0x1008 << 8, 0x90 << 8}};
    for (const std::uint8_t mode : {0x00, 0x80, 0xC0})
    {
        // Mode 0 is passed as a null pointer; 0x80 and 0xC0 are passed by address.
        if (MDB_get_sublink(wa, line, 10, link_id, positions, mode ? &mode : nullptr, &sublink) !=
            0)
            continue;
        // The descriptor only points at the sublink, which must therefore stay unchanged until the
        // walk is over.
        MDB_lnk_dscrptr_type d{1, 0, positions[0], positions[1], link_id, &sublink};
        MDB_netline_ws_type ws{};
        unsigned walked = 0;
        for (int status = MDB_get_1st_net_line(wa, line, 0x8000 | 10, &d, &ws);
             status == 0 && walked < kMaxLines;
             status = MDB_get_nxt_net_line(wa, line, 0x8000 | 10, &d, &ws))
            ++walked;
        // The walk leaves its splits to the caller. They are released here whether it ended by
        // itself or at the line cap.
        std::free(ws.splits);
    }
    // The same link stands in the chain twice, the second time with 0x400000 set: link 5 gives 5
    // and 0x400005.
    const std::uint32_t chain[2] = {link_id, link_id | 0x400000};
    MDB_lnk_dscrptr_type d{0, 2, positions[0], positions[1], 0xFFFFFFFF, nullptr, chain};
    MDB_netline_ws_type ws{};
    unsigned walked = 0;
    for (int status = MDB_get_1st_net_line(wa, line, 10, &d, &ws);
         status == 0 && walked < kMaxLines; status = MDB_get_nxt_net_line(wa, line, 10, &d, &ws))
        ++walked;
    std::uint32_t ids[4];
    (void)mdb_lnk2net_id(wa, link_id, 0xFFFFFFFF, 4, ids);
    (void)mdb_lnk2line_id(wa, link_id, ids);
}
} // namespace

KELVANE_FUZZ_TARGET(MdbNet, data, size)
{
    if (size < 3)
        return 0;
    const mdbw::Tile_t tile = FuzzNetTile(data, size);
    mdbw::TileHost_t host(tile.SeparateFiles("F"), false, 64);
    const MDB_seams_type saved = mdb_seams();
    mdb_seams().get_adr_hdr = FuzzNetAddress;
    mdb_seams().fetch_link_geo_feature_frmt2 = FuzzNetFetch;
    mdb_seams().get_lnk_node_info_frmt2 = FuzzNetNodeInfo;
    mdb_seams().open_rte_nod_work_area = FuzzNetOpen;
    mdb_seams().get_node_adj_list = FuzzNetAdjacency;
    mdb_seams().nearest_segpnt = FuzzNetNearest;
    mdb_seams().get_distances = FuzzNetDistances;
    mdb_seams().get_2d_line_splits = FuzzNetSplits;
    // Raw storage, with no constructor run: the create call sets it up, and it must be taken down
    // by the matching destroy call and operator delete, not by a delete expression.
    auto* wa = static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type)));
    MDB_create_work_area(wa);
    if (MDB_open(wa, "F", nullptr, host.Handle()) == 0)
    {
        wa->search.rsltn_level = 0;
        // The box spans 0x40000000 to -0x40000000 one way and the full 32-bit range the other, so
        // that its limits do not keep lines out.
        wa->search.srch_bbox.outer = {0x40000000, 0x7FFFFFFF, -0x40000000, INT32_MIN};
        MDB_uline_type line{};
        MDB_init_line(&line, 0);
        // Link ids up to the data's length (at most 256 links per run).
        const std::uint32_t links = std::min<std::uint32_t>(256, static_cast<std::uint32_t>(size));
        // Ids count up from 0 without regard to where records start, so a 10-byte input tries 0 to
        // 9, and many ids point into the middle of a record or past the data.
        for (std::uint32_t link = 0; link < links; ++link)
            FuzzNetLink(wa, link, &line);
        // The factor 97 spreads the eight lookups over 0 to 679.
        for (std::uint32_t entry = 0; entry < 8; ++entry)
        {
            mdb_lnk_loc_type loc{};
            (void)mdb_get_lnk_loc(wa, wa->net.net_file, entry, &loc);
            std::uint32_t block = 0;
            (void)mdb_find_link_node_block_ndx(wa, entry * 97, &block);
        }
        // Released while the work area is still open, after the last call that uses the line.
        mdb_free_ual(&line.ual);
        MDB_close(wa);
    }
    MDB_destroy_work_area(wa);
    ::operator delete(wa);
    mdb_seams() = saved;
    return 0;
}
