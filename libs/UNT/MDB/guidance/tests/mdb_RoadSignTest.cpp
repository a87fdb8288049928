/*
 * Builds small in-memory maps with hand-made sign data and checks three steps against them:
 * walking the signs of a link, reading the label references of one sign, and turning a reference
 * into text. The walk fills an MDB_rte_sign_loc_type, and a location of that type is also what the
 * text reader takes; its dest_lnk_id, dest_ndx and txt_ndx pick the link, the key and the text
 * record. The language tests share a global and a host hook, which has to be put back afterwards.
 * The last test alters single bytes of valid data and expects a status for each.
 */
#include "UNT/MDB/guidance/mdb_RoadSign.h"

#include "UNT/MDB/core/mdb_Hooks.h"

#include "mapwriter/mdbw_RoadSign.h"
#include "mdb_RoadSignTestMap.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using mdbt::SignTestLink_t;
using mdbt::SignTestMap_t;

// The signs of a walk over [strt, end) of a link, and the walk's end status.
std::vector<MDB_rte_sign_loc_type> SignTestWalk(MDB_work_area_tag_type* wa, std::uint32_t link,
                                                std::uint16_t strt, std::uint16_t end, int* last)
{
    MDB_rte_sign_sws_type s{};
    s.lnk_id = link;
    s.strt_ndx = strt;
    s.end_ndx = end;
    std::vector<MDB_rte_sign_loc_type> signs;
    // Status 0 means s.loc holds a sign. The size bound stops a walk that would never end; last is
    // then 0 instead of 3, so the callers' checks on the end status fail instead of the test
    // hanging.
    int status = MDB_get_1st_road_sign(wa, &s);
    for (; status == 0 && signs.size() < 1000; status = MDB_get_nxt_road_sign(wa, &s))
        signs.push_back(s.loc);
    *last = status;
    return signs;
}

// Runs each test over both placements of the sign data.
class RoadSign : public ::testing::TestWithParam<bool>
{
};

// Covers the order of the range, its two ends, and which link counts as having signs.
TEST_P(RoadSign, WalkKeepsTheOrderedRangeAndStopsAtItsEnd)
{
    SignTestMap_t m(
        GetParam(), 2,
        [](const std::vector<std::uint32_t>& id)
        {
            mdbw::SignListShape_t shape;
            // Text number 13 needs the separate text field; without it only the low two bits are
            // kept and 13 would come back as 1.
            shape.txt_field = true;
            // The entry at index 7 ends the walk; the one after it is never read
            // (its approach link is out of range).
            std::vector<mdbw::SignEntry_t> e = {{1, 0, 0, id[1]},
                                                {3, 2, 13, id[1]},
                                                {5, 9, 2, id[1]},
                                                {7, 4, 0, id[1]},
                                                {8, 4, 0, 0x3FFFFF}};
            // The first link carries the list and the second has neither list nor texts; it is
            // there so that the entries can name a real approach link.
            return std::vector<SignTestLink_t>{{mdbw::SignListBody(shape, e), {}}, {{}, {}}};
        });
    int last = 0;
    // The range is given backwards, 7 to 3, and the walk takes it as [3, 7): index 1 lies before
    // it, 3 and 5 are inside, and 7 is the excluded end.
    const auto signs = SignTestWalk(m.Wa(), m.ids[0], 7, 3, &last);
    EXPECT_EQ(last, 3);
    ASSERT_EQ(signs.size(), 2u);
    EXPECT_EQ(signs[0].lnk_id, m.ids[0]);
    EXPECT_EQ(signs[0].dest_lnk_id, m.ids[1]);
    EXPECT_EQ(signs[0].ndx, 3);
    EXPECT_EQ(signs[0].dest_ndx, 2);
    EXPECT_EQ(signs[0].txt_ndx, 13);
    EXPECT_EQ(signs[1].ndx, 5);
    EXPECT_EQ(signs[1].dest_ndx, 9);
    EXPECT_EQ(signs[1].txt_ndx, 2);
    // The answer is 1 for the link that carries the list, and 0 for the link that the entries
    // merely name.
    EXPECT_EQ(MDB_is_link_road_sign_dest(m.Wa(), m.ids[0]), 1);
    EXPECT_EQ(MDB_is_link_road_sign_dest(m.Wa(), m.ids[1]), 0);
}

TEST_P(RoadSign, ListShapesGiveTheirEntryCounts)
{
    // 40 entries of 5 bytes (8 + 8 bits) behind a two-byte count of 200; 3 entries of 8 bytes
    // (16 + 16 + 2 bits, the text bits in the fifth byte); a one-byte count.
    std::vector<mdbw::SignEntry_t> forty;
    // 40 entries of 5 bytes give the 200 bytes of the count. The largest approach index is 39 * 3
    // = 117, so both indices fit in 8 bits.
    for (std::uint16_t i = 0; i < 40; ++i)
        forty.push_back({i, static_cast<std::uint16_t>(i * 3), 0, 5});
    // Values such as 0xFEDC and 0xFFF0 use the top bits of a 16-bit field, so a reader that takes
    // too few bytes or extends the sign gives a different number.
    const std::vector<mdbw::SignEntry_t> wide = {
        {0x1234, 0xFEDC, 15, 9}, {0x2000, 1, 6, 9}, {0xFFF0, 0x8000, 4, 9}};
    struct Case_t
    {
        mdbw::SignListShape_t shape;
        std::vector<mdbw::SignEntry_t> entries;
    } cases[] = {
        {{2, 2, false, true, false}, forty},
        {{3, 3, true, false, false}, wide},
        {{3, 3, true, true, true}, wide},
        {{0, 0, false, true, false}, {{1, 2, 3, 4}, {2, 1, 1, 4}}},
    };
    for (const Case_t& c : cases)
    {
        SignTestMap_t m(
            GetParam(), 1,
            [&](const std::vector<std::uint32_t>&) {
                return std::vector<SignTestLink_t>{{mdbw::SignListBody(c.shape, c.entries), {}}};
            });
        int last = 0;
        // The end is excluded, but 0xFFFF is above the largest index used, 0xFFF0, so these walks
        // end because the list is exhausted, again with status 3.
        const auto signs = SignTestWalk(m.Wa(), m.ids[0], 0, 0xFFFF, &last);
        EXPECT_EQ(last, 3);
        ASSERT_EQ(signs.size(), c.entries.size());
        for (std::size_t i = 0; i < signs.size(); ++i)
        {
            EXPECT_EQ(signs[i].ndx, c.entries[i].ndx) << i;
            EXPECT_EQ(signs[i].dest_ndx, c.entries[i].dest_ndx) << i;
            // Without the text field the number has two bits: the wide entries' 15, 6 and 4 come
            // back as 3, 2 and 0.
            EXPECT_EQ(signs[i].txt_ndx,
                      c.shape.txt_field ? c.entries[i].txt_ndx : c.entries[i].txt_ndx & 3)
                << i;
            EXPECT_EQ(signs[i].dest_lnk_id, c.entries[i].dest_link) << i;
        }
    }
}

// Label references as this system builds them: value, kind.
std::uint32_t SignTestRef(std::uint32_t value, std::uint32_t kind)
{
    // The kind sits above the 23 bits of the value: value 0x30 of kind 1 is 0x800030.
    return value | kind << 23;
}

TEST_P(RoadSign, TextsByKeyAndTextNumber)
{
    // Approach link 1 has a list (skipped on the way to its texts) and texts under keys 1, 4, 9.
    mdbw::SignText_t a, b, big;
    // The flag beside a value selects between two kinds within a group: in group 1 false gives
    // kind 2 and true kind 3, while in group 3 false gives 7 and true 6.
    a.groups[0] = {{0x1A2, false}};
    b.groups[0] = {{0x30, true}};
    b.groups[1] = {{0x31, false}, {0x32, true}};
    b.groups[2] = {{0x33, false}};
    b.groups[3] = {{0x34, false}, {0x35, true}};
    // 70 labels, more than the 64 the array below can take, with values 100 to 169.
    for (std::uint32_t i = 0; i < 70; ++i)
        big.groups[2].push_back({100 + i, false});
    SignTestMap_t m(GetParam(), 2,
                    [&](const std::vector<std::uint32_t>&)
                    {
                        mdbw::SignListShape_t shape;
                        const mdbw::Bytes_t texts =
                            mdbw::SignTextBody(1, 2, false, {{1, {a}}, {4, {a, b}}, {9, {big}}});
                        return std::vector<SignTestLink_t>{
                            {{}, {}}, {mdbw::SignListBody(shape, {{0, 0, 0, 3}}), texts}};
                    });
    std::uint32_t labels[64] = {};
    std::uint8_t count = 0;
    // Key 4 with text number 1 selects b, so the reader has to pass over the list, the texts of
    // key 1 and then a.
    MDB_rte_sign_loc_type loc{0, m.ids[1], 0, 4, 1};
    ASSERT_EQ(MDB_get_road_sign_text(m.Wa(), &loc, labels, 64, &count), 0);
    const std::vector<std::uint32_t> want = {SignTestRef(0x30, 1), SignTestRef(0x31, 2),
                                             SignTestRef(0x32, 3), SignTestRef(0x33, 4),
                                             SignTestRef(0x34, 7), SignTestRef(0x35, 6)};
    EXPECT_EQ(std::vector<std::uint32_t>(labels, labels + count), want);

    loc.dest_ndx = 9;
    loc.txt_ndx = 0;
    ASSERT_EQ(MDB_get_road_sign_text(m.Wa(), &loc, labels, 64, &count), 0);
    EXPECT_EQ(count, 64);
    // Output stops at the capacity and still returns 0. The last label kept is the 64th, 100 + 63
    // = 163.
    EXPECT_EQ(labels[63], SignTestRef(163, 4));
    ASSERT_EQ(MDB_get_road_sign_text(m.Wa(), &loc, labels, 20, &count), 0);
    EXPECT_EQ(count, 20);

    // These keys lie below, between and above the stored 1, 4 and 9. A key must match exactly; the
    // nearest one is not used, and the count is reset from 9 to 0.
    for (const std::uint16_t key : {0, 5, 10})
    {
        loc.dest_ndx = key;
        count = 9;
        EXPECT_EQ(MDB_get_road_sign_text(m.Wa(), &loc, labels, 64, &count), 3) << key;
        EXPECT_EQ(count, 0);
    }
    // A text number beyond the key's records runs into the next key's and then off the block.
    loc.dest_ndx = 9;
    loc.txt_ndx = 1;
    EXPECT_NE(MDB_get_road_sign_text(m.Wa(), &loc, labels, 64, &count), 0);
    // The link without texts.
    loc.dest_lnk_id = m.ids[0];
    loc.txt_ndx = 0;
    EXPECT_EQ(MDB_get_road_sign_text(m.Wa(), &loc, labels, 64, &count), 3);
}

// The parameter becomes the first argument of SignTestMap_t, the same one that the damaged-data
// test names frmt2.
INSTANTIATE_TEST_SUITE_P(NodAndNet, RoadSign, ::testing::Values(false, true));

constexpr std::uint8_t gcSignTestEnglish = 4, gcSignTestFrench = 2, gcSignTestGerman = 3;
// The language hook takes no argument, so each case passes its language through this variable.
std::uint8_t gSignTestLanguage = gcSignTestEnglish;

std::uint8_t SignTestLanguage()
{
    return gSignTestLanguage;
}

TEST(RoadSignText, LanguageChoicePerGroup)
{
    // Destinations 0x40 (English) and 0x41 (French); the road group's labels 0x50 (French),
    // 0x51 (German); in the second record the list ends after the first destination, so the
    // second takes the group's first label's code.
    mdbw::SignText_t coded, short_list;
    coded.groups[2] = {{0x40, false}, {0x41, false}};
    coded.groups[1] = {{0x50, false}, {0x51, false}};
    // The codes run in group order, not in the order of the assignments above: roads 0x50 and 0x51
    // come first, then destinations 0x40 and 0x41.
    coded.languages = {gcSignTestFrench, gcSignTestGerman, gcSignTestEnglish, gcSignTestFrench};
    short_list.groups[2] = {{0x40, false}, {0x41, false}, {0x42, false}};
    // One code for three labels: 0x41 and 0x42 take over the French of 0x40. When German is asked
    // for, the group falls back to its first label's French, and so all three are returned.
    short_list.languages = {gcSignTestFrench};
    SignTestMap_t m(false, 1,
                    [&](const std::vector<std::uint32_t>&)
                    {
                        return std::vector<SignTestLink_t>{
                            {{}, mdbw::SignTextBody(0, 0, true, {{2, {coded, short_list}}})}};
                    });
    // The current hooks are copied first, so that only get_language changes and the others stay
    // installed.
    MDB_host_hooks_type hooks = MDB_get_host_hooks();
    const MDB_host_hooks_type saved = hooks;
    hooks.get_language = SignTestLanguage;
    MDB_set_host_hooks(&hooks);
    // English is missing from the road group, which therefore falls back to the language of its
    // first label and gives 0x50; the destinations do have English and give 0x40.
    struct Case_t
    {
        std::uint8_t language;
        std::uint8_t txt_ndx;
        std::vector<std::uint32_t> want;
    } cases[] = {
        {gcSignTestFrench, 0, {SignTestRef(0x50, 2), SignTestRef(0x41, 4)}},
        {gcSignTestEnglish, 0, {SignTestRef(0x50, 2), SignTestRef(0x40, 4)}},
        // German: the road group keeps 0x51, the destinations that of their first label.
        {gcSignTestGerman, 0, {SignTestRef(0x51, 2), SignTestRef(0x40, 4)}},
        {gcSignTestGerman, 1, {SignTestRef(0x40, 4), SignTestRef(0x41, 4), SignTestRef(0x42, 4)}},
    };
    for (const Case_t& c : cases)
    {
        gSignTestLanguage = c.language;
        std::uint32_t labels[8] = {};
        std::uint8_t count = 0;
        const MDB_rte_sign_loc_type loc{0, m.ids[0], 0, 2, c.txt_ndx};
        EXPECT_EQ(MDB_get_road_sign_text(m.Wa(), &loc, labels, 8, &count), 0);
        EXPECT_EQ(std::vector<std::uint32_t>(labels, labels + count), c.want)
            << int{c.language} << " " << int{c.txt_ndx};
    }
    // The hooks outlive this test. The loop uses EXPECT and not ASSERT, so a failed case still
    // reaches this line.
    MDB_set_host_hooks(&saved);
}

TEST(RoadSignText, ExitNumbersAsHexDigits)
{
    SignTestMap_t m(
        false, 1, [](const std::vector<std::uint32_t>&) { return std::vector<SignTestLink_t>(1); });
    struct Case_t
    {
        std::uint32_t value;
        // The length counts the terminator: 0x1A2 in 3 bytes gives "1A" and status 2, while 0xF00
        // fits exactly in 4. A length of 1 leaves only the terminator.
        std::uint16_t len;
        int status;
        std::string text;
    } cases[] = {
        {0x1A2, 16, 0, "1A2"},      {0, 16, 0, "0"}, {0x1A2, 3, 2, "1A"},
        {0x3FFFFF, 8, 0, "3FFFFF"}, {0, 1, 2, ""},   {0xF00, 4, 0, "F00"},
    };
    for (const Case_t& c : cases)
    {
        char text[16];
        // With no zero left in the buffer, the comparison below depends on the terminator that the
        // call writes, also when the text is cut.
        std::fill(std::begin(text), std::end(text), 'x');
        EXPECT_EQ(MDB_get_road_sign_label(m.Wa(), c.value, text, c.len, 0, 0), c.status) << c.value;
        EXPECT_EQ(std::string(text), c.text) << c.value;
    }
    // With bit 0 of the options an exit number gives no text.
    char text[8] = "x";
    // The status is still 0, and the "x" placed beforehand shows that the text is really emptied.
    EXPECT_EQ(MDB_get_road_sign_label(m.Wa(), 0x1A2, text, 8, 0, 1), 0);
    EXPECT_EQ(text[0], 0);
}

// Damaged sign data: every one gives a status, never a read outside the data.
TEST(RoadSignDamaged, FieldsOutsideTheirBlockGiveAStatus)
{
    mdbw::SignListShape_t counted;
    counted.count_bytes = true;
    const mdbw::Bytes_t list = mdbw::SignListBody(counted, {{1, 1, 0, 2}, {2, 1, 0, 2}});
    mdbw::SignText_t t;
    t.groups[2] = {{0x40, false}};
    const mdbw::Bytes_t texts = mdbw::SignTextBody(0, 1, false, {{1, {t}}});
    // Takes the bytes by value, so the valid originals stay intact for the other cases. at()
    // throws if an offset no longer lies within the data.
    const auto with = [](mdbw::Bytes_t b, std::size_t at, std::uint8_t value)
    {
        b.at(at) = value;
        return b;
    };
    struct Case_t
    {
        const char* what;
        mdbw::Bytes_t list, texts;
        // The two results are independent: the list goes on the first link and the texts on the
        // second, so damage to one must leave the other readable.
        bool walk_fails, text_fails;
    } cases[] = {
        {"valid", list, texts, false, false},
        {"byte count beyond the list", with(list, 1, 0xFE), texts, true, false},
        {"second count byte beyond the list", with(list, 1, 0xFF), texts, true, false},
        {"key count beyond the block", list, with(texts, 1, 0x50), false, true},
        {"key offset beyond the block", list, with(texts, 2, 0xF1), false, true},
        {"record size beyond the block", list, with(texts, 3, 0x7F), false, true},
        {"group without a last entry", list, with(texts, 7, 0x00), false, true},
        {"group entries where the size ends", list, with(texts, 3, 0x03), false, true},
    };
    for (const Case_t& c : cases)
    {
        for (const bool frmt2 : {false, true})
        {
            SignTestMap_t m(frmt2, 2,
                            [&](const std::vector<std::uint32_t>&) {
                                return std::vector<SignTestLink_t>{{c.list, {}}, {{}, c.texts}};
                            });
            int last = 0;
            const auto signs = SignTestWalk(m.Wa(), m.ids[0], 0, 0xFFFF, &last);
            if (c.walk_fails)
            {
                // Status 1 tells damage apart from the ordinary end of a walk, which is 3.
                EXPECT_EQ(last, 1) << c.what;
            }
            else
            {
                EXPECT_EQ(signs.size(), 2u) << c.what;
            }
            // The approach link has texts and no list: no sign, and no destination of one.
            EXPECT_TRUE(SignTestWalk(m.Wa(), m.ids[1], 0, 0xFFFF, &last).empty()) << c.what;
            EXPECT_EQ(last, 3) << c.what;
            EXPECT_EQ(MDB_is_link_road_sign_dest(m.Wa(), m.ids[1]), 0) << c.what;
            std::uint32_t labels[4] = {};
            std::uint8_t count = 0;
            const MDB_rte_sign_loc_type loc{0, m.ids[1], 0, 1, 0};
            const int status = MDB_get_road_sign_text(m.Wa(), &loc, labels, 4, &count);
            // Only zero or nonzero is compared, since the kinds of damage need not share one
            // status; the value is printed when the check fails.
            EXPECT_EQ(status != 0, c.text_fails) << c.what << " " << status;
            if (!c.text_fails)
            {
                EXPECT_EQ(count, 1) << c.what;
            }
        }
    }
}
} // namespace
