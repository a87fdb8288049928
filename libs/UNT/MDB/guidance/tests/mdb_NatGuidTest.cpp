#include "UNT/MDB/guidance/mdb_NatGuid.h"

#include "mapwriter/mdbw_LocalFields.h"
#include "mapwriter/mdbw_NatGuid.h"
#include "mapwriter/mdbw_NodLinks.h"
#include "mapwriter/mdbw_NodRestr.h"
#include "mapwriter/mdbw_Tile.h"
#include "mapwriter/mdbw_TileHost.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "UNT/MDB/graph/tests/mdb_NodTestGraph.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A byte block served as an engine file for the life of the object.
class NgTestFile_t
{
public:
    explicit NgTestFile_t(mdbw::Bytes_t bytes) : mBytes(std::move(bytes))
    {
        mFile = mdbw::OpenMemoryFile(mBytes.data(), static_cast<std::uint32_t>(mBytes.size()), 64);
    }
    ~NgTestFile_t() { mdb_fclose(&mFile); }
    NgTestFile_t(const NgTestFile_t&) = delete;
    NgTestFile_t& operator=(const NgTestFile_t&) = delete;
    MDB_file_hndl_type File() const { return mFile; }

private:
    mdbw::Bytes_t mBytes;
    MDB_file_hndl_type mFile = nullptr;
};

// Preposition table (the writer's default widths, 16-bit index records). Preposition 1:
// (0x1111, language 4, 1), (0x2222, 2, 3); 2: no entries; 3: an entry offset far beyond the
// file; 4: (0x4444, 9, 0).
mdbw::NgPrepTable_t NgTestPrepTable()
{
    return mdbw::NgPrepTable(
        {}, 16, {{{0x1111, 4, 1}, {0x2222, 2, 3}}, {}, {{0x3333, 1, 1}}, {{0x4444, 9, 0}}},
        {{2, 200}});
}

MDB_ng_prep_tbl_type NgTestTable(const NgTestFile_t& f, const mdbw::NgPrepTable_t& t)
{
    return {f.File(), 0, t.index_size, 16, mdbw::NgPrepWidths_t{}.Word(), t.entry_offset};
}

TEST(NatGuid, PrepositionByIndexAndLanguage)
{
    const mdbw::NgPrepTable_t table = NgTestPrepTable();
    NgTestFile_t f(table.bytes);
    const MDB_ng_prep_tbl_type t = NgTestTable(f, table);
    struct Case_t
    {
        std::uint16_t index;
        std::uint8_t language;
        int status;
        std::uint32_t text;
        std::uint8_t code, aux;
    } cases[] = {
        {1, 4, 0, 0x1111, 4, 1},
        {1, 2, 0, 0x2222, 2, 3},
        // Not in that language: the last entry read.
        {1, 7, 3, 0x2222, 2, 3},
        {4, 9, 0, 0x4444, 9, 0},
        // None: index 0, no entries, beyond the index.
        {0, 4, 1, 0, 0, 0},
        {2, 4, 1, 0, 0, 0},
        {5, 4, 1, 0, 0, 0},
        {0xFFFF, 4, 1, 0, 0, 0},
    };
    for (const Case_t& c : cases)
    {
        MDB_rte_natural_guidance_preposition_type p{};
        EXPECT_EQ(mdb_rte_get_natural_guidance_preposition(&t, c.index, c.language, &p), c.status)
            << c.index;
        EXPECT_EQ(p.prep_idx, c.index);
        EXPECT_EQ(p.text_id, c.text) << c.index;
        EXPECT_EQ(p.lang_code, c.code) << c.index;
        EXPECT_EQ(p.prep_aux, c.aux) << c.index;
    }
    // Entries beyond the file: a status, not a read past it.
    MDB_rte_natural_guidance_preposition_type p{};
    EXPECT_NE(mdb_rte_get_natural_guidance_preposition(&t, 3, 4, &p), 0);
    const MDB_ng_prep_tbl_type none{};
    EXPECT_EQ(mdb_rte_get_natural_guidance_preposition(&none, 1, 4, &p), 1);
}

TEST(NatGuid, PreferredLabelFromTheList)
{
    // Labels 10 bits, languages 6: the record's own label in language 4, 0x155 in 2, 0x2AA in 3;
    // then a list of the own label alone.
    const mdbw::Bytes_t list = mdbw::NgLabelList(10, 6, {{0, 4}, {0x155, 2}, {0x2AA, 3}});
    NgTestFile_t f(mdbw::Concat({list, mdbw::NgLabelList(10, 6, {{0, 4}})}));
    const std::uint32_t lone_at = static_cast<std::uint32_t>(list.size());
    struct Case_t
    {
        std::uint32_t offset;
        std::uint8_t language;
        std::uint32_t label;
    } cases[] = {
        {0, 4, 0x77}, {0, 2, 0x155}, {0, 3, 0x2AA}, {0, 9, 0x77}, {lone_at, 4, 0x77},
    };
    for (const Case_t& c : cases)
    {
        std::uint32_t label = 0x77;
        EXPECT_EQ(mdb_rte_get_natural_guidance_preferred_lbl_id(f.File(), c.offset, c.language, 10,
                                                                6, &label),
                  0);
        EXPECT_EQ(label, c.label) << int{c.language};
    }
    // The iterator ends with 3 after the entry with the end bit.
    const MDB_rte_ng_lbl_context_type context{f.File(), 0, 10, 6};
    MDB_rte_ng_lbl_entry_type e{};
    MDB_rte_ng_lbl_iterator_type it{};
    int status = mdb_rte_natural_guidance_pref_lbl_get_first(&context, &e, &it);
    int n = 0;
    for (; status == 0; status = mdb_rte_natural_guidance_pref_lbl_get_next(&context, &e, &it))
        ++n;
    EXPECT_EQ(status, 3);
    EXPECT_EQ(n, 3);
    std::uint32_t label = 0x77;
    EXPECT_EQ(mdb_rte_get_natural_guidance_preferred_lbl_id(nullptr, 0, 4, 10, 6, &label), 1);
}

TEST(NatGuid, DamagedLabelListsEndWithAStatus)
{
    // No end bit for a kilobyte of zeros, and a list cut by the end of the file.
    NgTestFile_t zeros(mdbw::Bytes_t(1024, 0));
    mdbw::Bytes_t cut = mdbw::NgLabelList(10, 6, {{0, 4}, {0x155, 2}, {0x2AA, 3}});
    cut.resize(2);
    NgTestFile_t truncated(cut);
    for (const MDB_file_hndl_type file : {zeros.File(), truncated.File()})
    {
        std::uint32_t label = 0x77;
        EXPECT_NE(mdb_rte_get_natural_guidance_preferred_lbl_id(file, 0, 5, 10, 6, &label), 0);
        EXPECT_EQ(label, 0x77u);
    }
}

TEST(NatGuid, LandmarkTypes)
{
    const std::uint8_t want[4] = {0, 10, 2, 1};
    for (std::uint32_t kind = 0; kind < 4; ++kind)
    {
        std::uint8_t type = 99;
        mdb_set_landmark_type(&type, kind);
        EXPECT_EQ(type, want[kind]) << kind;
    }
}

// A format-2 graph whose first block's restriction area holds the given link-level records.
struct NgTestGraph_t
{
    NgTestGraph_t(const std::vector<mdbw::Bytes_t>& records, std::uint32_t widths)
    {
        mdbw::NodGraph_t g;
        g.blk_shift = 4;
        g.node_shift = 2;
        g.restr_field_widths = widths;
        mdbw::NodBlock2_t b;
        mdbw::NodLink2_t l0;
        l0.ref = 50;
        mdbw::NodPutLinks2(b, {l0}, false);
        for (const mdbw::Bytes_t& r : records)
        {
            offsets.push_back(static_cast<std::uint32_t>(b.restr.size()));
            b.restr.insert(b.restr.end(), r.begin(), r.end());
        }
        b.restr_width = 1;
        b.nodes.resize(1);
        g.blocks2 = {b};
        graph = std::make_unique<NodTestGraph_t>(g);
        node = graph->Layout().node_ids[0][0];
    }
    std::unique_ptr<NodTestGraph_t> graph;
    std::vector<std::uint32_t> offsets;
    std::uint32_t node = 0;
};

// Two landmarks of one node: without preposition (kind bits 1, flags bits 2-7 0x2D, no second
// value, no position), and with preposition 1 (kind bits 3, the second value and a position).
// Field widths: preposition index 4 bits, label 8, position 8 bits shifted left by 16.
NgTestGraph_t NgTestLandmarks()
{
    const std::uint32_t widths = 3 | 7 << 4 | 7 << 9 | 16 << 14;
    mdbw::Restr_t plain;
    plain.kind = 27;
    plain.sub = 0x10;
    plain.nodes = {0x8005};
    mdbw::LsbBits_t bits;
    bits.Put(0, 4).Put(0x42, 8).Put(0, 1);
    plain.tail =
        mdbw::Concat({mdbw::Le16(0x0400 | 0x2D << 2 | 1), mdbw::Le32(0xDEADBEEF), bits.Bytes()});
    // Preposition 1, kind bits 3, the second value and a position.
    mdbw::Restr_t full = plain;
    full.sub = 0;
    mdbw::LsbBits_t more;
    more.Put(1, 4).Put(0x43, 8).Put(1, 1).Put(0x123, 12).Put(0x4567, 16).Put(1, 1);
    more.Put(0xFE, 8).Put(0x03, 8);
    full.tail = mdbw::Concat({mdbw::Le16(0x2403), mdbw::Le32(7), more.Bytes()});
    return NgTestGraph_t({mdbw::LinkRestr(plain), mdbw::LinkRestr(full)}, widths);
}

TEST(NatGuid, LandmarkRecordOfANode)
{
    NgTestGraph_t g = NgTestLandmarks();
    ASSERT_EQ(g.graph->OpenStatus(), 0);
    const mdbw::NgPrepTable_t prepositions = NgTestPrepTable();
    NgTestFile_t table(prepositions.bytes);
    auto map = std::make_unique<MDB_work_area_tag_type>();
    map->ng_prep = NgTestTable(table, prepositions);

    MDB_rte_natural_guidance_input_info_type in{g.offsets[0], g.node};
    MDB_rte_natural_guidance_preposition_type p{};
    MDB_rte_natural_guidance_info_type info{};
    ASSERT_EQ(MDB_rte_get_natural_guidance_info(g.graph->Wa(), map.get(), &in, 2, &p, &info), 1);
    EXPECT_EQ(info.restr_ofs, g.offsets[0]);
    EXPECT_EQ(info.lbl_id, 0x42u);
    EXPECT_EQ(info.prep_idx, 0);
    EXPECT_EQ(info.lm_value_a, 0xFFFFFFFFu);
    EXPECT_EQ(info.lm_value_b, 0xDEADBEEFu);
    EXPECT_EQ(info.ng_flags, 0x2D | 1 << 6 | 1 << 12);
    EXPECT_EQ(info.lm_type, 10);
    EXPECT_EQ(info.lm_posn.lat, gcMdbNgNoLatitude);
    EXPECT_EQ(info.lm_posn.lon, 0);

    in.restr_ofs = g.offsets[1];
    ASSERT_EQ(MDB_rte_get_natural_guidance_info(g.graph->Wa(), map.get(), &in, 2, &p, &info), 0);
    EXPECT_EQ(info.prep_idx, 1);
    EXPECT_EQ(info.lm_type, 1);
    EXPECT_EQ(info.lm_value_a, std::uint32_t{0x123 | 0x4567 << 16 | 1 << 15});
    EXPECT_NE(info.lm_posn.lat, gcMdbNgNoLatitude);
    EXPECT_EQ(info.ng_flags, 1 << 12);
    EXPECT_EQ(p.text_id, 0x2222u);
    EXPECT_EQ(MDB_rte_get_natural_guidance_info(g.graph->Wa(), map.get(), &in, 7, &p, &info), 3);

    // A record offset beyond the area, and a node that does not exist: statuses.
    in.restr_ofs = 0xFFFF;
    EXPECT_NE(MDB_rte_get_natural_guidance_info(g.graph->Wa(), map.get(), &in, 2, &p, &info), 0);
    in = {g.offsets[0], 0xFFFFFF};
    EXPECT_NE(MDB_rte_get_natural_guidance_info(g.graph->Wa(), map.get(), &in, 2, &p, &info), 0);
}

// The table comes from the map as it is opened, wherever its LBL subfile lies: as a file of its
// own or inside an OMP container, whose offsets count from the container's start.
TEST(NatGuid, TheOpenedMapGivesItsPrepositions)
{
    NgTestGraph_t g = NgTestLandmarks();
    ASSERT_EQ(g.graph->OpenStatus(), 0);
    const mdbw::NgPrepTable_t prepositions = NgTestPrepTable();
    for (const bool omp : {false, true})
    {
        SCOPED_TRACE(omp ? "OMP container" : "separate files");
        mdbw::Tile_t tile = mdbw::MakeTile({});
        mdbw::PutNgPrepTable(tile.Get("LBL"), prepositions);
        mdbt::OpenedTile_t map(tile, omp);
        ASSERT_EQ(map.Open(), 0);
        const MDB_rte_natural_guidance_input_info_type in{g.offsets[1], g.node};
        MDB_rte_natural_guidance_preposition_type p{};
        MDB_rte_natural_guidance_info_type info{};
        EXPECT_EQ(MDB_rte_get_natural_guidance_info(g.graph->Wa(), map.Wa(), &in, 2, &p, &info), 0);
        EXPECT_EQ(p.text_id, 0x2222u);
        EXPECT_EQ(p.lang_code, 2);
        EXPECT_EQ(p.prep_aux, 3);
        EXPECT_EQ(MDB_rte_get_natural_guidance_info(g.graph->Wa(), map.Wa(), &in, 7, &p, &info), 3);
        // Closing the map forgets the table with its file.
        ASSERT_EQ(MDB_close(map.Wa()), 0);
        EXPECT_EQ(map.Wa()->ng_prep.file, nullptr);
    }
    // A map whose LBL header names no table has no prepositions.
    mdbt::OpenedTile_t plain(mdbw::MakeTile({}), false);
    ASSERT_EQ(plain.Open(), 0);
    const MDB_rte_natural_guidance_input_info_type in{g.offsets[1], g.node};
    MDB_rte_natural_guidance_preposition_type p{};
    MDB_rte_natural_guidance_info_type info{};
    EXPECT_EQ(MDB_rte_get_natural_guidance_info(g.graph->Wa(), plain.Wa(), &in, 2, &p, &info), 1);
}
} // namespace
