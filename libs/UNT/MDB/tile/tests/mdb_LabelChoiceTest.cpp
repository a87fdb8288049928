/*
 * Checks how a feature's label is chosen: which of a road's labels serves as its local name, how
 * links, net records, points, areas and postcodes lead to label ids, and how the chosen text is
 * finished with prefixes, directions, units and aliases. ChoiceTestMap writes the labels and roads
 * into one tile, and the fixture opens it, installs host hooks and replaces the address seam. That
 * seam answers from the global gChoiceTestNext, which building the map fills, so the map has to
 * exist before a road is followed. Tests that need other tables build their own tile.
 */
#include "UNT/MDB/tile/mdb_LabelChoice.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/tile/mdb_Areas.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_LocalFields.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"
#include "UNT/MDB/tile/mdb_Points.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_LocalFields.h"
#include "mapwriter/mdbw_Net.h"
#include "mdb_LabelTile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace
{
// The value the lookups leave in place of a label, link or net id when there is none.
constexpr std::uint32_t gcChoiceTestNone = 0xFFFFFFFF;

// Labels by text, the roads of a NET file by name, and the open tile.
struct ChoiceMap_t
{
    // Tests name labels and roads by text. The ids depend on where the writer put them, so they
    // are looked up here instead of being written out.
    std::map<std::string, std::uint32_t> labels;
    std::map<std::string, std::uint32_t> links;
    mdbw::Tile_t tile;
};

// The next link of each link, for the address hook.
std::map<std::uint32_t, std::uint32_t> gChoiceTestNext;

// Stands in for the address lookup and only supplies the next link. A link without an entry gets
// the none value, which ends the road; the call itself never fails.
int ChoiceTestAddress(MDB_work_area_tag_type*, const MDB_ulnk_hdr_type* link,
                      mdb_uadr_hdr_type* address, void*, void*)
{
    const auto found = gChoiceTestNext.find(link->link_id);
    address->next_link = found == gChoiceTestNext.end() ? gcChoiceTestNone : found->second;
    return 0;
}

// The text must already be in m.labels, since at() throws for an unknown one. The default language
// 2 is the one the fixture's get_language hook returns, so slots are in the current language
// unless a test says otherwise.
mdbw::NetLabel_t ChoiceTestSlot(const ChoiceMap_t& m, const char* text, std::uint8_t language = 2,
                                std::uint8_t direction = 0)
{
    mdbw::NetLabel_t slot;
    slot.label = m.labels.at(text);
    slot.value = language;
    slot.nibble = direction;
    return slot;
}

// Roads named for what the local-name rules make of them; the language of every label is 2.
ChoiceMap_t ChoiceTestMap()
{
    ChoiceMap_t m;
    mdbw::LabelArea_t area;
    // The shield text is written as two literals because a hex escape takes in every hex digit
    // after it, and 40 would become part of the escape.
    for (const char* text : {"CO RD 12", "MAIN ST", "ELM ST",
                             "\x02"
                             "40",
                             "SPRING ST"})
        m.labels[text] = area.Add(mdbw::EightBitLabel(text));
    mdbw::NetRoads_t roads(1);
    // Adds a road and records its link id under the given name. Roads that are to be followed to a
    // next link need address set; "second" ends a chain and does without.
    const auto road = [&](const char* name, std::vector<mdbw::NetLabel_t> slots, int info = 0,
                          bool address = false)
    {
        mdbw::NetRoad_t r;
        r.labels = slots;
        r.label_info = info;
        r.value_width = 6;
        r.nibbles = true;
        r.address = address;
        m.links[name] = roads.Add(r);
    };
    // Slot 1 carries direction 3, which the line test expects to see as " E" behind MAIN ST.
    road("street", {ChoiceTestSlot(m, "CO RD 12"), ChoiceTestSlot(m, "MAIN ST", 2, 3)});
    road("county", {ChoiceTestSlot(m, "CO RD 12")});
    road("foreign", {ChoiceTestSlot(m, "MAIN ST", 1), ChoiceTestSlot(m, "CO RD 12")});
    road("coded", {ChoiceTestSlot(m, "CO RD 12"), ChoiceTestSlot(m, "MAIN ST")}, 2);
    road("shield", {ChoiceTestSlot(m, "\x02"
                                      "40"),
                    ChoiceTestSlot(m, "MAIN ST")});
    road("first", {ChoiceTestSlot(m, "CO RD 12")}, 0, true);
    road("second", {ChoiceTestSlot(m, "ELM ST")});
    road("loop", {ChoiceTestSlot(m, "CO RD 12")}, 0, true);
    // A road of three links; only the middle one carries a preferred name.
    road("west", {ChoiceTestSlot(m, "CO RD 12")}, 0, true);
    // SPRING ST stands in slot 1 of the middle link, so a search from "west" has to move one link
    // on and also look past the first slot there.
    road("middle", {ChoiceTestSlot(m, "CO RD 12"), ChoiceTestSlot(m, "SPRING ST")}, 0, true);
    road("east", {ChoiceTestSlot(m, "CO RD 12")}, 0, true);
    mdbw::NetLabel_t with_net = ChoiceTestSlot(m, "ELM ST");
    // Only the third label of this road has a net id. The tests use it to pick a label by net id
    // and to see the none value in the other slots.
    with_net.net_id = 0x1234;
    road("three", {ChoiceTestSlot(m, "MAIN ST"), ChoiceTestSlot(m, "SPRING ST"), with_net});
    m.tile = mdbt::LabelTile(
        area, 9, 1252,
        [&](mdbw::Tile_t& t)
        {
            mdbw::PutNetRoads(t.Get("NET"), roads);
            // Two entries, numbered from zero: 0 leads to "street" and 1 to "three". Number 2 is
            // the first one beyond the table.
            mdbw::PutNetLinkTable(t.Get("NET"), {m.links["street"], m.links["three"]}, 3);
        });
    // Assigned whole, so entries from an earlier fixture do not linger. "loop" points at itself,
    // and "second" and "east" have no entry and therefore end their roads.
    gChoiceTestNext = {{m.links["first"], m.links["second"]},
                       {m.links["loop"], m.links["loop"]},
                       {m.links["west"], m.links["middle"]},
                       {m.links["middle"], m.links["east"]}};
    return m;
}

// The members are initialised in the order they are declared, and mTile is built from mMap.tile,
// so mMap has to stay in front of it.
class LabelChoice : public ::testing::Test
{
protected:
    LabelChoice()
        : mMap(ChoiceTestMap()), mTile(mMap.tile, false),
          mHooks(
              [](MDB_host_hooks_type& h)
              {
                  h.get_language = []() -> std::uint8_t { return 2; };
                  // Code 32 is the only one with a prefix; every other code yields an empty
                  // string.
                  h.get_icon_txt = [](std::uint8_t code, bool) -> const char*
                  { return code == 32 ? "EXIT " : ""; };
                  h.typ_get_generic_lbl = [](MDB_work_area_tag_type*, std::uint8_t kind,
                                             std::uint16_t, std::uint8_t, char* text,
                                             std::uint32_t capacity) -> std::uint16_t
                  {
                      std::snprintf(text, capacity, "Generic %u", kind);
                      return 1252;
                  };
                  h.case_fltr = [](std::uint16_t, char* text, std::uint32_t)
                  {
                      for (char* c = text; *c; ++c)
                          *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
                  };
              })
    {
        // The seams are process-wide. They are saved before the address function is replaced, and
        // the destructor puts the whole set back, so later tests see the original functions even
        // when a test here fails.
        mSavedSeams = mdb_seams();
        mdb_seams().get_adr_hdr = ChoiceTestAddress;
        EXPECT_EQ(mTile.Open(), 0);
    }
    ~LabelChoice() override { mdb_seams() = mSavedSeams; }

    MDB_work_area_tag_type* Wa() { return mTile.Wa(); }
    std::uint32_t Link(const char* name) { return mMap.links.at(name); }
    std::uint32_t Label(const char* text) { return mMap.labels.at(text); }

    ChoiceMap_t mMap;
    mdbt::OpenedTile_t mTile;
    mdbt::LabelHostHooks_t mHooks;
    MDB_seams_type mSavedSeams{};
};

// Each case gives the road to start from, the two flags of the search, and the expected label,
// slot and link. Without follow only the starting road counts, so "west" yields CO RD 12; with it
// the search reaches "middle" and takes SPRING ST from slot 1. With early set, "shield" keeps the
// shield text in slot 0 instead of going on to MAIN ST.
TEST_F(LabelChoice, LocalNamesPreferStreetNamesToPseudoShieldsInTheCurrentLanguage)
{
    struct Case_t
    {
        const char* road;
        bool follow, early;
        const char* expected;
        std::uint8_t slot;
        const char* from;
    };
    const Case_t cases[] = {
        {"street", false, false, "MAIN ST", 1, "street"},
        // "CO RD " only when nothing of the road is preferred.
        {"county", false, false, "CO RD 12", 0, "county"},
        // A preferred label in another language beats an ordinary one in the current language.
        {"foreign", false, false, "MAIN ST", 0, "foreign"},
        // Label index code 2: slot 1 on is not examined.
        {"coded", false, false, "CO RD 12", 0, "coded"},
        {"shield", false, false, "MAIN ST", 1, "shield"},
        {"shield", false, true,
         "\x02"
         "40",
         0, "shield"},
        {"first", false, false, "CO RD 12", 0, "first"},
        {"first", true, false, "ELM ST", 0, "second"},
        // A road whose next link is itself ends.
        {"loop", true, false, "CO RD 12", 0, "loop"},
        {"west", true, false, "SPRING ST", 1, "middle"},
        {"west", false, false, "CO RD 12", 0, "west"},
        {"east", true, false, "CO RD 12", 0, "east"},
    };
    for (const Case_t& c : cases)
    {
        // The link goes in as the start and comes back as the link the label was taken from:
        // "first" with follow returns the link of "second".
        std::uint32_t link = Link(c.road);
        std::uint32_t label = 0;
        // No case expects slot 9, so a call that leaves the slot unwritten fails the comparison.
        std::uint8_t slot = 9;
        ASSERT_EQ(mdb_get_local_name(Wa(), &link, &label, &slot, c.follow, c.early), 0) << c.road;
        EXPECT_EQ(label, Label(c.expected)) << c.road;
        EXPECT_EQ(slot, c.slot) << c.road;
        EXPECT_EQ(link, Link(c.from)) << c.road;
    }
}

TEST_F(LabelChoice, LinkHeadersLabelIdsAndNetRecords)
{
    MDB_ulnk_hdr_type h{};
    h.link_id = Link("three");
    ASSERT_EQ(MDB_get_lnk_hdr(Wa(), &h, 0), 0);
    EXPECT_EQ(h.labels[2].label, Label("ELM ST"));
    EXPECT_EQ(h.labels[2].net_id, 0x1234u);
    // A slot without a net id and a slot without a label both read as the none value, not as 0.
    EXPECT_EQ(h.labels[1].net_id, gcChoiceTestNone);
    EXPECT_EQ(h.labels[3].label, gcChoiceTestNone);
    EXPECT_EQ(h.values[0], 2);
    EXPECT_EQ(h.line_count, 1);

    std::uint32_t labels[4];
    std::uint16_t flags = 0;
    // Slot number 4 asks for the whole list, so the array needs room for four ids. Slots past the
    // road's last label are filled with the none value.
    ASSERT_EQ(mdb_lnk2lbl_id(Wa(), Link("coded"), gcChoiceTestNone, 4, labels, &flags), 0);
    EXPECT_EQ(labels[1], Label("MAIN ST"));
    EXPECT_EQ(labels[2], gcChoiceTestNone);
    EXPECT_EQ(flags, 2 | 8);
    // A net id given here selects the label by that id: 0x1234 finds the third label although the
    // slot argument is 0, and the result goes to labels[0].
    ASSERT_EQ(mdb_lnk2lbl_id(Wa(), Link("three"), 0x1234, 0, labels, nullptr), 0);
    EXPECT_EQ(labels[0], Label("ELM ST"));
    EXPECT_EQ(mdb_lnk2lbl_id(Wa(), Link("three"), 0x999, 0, labels, nullptr), 3);
    // The road has labels in slots 0 to 2 only. Asking for slot 3 gives status 3 and also writes
    // the none value to labels[0].
    EXPECT_EQ(mdb_lnk2lbl_id(Wa(), Link("three"), gcChoiceTestNone, 3, labels, nullptr), 3);
    EXPECT_EQ(labels[0], gcChoiceTestNone);
    EXPECT_EQ(mdb_lnk2lbl_id(Wa(), 0x7FFFFF, gcChoiceTestNone, 0, labels, nullptr), 3);

    std::uint32_t link = 0;
    ASSERT_EQ(mdb_net2lnk_id(Wa(), 1, &link), 0);
    EXPECT_EQ(link, Link("three"));
    EXPECT_EQ(mdb_net2lnk_id(Wa(), 2, &link), 3);
    EXPECT_EQ(mdb_net2lnk_id(Wa(), gcChoiceTestNone, &link), 3);

    // Format-2 link records are not read as classic ones.
    Wa()->net.value67_size = 8;
    EXPECT_EQ(MDB_get_lnk_hdr(Wa(), &h, 0), 1);
    // Set back because the net record lookup below ends in a link record of this same tile.
    Wa()->net.value67_size = 0;

    // Starts from net number 0 alone. The lookup fills in the link and its first label; with no
    // text buffer and capacity 0 it delivers ids only.
    MDB_net_rec_lbl_type record{0, gcChoiceTestNone, gcChoiceTestNone};
    ASSERT_EQ(MDB_get_lbl_id_ex(Wa(), &record, MDB_LBL_KIND_NET_REC, nullptr, 0, 0, nullptr), 0);
    EXPECT_EQ(record.link_id, Link("street"));
    EXPECT_EQ(record.label, Label("CO RD 12"));
}

TEST_F(LabelChoice, LinesTakeTheirLinkLabelLocalNameAndDirection)
{
    MDB_uline_type line{};
    MDB_init_line(&line, gcChoiceTestNone);
    line.link_id = Link("street");
    char text[64];
    ASSERT_EQ(
        MDB_get_lbl_id_ex(Wa(), &line, MDB_LBL_KIND_LINE, text, sizeof text, 0x800000, nullptr), 0);
    EXPECT_STREQ(text, "CO RD 12");
    // Initialised again so that nothing from the first lookup takes part in the choice. With 0x20
    // the local name MAIN ST replaces the first label, and 0x8000 adds the direction of its slot.
    MDB_init_line(&line, gcChoiceTestNone);
    line.link_id = Link("street");
    ASSERT_EQ(MDB_get_lbl_id_ex(Wa(), &line, MDB_LBL_KIND_LINE, text, sizeof text,
                                0x800000 | 0x20 | 0x8000, nullptr),
              0);
    EXPECT_STREQ(text, "MAIN ST E");
    // In system text.
    ASSERT_EQ(MDB_get_lbl_id_ex(Wa(), &line, MDB_LBL_KIND_LINE, text, sizeof text, 0x8000, nullptr),
              0);
    EXPECT_EQ(mdbt::LabelWide(text, sizeof text), L"MAIN ST E");
    // No room for the direction.
    char small[10];
    EXPECT_EQ(MDB_append_direction(Wa(), &line, std::strcpy(small, "MAIN ST"), sizeof small, 1252),
              0);
    EXPECT_EQ(MDB_append_direction(Wa(), &line, std::strcpy(text, "MAIN ST"), sizeof text, 1252),
              1);
    EXPECT_STREQ(text, "MAIN ST E");
    mdb_free_ual(&line.ual);
}

TEST_F(LabelChoice, PointsAreasAndFinishing)
{
    MDB_upnt_type exit{};
    MDB_init_pnt(&exit, 0x20001);
    exit.lat = exit.lon = 0;
    exit.type = 0x21;
    exit.label = static_cast<std::int32_t>(Label("SPRING ST"));
    char text[64];
    ASSERT_EQ(
        MDB_get_lbl_id_ex(Wa(), &exit, MDB_LBL_KIND_POINT, text, sizeof text, 0x800000, nullptr),
        0);
    EXPECT_STREQ(text, "EXIT SPRING ST");
    // Option 0x2 leaves off the prefix that the icon hook supplies. Option 0x800 further down
    // sends the finished text, prefix included, through the case hook.
    ASSERT_EQ(MDB_get_lbl_id_ex(Wa(), &exit, MDB_LBL_KIND_POINT, text, sizeof text, 0x800000 | 0x2,
                                nullptr),
              0);
    EXPECT_STREQ(text, "SPRING ST");
    ASSERT_EQ(MDB_get_lbl_id_ex(Wa(), &exit, MDB_LBL_KIND_POINT, text, sizeof text,
                                0x800000 | 0x800, nullptr),
              0);
    EXPECT_STREQ(text, "exit spring st");

    mdb_ual_type_tag area{};
    MDB_init_area(&area, 0x20001);
    // Label 0 is no label and gives an empty text with status 0. Only option 8 asks the host for a
    // generic name, which the hook builds from the kind it receives, here 0.
    area.label = 0;
    area.type = 0x17;
    ASSERT_EQ(
        MDB_get_lbl_id_ex(Wa(), &area, MDB_LBL_KIND_AREA, text, sizeof text, 0x800000, nullptr), 0);
    EXPECT_STREQ(text, "");
    ASSERT_EQ(
        MDB_get_lbl_id_ex(Wa(), &area, MDB_LBL_KIND_AREA, text, sizeof text, 0x800008, nullptr), 0);
    EXPECT_STREQ(text, "Generic 0");

    // A caller's buffer smaller than the label: cut, in map text and in system text.
    char four[4];
    std::uint32_t id = Label("SPRING ST");
    ASSERT_EQ(
        MDB_get_lbl_id_ex(Wa(), &id, MDB_LBL_KIND_LABEL, four, sizeof four, 0x800000, nullptr), 0);
    EXPECT_STREQ(four, "SPR");
    // System text uses 4-byte characters, so 12 bytes hold two of them and the terminator: SP.
    char wide[12];
    ASSERT_EQ(MDB_get_lbl_id_ex(Wa(), &id, MDB_LBL_KIND_LABEL, wide, sizeof wide, 0, nullptr), 0);
    EXPECT_EQ(mdbt::LabelWide(wide, sizeof wide), L"SP");
    mdb_free_ual(&area);
}

TEST_F(LabelChoice, SpotHeightsGoToTheHostsConversion)
{
    // A second set of hooks on top of the fixture's, adding only the elevation conversion. It
    // appends the unit to the text in place, and the bound passed to strncat leaves a byte for the
    // NUL.
    mdbt::LabelHostHooks_t elevation(
        [](MDB_host_hooks_type& h)
        {
            h.cnvt_elev_str = [](char* text, std::uint32_t capacity, bool metric)
            { std::strncat(text, metric ? " m" : " ft", capacity - std::strlen(text) - 1); };
        });
    // A spot height (type 0x63) is an elevation as a whole; with option 0x2 not metric.
    MDB_upnt_type peak{};
    MDB_init_pnt(&peak, 0x20001);
    peak.lat = peak.lon = 0;
    peak.type = 0x63;
    peak.label = static_cast<std::int32_t>(Label("ELM ST"));
    char text[64];
    ASSERT_EQ(
        MDB_get_lbl_id_ex(Wa(), &peak, MDB_LBL_KIND_POINT, text, sizeof text, 0x800000, nullptr),
        0);
    EXPECT_STREQ(text, "ELM ST m");
    // For this type option 0x2 switches the unit; for the exit in the test above it removes a
    // prefix.
    ASSERT_EQ(MDB_get_lbl_id_ex(Wa(), &peak, MDB_LBL_KIND_POINT, text, sizeof text, 0x800000 | 0x2,
                                nullptr),
              0);
    EXPECT_STREQ(text, "ELM ST ft");
}

TEST(LabelShortened, FewLabelsOfOneMapEndBeforeTheirCode)
{
    mdbw::LabelArea_t area;
    // Filler that moves the next label to a fixed id. Ids in the area start at 1, so 1 + 1419 =
    // 1420, which the assertion below confirms before the id is relied on.
    area.Add(mdbw::Bytes_t(1419, 0));
    const std::uint32_t id = area.Add(mdbw::EightBitLabel("MAIN CITY:5"));
    const std::uint32_t other = area.Add(mdbw::EightBitLabel("MAIN CITY:5"));
    ASSERT_EQ(id, 1420u);
    for (const std::uint32_t map_id : {0x200181u, 0x200182u})
    {
        mdbw::TileValues_t values;
        values.map_id = map_id;
        mdbt::OpenedTile_t tile(mdbt::LabelTile(area, 9, 1252, {}, values), false);
        ASSERT_EQ(tile.Open(), 0);
        char text[32];
        for (std::uint32_t label : {id, other})
        {
            ASSERT_EQ(MDB_get_lbl_id_ex(tile.Wa(), &label, MDB_LBL_KIND_LABEL, text, sizeof text,
                                        0x800000, nullptr),
                      0);
            // The text is shortened only if both map id and label id match. The second label has
            // the same text under another id and the second tile the same label under another map
            // id, and both must come back in full.
            EXPECT_STREQ(text, map_id == 0x200181u && label == id ? "MAIN" : "MAIN CITY:5");
        }
    }
}

TEST_F(LabelChoice, PointInformationAndPostcodeLabels)
{
    // The tile has neither table: every index lies beyond it.
    std::uint32_t label = 0;
    EXPECT_EQ(mdb_pinfo2lbl_id(Wa(), 0, &label), 3);
    EXPECT_EQ(mdb_pinfo2lbl_id(Wa(), gcChoiceTestNone, &label), 3);
    EXPECT_EQ(mdb_pcode2lbl_id(Wa(), 1, &label), 3);
    // A failed lookup writes the none value over the 0 set at the start.
    EXPECT_EQ(label, gcChoiceTestNone);
    // Postcodes count from 1, so 0 stands for no postcode and succeeds with label 0 even though
    // there is no table. Point information counts from 0, which is why its index 0 fails above.
    ASSERT_EQ(mdb_pcode2lbl_id(Wa(), 0, &label), 0);
    EXPECT_EQ(label, 0u);
}

TEST(LabelAliases, ExtendedFeaturesTakeTheirAliasInTheCurrentLanguage)
{
    mdbw::LabelArea_t area;
    const std::uint32_t own = area.Add(mdbw::EightBitLabel("HAUPTSTRASSE"));
    const std::uint32_t english = area.Add(mdbw::EightBitLabel("MAIN STREET"));
    const std::uint32_t french = area.Add(mdbw::EightBitLabel("RUE PRINCIPALE"));
    // Another label of the same text, and one of another.
    const std::uint32_t same_text = area.Add(mdbw::EightBitLabel("MAIN STREET"));
    const std::uint32_t other = area.Add(mdbw::EightBitLabel("ELM"));
    // The last number of each alias is its language. The hook below returns 2, so the English
    // alias is the one to be taken.
    const mdbw::Bytes_t aliases = mdbw::AliasData(4, {{english, 0, 2}, {french, 0, 1}});
    mdbw::TileValues_t values;
    values.rgn_data =
        mdbw::Concat({mdbw::VarSize(static_cast<std::uint32_t>(aliases.size())), aliases});
    mdbt::OpenedTile_t tile(mdbt::LabelTile(area, 9, 1252, {}, values), false);
    ASSERT_EQ(tile.Open(), 0);
    mdbt::LabelHostHooks_t hooks([](MDB_host_hooks_type& h)
                                 { h.get_language = []() -> std::uint8_t { return 2; }; });
    MDB_work_area_tag_type* wa = tile.Wa();
    // The alias data was written at the start of the RGN data, and its offset in the file is known
    // only once the tile is open.
    const auto offset = static_cast<std::int32_t>(wa->rgn.rgn_data_offset);

    mdb_ual_type_tag polygon{};
    MDB_init_area(&polygon, 0x28001);
    polygon.label = own;
    polygon.type = 0x17;
    // The two kinds of feature keep the offset of their alias data in different local fields: the
    // area in field 3, the point in field 0.
    polygon.lcl.field[3] = offset;
    MDB_upnt_type point{};
    MDB_init_pnt(&point, 0x28001);
    point.lat = point.lon = 0;
    point.label = static_cast<std::int32_t>(own);
    point.lcl.field[0] = offset;
    char text[32];
    // The order matters. The run with 0x10000 overwrites the label in both features, so the run
    // that expects HAUPTSTRASSE has to come first.
    for (const std::uint32_t options : {0x800000u, 0x810000u})
    {
        const char* expected = options & 0x10000 ? "MAIN STREET" : "HAUPTSTRASSE";
        ASSERT_EQ(
            MDB_get_lbl_id_ex(wa, &polygon, MDB_LBL_KIND_AREA, text, sizeof text, options, nullptr),
            0);
        EXPECT_STREQ(text, expected);
        ASSERT_EQ(
            MDB_get_lbl_id_ex(wa, &point, MDB_LBL_KIND_POINT, text, sizeof text, options, nullptr),
            0);
        EXPECT_STREQ(text, expected);
    }
    // The alias is stored back into the feature.
    EXPECT_EQ(polygon.label, english);
    EXPECT_EQ(point.label, static_cast<std::int32_t>(english));

    // An alias found by its id, by its text, or not at all.
    EXPECT_EQ(mdb_get_alias_idx(wa, offset, own, french), 2u);
    EXPECT_EQ(mdb_get_alias_idx(wa, offset, own, same_text), 1u);
    EXPECT_EQ(mdb_get_alias_idx(wa, offset, own, other), 0u);
    mdb_free_ual(&polygon);
}

TEST(LabelLookups, PointInformationAndPostcodeTables)
{
    mdbw::LabelArea_t area;
    const std::uint32_t a = area.Add(mdbw::EightBitLabel("A"));
    mdbt::OpenedTile_t tile(
        mdbt::LabelTile(area, 9, 1252,
                        [&](mdbw::Tile_t& t)
                        {
                            // Three entries, read with indices 0 to 2, so index 3 is the first to
                            // fail.
                            mdbw::PutPointInfo(t.Get("LBL"), {7, a, 0x3FFFFF}, 2);
                            // Two records of 4 bytes. The second has the label id in its low bytes
                            // and the two top bits of the third byte set; the lookup of postcode 2
                            // must return the plain id, so those bits are not part of it.
                            mdbw::PutLblTable(
                                t.Get("LBL"), 114,
                                {1, 0, 0, 0, static_cast<std::uint8_t>(a), 0, 0xC0, 0}, 4);
                        }),
        false);
    ASSERT_EQ(tile.Open(), 0);
    std::uint32_t label = 0;
    ASSERT_EQ(mdb_pinfo2lbl_id(tile.Wa(), 1, &label), 0);
    EXPECT_EQ(label, a);
    ASSERT_EQ(mdb_pinfo2lbl_id(tile.Wa(), 2, &label), 0);
    EXPECT_EQ(label, 0x3FFFFFu);
    EXPECT_EQ(mdb_pinfo2lbl_id(tile.Wa(), 3, &label), 3);
    // A table near 4 GiB (as a damaged header gives it) lies beyond the file: its offset is not
    // cut to a negative 32-bit one, which would read at the file's position.
    const std::uint32_t table = tile.Wa()->lbl.point_info_tbl.offset;
    tile.Wa()->lbl.point_info_tbl.offset = 0xFFFFFFF0u;
    EXPECT_EQ(mdb_pinfo2lbl_id(tile.Wa(), 1, &label), 1);
    tile.Wa()->lbl.point_info_tbl.offset = table;
    ASSERT_EQ(mdb_pcode2lbl_id(tile.Wa(), 2, &label), 0);
    EXPECT_EQ(label, a);
    EXPECT_EQ(mdb_pcode2lbl_id(tile.Wa(), 3, &label), 3);
    EXPECT_EQ(label, gcChoiceTestNone);
    // The lookup by kind takes a pointer to the postcode number, not to a label id, and goes
    // through the same table to the text.
    std::uint32_t postcode = 2;
    char text[8];
    ASSERT_EQ(MDB_get_lbl_id_ex(tile.Wa(), &postcode, MDB_LBL_KIND_POSTCODE, text, sizeof text,
                                0x800000, nullptr),
              0);
    EXPECT_STREQ(text, "A");
}
} // namespace
