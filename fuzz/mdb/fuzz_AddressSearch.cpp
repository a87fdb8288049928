// Runs the address search over arbitrary bytes as the address data of the road links of a
// writer-made format-2 tile whose street index holds MAIN ST twice and OAK ST once. Byte 0
// sets the search: bit 0 the exact-name test, bit 1 the full-label mode, bit 2 a postcode
// filter, bit 3 a city filter, bits 4-5 the number typed. The rest is the address data of
// every link (from its format byte on). The street is searched by name with a small map
// collector, then by its link list; every result found is looked up again as the address at
// its place, and each link at its start. Nothing may crash, read outside its input, hang or
// leak.
#include "fuzz_Target.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/search/mdb_AdrSearch.h"
#include "UNT/MDB/search/mdb_NearestAddr.h"
#include "UNT/MDB/tile/mdb_Csc.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "UNT/MDB/tile/tests/mdb_LabelTile.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Net.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
// Format-2 lines come from the routing graph, which these tiles have none of.
int FuzzAdrSearchNoLines(MDB_work_area_tag_type*, MDB_uline_type*, std::uint32_t, void*)
{
    return 3;
}
} // namespace

KELVANE_FUZZ_TARGET(AddressSearch, data, size)
{
    if (size < 1 || size > 4096)
        return 0;
    const std::uint8_t control = data[0];
    const mdbw::Bytes_t address(data + 1, data + size);

    mdbw::LabelArea_t area;
    const std::uint32_t main = area.Add(mdbw::EightBitLabel("MAIN\x1f"
                                                            "ST"));
    const std::uint32_t oak = area.Add(mdbw::EightBitLabel("OAK\x1f"
                                                           "ST"));
    std::uint32_t ids[3] = {};
    const mdbw::Tile_t tile = mdbt::LabelTile(
        area, 9, 1252,
        [&](mdbw::Tile_t& t)
        {
            mdbw::NetLinks2_t links;
            int i = 0;
            for (std::uint32_t label : {main, main, oak})
            {
                mdbw::NetLink2_t link;
                link.labels = {{label, false}};
                link.address = address;
                ids[i++] = links.Add(link);
            }
            mdbw::PutNetLinks2(t.Get("NET"), links);
            unsigned bits = 0;
            for (auto n = links.Data().size(); n != 0; n >>= 1)
                ++bits;
            mdbw::PutNetBitRoadTable(t.Get("NET"), static_cast<std::uint16_t>(6 + bits),
                                     {{{0, 2}, {ids[0], bits}, {1, 2}, {1, 2}},
                                      {{0, 2}, {ids[1], bits}, {2, 2}, {2, 2}},
                                      {{0, 2}, {ids[2], bits}, {1, 2}, {1, 2}}});
        });
    mdbt::OpenedTile_t opened(tile, false);
    if (opened.Open() != 0)
        return 0;
    MDB_work_area_tag_type* wa = opened.Wa();
    wa->lbl.postcode_tbl.count = 3;
    wa->lbl.city_tbl.count = 3;

    const MDB_seams_type saved = mdb_seams();
    mdb_seams().fetch_link_geo_feature_frmt2 = FuzzAdrSearchNoLines;
    static const char* const numbers[] = {"12", "7", "N12", "0"};
    const MDB_csc_type city{1, MDB_CSC_CITY};
    MDB_dsrd_adr_type desired{};
    desired.number = numbers[control >> 4 & 3];
    desired.street_label = static_cast<std::int32_t>(main);
    desired.postcode = (control & 4) ? 1 : -1;
    desired.cities = (control & 8) ? &city : nullptr;
    desired.city_count = (control & 8) ? 1 : 0;
    desired.exact_name = control & 1;

    MDB_uline_type line{};
    MDB_init_line(&line, 0);
    std::vector<MDB_ainfo_type> out(4);
    std::uint32_t collector[3] = {};
    (void)MDB_adr_srch(wa, &desired, &line, 64, out.data(), 4, (control >> 1) & 1, collector,
                       sizeof collector);
    const std::uint32_t links[] = {ids[0], ids[1] | 1u << 29, 0xFFFFFF};
    desired.street_label = -1;
    desired.links = links;
    desired.link_count = 3;
    (void)MDB_adr_srch(wa, &desired, &line, 64, out.data(), 4, 0, nullptr, 0);
    MDB_nrst_adrs_type place{};
    for (const MDB_ainfo_type& r : out)
    {
        if (r.number == -1)
            break;
        mdb_extract_adr_type record{};
        record.link_id = static_cast<std::uint32_t>(r.link);
        record.point_index = mdb_adr_fmt_kind(r.format) == gcMdbAdrKindPoint ? r.point_or_dist : -1;
        record.distance = r.point_or_dist;
        record.range_index = r.range_index;
        record.label_number = r.label_number;
        record.alternate = r.alternate;
        (void)mdb_extract_adr(wa, &line, 64, gcMdbExtractResult, &record, &place);
        (void)MDB_extract_nrst_adr(wa, record.link_id, &place);
    }
    for (const std::uint32_t id : ids)
    {
        MDB_nrst_linfo_type nearest{};
        nearest.lnk_id = id;
        (void)MDB_get_nrst_adr(wa, &line, 64, &nearest, &place);
    }
    mdb_free_ual(&line.ual);
    mdb_seams() = saved;
    return 0;
}
