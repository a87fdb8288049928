/*
 * Checks how label text is fetched from an index: plain and Huffman strings in its own table,
 * street names cut at markers, and labels that live in a member map. It also covers map number
 * lookups, word delimiters and the chain from city to state to country. Tests write their tables
 * first and then open the index, because opening takes a snapshot of the bytes written so far.
 * Text is mostly read in the index's code page so that it can be compared with byte strings;
 * otherwise it comes back as wide system text.
 */
#include "UNT/MDB/index/mdb_MdrLabels.h"

#include "UNT/MDB/tile/tests/mdb_LabelTile.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Mdr.h"
#include "mapwriter/mdbw_Srt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using mdbw::Bytes_t;
using mdbw::Concat;
using mdbw::MdrLe;

// Keeps the text as bytes in the index's code page. Without it the buffer holds wide characters
// and a narrow string comparison would be wrong.
constexpr std::uint32_t gcLabelsTestKeep = MDB_MDR_LBL_INDEX_CODE_PAGE;

std::unique_ptr<mdbw::MdrOpened_t> LabelsTestOpen(const mdbw::MdrWriter_t& w)
{
    auto mdr = std::make_unique<mdbw::MdrOpened_t>(
        std::map<std::string, Bytes_t>{{"FAMILY.MDR", w.Bytes()}});
    // A non-fatal check, since ASSERT_EQ cannot be used in a function that returns a value.
    EXPECT_EQ(mdr->Open(), 0);
    return mdr;
}

std::string LabelsTestString(MDB_mdr_work_area_type* wa, std::uint32_t offset,
                             std::uint32_t options = gcLabelsTestKeep, int* status = nullptr)
{
    char text[gcMdrLabelBuffer];
    const int s = MDB_mdr_get_lbl(wa, &offset, MDB_MDR_LBL_STRING, text, sizeof text, options);
    if (status)
        *status = s;
    // Folds a failure into the text as "<status>", so one comparison checks both. The buffer is
    // read only on success.
    return s == 0 ? std::string(text) : std::string("<") + std::to_string(s) + ">";
}

TEST(MdrLabels, ReadsPlainStringsToTheTableEnd)
{
    mdbw::MdrStrings_t strings;
    // Split because 'C' is a hex digit and would otherwise become part of the escape. The tab and
    // the 0x7F byte are both expected to read as spaces.
    const std::uint32_t tab = strings.Add("A\tB\x7F"
                                          "C");
    const std::uint32_t hello = strings.Add("Hello");
    // The five letters end the table with no terminator after them, so the read has to be stopped
    // by the table's length.
    Bytes_t table = Concat({strings.Bytes(), Bytes_t{'V', 'W', 'X', 'Y', 'Z'}});
    mdbw::MdrWriter_t w;
    w.PutStrings(table);
    auto mdr = LabelsTestOpen(w);
    MDB_mdr_work_area_type* wa = mdr->Wa();
    EXPECT_EQ(LabelsTestString(wa, tab), "A B C");
    // Five bytes before the end: five are read and the last becomes the terminator.
    EXPECT_EQ(LabelsTestString(wa, static_cast<std::uint32_t>(table.size()) - 5), "VWXY");
    // An offset equal to the table size is already outside and gives 1, while the "no string"
    // value gives 3.
    EXPECT_EQ(LabelsTestString(wa, static_cast<std::uint32_t>(table.size())), "<1>");
    EXPECT_EQ(LabelsTestString(wa, gcMdrNone), "<3>");
    // System text unless the index's code page is asked for.
    char text[gcMdrLabelBuffer];
    ASSERT_EQ(MDB_mdr_get_lbl(wa, &hello, MDB_MDR_LBL_STRING, text, sizeof text, 0), 0);
    EXPECT_EQ(mdbt::LabelWide(text, sizeof text), L"Hello");
    for (std::uint8_t kind : {11, 15, 17})
        EXPECT_EQ(MDB_mdr_get_lbl(wa, &hello, kind, text, sizeof text, 0), 1) << int(kind);
}

TEST(MdrLabels, FoldsToBaseCharactersThroughTheSortTable)
{
    mdbw::SrtTable_t table;
    for (char c = 'a'; c <= 'z'; ++c)
    {
        // Steps of two put 'e' at 10 + 2 * 4 = 18, the primary weight given to 0xC9 below. Sharing
        // that weight is what makes the accented letter fold to a plain E.
        const auto primary = static_cast<std::uint16_t>(10 + 2 * (c - 'a'));
        table.chars[static_cast<std::uint8_t>(c)] = {{{primary, 1, 1, 0, 0}}};
        // Upper case has the same primary weight and differs only in the third one.
        table.chars[static_cast<std::uint8_t>(c - 32)] = {{{primary, 1, 2, 0, 0}}};
    }
    table.chars[0xC9] = {{{18, 2, 2, 0, 0}}}; // an accented E
    mdbw::MdrStrings_t strings;
    const std::uint32_t name = strings.Add("\xC9mile");
    mdbw::MdrWriter_t w;
    w.PutStrings(strings.Bytes());
    mdbw::MdrOpened_t mdr({{"FAMILY.MDR", w.Bytes()}, {"SORT.SRT", mdbw::SrtFile({table})}});
    ASSERT_EQ(mdr.Open("FAMILY", "SORT"), 0);
    // The lower case letters come back in upper case too, because folding goes by primary weight
    // alone.
    EXPECT_EQ(LabelsTestString(mdr.Wa(), name, gcLabelsTestKeep | MDB_MDR_LBL_BASE_CHARS), "EMILE");
    EXPECT_EQ(LabelsTestString(mdr.Wa(), name), "\xC9mile");
}

TEST(MdrLabels, DecodesHuffmanStringsUpToTheTableEnd)
{
    const std::vector<std::string> texts = {"Amsterdam", "Rotterdam", "Utrecht"};
    const mdbw::HuffmanCode_t code(mdbw::LabelHuffmanSpec(texts));
    std::vector<std::uint32_t> offsets;
    mdbw::MdrWriter_t w;
    w.PutHuffman(code.Record());
    // The call fills in the offsets, which cannot be worked out from the text lengths since the
    // strings are packed. The final 1 marks the table as Huffman coded.
    w.PutStrings(mdbw::MdrHuffStrings(code, texts, &offsets), 1);
    w.PutTable(29, Bytes_t(4, 0), 4); // data after the string table
    auto mdr = LabelsTestOpen(w);
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(LabelsTestString(mdr->Wa(), offsets[i]), texts[i]);
    // "Utrecht" needs eight bytes with its terminator. With seven, the text is cut to six letters,
    // and the status is still 0.
    char text[7];
    std::uint32_t last = offsets[2];
    ASSERT_EQ(
        MDB_mdr_get_lbl(mdr->Wa(), &last, MDB_MDR_LBL_STRING, text, sizeof text, gcLabelsTestKeep),
        0);
    EXPECT_STREQ(text, "Utrech");
}

TEST(MdrLabels, RefusesHuffmanStringsWithoutATable)
{
    mdbw::MdrWriter_t w;
    // The strings are marked as Huffman coded but no code record is written, so even offset 0
    // gives status 1.
    w.PutStrings(Bytes_t{0x12, 0x34, 0}, 1);
    auto mdr = LabelsTestOpen(w);
    EXPECT_EQ(LabelsTestString(mdr->Wa(), 0), "<1>");
}

TEST(MdrLabels, CutsStreetLabelsAtTheirMarkers)
{
    mdbw::MdrStrings_t strings;
    const std::uint32_t old_mill = strings.Add("Old\x1E"
                                               "Mill Road");
    const std::uint32_t escape = strings.Add("Old\x1B"
                                             "Mill");
    const std::uint32_t plain = strings.Add("Main Street");
    const std::uint32_t prefixed = strings.Add("Old Mill Road");
    mdbw::MdrWriter_t w;
    w.PutStrings(strings.Bytes());
    w.PutTable(113, Bytes_t(4, 0), 4, 0x1);
    auto mdr = LabelsTestOpen(w);
    const auto street = [&](std::uint32_t offset, std::uint8_t kind, std::uint32_t options,
                            std::uint32_t name_start = 0)
    {
        // The street record is made by hand, so each case can choose its string offset and name
        // start freely.
        MDB_mdr_ustreet_type s{};
        s.str_offset = offset;
        s.name_start = name_start;
        char text[gcMdrLabelBuffer];
        const int status =
            MDB_mdr_get_lbl(mdr->Wa(), &s, kind, text, sizeof text, options | gcLabelsTestKeep);
        return status == 0 ? std::string(text) : "<" + std::to_string(status) + ">";
    };
    // The 0x1E marker leaves a space at the end of the leading part, whereas the 0x1B marker below
    // leaves none.
    EXPECT_EQ(street(old_mill, MDB_MDR_LBL_STREET, MDB_MDR_LBL_LEADING_ONLY), "Old ");
    // Without bits 1 and 17 the label services turn the marker into a space.
    EXPECT_EQ(street(old_mill, MDB_MDR_LBL_STREET, 0), "Old Mill Road");
    EXPECT_EQ(street(escape, MDB_MDR_LBL_STREET, MDB_MDR_LBL_LEADING_ONLY), "Old");
    // Without a marker there is no leading part, and the result is an empty string with status 0.
    EXPECT_EQ(street(plain, MDB_MDR_LBL_STREET, MDB_MDR_LBL_LEADING_ONLY), "");
    // "Old " is four bytes long, so the body starts at offset 4.
    EXPECT_EQ(street(prefixed, MDB_MDR_LBL_STREET_BODY, MDB_MDR_LBL_REMOVE_LEADING, 4),
              "Mill Road");
    // A name start of 200 lies beyond the 13 characters of the text and is refused rather than
    // clamped.
    EXPECT_EQ(street(prefixed, MDB_MDR_LBL_STREET_BODY, MDB_MDR_LBL_REMOVE_LEADING, 200), "<1>");
    // The name start counts only for the body kind; the plain street kind returns the whole name.
    EXPECT_EQ(street(prefixed, MDB_MDR_LBL_STREET, MDB_MDR_LBL_REMOVE_LEADING, 4), "Old Mill Road");
}

TEST(MdrLabels, ConvertsMapIdsAndRecordNumbers)
{
    mdbw::MdrWriter_t w;
    w.PutTable(
        29,
        Concat({mdbw::Le32(0x1001), mdbw::Le32(0x1002), mdbw::Le32(0x1002), mdbw::Le32(0x2000)}),
        4);
    auto mdr = LabelsTestOpen(w);
    std::uint32_t v = 0;
    // Record numbers start at 1, so 4 is the last of the four maps and both 5 and 0 are refused.
    ASSERT_EQ(MDB_mdr_map_rnum_to_id(mdr->Wa(), 4, &v), 0);
    EXPECT_EQ(v, 0x2000u);
    EXPECT_EQ(MDB_mdr_map_rnum_to_id(mdr->Wa(), 5, &v), 1);
    EXPECT_EQ(MDB_mdr_map_rnum_to_id(mdr->Wa(), 0, &v), 1);
    ASSERT_EQ(MDB_mdr_map_id_to_rnum(mdr->Wa(), 0x1002, &v), 0);
    // Id 0x1002 is stored as records 2 and 3, and the first of them is returned.
    EXPECT_EQ(v, 2u);
    EXPECT_EQ(MDB_mdr_map_id_to_rnum(mdr->Wa(), 0x9999, &v), 3);
    // An unknown id also overwrites the output, so an earlier value is not left behind.
    EXPECT_EQ(v, gcMdrNone);
}

TEST(MdrLabels, CopiesTheWordDelimiters)
{
    mdbw::MdrWriter_t w;
    w.PutDelimiters(" -/");
    auto mdr = LabelsTestOpen(w);
    char text[8];
    ASSERT_EQ(MDB_mdr_get_delims(mdr->Wa(), text, sizeof text), 0);
    EXPECT_STREQ(text, " -/");
    // Three delimiters and a terminator need four bytes. Here a short buffer is an error, unlike a
    // label, which is cut to fit.
    EXPECT_EQ(MDB_mdr_get_delims(mdr->Wa(), text, 3), 2);
    mdbw::MdrWriter_t none;
    auto empty = LabelsTestOpen(none);
    // An index without delimiters gives 3, distinct from the 2 for a short buffer.
    EXPECT_EQ(MDB_mdr_get_delims(empty->Wa(), text, sizeof text), 3);
}

// An index whose features name MDR city 5 or a country of their map, with state and country
// names in the string table.
TEST(MdrLabels, ResolvesTheCityStateAndCountryOfAFeature)
{
    mdbw::MdrStrings_t strings;
    strings.Add("");
    const std::uint32_t city = strings.Add("Springfield");
    const std::uint32_t state = strings.Add("Illinois");
    const std::uint32_t country = strings.Add("USA");
    mdbw::MdrWriter_t w;
    w.PutStrings(strings.Bytes());
    // Features: flag bit 0 (2-byte city field) and bit 4 (city record numbers).
    w.PutTable(167, Bytes_t(9, 0), 9, 0x1 | 0x10);
    // Cities (flags 2 and 3: region, string offset): city 5 of map 1 in state 2.
    Bytes_t cities;
    // Each row is 1 + 1 + 3 + 2 + 3 = 10 bytes, as the table's row width requires. Only row 5 has
    // a state and a name, so a lookup that hits the wrong row is noticed.
    for (std::uint32_t n = 1; n <= 5; ++n)
        cities = Concat({cities, MdrLe(1, 1), MdrLe(n, 1), MdrLe(0, 3), MdrLe(n == 5 ? 2 : 0, 2),
                         MdrLe(n == 5 ? city : 0, 3)});
    w.PutTable(85, cities, 10, 0x4 | 0x8);
    // Map 1, state 2, country 3 and the name offset: this row links the city's state to its
    // country.
    w.PutTable(195, Concat({MdrLe(1, 1), MdrLe(2, 2), MdrLe(3, 2), MdrLe(state, 3)}), 8);
    // Country 1 has no name offset and country 3 is USA, so the right row has to be picked by
    // number.
    w.PutTable(209,
               Concat({MdrLe(1, 1), MdrLe(1, 2), MdrLe(0, 3), MdrLe(1, 1), MdrLe(3, 2),
                       MdrLe(country, 3)}),
               6);
    auto mdr = LabelsTestOpen(w);
    std::uint32_t c = 1, s = 1, k = 1;
    // 0x8000 marks the low bits as a city number. City 5 leads to state 2, and state 2 to country
    // 3, so all three offsets are filled.
    ASSERT_EQ(MDB_mdr_get_city_st_cntry(mdr->Wa(), 1, 0x8005, &c, &s, &k, false), 0);
    EXPECT_EQ(LabelsTestString(mdr->Wa(), c), "Springfield");
    EXPECT_EQ(LabelsTestString(mdr->Wa(), s), "Illinois");
    EXPECT_EQ(LabelsTestString(mdr->Wa(), k), "USA");
    // 0x4000 marks the low bits as a country number. The city and state offsets from the previous
    // call must be reset to 0.
    ASSERT_EQ(MDB_mdr_get_city_st_cntry(mdr->Wa(), 1, 0x4003, &c, &s, &k, false), 0);
    EXPECT_EQ(c, 0u);
    EXPECT_EQ(s, 0u);
    EXPECT_EQ(LabelsTestString(mdr->Wa(), k), "USA");
    // The map has no country 9, so nothing is found.
    EXPECT_EQ(MDB_mdr_get_city_st_cntry(mdr->Wa(), 1, 0x4009, &c, &s, &k, false), 3);
}

TEST(MdrLabels, ReadsMemberMapLabelsThroughTheHost)
{
    mdbw::LabelArea_t area;
    const std::uint32_t label = area.Add(mdbw::EightBitLabel("Rue Neuve"));
    mdbw::MdrWriter_t w;
    w.PutTable(29, mdbw::Le32(0x1234567), 4);
    // The city's last field is a label in map 1, not an offset into an index string table; this
    // index has none.
    w.PutTable(85, Concat({MdrLe(1, 1), MdrLe(0, 1), MdrLe(label, 3)}), 5);
    auto mdr = LabelsTestOpen(w);
    mdbw::MdrMembers_t members({{1, mdbt::LabelTile(area, 9)}});
    MDB_mdr_ucity_type city;
    ASSERT_EQ(MDB_mdr_get_city(mdr->Wa(), &city, 1), 0);
    char text[gcMdrLabelBuffer];
    ASSERT_EQ(
        MDB_mdr_get_lbl(mdr->Wa(), &city, MDB_MDR_LBL_CITY, text, sizeof text, gcLabelsTestKeep),
        0);
    EXPECT_STREQ(text, "Rue Neuve");
    ASSERT_EQ(MDB_mdr_get_lbl(mdr->Wa(), &city, MDB_MDR_LBL_CITY, text, sizeof text, 0), 0);
    EXPECT_EQ(mdbt::LabelWide(text, sizeof text), L"Rue Neuve");
    // Only map 1 is provided, so a label in map 9 cannot be read and gives status 1.
    const MDB_mdr_omap_lbl_info_type missing{9, label};
    EXPECT_EQ(MDB_mdr_get_lbl(mdr->Wa(), &missing, MDB_MDR_LBL_OMAP, text, sizeof text, 0), 1);
    EXPECT_EQ(members.Loads(), 3);
    // Checked after the failed read as well: loads and releases balance, and no map stays
    // attached.
    EXPECT_EQ(members.Releases(), 3);
    EXPECT_EQ(mdr->Wa()->map_wa, nullptr);
}
} // namespace
