/*
 * Checks type-ahead over postcode finders, alone and merged with towns, on a small index built in
 * memory. A search is positioned once with the typed text and then stepped forward or back; the
 * position lives in a state struct that the caller owns, together with the buffer that receives
 * the name. The helper structs wire these buffers up and set the typed length before positioning.
 * The index fixture also replaces a process-wide host hook while it lives, so fixtures must end in
 * the reverse order of their creation.
 */
#include "UNT/MDB/index/mdb_MdrPcodeFind.h"
#include "UNT/MDB/index/mdb_MdrMergedCity.h"

#include "mapwriter/mdbw_MdrSpell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
std::uint8_t PcodeFindTestLanguage()
{
    return 4;
}

// Opens the index and fixes the language answered by the host. The earlier hooks are read during
// construction and put back by the destructor, so a test that ends early through an ASSERT does
// not leave its hook behind.
class PcodeFindIndex_t
{
public:
    explicit PcodeFindIndex_t(const mdbw::MdrSpellSpec_t& spec)
        : mMdr(std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", mdbw::MdrSpellIndex(spec)}}),
          mSaved(MDB_get_host_hooks())
    {
        EXPECT_EQ(mMdr.Open("FAMILY"), 0);
        // Starts from a copy of the current hooks, so those other than the language hook stay in
        // force.
        MDB_host_hooks_type hooks = mSaved;
        hooks.get_language = PcodeFindTestLanguage;
        MDB_set_host_hooks(&hooks);
    }
    ~PcodeFindIndex_t() { MDB_set_host_hooks(&mSaved); }

    MDB_mdr_work_area_type* Wa() { return mMdr.Wa(); }

private:
    mdbw::MdrOpened_t mMdr;
    MDB_host_hooks_type mSaved;
};

mdbw::MdrSpellSpec_t PcodeFindSpec()
{
    mdbw::MdrSpellSpec_t spec;
    // Finders are numbered from 1 in this sorted order (1010 is 2, AB2 is 5, ABC is 6, ZZ9 is 7);
    // the state test refers to them by these numbers. ABC is also a town below, which gives the
    // merged list a tie.
    spec.finders = {"1000", "1010", "1200", "AB1", "AB2", "ABC", "ZZ9"};
    for (const char* name : {"AA", "ABC", "ABD", "ZAGREB"})
        spec.cities.push_back({name, 1});
    return spec;
}

// The header points into this object's own name buffer. A copy would still write to the buffer of
// the object it was copied from, so keep one object per search. An owner of -1 means the search is
// not limited to one state.
struct PcodeFindState_t
{
    MDB_mdr_pcode_fndr_sws_type s{};
    char name[151] = {};

    explicit PcodeFindState_t(std::uint32_t options = 0)
    {
        s.hdr.name = name;
        s.hdr.name_size = sizeof name;
        s.hdr.options = options;
        s.range_owner = -1;
    }

    int Nearest(MDB_mdr_work_area_type* wa, const std::string& typed)
    {
        // The length is stored in one byte, so a text may have at most 255 characters. It stays in
        // the state for the later steps, which are given no text.
        s.hdr.typed_len = static_cast<std::uint8_t>(typed.size());
        return MDB_mdr_splfnd_nrst_pcode_fndr(wa, typed.c_str(), &s);
    }
};

struct MergedState_t
{
    MDB_mdr_merged_city_sws_type s{};
    char city[151] = {};
    char fndr[151] = {};

    explicit MergedState_t(std::uint32_t options = 0)
    {
        s.city.hdr.name = city;
        s.city.hdr.name_size = sizeof city;
        s.city.hdr.options = options;
        s.city.range_owner = -1;
        s.fndr.hdr.name = fndr;
        s.fndr.hdr.name_size = sizeof fndr;
        // The finder half receives just the mode bits. The mark filter stays in the town's
        // options, and that is enough to leave the finders out of the merged list.
        s.fndr.hdr.options = options & MDB_MDR_SPL_MODE_MASK;
        s.fndr.range_owner = -1;
    }

    // Postcodes get a "#", which keeps the town ABC and the postcode ABC apart in the expected
    // lists.
    std::string Current() const { return s.fndr_current ? std::string("#") + fndr : city; }

    // Collects the names from the starting position until a step returns non-zero. An empty result
    // means that positioning itself failed.
    std::vector<std::string> From(MDB_mdr_work_area_type* wa, const std::string& typed,
                                  bool forward = true)
    {
        s.city.hdr.typed_len = s.fndr.hdr.typed_len = static_cast<std::uint8_t>(typed.size());
        std::vector<std::string> seen;
        if (MDB_mdr_splfnd_nrst_merged_city(wa, typed.c_str(), &s, 0) != 0)
            return seen;
        seen.push_back(Current());
        while ((forward ? MDB_mdr_splfnd_nxt_merged_city(wa, &s)
                        : MDB_mdr_splfnd_prev_merged_city(wa, &s)) == 0)
            seen.push_back(Current());
        return seen;
    }
};
} // namespace

TEST(MdrPcodeFind, PositionsAndStepsWithoutWrap)
{
    PcodeFindIndex_t index(PcodeFindSpec());
    struct Case_t
    {
        const char* typed;
        std::uint32_t options;
        int status;
        const char* name;
    };
    // Mode 0 takes the first entry not below the text, so "11" gives 1200. Mode 1 passes the
    // entries that begin with it, so "10" skips 1000 and 1010. Past the end, "ZZZ" stays on the
    // last entry.
    const Case_t cases[] = {
        {"10", 0, 0, "1000"}, {"101", 0, 0, "1010"}, {"10", 1, 0, "1200"},
        {"11", 0, 0, "1200"}, {"AB", 2, 0, "AB1"}, // clamped to the narrowed run
        {"AX", 3, 3, ""},     {"ZZZ", 0, 0, "ZZ9"},  {"ZZ", 1 | 8, 0, "ZZ9"}, // never wrapped
    };
    for (const Case_t& c : cases)
    {
        PcodeFindState_t st(c.options);
        EXPECT_EQ(st.Nearest(index.Wa(), c.typed), c.status) << c.typed << " " << c.options;
        if (c.status == 0)
        {
            EXPECT_STREQ(st.name, c.name) << c.typed << " " << c.options;
        }
    }
    PcodeFindState_t last(MDB_MDR_SPL_WRAP);
    ASSERT_EQ(last.Nearest(index.Wa(), "ZZ"), 0);
    EXPECT_EQ(MDB_mdr_splfnd_nxt_pcode_fndr(index.Wa(), &last.s), 3);
    EXPECT_STREQ(last.name, "ZZ9");
    // The refused step kept the position on ZZ9, so going back reaches ABC.
    ASSERT_EQ(MDB_mdr_splfnd_prev_pcode_fndr(index.Wa(), &last.s), 0);
    EXPECT_STREQ(last.name, "ABC");
    PcodeFindState_t first;
    ASSERT_EQ(first.Nearest(index.Wa(), ""), 0);
    EXPECT_EQ(MDB_mdr_splfnd_prev_pcode_fndr(index.Wa(), &first.s), 3);
}

TEST(MdrPcodeFind, ExactModeLeavesTheStateAsItWasAtTheEndOfTheMatches)
{
    PcodeFindIndex_t index(PcodeFindSpec());
    PcodeFindState_t st(3);
    ASSERT_EQ(st.Nearest(index.Wa(), "AB"), 0);
    ASSERT_EQ(MDB_mdr_splfnd_nxt_pcode_fndr(index.Wa(), &st.s), 0);
    ASSERT_EQ(MDB_mdr_splfnd_nxt_pcode_fndr(index.Wa(), &st.s), 0);
    EXPECT_STREQ(st.name, "ABC");
    const MDB_mdr_pcode_fndr_sws_type before = st.s;
    // The state holds just a pointer to the name, so comparing the struct would miss a changed
    // text; the buffer is compared separately.
    char name[151];
    std::memcpy(name, st.name, sizeof name);
    EXPECT_EQ(MDB_mdr_splfnd_nxt_pcode_fndr(index.Wa(), &st.s), 3);
    EXPECT_EQ(std::memcmp(&before, &st.s, sizeof before), 0);
    EXPECT_EQ(std::memcmp(name, st.name, sizeof name), 0);
}

TEST(MdrPcodeFind, MergedListInterleavesTownsAndPostcodes)
{
    PcodeFindIndex_t index(PcodeFindSpec());
    MergedState_t st;
    // ABC is a town and a postcode: the town first.
    EXPECT_EQ(st.From(index.Wa(), "AB"),
              (std::vector<std::string>{"#AB1", "#AB2", "ABC", "#ABC", "ABD", "ZAGREB", "#ZZ9"}));
    MergedState_t back;
    EXPECT_EQ(back.From(index.Wa(), "ABD", false),
              (std::vector<std::string>{"ABD", "#ABC", "ABC", "#AB2", "#AB1", "AA", "#1200",
                                        "#1010", "#1000"}));
    // Mark filter 2: no finder at all.
    MergedState_t marked(2u << MDB_MDR_SPL_MARK_SHIFT);
    EXPECT_EQ(marked.From(index.Wa(), "AB"), (std::vector<std::string>{"ABC", "ABD", "ZAGREB"}));
}

TEST(MdrPcodeFind, SearchesTheFindersOfOneState)
{
    mdbw::MdrSpellSpec_t spec = PcodeFindSpec();
    // State 1 lists 1010, AB2 and ABC; state 2 none; state 3 ZZ9.
    spec.state_spells = {
        {"NORTH", 0x80, 0, 0, 0, 0, 1, 1}, {"SOUTH", 0x80}, {"WEST", 0x80, 0, 0, 0, 0, 1, 4}};
    // The last number of a state above is its first place in this list: NORTH starts at 1 and WEST
    // at 4, so NORTH owns places 1 to 3, finders 2, 5 and 6.
    spec.state_finders = {2, 5, 6, 7};
    PcodeFindIndex_t index(spec);
    PcodeFindState_t st;
    st.s.range_owner = 1;
    st.s.range_kind = gcMdrFndrRangeState;
    ASSERT_EQ(st.Nearest(index.Wa(), "AB"), 0);
    EXPECT_STREQ(st.name, "AB2");
    ASSERT_EQ(MDB_mdr_splfnd_nxt_pcode_fndr(index.Wa(), &st.s), 0);
    EXPECT_STREQ(st.name, "ABC");
    EXPECT_EQ(MDB_mdr_splfnd_nxt_pcode_fndr(index.Wa(), &st.s), 3);
    // The failed step left the position on ABC, so the first step back gives AB2 and the second
    // 1010, passing over finders outside the state.
    ASSERT_EQ(MDB_mdr_splfnd_prev_pcode_fndr(index.Wa(), &st.s), 0);
    ASSERT_EQ(MDB_mdr_splfnd_prev_pcode_fndr(index.Wa(), &st.s), 0);
    EXPECT_STREQ(st.name, "1010");
    EXPECT_EQ(MDB_mdr_splfnd_prev_pcode_fndr(index.Wa(), &st.s), 3);
    EXPECT_TRUE(is_pcode_fnd_avail(index.Wa(), &st.s));
    PcodeFindState_t none;
    none.s.range_owner = 2;
    none.s.range_kind = gcMdrFndrRangeState;
    EXPECT_EQ(none.Nearest(index.Wa(), ""), 3);
    EXPECT_FALSE(is_pcode_fnd_avail(index.Wa(), &none.s));
}
