#pragma once
// A test map of links carrying road-sign data, in the links' NOD routing records or in NET
// format-2 link records.

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_Nod.h"
#include "mapwriter/mdbw_Subdivision.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace mdbt
{
// The sign data of one test link: its sign list and its text block (bodies; empty: none).
struct SignTestLink_t
{
    mdbw::Bytes_t list, texts;
    // The routing record's first node, its node bitmap and the link's road kind.
    std::uint32_t first_node = 7;
    std::vector<bool> nodes = {true, false, true};
    std::uint8_t road_kind = 0;
};

using SignTestLinks_t =
    std::function<std::vector<SignTestLink_t>(const std::vector<std::uint32_t>&)>;

// A map of n links carrying the sign data that make() gives for their link ids: in the links'
// NOD routing records, or in NET format-2 link records.
struct SignTestMap_t
{
    SignTestMap_t(bool frmt2, std::size_t n, const SignTestLinks_t& make)
    {
        std::vector<mdbw::SubdivSpec_t> s(2);
        s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
        s[1] = {0, 1, 0, 0x1000, 0x800, 0x800, {}, 0};
        s[0].sections[2] = mdbw::ShapeRecord(0x06, 1, 0, 0, mdbw::EncodeDeltas({{0x20, 0}}));
        // The links' road line (NET-linked, with segment-point marks): three segment points, the
        // middle one marked, as the default node bitmap has.
        s[1].sections[2] = mdbw::ShapeRecord(0x06, 0xC00000, 0, 0,
                                             mdbw::EncodeDeltas({{0x20, 1}, {0x20, 0}}, 15, true));
        mdbw::TileValues_t v;
        v.levels = {{0, 24, 0}, {1, 22, 0}};
        mdbw::PutSubdivisions(v, s);
        v.type_lists[0] = {6, 0, 0};
        v.net = true;
        v.nod = !frmt2;
        // The ids do not depend on the sign data (3-byte NOD pointers, 1 KiB format-2 slots).
        ids = Build(frmt2, std::vector<SignTestLink_t>(n), v);
        const std::vector<std::uint32_t> first = ids;
        ids = Build(frmt2, make(ids), v);
        EXPECT_EQ(ids, first);
        tile = std::make_unique<mdbt::OpenedTile_t>(mTile, false);
        EXPECT_EQ(tile->Open(), 0);
        tile->Wa()->search.rsltn_level = 0;
    }

    std::vector<std::uint32_t> Build(bool frmt2, const std::vector<SignTestLink_t>& links,
                                     const mdbw::TileValues_t& v)
    {
        mTile = mdbw::MakeTile(v);
        std::vector<std::uint32_t> out;
        if (frmt2)
        {
            mdbw::NetLinks2_t net(10);
            for (const SignTestLink_t& l : links)
            {
                mdbw::NetLink2_t link;
                link.blocks[0] = l.list;
                link.blocks[1] = l.texts;
                out.push_back(net.Add(link));
            }
            mdbw::PutNetLinks2(mTile.Get("NET"), net);
            return out;
        }
        mdbw::NetRoads_t roads(4);
        mdbw::Bytes_t data = {0};
        for (const SignTestLink_t& l : links)
        {
            mdbw::NodRoad_t r;
            r.first_node = l.first_node;
            r.nodes = l.nodes;
            r.with_blocks[0] = !l.list.empty();
            r.with_blocks[1] = !l.texts.empty();
            r.blocks[0] = l.list;
            r.blocks[1] = l.texts;
            mdbw::NetRoad_t road;
            road.labels = {{0x10}};
            road.lines = {{0x20001}};
            road.rte_size_code = 2;
            road.road_kind = l.road_kind;
            road.rte_pointer = static_cast<std::uint32_t>(data.size());
            const mdbw::Bytes_t bytes = mdbw::NodRoadRecord(r);
            data.insert(data.end(), bytes.begin(), bytes.end());
            out.push_back(roads.Add(road));
        }
        mdbw::PutNetRoads(mTile.Get("NET"), roads);
        mdbw::PutNodRoadData(mTile.Get("NOD"), data);
        return out;
    }

    MDB_work_area_tag_type* Wa() { return tile->Wa(); }

    std::vector<std::uint32_t> ids;
    mdbw::Tile_t mTile;
    std::unique_ptr<mdbt::OpenedTile_t> tile;
};

} // namespace mdbt
