/*
 * Assembles a small road tile around extended points that the caller supplies. The order follows
 * the dependencies: labels get their ids first, roads use those ids and yield links, and the line
 * records use the links. The tile is then made from the collected values, and the tables and label
 * data are written into its subfiles last.
 */
#include "mapwriter/mdbw_LplRoads.h"

#include "mapwriter/mdbw_Aux.h"
#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_PointInfo.h"
#include "mapwriter/mdbw_Subdivision.h"

namespace mdbw
{
LplRoadTile_t LplRoadTile(const std::function<Bytes_t(const LplRoadLabels_t&)>& points,
                          std::uint32_t pinfo_flags, const Bytes_t& main_address)
{
    LplRoadTile_t out;
    // A reference into the result, so the ids passed to points are also the ones returned with the
    // tile.
    LplRoadLabels_t& l = out.labels;
    LabelArea_t area;
    l.cafe = area.Add(EightBitLabel("CAFE"));
    l.main = area.Add(EightBitLabel("MAIN ST"));
    l.oak = area.Add(EightBitLabel("OAK AVE"));
    l.elm = area.Add(EightBitLabel("ELM ST"));
    l.pine = area.Add(EightBitLabel("PINE RD"));
    l.unit_house = area.Add(EightBitLabel("12-3B"));
    l.seven = area.Add(EightBitLabel("7"));
    l.phone = area.Add(EightBitLabel("5551234"));
    NetRoads_t roads;
    NetRoad_t a;
    a.labels = {{l.main}, {l.oak}};
    a.address = true;
    a.address_data = main_address;
    a.lines = {{0x20001, 0x20002}};
    // The line records below pick links by position, so the roads must be added in the order a, b,
    // c.
    out.links.push_back(roads.Add(a));
    NetRoad_t b;
    b.labels = {{l.elm}};
    b.address = true;
    // Roads b and c name the same line, but its record carries the link of c; no line record here
    // refers to b.
    b.lines = {{0x20003}};
    out.links.push_back(roads.Add(b));
    NetRoad_t c;
    c.labels = {{l.pine}};
    c.lines = {{0x20003}};
    out.links.push_back(roads.Add(c));

    std::vector<SubdivSpec_t> s(3);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, -0x800, 0x1000, 0x400, 0x400, {}, 0};
    s[2] = {0, 1, 0x800, 0x1000, 0x400, 0x400, {}, 0};
    // Address-bearing points come after odd latitude steps (their extra bit).
    s[1].sections[2] = Concat({
        ShapeRecord(0x06, 0xC00000 | out.links[0], 0, 0,
                    EncodeDeltas({{4, 1}, {4, 2}, {4, 3}}, 15, true)),
        ShapeRecord(0x06, 0xC00000 | out.links[0], 12, 6, EncodeDeltas({{4, 1}, {4, 2}}, 15, true)),
        ShapeRecord(0x06, 0xC00000 | out.links[2], 0, 0x20, EncodeDeltas({{4, 0}}, 15, true)),
    });
    // Called once, after all the label ids are set, so the callback can embed them in its records.
    const Bytes_t aux_points = points(l);
    TileValues_t v;
    v.date.year = 2005;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    PutSubdivisions(v, s);
    v.type_lists[0] = {6, 0, 0};
    // The locations must state the length of the same bytes that are stored in aux_data[2]; no
    // points at all gives a size of 0.
    const auto size = static_cast<std::uint32_t>(aux_points.size());
    const AuxLocations_t locations =
        AuxLocations({{0, 0, 0}, {0, 0, 0}, {0, 0, size}, {0, 0, size}}, 0x7);
    v.ext_offsets = locations.records;
    v.ext_offsets_rec_size = locations.rec_size;
    v.ext_offsets_flags = locations.flags;
    v.aux_data[2] = aux_points;
    v.code_page = 1252;
    v.net = true;
    out.tile = MakeTile(v);
    PutPinfoTable(out.tile.Get("LBL"), {}, 0, pinfo_flags);
    PutNetRoads(out.tile.Get("NET"), roads);
    // This has to be the area that handed out the ids above, since the roads and points already
    // hold them.
    PutLabelArea(out.tile.Get("LBL"), area, 9);
    return out;
}
} // namespace mdbw
