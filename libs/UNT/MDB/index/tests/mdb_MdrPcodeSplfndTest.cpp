/*
 * Checks type-ahead over the postcode table, where one postcode has a record for each map it
 * occurs in, and the rules that split a postcode text by its shape. The search treats equal
 * neighbouring texts as one run and reports its length, so a step moves by postcode and not by
 * record. An optional list of maps restricts the result further. Position and name buffer stay in
 * a state struct that is reused from the first search through the later steps.
 */
#include "UNT/MDB/index/mdb_MdrPcodeSplfnd.h"

#include "mapwriter/mdbw_Mdr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using mdbw::Concat;
using mdbw::MdrLe;

// Postcodes in text order with their maps: "A1" map 3, "AZ" map 7, "B2" in the twelve maps
// 1, 2 and 4-13, "C3" map 3, "D4" map 5.
class PcodeSplIndex_t
{
public:
    PcodeSplIndex_t()
    {
        mdbw::MdrWriter_t w;
        w.PutTable(29, mdbw::Bytes_t(13 * 4, 0), 4);
        mdbw::MdrStrings_t strings;
        mdbw::Bytes_t records;
        const auto add = [&](std::uint32_t map, const std::string& text) {
            // Five bytes per record: the map in one, a further one-byte field, and the text's
            // place in the string area in three. The record size given to the table below must
            // match this sum.
            records = Concat({records, MdrLe(map, 1), MdrLe(1, 1), MdrLe(strings.Add(text), 3)});
        };
        // Records are written in text order and count from 1: A1 is 1, AZ 2, B2 3 to 14, C3 15 and
        // D4 16. Equal texts must stay adjacent to form one run.
        add(3, "A1");
        add(7, "AZ");
        for (std::uint32_t map : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})
            add(map, "B2");
        add(3, "C3");
        add(5, "D4");
        w.PutTable(99, records, 5, 0x4);
        w.PutStrings(strings.Bytes());
        mMdr = std::make_unique<mdbw::MdrOpened_t>(
            std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", w.Bytes()}});
        EXPECT_EQ(mMdr->Open(), 0);
    }

    MDB_mdr_work_area_type* Wa() { return mMdr->Wa(); }

private:
    std::unique_ptr<mdbw::MdrOpened_t> mMdr;
};

// Keeps the name buffer and the map numbers alive for as long as the search state points to them.
// Copying the struct would leave both pointers aimed at the source object.
struct PcodeSplState_t
{
    char name[32] = {};
    MDB_mdr_pcode_sws_type s{};

    PcodeSplState_t(std::uint32_t options, const std::vector<std::uint32_t>& maps) : mMaps(maps)
    {
        s.hdr.name = name;
        s.hdr.name_size = sizeof name;
        s.hdr.options = options;
        // Points at the member copy, not at the argument, which may be a temporary that ends with
        // the constructor call. An empty list gives count 0 and restricts nothing.
        s.maps = mMaps.data();
        s.map_count = static_cast<std::int32_t>(mMaps.size());
    }
    int Nearest(MDB_mdr_work_area_type* wa, const std::string& typed)
    {
        s.hdr.typed_len = static_cast<std::uint8_t>(typed.size());
        return MDB_mdr_splfnd_nrst_pcode(wa, typed.c_str(), &s);
    }

private:
    std::vector<std::uint32_t> mMaps;
};

TEST(MdrPostcodeTypeAhead, EachPostcodeComesOnceWithItsRun)
{
    PcodeSplIndex_t index;
    PcodeSplState_t st(MDB_MDR_SPL_MODE_AT, {});
    ASSERT_EQ(st.Nearest(index.Wa(), "A"), 0);
    EXPECT_STREQ(st.name, "A1");
    std::vector<std::pair<std::string, int>> seen;
    // The twelve records of B2 take a single step, and the loop ends when the step after D4 fails,
    // leaving the state on D4.
    while (MDB_mdr_splfnd_nxt_pcode(index.Wa(), &st.s) == 0)
        seen.emplace_back(st.name, st.s.run_length);
    const std::vector<std::pair<std::string, int>> want{
        {"AZ", 1}, {"B2", 12}, {"C3", 1}, {"D4", 1}};
    EXPECT_EQ(seen, want);
    // Previous from D4 lands on the first record of B2's run after C3.
    ASSERT_EQ(MDB_mdr_splfnd_prev_pcode(index.Wa(), &st.s), 0);
    ASSERT_EQ(MDB_mdr_splfnd_prev_pcode(index.Wa(), &st.s), 0);
    EXPECT_STREQ(st.name, "B2");
    // Going back must pass the whole run to its first record, 3, and not stop at record 14, which
    // lies next to C3.
    EXPECT_EQ(st.s.rnum, 3);
    EXPECT_EQ(st.s.run_length, 12);
}

TEST(MdrPostcodeTypeAhead, AMapListMovesToTheNearestPostcodeOfItsMaps)
{
    struct Case_t
    {
        std::uint32_t options;
        const char* typed;
        const char* want;
        int status;
    };
    const Case_t cases[] = {
        // B2 is not in map 3: forward first, to C3.
        {MDB_MDR_SPL_MODE_AT, "B2", "C3", 0},
        // Mode 2 lands on AZ (map 7): backward first, to A1.
        {MDB_MDR_SPL_MODE_BEFORE, "B", "A1", 0},
        // Mode 3 narrows to the entries that begin with the text: D4 is not kept and nothing
        // else lies in its range.
        {MDB_MDR_SPL_MODE_EXACT, "D4", "", 3},
        {MDB_MDR_SPL_MODE_EXACT, "X", "", 3},
    };
    for (const Case_t& c : cases)
    {
        // A new index and state for each case, so no position carries over from the one before.
        PcodeSplIndex_t index;
        PcodeSplState_t st(c.options, {3});
        EXPECT_EQ(st.Nearest(index.Wa(), c.typed), c.status) << c.typed;
        if (c.status == 0)
        {
            EXPECT_STREQ(st.name, c.want) << c.typed;
        }
    }
}

TEST(MdrPostcodeTypeAhead, NextInModeThreeStaysWithinTheTypedStart)
{
    PcodeSplIndex_t index;
    PcodeSplState_t st(MDB_MDR_SPL_MODE_EXACT, {});
    ASSERT_EQ(st.Nearest(index.Wa(), "A"), 0);
    EXPECT_STREQ(st.name, "A1");
    ASSERT_EQ(MDB_mdr_splfnd_nxt_pcode(index.Wa(), &st.s), 0);
    EXPECT_STREQ(st.name, "AZ");
    // B2 follows AZ in the table but does not begin with "A", so the step is refused and the name
    // stays.
    EXPECT_EQ(MDB_mdr_splfnd_nxt_pcode(index.Wa(), &st.s), 3);
    EXPECT_STREQ(st.name, "AZ");
}

TEST(MdrPostcodeShape, ShapesGiveTheCharactersAfterTheSpace)
{
    // "A" stands for a letter and "N" for a digit. A shape without a known split answers 0.
    const std::pair<const char*, std::uint8_t> shapes[] = {
        {"NNNN", 1}, {"AANANAA", 3}, {"ANNA", 2}, {"AANNNA", 2}, {"NNN", 0}, {"", 0}, {"AAAA", 0}};
    for (const auto& [shape, tail] : shapes)
        EXPECT_EQ(mdb_mdr_pcode_shape_tail(shape), tail) << shape;
    // The text is first reduced to its shape: SW1A1AA becomes AANANAA, hence 3. A hyphen or a
    // space has no place in a shape and gives status 3.
    const std::tuple<const char*, int, std::uint8_t> texts[] = {
        {"1234", 0, 1}, {"SW1A1AA", 0, 3}, {"12-34", 3, 0}, {"-", 3, 0}, {"AB C", 3, 0}};
    for (const auto& [text, status, tail] : texts)
    {
        // 9 is none of the expected answers, so an output that was not written would show.
        std::uint8_t got = 9;
        EXPECT_EQ(mdb_mdr_pcode_text_tail(text, &got), status) << text;
        if (status == 0)
        {
            EXPECT_EQ(got, tail) << text;
        }
    }
    // The index's texts are not walked here: every text answers flag 0.
    PcodeSplIndex_t index;
    std::uint8_t flag = 9;
    char out[16] = "x";
    EXPECT_EQ(MDB_mdr_get_poss_pcode_str(index.Wa(), "1234", 0, &flag, out, sizeof out), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_STREQ(out, "");
}
} // namespace
