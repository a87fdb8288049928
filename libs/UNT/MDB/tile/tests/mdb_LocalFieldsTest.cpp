/*
 * Builds small RGN files in memory and checks that the readers of local fields decode them to
 * known values. LocalFieldsArea_t owns a work area whose RGN file is the test's bytes, and the
 * readers get that work area with a position in the file. Several tests also set the widths, bases
 * and size codes kept in the work area's rgn part before they read, because the bytes alone do not
 * tell how wide a value is. Cut or empty data and position -1 are tried too, and the status for
 * these differs between readers.
 */
#include "UNT/MDB/tile/mdb_LocalFields.h"
#include "UNT/MDB/tile/mdb_LocalFieldsPoints.h"

#include "mapwriter/mdbw_LocalFields.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace
{
// A work area whose RGN file is the given bytes; data of interest starts at offset 1, so
// that no field lies at position 0 (which some readers take as absent).
class LocalFieldsArea_t
{
public:
    // The work area is raw memory from operator new, so MDB_create_work_area must run before
    // rgn_file is set. The leading 0 byte moves the given bytes up by one: bytes[0] is read at
    // position 1.
    explicit LocalFieldsArea_t(const mdbw::Bytes_t& bytes)
        : mBytes(mdbw::Concat({{0}, bytes})),
          mWa(static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type))))
    {
        MDB_create_work_area(mWa);
        mWa->rgn.rgn_file =
            mdbw::OpenMemoryFile(mBytes.data(), static_cast<std::uint32_t>(mBytes.size()), 4096);
    }
    ~LocalFieldsArea_t()
    {
        // The file is closed while the work area that holds its handle still exists. The memory
        // came from a plain operator new, so it goes back through operator delete after
        // MDB_destroy_work_area and not through a delete expression.
        mdb_fclose(&mWa->rgn.rgn_file);
        MDB_destroy_work_area(mWa);
        ::operator delete(mWa);
    }
    // The destructor closes the file and frees mWa, so a copy would do both a second time.
    LocalFieldsArea_t(const LocalFieldsArea_t&) = delete;
    LocalFieldsArea_t& operator=(const LocalFieldsArea_t&) = delete;
    MDB_work_area_tag_type* Wa() { return mWa; }
    // One past the last byte, the leading 0 included: three given bytes lie at 1 to 3 and End() is
    // 4.
    std::uint32_t End() const { return static_cast<std::uint32_t>(mBytes.size()); }

private:
    mdbw::Bytes_t mBytes;
    MDB_work_area_tag_type* mWa;
};

MDB_aux_table_type LocalFieldsTable(const mdbw::LocalFieldTable_t& t)
{
    // Zeroed first, so whatever Words does not write stays 0.
    MDB_aux_table_type table = {};
    t.Words(table.words);
    return table;
}

TEST(LocalFields, LocatorFollowsTheMaskTheBitmapAndTheSizeCodes)
{
    // Point fields 1 (variable), 4 (1 byte), 6 (2 bytes: the type override), 30 is not a field.
    mdbw::LocalFieldTable_t t;
    // Pairs of field number and size code: code 0 is one byte, 1 is two bytes and 3 is a field
    // that starts with its own length.
    t.fields = {{1, 3}, {4, 0}, {6, 1}};
    struct Case_t
    {
        const char* name;
        bool bitmap;
        std::vector<std::pair<unsigned, mdbw::Bytes_t>> present;
        // Positions in the file, -1 for a field that is not there. In the first case field 1 has
        // its length byte at 1 and its data at 2 and 3, so field 4 is at 4 and field 6 at 5. A
        // bitmap takes the byte at 1 and moves the first field to 2.
        std::vector<std::int32_t> positions; // fields 1, 4 and 6
        // 0xFFFF stands for a stored code that is not in the known list; 0 means that field 6 is
        // absent or holds 0.
        std::uint16_t override;
    };
    const Case_t cases[] = {
        {"no bitmap: every field",
         false,
         {{1, {7, 8}}, {4, {9}}, {6, {0x35, 0x1F}}},
         {1, 4, 5},
         0x1F35},
        {"unknown override", false, {{1, {}}, {4, {9}}, {6, {0x36, 0x1F}}}, {1, 2, 3}, 0xFFFF},
        {"override 0", false, {{1, {}}, {4, {9}}, {6, {0, 0}}}, {1, 2, 3}, 0},
        {"bitmap 0x03: the first field only", true, {{1, {7}}}, {2, -1, -1}, 0},
        {"bitmap: the last two", true, {{4, {9}}, {6, {0x0B, 0x1B}}}, {-1, 2, 3}, 0x1B0B},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        t.bitmap = c.bitmap;
        const MDB_aux_table_type table = LocalFieldsTable(t);
        LocalFieldsArea_t area(mdbw::Concat({mdbw::LocalFields(t, c.present), {0xEE}}));
        MDB_lcl_field_type f;
        // The kind of field is set here, since mdb_get_lcl_flds has no argument for it.
        mdb_init_lcl_flds(&f, gcMdbLclPoint);
        std::uint32_t offset = 1;
        ASSERT_EQ(mdb_get_lcl_flds(area.Wa(), &table, &offset, &f), 0);
        // End() - 1 is the position of the 0xEE byte put after the fields, so the reader has to
        // stop right behind the last field. In the first case that is 1 + 3 + 1 + 2 = 7.
        EXPECT_EQ(offset, area.End() - 1);
        // Slots count from 0 and field numbers from 1, so field 6 is field[5].
        EXPECT_EQ((std::vector<std::int32_t>{f.field[0], f.field[3], f.field[5]}), c.positions);
        EXPECT_EQ(f.type_override, c.override);
        // Skipping gives the same end.
        offset = 1;
        ASSERT_EQ(mdb_get_lcl_flds(area.Wa(), &table, &offset, nullptr), 0);
        EXPECT_EQ(offset, area.End() - 1);
    }
    // The first bitmap case is the hand vector: the byte 0x03.
    t.bitmap = true;
    EXPECT_EQ(mdbw::LocalFields(t, {{1, {7}}})[0], 0x03);
    // A variable-size field longer than the file fails.
    t.bitmap = false;
    const MDB_aux_table_type table = LocalFieldsTable(t);
    // The length byte 0x41 announces far more than the two bytes that follow it.
    LocalFieldsArea_t cut({0x41, 1, 2});
    MDB_lcl_field_type f;
    mdb_init_lcl_flds(&f, gcMdbLclPoint);
    std::uint32_t offset = 1;
    EXPECT_NE(mdb_get_lcl_flds(cut.Wa(), &table, &offset, &f), 0);
}

TEST(LocalFields, TheOverrideListHoldsItsCodes)
{
    unsigned known = 0;
    // The counter is wider than the code: a 16-bit one would wrap from 0xFFFF to 0 and the loop
    // would not end.
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code)
        known += mdb_is_type_override_known(static_cast<std::uint16_t>(code));
    // The total catches a code added or lost anywhere in the list, which the few samples below
    // could miss.
    EXPECT_EQ(known, 177u);
    for (const std::uint16_t code : {0x0035, 0x0D14, 0x1A10, 0x1B0B, 0x1F37})
        EXPECT_TRUE(mdb_is_type_override_known(code)) << code;
    // 0 is not a known code, yet the locator reports a stored 0 as 0 and not as 0xFFFF.
    for (const std::uint16_t code : {0x0000, 0x0038, 0x1F36, 0x1B0C, 0x2035})
        EXPECT_FALSE(mdb_is_type_override_known(code)) << code;
}

TEST(LocalFields, AliasesStartWithTheOwnLabel)
{
    // Asking for the current language lets the first two aliases match it whatever it is set to.
    const std::uint8_t language = MDB_get_language();
    const mdbw::Bytes_t data = mdbw::AliasData(
        9, {{0x111, 2, language, false}, {0x222, 1, language, true}, {0x333, 0, 7, false}});
    LocalFieldsArea_t area(mdbw::Concat(
        {mdbw::VarSize(static_cast<std::uint32_t>(data.size())), data, {0xEE, 0xEE, 0xEE, 0xEE}}));
    MDB_work_area_tag_type* wa = area.Wa();
    mdb_lcl_alias_info_type info;
    ASSERT_EQ(mdb_get_lcl_alias_info(wa, 1, 0x55, &info), 0);
    mdb_lcl_alias_type aliases[6];
    std::uint32_t read = 0;
    ASSERT_EQ(mdb_get_lcl_aliases(wa, &info, aliases, 6, &read), 0);
    // The own label comes first and counts as one, so three stored aliases give four entries.
    ASSERT_EQ(read, 4u);
    EXPECT_EQ(aliases[0].label, 0x55u);
    EXPECT_EQ(aliases[0].lang, 9);
    EXPECT_EQ(aliases[2].variant, 1);
    // 0x222 was written with its flag set and comes out with 0xFF here; the housing-area step at
    // the end of this test replaces that value.
    EXPECT_EQ(aliases[2].ha, 0xFF);
    EXPECT_EQ(aliases[3].label, 0x333u);
    // The slot after the last entry is marked with an all-ones label, which is why the array has
    // more room than the four entries need.
    EXPECT_EQ(aliases[4].label, 0xFFFFFFFFu);
    // info keeps the reading position, so the same call again finds nothing left and returns 3.
    EXPECT_EQ(mdb_get_lcl_aliases(wa, &info, aliases, 6, &read), 3);
    std::uint32_t label = 0;
    std::uint32_t number = 0;
    // Index 0 is the own label, so index 3 is the third stored alias. Index 4 is past the end: the
    // call returns 3 and sets the label to all ones.
    ASSERT_EQ(MDB_get_alias_id(wa, 1, 0x55, &label, 3), 0);
    EXPECT_EQ(label, 0x333u);
    EXPECT_EQ(MDB_get_alias_id(wa, 1, 0x55, &label, 4), 3);
    EXPECT_EQ(label, 0xFFFFFFFFu);
    // Variant 2 is passed over for the current language.
    ASSERT_EQ(mdb_get_alias_lang_idx(wa, 1, 0x55, &label, &number), 0);
    EXPECT_EQ(label, 0x222u);
    EXPECT_EQ(number, 2u);
    EXPECT_EQ(mdb_get_alias_idx(wa, 1, 0x55, 0x333), 3u);
    // 0 is the answer for a label that is not in the list.
    EXPECT_EQ(mdb_get_alias_idx(wa, 1, 0x55, 0x444), 0u);
    // Housing-area types: the field's first byte, else the table's default.
    mdb_lcl_ha_type_info_type ha;
    ASSERT_EQ(mdb_get_lcl_type_info(wa, -1, &ha), 0);
    // Set after the type info was read and still used, so the default is taken from the table when
    // the types are looked up. Position -1 above means that there is no field to take them from.
    wa->rgn.aux_points.words[0] = 0x21;
    mdb_lcl_alias_type alias = aliases[2];
    ASSERT_EQ(mdb_get_lcl_ha_types(wa, &alias, &ha), 0);
    EXPECT_EQ(alias.ha, 0x21);
    // Without aliases: the own label and number 0.
    ASSERT_EQ(mdb_get_alias_lang_idx(wa, -1, 0x77, &label, &number), 0);
    EXPECT_EQ(label, 0x77u);
    EXPECT_EQ(number, 0u);
}

TEST(LocalFields, DisplayResolutionsBuildTheirMask)
{
    struct Case_t
    {
        mdbw::Bytes_t data;
        int status;
        std::uint32_t mask;
    };
    // In a single byte the top three bits choose the operation and the low five give the number.
    // 0x21 is 001 with 1 and sets bit 1 alone, 0x61 is 011 with 1 and sets bit 1 and all above,
    // 0x05 is 000 with 5 and clears bit 5. A first byte from 0x80 up holds the count of operation
    // bytes after it; a count of 1, or one larger than the bytes present, is refused.
    const Case_t cases[] = {
        {{0x21}, 0, 0x2},
        {{0x61}, 0, 0xFFFFFFFE},
        {{0x05}, 0, ~0x20u},
        {{0x44}, 0, 0x7},
        {{0x40}, 0, 0x7FFFFFFF},
        // Bytes: set 3, then bits 3-4 up to 5; a clear with nothing set starts from all ones.
        {{0x82, 0x23, 0x45}, 0, 0x18},
        {{0x82, 0x02, 0x7E}, 0, 0xFFFFFFFB | 0xC0000000},
        {{0x81, 0x23}, 1, 0},
        {{0x83, 0x23, 0x45}, 1, 0},
    };
    for (const Case_t& c : cases)
    {
        LocalFieldsArea_t area(
            mdbw::Concat({mdbw::VarSize(static_cast<std::uint32_t>(c.data.size())), c.data}));
        MDB_lcl_resodisp_type r;
        EXPECT_EQ(MDB_get_lcl_resodisp(area.Wa(), 1, &r), c.status);
        // The mask is compared only after success; the 0 in the failing cases is a filler.
        if (c.status == 0)
        {
            EXPECT_EQ(r.mask, c.mask) << int(c.data[0]);
        }
    }
}

// A navigation aid: flags word, then its lights (each with a var-size length).
mdbw::Bytes_t LocalFieldsNavaid(std::uint32_t flags, const mdbw::Bytes_t& fields,
                                const std::vector<mdbw::Bytes_t>& lights)
{
    // The number of lights is added from bit 6 up, so flags must leave those bits clear. 0x201
    // with two lights becomes 0x281.
    mdbw::Bytes_t data =
        mdbw::Concat({mdbw::Le32(flags | static_cast<std::uint32_t>(lights.size()) << 6), fields});
    for (const mdbw::Bytes_t& light : lights)
        data = mdbw::Concat({data, mdbw::VarSize(static_cast<std::uint32_t>(light.size())), light});
    return mdbw::Concat({mdbw::VarSize(static_cast<std::uint32_t>(data.size())), data});
}

TEST(LocalFields, NavaidLightsAndSectorsStayInsideTheirFields)
{
    // Colour 5, text "AB", one light of one sector (no angle read), one of two sectors.
    const mdbw::Bytes_t navaid = LocalFieldsNavaid(
        0x201, {0x85, 'A' | 0x80, 'B'},
        {mdbw::Concat({mdbw::Le32(1 | 7u << 5), {0x03}}),
         mdbw::Concat({mdbw::Le32(2), {0x01}, mdbw::Le16(900), {0x02}, mdbw::Le16(2700)})});
    LocalFieldsArea_t area(navaid);
    MDB_lcl_navaid_type n;
    ASSERT_EQ(MDB_get_lcl_navaid(area.Wa(), 1, &n), 0);
    EXPECT_EQ(n.colour, 5);
    EXPECT_STREQ(n.text, "AB");
    EXPECT_EQ(n.light_count, 2);
    std::vector<std::vector<int>> seen;
    MDB_lcl_navaid_light_type light;
    // n holds the position among the lights and light the position among its sectors, so each loop
    // runs until its reader returns something other than 0.
    while (MDB_get_nxt_lcl_navaid_light(area.Wa(), &n, &light) == 0)
    {
        MDB_lcl_navaid_light_sector_type s;
        while (MDB_get_nxt_lcl_navaid_light_sector(area.Wa(), &light, &s) == 0)
            seen.push_back({light.code, s.colour, s.start, s.end});
    }
    // A sector ends where the next one starts and the last ends at the start of the first: starts
    // 900 and 2700 give 900-2700 and 2700-900. A lone sector has no stored angle and covers 0 to
    // 3600.
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{
                        {7, 3, 0, 3600}, {0, 1, 900, 2700}, {0, 2, 2700, 900}}));
    EXPECT_EQ(MDB_get_nxt_lcl_navaid_light(area.Wa(), &n, &light), 1);
    // A sector count beyond the light's field gives 1 at the first sector it cannot hold.
    LocalFieldsArea_t crafted(
        LocalFieldsNavaid(0, {}, {mdbw::Concat({mdbw::Le32(5), {0x01}, mdbw::Le16(10)})}));
    ASSERT_EQ(MDB_get_lcl_navaid(crafted.Wa(), 1, &n), 0);
    ASSERT_EQ(MDB_get_nxt_lcl_navaid_light(crafted.Wa(), &n, &light), 0);
    MDB_lcl_navaid_light_sector_type s;
    // Five sectors are announced but one colour and one angle are stored. The first sector's end
    // would be the second's start, so the first call already fails.
    EXPECT_EQ(MDB_get_nxt_lcl_navaid_light_sector(crafted.Wa(), &light, &s), 1);
    // Absent and empty fields.
    EXPECT_EQ(MDB_get_lcl_navaid(crafted.Wa(), -1, &n), 1);
    // The single byte is a length of zero: the field is there but empty, and gives the same status
    // as an absent one.
    LocalFieldsArea_t empty({0x01});
    EXPECT_EQ(MDB_get_lcl_navaid(empty.Wa(), 1, &n), 1);
}

TEST(LocalFields, ListsFromTheFileAreBoundedByTheirField)
{
    // Yellow pages: widths 6, 3, 10; category 5 (+ base 100), flag, two texts.
    const mdbw::Bytes_t yellow = mdbw::LsbBits_t()
                                     .Put(5, 10)
                                     .Put(1, 1)
                                     .Put(2, 8)
                                     .Put(40, 6)
                                     .Put(1, 3)
                                     .Put(41, 6)
                                     .Put(4, 3)
                                     .Bytes();
    LocalFieldsArea_t area(
        mdbw::Concat({mdbw::VarSize(static_cast<std::uint32_t>(yellow.size())), yellow}));
    MDB_work_area_tag_type* wa = area.Wa();
    // Widths are stored less one, five bits apiece: 5, 2 and 9 stand for 6, 3 and 10 bits.
    wa->rgn.ext_values48[0] = 5 | 2 << 5 | 9 << 10;
    // Added to the stored category, so 5 is read as 105.
    wa->rgn.ext_values48[1] = 100;
    MDB_lcl_yellow_pages_wa_type y;
    ASSERT_EQ(MDB_get_lcl_pnt_yellow_pages_init(wa, &y, 1), 0);
    ASSERT_EQ(mdb_get_lcl_pnt_yellow_pages_desc_text_count(&y), 2);
    MDB_lcl_yellow_pages_poi_type poi;
    ASSERT_EQ(MDB_get_lcl_pnt_yellow_pages_info(wa, &y, &poi), 0);
    EXPECT_EQ(poi.category, 105u);
    EXPECT_EQ(poi.flag, 1);
    MDB_lcl_yellow_pages_desc_text_type text;
    // The 3-bit value after a text selects it: 4 belongs to 41. No text has 9, so the call below
    // falls back to the first one, 40.
    ASSERT_EQ(MDB_get_lcl_pnt_yellow_text_info(wa, &y, 4, &text), 0);
    EXPECT_EQ(text.text, 41u);
    ASSERT_EQ(MDB_get_lcl_pnt_yellow_text_info(wa, &y, 9, &text), 0);
    EXPECT_EQ(text.text, 40u);
    // A text count that reaches past the field.
    const mdbw::Bytes_t long_count = mdbw::LsbBits_t().Put(5, 10).Put(1, 1).Put(200, 8).Bytes();
    LocalFieldsArea_t cut(
        mdbw::Concat({mdbw::VarSize(static_cast<std::uint32_t>(long_count.size())), long_count}));
    // The same widths as above, so that only the count is wrong: 200 texts of 9 bits need 1800
    // bits, and the field has 3 bytes.
    cut.Wa()->rgn.ext_values48[0] = wa->rgn.ext_values48[0];
    EXPECT_EQ(MDB_get_lcl_pnt_yellow_pages_init(cut.Wa(), &y, 1), 1);

    // Relations: count width 4, second width 3, value width 5; two relations.
    const mdbw::Bytes_t relations = mdbw::LsbBits_t()
                                        .Put(2, 4)
                                        .Put(12, 12)
                                        .Put(3, 16)
                                        .Put(1, 1)
                                        .Put(17, 5)
                                        .Put(6, 3)
                                        .Put(1, 12)
                                        .Put(4, 16)
                                        .Put(0, 1)
                                        .Put(2, 5)
                                        .Put(1, 3)
                                        .Bytes();
    LocalFieldsArea_t rel(relations);
    // Again widths less one: 2 gives 3 bits for the second value, 4 gives 5 bits for the value and
    // 3 gives 4 bits for the count.
    rel.Wa()->rgn.ext_values48[2] = 0 | 2u << 5 | 4u << 10 | 3u << 15;
    rel.Wa()->rgn.ext_values48[3] = 1;
    MDB_lcl_poi_to_poi_wa_type r;
    ASSERT_EQ(MDB_get_lcl_pnt_poi_to_poi_open_wa(rel.Wa(), &r, 0), 0);
    // Checked with ASSERT because got has room for just two relations.
    ASSERT_EQ(r.count, 2);
    MDB_lcl_poi_to_poi_rel_type got[2];
    ASSERT_EQ(MDB_get_lcl_pnt_poi_to_poi_info(rel.Wa(), &r, got), 0);
    // The point is put together from three stored parts: the 16-bit one goes to the top half, the
    // single bit to bit 15 and the 12-bit one to the bottom.
    EXPECT_EQ(got[0].point, 3u << 16 | 1u << 15 | 12u);
    EXPECT_EQ(got[0].value, 17u);
    EXPECT_EQ(got[0].second, 6u);
    EXPECT_EQ(got[1].point, 4u << 16 | 1u);
    // A count whose relations pass the end of the file.
    rel.Wa()->rgn.ext_values48[2] = 0 | 2u << 5 | 4u << 10 | 7u << 15;
    EXPECT_EQ(MDB_get_lcl_pnt_poi_to_poi_open_wa(rel.Wa(), &r, 0), 1);
}

TEST(LocalFields, ValueFieldsReadTheirFlags)
{
    // Clearance: flag word with value sizes 1 and 2; height 10 in unit 2; text font.
    const mdbw::Bytes_t clearance =
        mdbw::Concat({mdbw::Le32(1u << 1 | 2u << 4), {0x07}, mdbw::Le16(0x1234)});
    // Bit 0 of 0x05 is the height flag and the bits above it are unit 2; the value's size starts
    // at bit 3.
    const mdbw::Bytes_t height = {0x05 | 1u << 3, 10, 0};
    const mdbw::Bytes_t font = {0x2E, 0x93, 0x11, 0x55};
    // With one length byte in front of each, the fields start at 1, 1 + 8 = 9 and 9 + 4 = 13, the
    // positions used below.
    LocalFieldsArea_t area(mdbw::Concat(
        {mdbw::VarSize(7), clearance, mdbw::VarSize(3), height, mdbw::VarSize(4), font}));
    MDB_lcl_clear_info_tag_type c;
    ASSERT_EQ(MDB_get_lcl_clear_info(area.Wa(), 1, &c), 0);
    EXPECT_EQ(c.values[0], 7u);
    EXPECT_EQ(c.values[1], 0x1234u);
    // The flag word gives sizes for the first two values only, so the third is 0 and takes no
    // bytes.
    EXPECT_EQ(c.values[2], 0u);
    MDB_lcl_hgtdepth_type h;
    ASSERT_EQ(MDB_get_lcl_hgtdepth(area.Wa(), 9, &h), 0);
    EXPECT_EQ(h.height, 1);
    EXPECT_EQ(h.unit, 2);
    EXPECT_EQ(h.value, 10u);
    MDB_lcl_txtfnt_type t;
    ASSERT_EQ(MDB_get_lcl_txtfnt(area.Wa(), 13, &t), 0);
    EXPECT_EQ(t.font, 3);
    EXPECT_EQ(t.second, 1);
    EXPECT_EQ(t.third, 2);
    EXPECT_EQ(t.colour, 0x111);
    EXPECT_EQ(t.extra, 0x55);
    EXPECT_EQ(t.present, 3);
    // -1 gives the cleared record; a value wider than its field fails.
    ASSERT_EQ(MDB_get_lcl_hgtdepth(area.Wa(), -1, &h), 0);
    EXPECT_EQ(h.value, 0u);
    LocalFieldsArea_t cut({0x05, 0x19, 0x01});
    EXPECT_EQ(MDB_get_lcl_hgtdepth(cut.Wa(), 1, &h), 1);
}

TEST(LocalFields, SmallFieldsTakeTheirWidthsFromTablesAndExtension)
{
    // At 1 a landmark, 3 airport data, 8 a group, 13 a style word, 15 a symbol.
    const mdbw::Bytes_t landmark = mdbw::LsbBits_t().PutVarSize(1).Put(21, 5).Bytes();
    LocalFieldsArea_t area(mdbw::Concat({landmark,
                                         mdbw::VarSize(4),
                                         {0x12, 0x80, 0xAA, 0xBB},
                                         mdbw::VarSize(4),
                                         mdbw::Le32(0x12345678),
                                         mdbw::Le16(0xA9C5),
                                         mdbw::Le16(0x0102)}));
    MDB_work_area_tag_type* wa = area.Wa();
    // The landmark number is 5 bits wide and counts from the base 1000, so the stored 21 is read
    // as 1021.
    wa->rgn.ext_value44 = 5;
    wa->rgn.ext_values32[2] = 1000;
    MDB_lcl_landmark_type mark;
    ASSERT_EQ(MDB_get_lcl_landmark_info(wa, 1, &mark), 0);
    EXPECT_EQ(mark.id, 1021u);
    EXPECT_EQ(MDB_get_lcl_landmark_info(wa, -1, &mark), 3);
    MDB_lcl_airptdat_type airport;
    ASSERT_EQ(MDB_get_lcl_airptdat(wa, 3, &airport), 0);
    EXPECT_EQ(airport.flags, 0x8012);
    EXPECT_EQ(airport.value[0], 0xAA);
    EXPECT_EQ(airport.value[1], 0xBB);
    std::uint32_t group = 0;
    ASSERT_EQ(MDB_get_lcl_group_id(wa, 8, &group), 0);
    EXPECT_EQ(group, 0x12345678u);
    // Styles need a first field of the right width: 2 bytes for lines, more than 1 for areas.
    std::uint8_t c[3] = {};
    // The size words are still 0 here, which means a one-byte first field, so both style readers
    // refuse.
    EXPECT_EQ(MDB_get_lcl_color_style(wa, 13, &c[0], &c[1]), 1);
    EXPECT_EQ(MDB_get_lcl_fill_style(wa, 13, &c[0], &c[1], &c[2]), 1);
    wa->rgn.aux_lines.words[2] = 1;
    wa->rgn.aux_areas.words[2] = 1;
    ASSERT_EQ(MDB_get_lcl_color_style(wa, 13, &c[0], &c[1]), 0);
    EXPECT_EQ(c[0], 0x05);
    EXPECT_EQ(c[1], 0x07);
    // 0xA9C5 is 101010 0111 000101 in binary: the top six bits give 0x2A, the low six 0x05 and the
    // four between them 0x07.
    ASSERT_EQ(MDB_get_lcl_fill_style(wa, 13, &c[0], &c[1], &c[2]), 0);
    EXPECT_EQ(c[0], 0x2A);
    EXPECT_EQ(c[1], 0x05);
    EXPECT_EQ(c[2], 0x07);
    EXPECT_EQ(MDB_get_lcl_color_style(wa, -1, &c[0], &c[1]), 1);
    // The symbol is as wide as point field 4's size code says; 3 bytes are refused.
    mdbw::LocalFieldTable_t t;
    t.fields = {{1, 3}, {4, 1}};
    // The symbol reader takes its width from this table and not from the data, so the words must
    // be written before the call.
    t.Words(wa->rgn.aux_points.words);
    std::uint32_t symbol = 0;
    ASSERT_EQ(MDB_get_lcl_pnt_symbol(wa, 15, &symbol), 0);
    EXPECT_EQ(symbol, 0x0102u);
    t.fields = {{4, 2}};
    t.Words(wa->rgn.aux_points.words);
    EXPECT_EQ(MDB_get_lcl_pnt_symbol(wa, 15, &symbol), 1);
}
} // namespace
