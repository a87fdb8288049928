// Reads arbitrary bytes as the road-sign data, a natural-guidance label list and a preposition
// table behind a writer-made tile. Byte 0: bit 0 the sign data lie in NET format-2 link records
// instead of NOD routing records; bits 1-7 the bits of a preposition index record (odd), bits
// 0-5 also the language asked for. Byte 1: the label list's widths (bits 0-4 the label's less
// one, 5-7 the language's less one), also the offset of the preposition entries. Bytes 2-3: the
// length of the sign area that follows, bytes 4-5 that of the label list after it; the rest is
// the preposition table (its first 4 bytes the field-width word). Every link's sign list is
// walked, the texts of its first signs and of a few keys are read with their labels, the label
// list is walked for a few languages and every preposition index of a small range is looked up.
// Nothing may crash, read outside its input or hang.
#include "fuzz_Target.h"

#include "UNT/MDB/guidance/mdb_NatGuid.h"
#include "UNT/MDB/guidance/mdb_RoadSign.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_Nod.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"
#include "mapwriter/mdbw_TileHost.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

namespace
{
// Two links sharing the sign area: in classic records it follows the sign flags byte (both
// blocks flagged); in format-2 records its halves are the sign list and the text block.
mdbw::Tile_t FuzzSignTile(bool frmt2, const mdbw::Bytes_t& area)
{
    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0x1000, 0x800, 0x800, {}, 0};
    s[0].sections[2] = mdbw::ShapeRecord(0x06, 1, 0, 0, mdbw::EncodeDeltas({{0x20, 0}}));
    s[1].sections[2] = mdbw::ShapeRecord(0x06, 1, 0, 0, mdbw::EncodeDeltas({{0x40, 0}}));
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[0] = {6, 0, 0};
    v.net = true;
    v.nod = !frmt2;
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    if (frmt2)
    {
        mdbw::NetLinks2_t links(0);
        mdbw::NetLink2_t l;
        l.blocks[0].assign(area.begin(), area.begin() + area.size() / 2);
        l.blocks[1].assign(area.begin() + area.size() / 2, area.end());
        links.Add(l);
        links.Add(l);
        mdbw::PutNetLinks2(tile.Get("NET"), links);
        return tile;
    }
    mdbw::NetRoads_t roads(0);
    mdbw::NetRoad_t road;
    road.labels = {{0x10}};
    road.lines = {{0x20001}};
    road.rte_size_code = 1;
    road.rte_pointer = 0;
    roads.Add(road);
    roads.Add(road);
    mdbw::PutNetRoads(tile.Get("NET"), roads);
    mdbw::Bytes_t nod = {0x80, 0x03};
    nod.insert(nod.end(), area.begin(), area.end());
    mdbw::PutNodRoadData(tile.Get("NOD"), nod);
    return tile;
}

void FuzzSignLink(MDB_work_area_tag_type* wa, std::uint32_t link)
{
    (void)MDB_is_link_road_sign_dest(wa, link);
    MDB_rte_sign_sws_type sws{};
    sws.lnk_id = link;
    sws.strt_ndx = 0xFFFF;
    sws.end_ndx = 0;
    std::uint32_t labels[gcMdbRoadSignMaxLabels];
    std::uint8_t count = 0;
    unsigned signs = 0;
    for (int status = MDB_get_1st_road_sign(wa, &sws); status == 0 && signs < 0x10000;
         status = MDB_get_nxt_road_sign(wa, &sws), ++signs)
    {
        if (signs >= 8)
            continue;
        if (MDB_get_road_sign_text(wa, &sws.loc, labels, 255, &count) != 0)
            continue;
        for (std::uint8_t k = 0; k < count; ++k)
        {
            char text[16];
            (void)MDB_get_road_sign_label(wa, labels[k] & ~(7u << 23), text, sizeof text, 0, 0);
        }
    }
    for (std::uint16_t key = 0; key < 4; ++key)
    {
        const MDB_rte_sign_loc_type loc{link, link, 0, key, static_cast<std::uint8_t>(key * 5)};
        (void)MDB_get_road_sign_text(wa, &loc, labels, 20, &count);
    }
}
} // namespace

KELVANE_FUZZ_TARGET(RoadSignsLandmarks, data, size)
{
    if (size < 6)
        return 0;
    const std::size_t sign_size = std::min<std::size_t>(data[2] | data[3] << 8, size - 6);
    const std::size_t list_size =
        std::min<std::size_t>(data[4] | data[5] << 8, size - 6 - sign_size);
    const mdbw::Bytes_t area(data + 6, data + 6 + sign_size);
    const mdbw::Bytes_t list(data + 6 + sign_size, data + 6 + sign_size + list_size);
    const mdbw::Bytes_t table(data + 6 + sign_size + list_size, data + size);

    const mdbw::Tile_t tile = FuzzSignTile(data[0] & 1, area);
    mdbw::TileHost_t host(tile.SeparateFiles("F"), false, 64);
    auto* wa = static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type)));
    MDB_create_work_area(wa);
    if (MDB_open(wa, "F", nullptr, host.Handle()) == 0)
    {
        for (std::uint32_t link = 0; link < 4; ++link)
            FuzzSignLink(wa, link);
        MDB_close(wa);
    }
    MDB_destroy_work_area(wa);
    ::operator delete(wa);

    MDB_file_hndl_type file =
        mdbw::OpenMemoryFile(list.data(), static_cast<std::uint32_t>(list.size()), 16);
    const std::uint8_t widths = data[1];
    for (std::uint8_t language = 0; language < 4; ++language)
    {
        std::uint32_t label = 0;
        (void)mdb_rte_get_natural_guidance_preferred_lbl_id(
            file, 0, language, static_cast<std::uint8_t>((widths & 31) + 1),
            static_cast<std::uint8_t>((widths >> 5) + 1), &label);
    }
    mdb_fclose(&file);
    if (table.size() >= 4)
    {
        file = mdbw::OpenMemoryFile(table.data(), static_cast<std::uint32_t>(table.size()), 16);
        MDB_ng_prep_tbl_type t{
            file,
            4,
            static_cast<std::uint32_t>(std::min<std::size_t>(table.size(), 64)),
            static_cast<std::uint16_t>(data[0] >> 1 | 1),
            static_cast<std::uint32_t>(table[0] | table[1] << 8 | table[2] << 16 | table[3] << 24),
            static_cast<std::uint32_t>(data[1])};
        for (std::uint16_t index = 0; index < 24; ++index)
        {
            MDB_rte_natural_guidance_preposition_type p{};
            (void)mdb_rte_get_natural_guidance_preposition(&t, index, data[0] & 0x3F, &p);
        }
        mdb_fclose(&file);
    }
    return 0;
}
