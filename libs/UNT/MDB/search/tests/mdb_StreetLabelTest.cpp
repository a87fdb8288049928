/*
 * Checks the sort keys made from street labels and the comparison used to search the street index.
 * The first test turns labels into keys in place. The second builds a tile with three roads, reads
 * their names back in two forms, the body alone and the full name, and runs a binary search with
 * both. The body is compared first, and the full name decides between streets whose bodies are
 * equal.
 */
#include "UNT/MDB/search/mdb_StreetLabel.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "UNT/MDB/tile/tests/mdb_LabelTile.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Net.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(StreetLabelTest, ShieldCodesSortAsTheirLetterAtTheEnd)
{
    struct Case_t
    {
        std::string label;
        std::string key;
    };
    // A shield code in front is taken out and its letter put at the end, so the key keeps the
    // label's length: code 2 with 10 becomes 10U. Code 7 leaves a blank. The separator 0x1F inside
    // a name becomes a space, and an empty label stays empty.
    const Case_t cases[] = {
        {std::string("\x02") + "10", "10U"}, {std::string("\x01") + "95", "95I"},
        {std::string("\x06") + "7", "7O"},   {std::string("\x07") + "7", "7 "},
        {"MAIN\x1fST", "MAIN ST"},           {"", ""},
    };
    for (const Case_t& c : cases)
    {
        // The zeros matter: copy writes no terminator, and the key is read back as a C string. The
        // buffer is also where the key is built.
        char text[16] = {};
        c.label.copy(text, c.label.size());
        EXPECT_EQ(mdb_lbl2sortkey(nullptr, text, sizeof text), 0);
        EXPECT_EQ(std::string(text), c.key) << c.label;
    }
}

namespace
{
// The text of a label in a form of the street index.
std::string StreetLabelText(MDB_work_area_tag_type* wa, std::uint32_t label, std::uint32_t options)
{
    char text[151] = {};
    EXPECT_EQ(
        MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, text, sizeof text, options, nullptr), 0);
    return text;
}
} // namespace

TEST(StreetLabelTest, StreetsOfEqualBodiesSortByTheirFullNames)
{
    // Street index entries: MAIN AVE, MAIN ST (the same body MAIN), OAK ST.
    mdbw::LabelArea_t area;
    const std::uint32_t avenue = area.Add(mdbw::EightBitLabel("MAIN\x1f"
                                                              "AVE"));
    const std::uint32_t street = area.Add(mdbw::EightBitLabel("MAIN\x1f"
                                                              "ST"));
    const std::uint32_t oak = area.Add(mdbw::EightBitLabel("OAK\x1f"
                                                           "ST"));
    std::vector<std::uint32_t> links;
    const mdbw::Tile_t tile = mdbt::LabelTile(
        area, 9, 1252,
        [&](mdbw::Tile_t& t)
        {
            mdbw::NetRoads_t roads(0);
            // The order of the roads is the order of the index entries, 0 to 2. It must be sorted
            // by name, or the binary search below could miss an entry.
            for (std::uint32_t label : {avenue, street, oak})
            {
                mdbw::NetRoad_t road;
                road.labels = {{label}};
                links.push_back(roads.Add(road));
            }
            mdbw::PutNetRoads(t.Get("NET"), roads);
            mdbw::PutNetRoadTable(t.Get("NET"), {{links[0], 0}, {links[1], 0}, {links[2], 0}});
        });
    mdbt::OpenedTile_t opened(tile, false);
    ASSERT_EQ(opened.Open(), 0);
    MDB_work_area_tag_type* wa = opened.Wa();
    // Options 0x800006 give the body and 0x800000 the full name. Equal bodies for both MAIN
    // streets are a precondition here: without them the full name would never be needed.
    const std::string body = StreetLabelText(wa, street, 0x800006);
    ASSERT_EQ(body, StreetLabelText(wa, avenue, 0x800006));
    struct Case_t
    {
        std::uint32_t label;
        std::uint32_t matches;
        std::int32_t position;
    };
    for (const Case_t& c : {Case_t{avenue, 1, 0}, Case_t{street, 1, 1}, Case_t{oak, 1, 2}})
    {
        const std::string key_body = StreetLabelText(wa, c.label, 0x800006);
        const std::string full = StreetLabelText(wa, c.label, 0x800000);
        // Starts at -1, so the 0 expected after the search must have been written through the
        // key's pointer.
        int status = -1;
        // The key only borrows the two texts, so their strings must live until the search is over.
        // The length counts the terminator: MAIN gives 5.
        mdb_street_srch_key_type key{wa,
                                     key_body.c_str(),
                                     full.c_str(),
                                     c.label,
                                     0,
                                     static_cast<std::uint32_t>(key_body.size() + 1),
                                     &status};
        std::int32_t at = -1;
        EXPECT_EQ(mdb_binary_search(mdb_street_lbl_bscf, &key, 0, 2, &at), c.matches) << full;
        EXPECT_EQ(at, c.position) << full;
        EXPECT_EQ(status, 0);
    }
    // A name between the two: no match, found before MAIN ST.
    const std::string between = StreetLabelText(wa, avenue, 0x800000) + "Z";
    int status = -1;
    mdb_street_srch_key_type key{wa, body.c_str(), between.c_str(), 0, 0, 5, &status};
    std::int32_t at = -1;
    EXPECT_EQ(mdb_binary_search(mdb_street_lbl_bscf, &key, 0, 2, &at), 0u);
    EXPECT_EQ(at, 1);
    // An entry that cannot be read stops the search.
    EXPECT_EQ(mdb_street_lbl_bscf(&key, 9), 3);
    EXPECT_NE(status, 0);
}
