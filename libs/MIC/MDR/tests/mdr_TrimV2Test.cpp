#include "MIC/MDR/mdr_Trimmer.h"

#include "UNT/MDB/tile/tests/mdb_LabelTile.h"
#include "mdr_TestSource.h"

#include "mapwriter/mdbw_MdrSpell.h"

#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/index/mdb_Bloom.h"
#include "UNT/MDB/index/mdb_MdrCityFind.h"
#include "UNT/MDB/index/mdb_MdrCountry.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"
#include "UNT/MDB/index/mdb_MdrLloc.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
using mdbw::Bytes_t;
using mdr::v2_sc_spell_type;

class V2Probe_t : public mdr::Trimmer_t
{
public:
    using mdr::Trimmer_t::FbnPath;
    using mdr::Trimmer_t::Trimmer_t;
    void Prepare(int fd, const std::vector<unsigned>& maps)
    {
        InitHeaders();
        pack_map_id_tbl(maps, mdr::gcMdrHdrSize, true);
        mOutFd = fd;
    }
    // Keeps source maps of an index whose map table has no record-number blocks.
    void PrepareMaps(int fd, const std::vector<std::uint32_t>& source_maps)
    {
        InitHeaders();
        mSrcMapRnumSz = mMapRnumSz = 1;
        for (const std::uint32_t m : source_maps)
            mMapRnumMap[m] = static_cast<std::uint32_t>(mMapRnumMap.size() + 1);
        mOutFd = fd;
    }
    // The state alpha records of the kept maps, and one city for a state of a country.
    void KeepStates() { ASSERT_EQ(fill_state_rnum_list(false), 0); }
    void FillCntrySpells(std::uint32_t country_with_cities)
    {
        ASSERT_EQ(fill_cntry_rnum_list(true), 0);
        FillV2ScSpellList(true);
        set_v2_cntry_ranges();
        mCntryCityMap.insert({country_with_cities, 1});
    }
    const std::vector<std::uint32_t>& CntryKeys() const { return mCntryKeyList; }
    const std::multimap<std::uint32_t, std::uint32_t>& CntryCities() const { return mCntryCityMap; }
    void FillStateSpells()
    {
        ASSERT_EQ(fill_state_rnum_list(true), 0);
        FillV2ScSpellList(false);
    }
    void StateCity(std::uint32_t country, std::uint32_t state)
    {
        mStateCityMap.insert({{country, state}, 1});
    }
    const std::vector<std::array<std::uint32_t, 2>>& StateKeys() const { return mStateKeyList; }
    MDB_mdr_work_area_type* Wa() { return &mSrcWa; }
    std::uint32_t Cities(const std::vector<std::uint32_t>& kept, std::uint32_t& size)
    {
        mKeptStateSpellRnums = {1, 2};
        return PackV2Cities(2000, kept, size);
    }
    const std::multimap<std::array<std::uint32_t, 2>, std::uint32_t>& StateCities() const
    {
        return mStateCityMap;
    }
    void Modes(bool no_state, bool no_country)
    {
        mNoStateTbls = no_state;
        mNoCntryTbls = no_country;
    }
    void TwoByteLabels() { mTwoByteLabels = true; }
    std::vector<v2_sc_spell_type>& Spells() { return mV2ScSpellList; }
    std::vector<std::uint32_t>& CntryLlocs() { return mKeptCntryLlocRnums; }
    std::vector<std::uint32_t>& StateLlocs() { return mKeptStateLlocRnums; }
    std::vector<std::uint32_t>& CityLlocs() { return mKeptCityLlocRnums; }
    std::vector<std::uint32_t>& CntryFinders() { return mKeptCntryPcodeFndrRnums; }
    const std::vector<mdr::pckd_acc_tbl_t>& Accel() const { return mAccelTbls; }
    // Accelerator tables made before, so that the next one gets number n + 1.
    void MadeAccelTables(std::size_t n) { mAccelTbls.resize(n); }
    void Features(std::uint32_t pos) { PackV2Features(pos); }
};

struct V2Fixture_t
{
    // Keeps map ids (of a source with record-number blocks) or, with source_maps, those
    // source map numbers.
    explicit V2Fixture_t(const Bytes_t& source, const std::vector<std::uint32_t>& source_maps = {},
                         const std::vector<unsigned>& ids = {101, 102, 103})
        : opened({{"FAMILY.MDR", source}})
    {
        EXPECT_EQ(opened.Open(), 0);
        fd = ::open(folder.Path("out.bin").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        probe = std::make_unique<V2Probe_t>(*opened.Wa());
        if (source_maps.empty())
            probe->Prepare(fd, ids);
        else
            probe->PrepareMaps(fd, source_maps);
    }
    ~V2Fixture_t() { ::close(fd); }

    mdbw::MdrOpened_t opened;
    tst::ScratchFolder_t folder;
    int fd = -1;
    std::unique_ptr<V2Probe_t> probe;
};

Bytes_t V2Source(bool no_state, bool no_country)
{
    mdrtest::SourceOptions_t o;
    o.map_flags = 3;
    o.no_state_tables = no_state;
    o.no_country_tables = no_country;
    return mdrtest::TestSource(o);
}

TEST(MdrTrimV2, BitPackBufferFillsFreeHighBitsThenWholeBytes)
{
    struct Case_t
    {
        Bytes_t before;
        std::uint32_t byte, bit, nbits, value;
        Bytes_t after;
        std::uint32_t end_byte, end_bit;
    };
    const Case_t cases[] = {
        // Bits 0-4 of the value go above the three used bits, 5-11 into a cleared next byte.
        {{0x05, 0xFF}, 0, 3, 12, 0xABC, {0xE5, 0x55}, 1, 7},
        // A byte filled exactly leaves the position on the next byte, bit 0.
        {{0xFF}, 0, 0, 8, 0x3C, {0x3C}, 1, 0},
        {{}, 0, 0, 32, 0x89ABCDEF, {0xEF, 0xCD, 0xAB, 0x89}, 4, 0},
        // Only the low nbits of the value count.
        {{}, 0, 4, 3, 0xFF, {0x70}, 0, 7},
        {{0x11}, 0, 1, 0, 0xFF, {0x11}, 0, 1},
    };
    for (const Case_t& c : cases)
    {
        Bytes_t buffer = c.before;
        std::uint32_t byte = c.byte, bit = c.bit;
        mdr::Trimmer_t::bit_pack_buffer(buffer, byte, bit, c.nbits, c.value);
        EXPECT_EQ(buffer, c.after) << c.value;
        EXPECT_EQ(byte, c.end_byte) << c.value;
        EXPECT_EQ(bit, c.end_bit) << c.value;
    }
    // A location block of 9 entries of 3 bits takes 27 bits: 4 bytes.
    Bytes_t block;
    std::uint32_t byte = 0, bit = 0;
    for (std::uint32_t i = 0; i < 9; ++i)
        mdr::Trimmer_t::bit_pack_buffer(block, byte, bit, 3, i % 8);
    EXPECT_EQ(byte + (bit != 0 ? 1 : 0), 4u);
    EXPECT_EQ(block.size(), 4u);
    std::uint32_t nbits_too_many = 33;
    EXPECT_THROW(mdr::Trimmer_t::bit_pack_buffer(block, byte, bit, nbits_too_many, 0),
                 mdr::Assert_t);
}

TEST(MdrTrimV2, BitPackedTablesAdvanceByWholeBytes)
{
    V2Fixture_t f(V2Source(true, false));
    const std::uint32_t advances[][2] = {{0, 0}, {1, 1}, {9, 2}, {16, 2}, {17, 3}};
    for (const auto& [bits, bytes] : advances)
    {
        std::uint32_t pos = 1000;
        f.probe->PlaceBitTable(pos, mdr::hdr::kPcodeFndr, bits);
        EXPECT_EQ(pos, 1000 + bytes) << bits;
        EXPECT_EQ(f.probe->NewHeader().Offset(mdr::hdr::kPcodeFndr), 1000u) << bits;
        EXPECT_EQ(f.probe->NewHeader().Size(mdr::hdr::kPcodeFndr), bits);
    }
}

TEST(MdrTrimV2, CountryRangesShareOneCursorSecondRangesFirst)
{
    V2Fixture_t f(V2Source(true, false));
    V2Probe_t& p = *f.probe;
    p.Modes(true, false);
    // Source country locations 1-3 are second ranges, 4-20 first ranges; kept: 2, 3, 4, 6, 7,
    // 10, 11, 12, 13, 14.
    p.CntryLlocs() = {2, 3, 4, 6, 7, 10, 11, 12, 13, 14};
    p.CntryFinders() = {2, 5};
    auto& s = p.Spells();
    s.resize(5);
    s[0] = {.spell_rnum = 1, .first_lloc = 4, .lloc_cnt = 1, .first_lloc2 = 1, .lloc2_cnt = 2};
    s[1] = {.spell_rnum = 2, .first_lloc = 5, .lloc_cnt = 3, .first_lloc2 = 3, .lloc2_cnt = 1};
    // Nothing of this range was kept: start and count stay 0, and so does the bit count.
    s[2] = {.spell_rnum = 3, .first_lloc = 8, .lloc_cnt = 2};
    s[3] = {.spell_rnum = 4,
            .first_lloc = 10,
            .lloc_cnt = 5,
            .first_pcode_fndr = 1,
            .pcode_fndr_cnt = 4};
    s[4] = {.spell_rnum = 5, .first_lloc = 15, .lloc_cnt = 6, .alias_spell_rnum = 4};
    p.set_v2_cntry_ranges();

    struct Want_t
    {
        std::uint32_t start, count, start2, count2, bits, fndr_start, fndr_count;
    };
    const Want_t want[] = {
        {3, 1, 1, 1, 1, 0, 0}, {4, 2, 2, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
        {6, 5, 0, 0, 3, 1, 1}, {0, 0, 0, 0, 0, 0, 0},
    };
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        EXPECT_EQ(s[i].new_lloc_start, want[i].start) << i;
        EXPECT_EQ(s[i].new_lloc_cnt, want[i].count) << i;
        EXPECT_EQ(s[i].new_lloc2_start, want[i].start2) << i;
        EXPECT_EQ(s[i].new_lloc2_cnt, want[i].count2) << i;
        EXPECT_EQ(s[i].lloc_cnt_bits, want[i].bits) << i;
        EXPECT_EQ(s[i].new_pcode_fndr_start, want[i].fndr_start) << i;
        EXPECT_EQ(s[i].new_pcode_fndr_cnt, want[i].fndr_count) << i;
    }
    EXPECT_EQ(s[4].alias_idx, 4u);
    EXPECT_EQ(p.NewHeader().U32(640), 2u);
}

TEST(MdrTrimV2, StateRangesBitCountsAndDroppedAliases)
{
    V2Fixture_t f(V2Source(false, true));
    V2Probe_t& p = *f.probe;
    p.Modes(false, true);
    p.StateLlocs() = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    auto& s = p.Spells();
    // Kept counts 1, 2, 3, 5 give 1, 1, 2, 3 bits.
    s = {{.spell_rnum = 2, .first_lloc = 1, .lloc_cnt = 1},
         {.spell_rnum = 3, .first_lloc = 2, .lloc_cnt = 2},
         {.spell_rnum = 4, .first_lloc = 4, .lloc_cnt = 3},
         {.spell_rnum = 6, .first_lloc = 7, .lloc_cnt = 5},
         // Its primary spelling (record 1) was dropped.
         {.spell_rnum = 7, .alias_spell_rnum = 1},
         {.spell_rnum = 8, .alias_spell_rnum = 3}};
    p.set_v2_state_ranges();
    const std::uint8_t bits[] = {1, 1, 2, 3};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(s[i].lloc_cnt_bits, bits[i]) << i;
    EXPECT_EQ(s[3].new_lloc_start, 7u);
    EXPECT_EQ(s[4].alias_idx, 0u);
    EXPECT_EQ(s[5].alias_idx, 2u);
}

TEST(MdrTrimV2, SpellingOfACityIsTheFirstPrimaryMatch)
{
    V2Fixture_t f(V2Source(false, true));
    V2Probe_t& p = *f.probe;
    auto& s = p.Spells();
    s = {{.spell_rnum = 1, .state_idx = 5, .cntry_idx = 9, .spell_flags = 0x00},
         {.spell_rnum = 2, .state_idx = 5, .cntry_idx = 9, .spell_flags = 0x80},
         {.spell_rnum = 3, .state_idx = 0xFFFFFFFF, .cntry_idx = 7, .spell_flags = 0x80}};
    p.Modes(false, true);
    // The non-primary spelling is skipped although state and country match.
    EXPECT_EQ(p.get_sc_spl_match_for_city(5, 9), 1u);
    EXPECT_THROW(p.get_sc_spl_match_for_city(6, 9), mdr::Exception_t);
    // Country mode matches countries alone.
    p.Modes(true, false);
    EXPECT_EQ(p.get_sc_spl_match_for_city(1234, 7), 2u);
    EXPECT_THROW(p.get_sc_spl_match_for_city(5, 9), mdr::Exception_t);
}

TEST(MdrTrimV2, OneKeptLocationGivesOneAcceleratorElement)
{
    // Country locations 1-3 name streets Hafen, Hain, Markt.
    mdbw::MdrSpellSpec_t spec;
    spec.maps = 1;
    spec.countries = {{1, 1, 0, "Land"}};
    spec.streets = {{.name = "Hafen"}, {.name = "Hain"}, {.name = "Markt"}};
    spec.country_llocs = {1, 2, 3};
    V2Fixture_t f(mdbw::MdrSpellIndex(spec), {1});
    V2Probe_t& p = *f.probe;
    p.Modes(true, false);
    p.CntryLlocs() = {1, 2, 3};
    auto& s = p.Spells();
    s = {{.spell_rnum = 1, .new_lloc_start = 2, .new_lloc_cnt = 1},
         {.spell_rnum = 2, .new_lloc_start = 0, .new_lloc_cnt = 0},
         {.spell_rnum = 3, .new_lloc2_start = 1, .new_lloc2_cnt = 3}};
    // Two-character prefixes: Ha; then Ha (Hafen and Hain share it) and Ma.
    EXPECT_EQ(p.create_blocked_sc_accel_tbl(), 3u + 2 * 3);
    EXPECT_EQ(s[0].acc_elem_cnt, 1u);
    EXPECT_EQ(s[0].acc_idx_sz, 1u);
    EXPECT_EQ(s[0].acc_prefix_len, 2u);
    EXPECT_EQ(s[1].acc_blk_offset, 3u);
    EXPECT_EQ(s[1].acc_prefix_len, 0u);
    EXPECT_EQ(s[2].acc_blk_offset, 3u);
    EXPECT_EQ(s[2].acc_elem_cnt, 2u);
    ASSERT_EQ(p.Accel().size(), 1u);
    const auto& elements = p.Accel()[0].elements;
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(std::string(elements[0].prefix.data()), "Ha");
    EXPECT_EQ(elements[0].index, 0u);
    EXPECT_EQ(std::string(elements[2].prefix.data()), "Ma");
    EXPECT_EQ(elements[2].index, 2u);
    EXPECT_EQ(p.Accel()[0].kind, 7u);
    EXPECT_EQ(p.NewHeader().U32(mdr::hdr::kCntryLloc + 10) >> 18 & 7, 1u);
}

TEST(MdrTrimV2, NoBlockedAcceleratorWithoutKeptLocationsOrWithTwoByteLabels)
{
    V2Fixture_t f(V2Source(true, false));
    V2Probe_t& p = *f.probe;
    p.Modes(true, false);
    p.CntryLlocs() = {1, 2};
    auto& s = p.Spells();
    s = {{.spell_rnum = 1}, {.spell_rnum = 2, .new_lloc_start = 1, .new_lloc_cnt = 2}};
    p.TwoByteLabels();
    EXPECT_EQ(p.create_blocked_sc_accel_tbl(), 0u);
    EXPECT_TRUE(p.Accel().empty());
    for (const v2_sc_spell_type& e : s)
    {
        EXPECT_EQ(e.acc_prefix_len, 0u);
        EXPECT_EQ(e.acc_elem_cnt, 0u);
        EXPECT_EQ(e.acc_blk_offset, 0u);
    }
    EXPECT_EQ(p.NewHeader().U32(mdr::hdr::kCntryLloc + 10) >> 18 & 7, 0u);
}

TEST(MdrTrimV2, SourcesWithBothOrNeitherPlaceKindAreRefusedBeforeWriting)
{
    for (const bool both : {true, false})
    {
        V2Fixture_t f(V2Source(!both, !both));
        V2Probe_t& p = *f.probe;
        p.Modes(!both, !both);
        std::uint32_t pos = 5000;
        const mdr::pckd_mdr_hdr_type before = p.NewHeader();
        EXPECT_THROW(p.do_v2_packing(pos), mdr::Exception_t);
        EXPECT_EQ(pos, 5000u);
        EXPECT_EQ(p.NewHeader().bytes, before.bytes);
        EXPECT_EQ(::lseek(f.fd, 0, SEEK_END), 0);
    }
}

TEST(MdrTrimV2, UnusedModeDescriptorsPointAtTheStartWithSizeZero)
{
    using namespace mdr::hdr;
    struct Case_t
    {
        bool country;
        std::vector<std::uint32_t> empty;
    };
    const Case_t cases[] = {
        {true, {kStateAlpha, kStateSpell, kStateLloc, kStateCity, kCntryState}},
        {false, {kCntryAlpha, kCntrySpell, kCntryLloc, kCntryCity, kCntryState}},
    };
    for (const Case_t& c : cases)
    {
        mdrtest::SourceOptions_t o;
        o.map_flags = 3;
        o.no_state_tables = c.country;
        o.no_country_tables = !c.country;
        // The kept mode's location table: one-byte bodies, no records.
        o.extra = [&c](mdbw::MdrWriter_t& w)
        { w.Put32((c.country ? kCntryLloc : kStateLloc) + 10, 0x08); };
        V2Fixture_t f(mdrtest::TestSource(o));
        V2Probe_t& p = *f.probe;
        std::uint32_t pos = 5000;
        // The source has no alpha table to write: the frame stops there.
        EXPECT_THROW(p.do_v2_packing(pos), mdr::Exception_t);
        for (const std::uint32_t at : c.empty)
        {
            EXPECT_EQ(p.NewHeader().Offset(at), 5000u) << at;
            EXPECT_EQ(p.NewHeader().Size(at), 0u) << at;
        }
        EXPECT_EQ(p.NewHeader().RecSize(c.country ? kStateLloc : kCntryLloc), 0u);
        // Empty bit-packed tables take no bytes.
        EXPECT_EQ(p.NewHeader().Offset(kStatePcodeFndr), 5000u);
    }
}

// Version 2 writes its own delimiter string, version 1 none: neither keeps the source's.
TEST(MdrTrimV2, ACopiedDelimiterOffsetIsClearedInBothLayouts)
{
    for (const std::uint32_t flags : {1u, 3u})
    {
        mdrtest::SourceOptions_t o;
        o.map_flags = flags;
        o.extra = [](mdbw::MdrWriter_t& w) { w.PutBloomDelimiters(", -"); };
        V2Fixture_t f(mdrtest::TestSource(o));
        const std::uint32_t source = f.probe->SourceHeader().U32(704);
        ASSERT_NE(source, 0u);
        f.probe->UpdateHeader();
        EXPECT_EQ(f.probe->NewHeader().U32(704), 0u) << flags;
    }
}

TEST(MdrTrimV2, ZoneRecordsNameKeptSpellingsByPlace)
{
    mdrtest::SourceOptions_t o;
    o.map_flags = 3;
    o.no_state_tables = true;
    // 300 country spell records (one byte each, so two-byte spell numbers) and three zone
    // records of two 2-byte fields, zone country first, then its member.
    o.extra = [](mdbw::MdrWriter_t& w)
    {
        w.PutTable(mdr::hdr::kCntrySpell, Bytes_t(300, 0), 1);
        w.PutPhoneTable(mdr::hdr::kCntryZone, {5, 0, 7, 0, 9, 0, 0x2B, 1, 5, 0, 8, 0}, 4, 3);
    };
    V2Fixture_t f(mdrtest::TestSource(o));
    V2Probe_t& p = *f.probe;
    // Spelling 8 was dropped: 299 kept, whose places still need two bytes.
    for (std::uint32_t s = 1; s <= 300; ++s)
        if (s != 8)
            p.Spells().push_back({s});
    EXPECT_EQ(p.pack_cntry_zone_tbl(100), 8u);
    EXPECT_EQ(p.NewHeader().U32(mdr::hdr::kCntryZone + 8), 4u);
    EXPECT_EQ(p.NewHeader().U32(mdr::hdr::kCntryZone + 12), 3u);
    const std::string out = f.folder.Read("out.bin");
    ASSERT_EQ(out.size(), 108u);
    EXPECT_EQ(out.substr(100), std::string("\x05\x00\x07\x00\x08\x00\x2A\x01", 8));
}
// States Alpha and Beta (with another spelling, Bravo) on map 1, Gamma on map 2, all of one
// country; the state spell records carry a flags byte.
Bytes_t V2StateSource()
{
    mdbw::MdrSpellSpec_t spec;
    spec.maps = 2;
    spec.countries = {{1, 1, 0, "Land"}, {2, 1, 0, "Land"}};
    spec.states = {{1, 1, 1, "Alpha"}, {1, 2, 1, "Beta"}, {2, 3, 1, "Gamma"}};
    spec.state_alphas = {{1, 1, 1, ""}, {1, 2, 1, ""}, {1, 2, 1, ""}, {2, 3, 1, ""}};
    spec.state_spells = {{.name = "Alpha", .lloc = 1, .alpha = 1},
                         {.name = "Beta", .lloc = 3, .alpha = 2},
                         {.name = "Bravo", .info = 0, .primary = 2, .alpha = 3},
                         {.name = "Gamma", .lloc = 6, .alpha = 4}};
    return mdbw::MdrSpellIndex(spec);
}

std::string V2Label(MDB_mdr_work_area_type* wa, std::uint32_t offset, std::uint32_t form)
{
    char text[152] = {};
    EXPECT_EQ(MDB_mdr_get_lbl(wa, &offset, MDB_MDR_LBL_STRING, text, sizeof text, form), 0);
    return text;
}

TEST(MdrTrimV2, StateSpellRecordsPointAtKeptAlphasPrimariesAndCityBlocks)
{
    V2Fixture_t f(V2StateSource(), {1});
    V2Probe_t& p = *f.probe;
    p.Modes(false, true);
    p.KeepStates();
    std::uint32_t city = 0, state = 0, country = 0;
    ASSERT_EQ(MDB_mdr_get_city_st_cntry(p.Wa(), 1, 1, &city, &state, &country, false), 0);
    p.StateCity(country, 1);
    p.Spells() = {{.spell_rnum = 1, .state_idx = 1, .new_lloc_start = 0, .spell_flags = 0x80},
                  {.spell_rnum = 2, .state_idx = 2, .spell_flags = 0x80},
                  {.spell_rnum = 3, .state_idx = 2, .spell_flags = 0x01, .alias_idx = 2}};
    std::uint32_t alpha = 0, spell = 0;
    p.pack_v2_state_alpha_and_spell_tbls(1000, alpha, spell);
    // Three kept alpha records; records of first alpha, location or alias, city start,
    // accelerator info (2 bytes) and the flags byte.
    const mdr::pckd_mdr_hdr_type& h = p.NewHeader();
    ASSERT_EQ(h.RecSize(mdr::hdr::kStateSpell), 6u);
    ASSERT_EQ(spell, 18u);
    EXPECT_EQ(h.Flags(mdr::hdr::kStateSpell), 0x66u);
    const std::string out = f.folder.Read("out.bin");
    const std::string records = out.substr(1000 + alpha, spell);
    EXPECT_EQ(records, std::string("\x01\x00\x01\x00\x00\x80"
                                   "\x02\x00\x00\x00\x00\x80"
                                   "\x03\x02\x00\x00\x00\x01",
                                   18));
    ASSERT_EQ(p.StateKeys().size(), 1u);
    EXPECT_EQ(p.StateKeys()[0], (std::array<std::uint32_t, 2>{country, 1}));

    // The Bloom filter follows the records: 2^16 bytes of cells for 17 mask bits, holding the
    // kept names (with the country as context) and nothing of Gamma.
    EXPECT_EQ(h.U32(680), 1000 + alpha + spell);
    EXPECT_EQ(h.U32(684), 65536u);
    EXPECT_EQ(h.U32(688) & 0x1F, 16u);
    mdr::bloom_filter_t want(17);
    const std::string context = V2Label(p.Wa(), country, 0x800080);
    for (const std::uint32_t at : {1u, 2u, 3u})
    {
        MDB_mdr_ustate_alpha_spl_type s{};
        ASSERT_EQ(MDB_mdr_get_state_alpha_spl(p.Wa(), &s, at), 0);
        want.process_string(V2Label(p.Wa(), s.str_offset, 0x800000), context);
    }
    const std::string cells = out.substr(h.U32(680), 65536);
    EXPECT_EQ(cells, std::string(want.cells().begin(), want.cells().end()));
    // The delimiter string and its NUL come once, behind the filter.
    EXPECT_EQ(h.U32(704), h.U32(680) + 65536);
    EXPECT_EQ(out.substr(h.U32(704)), std::string(mdr::bloom_filter_t::m_delim_str, 10));

    // A second filter finds the string written and adds none.
    p.pack_v2_state_alpha_and_spell_tbls(static_cast<std::uint32_t>(out.size()), alpha, spell);
    const std::string again = f.folder.Read("out.bin");
    const std::string delims(mdr::bloom_filter_t::m_delim_str);
    EXPECT_EQ(again.find(delims, h.U32(704) + 1), std::string::npos);
}

TEST(MdrTrimV2, NoKeptStatesWriteNoSpellRecordsAndNoFilter)
{
    V2Fixture_t f(V2StateSource(), {3});
    V2Probe_t& p = *f.probe;
    p.Modes(false, true);
    p.KeepStates();
    const mdr::pckd_mdr_hdr_type before = p.NewHeader();
    std::uint32_t alpha = 1, spell = 1;
    p.pack_v2_state_alpha_and_spell_tbls(1000, alpha, spell);
    EXPECT_EQ(alpha, 0u);
    EXPECT_EQ(spell, 0u);
    EXPECT_EQ(p.NewHeader().bytes, before.bytes);
    EXPECT_EQ(::lseek(f.fd, 0, SEEK_END), 0);
}

TEST(MdrTrimV2, AliasWithoutPrimaryOrLongPrefixIsRefused)
{
    for (const bool alias : {true, false})
    {
        V2Fixture_t f(V2StateSource(), {1});
        V2Probe_t& p = *f.probe;
        p.Modes(false, true);
        p.KeepStates();
        p.Spells() = {{.spell_rnum = 1,
                       .state_idx = 1,
                       .acc_prefix_len = static_cast<std::uint8_t>(alias ? 0 : 16),
                       .spell_flags = 0x80},
                      {.spell_rnum = 3, .state_idx = 2, .spell_flags = 0, .alias_idx = 0}};
        if (!alias)
            p.Spells().pop_back();
        std::uint32_t alpha = 0, spell = 0;
        EXPECT_THROW(p.pack_v2_state_alpha_and_spell_tbls(1000, alpha, spell), mdr::Assert_t);
    }
}
// Cities of state Ost: Berg twice (one group), Burg as another name of the Burg on map 2
// (dropped), Dorf on map 2, and the Burg of map 1; the other names reference their primary.
Bytes_t V2CitySource(std::uint32_t extra_primaries = 0)
{
    mdbw::MdrSpellSpec_t spec;
    spec.maps = 2;
    spec.countries = {{1, 1, 0, "Land"}, {2, 1, 0, "Land"}};
    // (A name at string offset 0 would read as no state.)
    spec.states = {{1, 1, 1, "Ost"}, {2, 1, 1, "Ost"}};
    spec.city_flags = 0x100;
    spec.cities = {{.name = "Berg", .region = 1},
                   {.name = "Berg", .region = 1},
                   {.name = "Burg", .info = 0x00, .region = 1, .lloc = 5},
                   {.name = "Dorf", .map = 2, .region = 1},
                   {.name = "Burg", .map = 2, .region = 1},
                   {.name = "Burg", .region = 1}};
    for (std::uint32_t i = 0; i < extra_primaries; ++i)
        spec.cities.push_back({.name = "Z" + std::to_string(1000 + i), .region = 1});
    if (extra_primaries != 0)
        spec.cities.push_back(
            {.name = "Zweit", .info = 0x00, .region = 1, .lloc = 6 + extra_primaries});
    return mdbw::MdrSpellIndex(spec);
}

struct V2CityIds_t
{
    std::uint32_t state = 0, country = 0;
};

V2CityIds_t V2CityIdsOf(V2Probe_t& p)
{
    V2CityIds_t ids;
    std::uint32_t city = 0;
    EXPECT_EQ(MDB_mdr_get_city_st_cntry(p.Wa(), 1, 1, &city, &ids.state, &ids.country, true), 0);
    p.Spells() = {
        {.spell_rnum = 1, .state_idx = ids.state, .cntry_idx = ids.country},
        {.spell_rnum = 2, .state_idx = ids.state, .cntry_idx = ids.country, .spell_flags = 0x80}};
    return ids;
}

TEST(MdrTrimV2, CitiesGroupAndNameTheirPrimaryByPlace)
{
    V2Fixture_t f(V2CitySource(), {1});
    V2Probe_t& p = *f.probe;
    p.Modes(false, true);
    const V2CityIds_t ids = V2CityIdsOf(p);
    std::uint32_t size = 0;
    EXPECT_EQ(p.Cities({1, 2, 3, 6}, size), 0u);
    // Map, index, tail (bit 23: a group starts), location or primary place, spelling, flags.
    const mdr::pckd_mdr_hdr_type& h = p.NewHeader();
    ASSERT_EQ(size, 32u);
    EXPECT_EQ(h.RecSize(mdr::hdr::kCity), 8u);
    const std::string out = f.folder.Read("out.bin");
    EXPECT_EQ(out.substr(2000, 32), std::string("\x01\x01\x10\x00\x80\x00\x02\x80"
                                                "\x01\x01\x10\x00\x00\x00\x02\x80"
                                                "\x01\x01\x10\x00\x80\x04\x01\x00"
                                                "\x01\x01\x10\x00\x80\x00\x02\x80",
                                                32));
    // Flags: info byte, location field, accelerator table 1.
    EXPECT_EQ(h.Flags(mdr::hdr::kCity), 0x1C30u);
    EXPECT_EQ(h.Flags(mdr::hdr::kCityLloc), 0x60000u);
    ASSERT_EQ(p.Accel().size(), 1u);
    ASSERT_EQ(p.Accel()[0].elements.size(), 2u);
    EXPECT_EQ(std::string(p.Accel()[0].elements[1].prefix.data()), "Bu");
    EXPECT_EQ(p.Accel()[0].elements[1].index, 3u);
    // Each group's first city is listed under its state.
    std::vector<std::uint32_t> listed;
    for (const auto& [key, city] : p.StateCities())
    {
        EXPECT_EQ(key, (std::array<std::uint32_t, 2>{ids.country, ids.state}));
        listed.push_back(city);
    }
    EXPECT_EQ(listed, (std::vector<std::uint32_t>{1, 3, 4}));

    // The filter holds each name once, with the country as context; the string follows it.
    mdr::bloom_filter_t want(23);
    const std::string context = V2Label(p.Wa(), ids.country, 0x800080);
    want.process_string("Berg", context);
    want.process_string("Burg", context);
    EXPECT_EQ(h.U32(668), 2032u);
    EXPECT_EQ(h.U32(672), 1u << 22);
    EXPECT_EQ(h.U32(676) & 0x1F, 22u);
    EXPECT_TRUE(
        out.compare(2032, 1u << 22, std::string(want.cells().begin(), want.cells().end())) == 0);
    EXPECT_EQ(h.U32(704), 2032u + (1u << 22));
}

TEST(MdrTrimV2, NoCityAcceleratorWithTwoByteLabels)
{
    V2Fixture_t f(V2CitySource(), {1});
    V2Probe_t& p = *f.probe;
    p.Modes(false, true);
    V2CityIdsOf(p);
    p.TwoByteLabels();
    std::uint32_t size = 0;
    p.Cities({1, 2, 3, 6}, size);
    EXPECT_TRUE(p.Accel().empty());
    EXPECT_EQ(p.NewHeader().Flags(mdr::hdr::kCity), 0x1C10u);
}

TEST(MdrTrimV2, CityWhosePrimaryAndItsStandInWereDroppedIsRefused)
{
    V2Fixture_t f(V2CitySource(), {1});
    V2Probe_t& p = *f.probe;
    p.Modes(false, true);
    V2CityIdsOf(p);
    std::uint32_t size = 0;
    EXPECT_THROW(p.Cities({1, 2, 3}, size), mdr::Exception_t);
}

// The primary place of version-2 city n as the engine reads it from a table of these records
// (one map, two state spellings) with a city location table of lloc_size bytes.
std::uint32_t V2ReadPrimaryPlace(const std::string& records, std::uint16_t rec_size,
                                 std::uint32_t flags, std::uint32_t lloc_size, std::uint32_t n)
{
    mdbw::MdrWriter_t w;
    w.PutTable(29, {1, 0, 0, 0}, 4);
    w.PutTable(85, Bytes_t(records.begin(), records.end()), rec_size, flags);
    w.PutTable(286, Bytes_t(lloc_size, 0), 0, 0x60000);
    w.PutTable(398, {0, 0}, 1);
    mdbw::MdrOpened_t opened({{"FAMILY.MDR", w.Bytes()}});
    EXPECT_EQ(opened.Open(), 0);
    MDB_mdr_ucity_type city{};
    EXPECT_EQ(MDB_mdr_get_city(opened.Wa(), &city, n), 0);
    return city.primary_rnum;
}

TEST(MdrTrimV2, PrimaryPlacesBeyondOneByteKeepTheirHighByte)
{
    // 300 primary cities, then another name of the last: its field needs two bytes although
    // the city location table is empty.
    V2Fixture_t f(V2CitySource(294), {1});
    V2Probe_t& p = *f.probe;
    p.Modes(false, true);
    V2CityIdsOf(p);
    std::vector<std::uint32_t> kept = {1, 2, 3, 6};
    for (std::uint32_t c = 7; c <= 301; ++c)
        kept.push_back(c);
    std::uint32_t size = 0;
    p.Cities(kept, size);
    const std::uint32_t rec = p.NewHeader().RecSize(mdr::hdr::kCity);
    ASSERT_EQ(rec, 9u);
    ASSERT_EQ(size, 299u * rec);
    const std::string out = f.folder.Read("out.bin");
    // The last record names city 300 of the source, the 298th kept.
    EXPECT_EQ(out.substr(2000 + 298 * rec + 5, 2), std::string("\x2A\x01", 2));
    // The engine sizes the field by the same rule.
    const std::uint32_t flags = p.NewHeader().Flags(mdr::hdr::kCity);
    EXPECT_EQ(
        V2ReadPrimaryPlace(out.substr(2000, size), static_cast<std::uint16_t>(rec), flags, 0, 299),
        298u);
    // Records whose field is sized for the location table alone, as other writers make
    // them, still read: the record size tells them apart.
    std::string narrow;
    for (std::uint32_t c = 1; c <= 300; ++c)
        narrow += std::string("\x01\x01\x10\x00\x80", 5) + static_cast<char>(c == 300 ? 7 : 0) +
                  std::string("\x02", 1) + static_cast<char>(c == 300 ? 0x00 : 0x80);
    EXPECT_EQ(V2ReadPrimaryPlace(narrow, 8, 0x1C10, 0, 300), 7u);
}
// The cities of V2CitySource with street locations: Berg's records 1-10, the dropped Burg's
// 11-12 and the kept Burg's 13-14, each naming a state location record.
Bytes_t V2CityLlocSource()
{
    mdbw::MdrSpellSpec_t spec;
    spec.maps = 2;
    spec.countries = {{1, 1, 0, "Land"}, {2, 1, 0, "Land"}};
    spec.states = {{1, 1, 1, "Ost"}, {2, 1, 1, "Ost"}};
    spec.city_flags = 0x110;
    spec.cities = {{.name = "Berg", .region = 1, .lloc = 1, .group_start = true},
                   {.name = "Berg", .region = 1},
                   {.name = "Burg", .info = 0x00, .region = 1, .lloc = 5},
                   {.name = "Dorf", .map = 2, .region = 1, .group_start = true},
                   {.name = "Burg", .map = 2, .region = 1, .lloc = 11, .group_start = true},
                   {.name = "Burg", .region = 1, .lloc = 13, .group_start = true}};
    spec.city_llocs = {3, 3, 4, 5, 6, 7, 8, 9, 10, 3, 1, 1, 10, 4};
    return mdbw::MdrSpellIndex(spec);
}

TEST(MdrTrimV2, PrimaryCitiesGetBitPackedLocationBlocksOfTheirSpellingsRange)
{
    const auto prepare = [](V2Probe_t& p)
    {
        p.Modes(false, true);
        V2CityIdsOf(p);
        // The state spelling keeps state locations 3-10 of the kept 1-12: 3 bits an entry.
        p.Spells()[1].new_lloc_start = 3;
        p.Spells()[1].new_lloc_cnt = 8;
        p.Spells()[1].lloc_cnt_bits = 3;
        p.StateLlocs() = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        p.CityLlocs() = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14};
    };
    {
        V2Fixture_t f(V2CityLlocSource(), {1});
        V2Probe_t& p = *f.probe;
        prepare(p);
        std::uint32_t size = 0;
        // Berg: 9 entries (the repeated neighbour once) of 3 bits in 4 bytes; Burg: 7, 1.
        ASSERT_EQ(p.Cities({1, 2, 3, 6}, size), 5u);
        ASSERT_EQ(size, 32u);
        const std::string out = f.folder.Read("out.bin");
        EXPECT_EQ(out.substr(2000, 5), std::string("\x88\xC6\xFA\x00\x0F", 5));
        // The group shares Berg's block; the other name of the dropped Burg and the kept
        // Burg name the kept Burg's block at 4 and its place 4.
        EXPECT_EQ(out.substr(2005, 32), std::string("\x01\x01\x10\x00\x80\x00\x02\x80"
                                                    "\x01\x01\x10\x00\x00\x00\x02\x80"
                                                    "\x01\x01\x10\x00\x80\x04\x01\x00"
                                                    "\x01\x01\x10\x00\x80\x04\x02\x80",
                                                    32));
    }
    // A location beyond the spelling's kept range, or not kept at all, fails the trim.
    const std::function<void(V2Probe_t&)> breaks[] = {
        [](V2Probe_t& p) { p.Spells()[1].new_lloc_cnt = 7; },
        [](V2Probe_t& p) { p.StateLlocs() = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}; },
    };
    for (const auto& brk : breaks)
    {
        V2Fixture_t f(V2CityLlocSource(), {1});
        prepare(*f.probe);
        brk(*f.probe);
        std::uint32_t size = 0;
        EXPECT_THROW(f.probe->Cities({1, 2, 3, 6}, size), mdr::Exception_t);
    }
}

TEST(MdrTrimV2, KeptSpellingsGiveListEntriesWithRangesToTheNextStart)
{
    V2Fixture_t f(V2StateSource(), {1});
    V2Probe_t& p = *f.probe;
    p.Modes(false, true);
    p.FillStateSpells();
    std::uint32_t city = 0, state = 0, country = 0;
    ASSERT_EQ(MDB_mdr_get_city_st_cntry(p.Wa(), 1, 2, &city, &state, &country, false), 0);
    const auto& s = p.Spells();
    ASSERT_EQ(s.size(), 3u);
    // Beta's range runs to Gamma's start, past Bravo, which starts none.
    EXPECT_EQ((std::array<std::uint32_t, 3>{s[0].first_lloc, s[1].first_lloc, s[1].lloc_cnt}),
              (std::array<std::uint32_t, 3>{1, 3, 3}));
    EXPECT_EQ(s[0].lloc_cnt, 2u);
    EXPECT_EQ(s[1].state_idx, state);
    EXPECT_EQ(s[1].cntry_idx, country);
    EXPECT_EQ(s[1].spell_flags, 0x80u);
    EXPECT_EQ(s[2].spell_flags, 0x00u);
    EXPECT_EQ(s[2].alias_spell_rnum, 2u);
    EXPECT_EQ(s[2].lloc_cnt, 0u);
}
TEST(MdrTrimV2, CountryKeyListStaysAlignedWithTheSpellRecords)
{
    mdbw::MdrSpellSpec_t spec;
    spec.maps = 2;
    spec.countries = {{1, 1, 0, "Land"}, {1, 2, 0, "Mark"}, {2, 3, 0, "Zeta"}};
    spec.country_alphas = {{1, 1, 0, ""}, {1, 2, 0, ""}, {1, 2, 0, ""}, {2, 3, 0, ""}};
    spec.country_spells = {{.name = "Land", .alpha = 1},
                           {.name = "Mark", .alpha = 2},
                           {.name = "Marka", .info = 0, .primary = 2, .alpha = 3},
                           {.name = "Zeta", .alpha = 4}};
    V2Fixture_t f(mdbw::MdrSpellIndex(spec), {1});
    V2Probe_t& p = *f.probe;
    p.Modes(true, false);
    std::uint32_t city = 0, state = 0, mark = 0;
    ASSERT_EQ(MDB_mdr_get_city_st_cntry(p.Wa(), 1, 2 | 0x4000, &city, &state, &mark, false), 0);
    p.FillCntrySpells(mark);
    std::uint32_t alpha = 0, spell = 0;
    p.pack_v2_cntry_alpha_and_spell_tbls(1000, alpha, spell);
    // Only Mark, a primary spelling with cities, has a block; the others hold their place.
    EXPECT_EQ(p.CntryKeys(), (std::vector<std::uint32_t>{0xFFFFFFFF, mark, 0xFFFFFFFF}));
    const mdr::pckd_mdr_hdr_type& h = p.NewHeader();
    EXPECT_EQ(h.Flags(mdr::hdr::kCntrySpell), 0xC6u);
    ASSERT_EQ(spell, 18u);
    const std::string out = f.folder.Read("out.bin");
    EXPECT_EQ(out.substr(1000 + alpha, spell), std::string("\x01\x00\x00\x00\x00\x80"
                                                           "\x02\x00\x01\x00\x00\x80"
                                                           "\x03\x02\x00\x00\x00\x00",
                                                           18));
    EXPECT_EQ(h.U32(692), 1000 + alpha + spell);
    EXPECT_EQ(h.U32(696), 65536u);
    EXPECT_EQ(h.U32(704), h.U32(692) + 65536);
}
TEST(MdrTrimV2, ACityIsListedUnderEveryZonePartnerOfItsCountry)
{
    mdbw::MdrSpellSpec_t spec;
    spec.maps = 1;
    spec.countries = {{1, 1, 0, "Land"}, {1, 2, 0, "Mark"}};
    spec.country_spells = {{.name = "Land"}, {.name = "Mark"}};
    spec.country_zones = {{1, 2}};
    spec.cities = {{.name = "Berg", .region = 0x4001}, {.name = "Dorf", .region = 0x4002}};
    V2Fixture_t f(mdbw::MdrSpellIndex(spec), {1});
    V2Probe_t& p = *f.probe;
    p.Modes(true, false);
    std::uint32_t city = 0, state = 0, land = 0, mark = 0;
    ASSERT_EQ(MDB_mdr_get_city_st_cntry(p.Wa(), 1, 1 | 0x4000, &city, &state, &land, false), 0);
    ASSERT_EQ(MDB_mdr_get_city_st_cntry(p.Wa(), 1, 2 | 0x4000, &city, &state, &mark, false), 0);
    p.Spells() = {
        {.spell_rnum = 1, .state_idx = 0xFFFFFFFF, .cntry_idx = land, .spell_flags = 0x80},
        {.spell_rnum = 2, .state_idx = 0xFFFFFFFF, .cntry_idx = mark, .spell_flags = 0x80}};
    std::uint32_t size = 0;
    p.Cities({1, 2}, size);
    // Berg of Land is listed under Land and its partner Mark; Dorf under Mark alone.
    const std::multimap<std::uint32_t, std::uint32_t> want = {{land, 1}, {mark, 1}, {mark, 2}};
    EXPECT_EQ(p.CntryCities(), want);
}
} // namespace

namespace
{
std::uint8_t V2FindLanguage()
{
    return 4;
}

// What the engine's type-ahead and Bloom filter readers find in a trimmed index, with the
// user's language hook installed while it lives.
class V2Finds_t
{
public:
    explicit V2Finds_t(MDB_mdr_work_area_type* wa) : mWa(wa), mSaved(MDB_get_host_hooks())
    {
        MDB_host_hooks_type hooks = mSaved;
        hooks.get_language = V2FindLanguage;
        MDB_set_host_hooks(&hooks);
    }
    ~V2Finds_t() { MDB_set_host_hooks(&mSaved); }
    V2Finds_t(const V2Finds_t&) = delete;
    V2Finds_t& operator=(const V2Finds_t&) = delete;

    // Names only: a city's state and country names would come from its map's own place
    // records.
    std::vector<std::string> Cities()
    {
        MDB_mdr_city_sws_type s{};
        char name[151] = {};
        s.hdr.name = name;
        s.hdr.name_size = sizeof name;
        s.range_owner = -1;
        std::vector<std::string> names;
        for (int status = MDB_mdr_splfnd_nrst_city(mWa, "", &s, 0); status == 0;
             status = MDB_mdr_splfnd_nxt_city(mWa, &s))
            names.emplace_back(name);
        return names;
    }
    std::vector<std::string> Countries()
    {
        char name[151] = {};
        MDB_mdr_cntry_spell_sws_type s{};
        s.name = name;
        s.name_size = sizeof name;
        std::vector<std::string> names;
        for (int status = MDB_mdr_get_first_cntry(mWa, &s); status == 0;
             status = MDB_mdr_get_next_cntry(mWa, &s))
            names.emplace_back(name);
        return names;
    }
    std::vector<std::string> States()
    {
        char name[151] = {};
        MDB_mdr_state_spell_sws_type s{};
        s.name = name;
        s.name_size = sizeof name;
        std::vector<std::string> names;
        for (int status = MDB_mdr_get_first_state(mWa, &s); status == 0;
             status = MDB_mdr_get_next_state(mWa, &s))
            names.emplace_back(name);
        return names;
    }
    // Whether the Bloom filter of the kind (0 cities, 1 states, 2 countries) holds the name
    // as a whole name.
    bool InBloom(std::uint8_t kind, const std::string& name)
    {
        EXPECT_EQ(MDB_blm_open_filter(&mWa->blm, mWa->mdr_file, kind), 0) << int{kind};
        const std::uint32_t hash = MDB_blm_get_hash_code(name.c_str());
        return (MDB_blm_lookup_hash_code(&mWa->blm, mWa->mdr_file, hash, kind) & 3) == 3;
    }

private:
    MDB_mdr_work_area_type* mWa;
    MDB_host_hooks_type mSaved;
};

// A name and whether the Bloom filter of its kind holds it.
struct V2Bloomed_t
{
    std::uint8_t kind;
    const char* name;
    bool kept;
};
} // namespace

namespace
{
// A country-mode index of two maps: Land (map 1) with Berg and Burg, Meer (map 2) with Dorf.
mdbw::MdrSpellSpec_t V2CountrySpec()
{
    mdbw::MdrSpellSpec_t spec;
    spec.maps = 2;
    spec.map_id_flags = 3;
    spec.no_state_tables = true;
    spec.countries = {{1, 1, 0, "Land"}, {2, 1, 0, "Meer"}};
    spec.country_alphas = {{1, 1, 0, ""}, {2, 1, 0, ""}};
    spec.country_spells = {{.name = "Land", .lloc = 1, .alpha = 1},
                           {.name = "Meer", .lloc = 3, .alpha = 2}};
    spec.streets = {{.name = "Hafen"}, {.name = "Markt"}, {.name = "Weg", .map = 2}};
    // One byte of body flags per street.
    spec.street_flags = 0x40;
    spec.country_llocs = {1, 2, 3};
    spec.cities = {{.name = "Berg", .region = 0x4001},
                   {.name = "Burg", .region = 0x4001},
                   {.name = "Dorf", .map = 2, .region = 0x4001}};
    return spec;
}

Bytes_t V2CountrySource()
{
    return mdbw::MdrSpellIndex(V2CountrySpec());
}
} // namespace

TEST(MdrTrimV2, CountryModeTrimReopensWithTheKeptPlaces)
{
    mdbw::MdrOpened_t opened({{"FAMILY.MDR", V2CountrySource()}});
    ASSERT_EQ(opened.Open(), 0);
    tst::ScratchFolder_t folder;
    mdr::Trimmer_t t(*opened.Wa());
    t.TrimMdr(folder.W("TRIM.MDR"), {101}, nullptr, nullptr);
    const std::string out = folder.Read("TRIM.MDR");
    mdbw::MdrOpened_t trimmed({{"FAMILY.MDR", Bytes_t(out.begin(), out.end())}});
    ASSERT_EQ(trimmed.Open(), 0);
    MDB_mdr_work_area_type* wa = trimmed.Wa();
    // Berg and Burg of Land, each a group of its own, with Land's spelling.
    ASSERT_EQ(wa->city_tbl.count, 2u);
    for (std::uint32_t n = 1; n <= 2; ++n)
    {
        MDB_mdr_ucity_type city{};
        ASSERT_EQ(MDB_mdr_get_city(wa, &city, n), 0);
        EXPECT_EQ(city.map_rnum, 1u);
        EXPECT_EQ(city.spell_rnum, 1u);
        EXPECT_NE(city.map_lbl & 0x800000, 0u);
    }
    // Land's spelling starts at its first kept location; Meer and its street are gone.
    ASSERT_EQ(wa->cntry_spell_tbl.count, 1u);
    MDB_mdr_ucntry_alpha_spl_type spell{};
    ASSERT_EQ(MDB_mdr_get_cntry_alpha_spl(wa, &spell, 1), 0);
    EXPECT_EQ(spell.first_alpha, 1u);
    EXPECT_EQ(spell.lloc_ref, 1u);
    EXPECT_EQ(wa->cntry_alpha_tbl.count, 1u);
    EXPECT_EQ(wa->cntry_lloc_tbl.count, 2u);
    // The blocked accelerator holds Land's block: its length field (10), flags 0x8000, the
    // second word 1, then Hafen and Markt by prefix and index.
    const std::uint32_t accel = t.NewHeader().Offset(mdr::hdr::kAccel);
    EXPECT_EQ(out.substr(accel, 11), std::string("\x15\x00\x80\x01\x00Ha\x00Ma\x01", 11));
    EXPECT_EQ(wa->state_spell_tbl.count, 0u);
    // The Bloom filters hold the kept map's places and nothing of the other.
    V2Finds_t finds(wa);
    const V2Bloomed_t bloomed[] = {{0, "Berg", true},
                                   {0, "Burg", true},
                                   {0, "Dorf", false},
                                   {2, "Land", true},
                                   {2, "Meer", false}};
    for (const V2Bloomed_t& b : bloomed)
        EXPECT_EQ(finds.InBloom(b.kind, b.name), b.kept) << b.name;
    // The word delimiter string is written once.
    const std::string delimiters = std::string(mdr::bloom_filter_t::m_delim_str) + '\0';
    const std::size_t first = out.find(delimiters);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(out.find(delimiters, first + 1), std::string::npos);
    EXPECT_EQ(t.NewHeader().U32(704), first);
}

namespace
{
// The state-mode twin of V2CountrySource: Ost (map 1) with Berg and Burg, West (map 2) with
// Dorf, both states of Land.
mdbw::MdrSpellSpec_t V2StateModeSpec()
{
    mdbw::MdrSpellSpec_t spec;
    spec.maps = 2;
    spec.map_id_flags = 3;
    spec.no_country_tables = true;
    spec.countries = {{1, 1, 0, "Land"}, {2, 1, 0, "Land"}};
    spec.states = {{1, 1, 1, "Ost"}, {2, 2, 1, "West"}};
    spec.state_alphas = {{1, 1, 1, ""}, {2, 2, 1, ""}};
    spec.state_spells = {{.name = "Ost", .lloc = 1, .alpha = 1},
                         {.name = "West", .lloc = 3, .alpha = 2}};
    spec.streets = {{.name = "Hafen"}, {.name = "Markt"}, {.name = "Weg", .map = 2}};
    spec.street_flags = 0x40;
    spec.state_llocs = {1, 2, 3};
    spec.cities = {{.name = "Berg", .region = 1},
                   {.name = "Burg", .region = 1},
                   {.name = "Dorf", .map = 2, .region = 2}};
    return spec;
}

Bytes_t V2StateModeSource()
{
    return mdbw::MdrSpellIndex(V2StateModeSpec());
}
} // namespace

TEST(MdrTrimV2, StateModeTrimReopensWithTheKeptPlaces)
{
    mdbw::MdrOpened_t opened({{"FAMILY.MDR", V2StateModeSource()}});
    ASSERT_EQ(opened.Open(), 0);
    tst::ScratchFolder_t folder;
    mdr::Trimmer_t t(*opened.Wa());
    t.TrimMdr(folder.W("TRIM.MDR"), {101}, nullptr, nullptr);
    const std::string out = folder.Read("TRIM.MDR");
    mdbw::MdrOpened_t trimmed({{"FAMILY.MDR", Bytes_t(out.begin(), out.end())}});
    ASSERT_EQ(trimmed.Open(), 0);
    MDB_mdr_work_area_type* wa = trimmed.Wa();
    ASSERT_EQ(wa->city_tbl.count, 2u);
    for (std::uint32_t n = 1; n <= 2; ++n)
    {
        MDB_mdr_ucity_type city{};
        ASSERT_EQ(MDB_mdr_get_city(wa, &city, n), 0);
        EXPECT_EQ(city.spell_rnum, 1u);
    }
    // Ost's spelling: its first kept location and its block of both cities in the state city
    // table.
    ASSERT_EQ(wa->state_spell_tbl.count, 1u);
    MDB_mdr_ustate_alpha_spl_type spell{};
    ASSERT_EQ(MDB_mdr_get_state_alpha_spl(wa, &spell, 1), 0);
    EXPECT_EQ(spell.lloc_ref, 1u);
    EXPECT_EQ(spell.city_list_start, 1u);
    for (std::uint32_t n = 1; n <= 2; ++n)
    {
        std::uint32_t city = 0;
        ASSERT_EQ(MDB_mdr_get_state_city_id(wa, n, &city), 0);
        EXPECT_EQ(city, n);
    }
    EXPECT_EQ(wa->state_lloc_tbl.count, 2u);
    EXPECT_EQ(wa->cntry_spell_tbl.count, 0u);
    EXPECT_EQ(t.NewHeader().Size(mdr::hdr::kCntryLloc), 0u);
    V2Finds_t finds(wa);
    const V2Bloomed_t bloomed[] = {
        {0, "Berg", true}, {0, "Dorf", false}, {1, "Ost", true}, {1, "West", false}};
    for (const V2Bloomed_t& b : bloomed)
        EXPECT_EQ(finds.InBloom(b.kind, b.name), b.kept) << b.name;
}

TEST(MdrTrimV2, TypeAheadFindsTheKeptPlacesThroughTheirMaps)
{
    // The trimmed index names its cities, countries and states by the labels of their maps,
    // which map 1 lends here.
    for (const bool country : {true, false})
    {
        mdbw::LabelArea_t area;
        const auto label = [&area](const char* text)
        { return area.Add(mdbw::EightBitLabel(text)); };
        mdbw::MdrSpellSpec_t spec = country ? V2CountrySpec() : V2StateModeSpec();
        spec.cities[0].label = label("Berg");
        spec.cities[1].label = label("Burg");
        const char* place = country ? "Land" : "Ost";
        (country ? spec.country_alphas : spec.state_alphas)[0].label = label(place);
        mdbw::MdrOpened_t opened({{"FAMILY.MDR", mdbw::MdrSpellIndex(spec)}});
        ASSERT_EQ(opened.Open(), 0);
        tst::ScratchFolder_t folder;
        mdr::Trimmer_t(*opened.Wa()).TrimMdr(folder.W("TRIM.MDR"), {101}, nullptr, nullptr);
        const std::string out = folder.Read("TRIM.MDR");
        mdbw::MdrOpened_t trimmed({{"FAMILY.MDR", Bytes_t(out.begin(), out.end())}});
        ASSERT_EQ(trimmed.Open(), 0);
        mdbw::MdrMembers_t members({{1, mdbt::LabelTile(area, 9)}});
        V2Finds_t finds(trimmed.Wa());
        EXPECT_EQ(finds.Cities(), (std::vector<std::string>{"Berg", "Burg"})) << place;
        EXPECT_EQ(country ? finds.Countries() : finds.States(), std::vector<std::string>{place});
    }
}

namespace
{
// The index of V2CountrySource with features: Anker (group 2) first, then group 1: Bach linking
// forward to the second Bach, the second Bach, Dom (city field 0x8000) and Eck on the dropped map.
mdbw::MdrSpellSpec_t V2FeatSpec(std::uint8_t first_group = 1, std::uint32_t extra_width = 0,
                                const std::string& long_name = "")
{
    mdbw::MdrSpellSpec_t spec = V2CountrySpec();
    spec.feats.flags = 0x10;
    spec.feats.link_width = 1;
    spec.feats.extra_width = extra_width;
    spec.feats.features = {{.name = "Anker"},
                           {.name = "Bach", .group = first_group, .link = 3},
                           {.name = "Bach", .group = first_group},
                           {.name = "Dom", .group = first_group, .subtype = 1, .city = 0x8000},
                           {.name = long_name.empty() ? "Eck" : long_name,
                            .map = long_name.empty() ? 2u : 1u,
                            .group = first_group}};
    return spec;
}

Bytes_t V2FeatSource(std::uint8_t first_group = 1, std::uint32_t extra_width = 0,
                     const std::string& long_name = "")
{
    return mdbw::MdrSpellIndex(V2FeatSpec(first_group, extra_width, long_name));
}

struct V2Trimmed_t
{
    explicit V2Trimmed_t(const Bytes_t& source) : opened({{"FAMILY.MDR", source}})
    {
        EXPECT_EQ(opened.Open(), 0);
        trimmer = std::make_unique<V2Probe_t>(*opened.Wa());
    }
    void Trim(const std::string& name = "TRIM.MDR")
    {
        try
        {
            trimmer->TrimMdr(folder.W(name), {101}, nullptr, nullptr);
        }
        catch (const mdr::Exception_t& e)
        {
            FAIL() << "trim failed at " << e.File() << ":" << e.Line();
        }
        out = folder.Read(name);
        trimmed = std::make_unique<mdbw::MdrOpened_t>(
            std::map<std::string, Bytes_t>{{"FAMILY.MDR", Bytes_t(out.begin(), out.end())}});
        ASSERT_EQ(trimmed->Open(), 0);
    }
    mdbw::MdrOpened_t opened;
    tst::ScratchFolder_t folder;
    std::unique_ptr<V2Probe_t> trimmer;
    std::string out;
    std::unique_ptr<mdbw::MdrOpened_t> trimmed;
};
} // namespace

TEST(MdrTrimV2, FeaturesFollowTheGroupOrderWithTheirLinksAndRunFlags)
{
    V2Trimmed_t t(V2FeatSource());
    t.Trim();
    MDB_mdr_work_area_type* wa = t.trimmed->Wa();
    const mdr::pckd_mdr_hdr_type& h = t.trimmer->NewHeader();
    // Group record j names feature j: both Bachs, then Dom.
    ASSERT_EQ(wa->feat_tbl.count, 3u);
    EXPECT_EQ(t.out.substr(h.Offset(mdr::hdr::kFeatHdr), 2), std::string("\x01\x01", 2));
    EXPECT_EQ(t.out.substr(h.Offset(mdr::hdr::kFeatGrp), 6),
              std::string("\x00\x81\x00\x02\x01\x83", 6));
    // The first Bach's forward link is patched to the second; Dom's city field is kept.
    MDB_mdr_ufeat_type feature{};
    ASSERT_EQ(MDB_mdr_get_feat_ex(wa, &feature, 1, false), 0);
    EXPECT_EQ(feature.link, 2u);
    ASSERT_EQ(MDB_mdr_get_feat_ex(wa, &feature, 2, false), 0);
    EXPECT_EQ(feature.link, 0u);
    ASSERT_EQ(MDB_mdr_get_feat_ex(wa, &feature, 3, false), 0);
    EXPECT_EQ(feature.city, 0x8000u);
    // The name accelerator, the last table made: Bach and Dom by their first four characters.
    const auto& accel = t.trimmer->Accel();
    ASSERT_FALSE(accel.empty());
    EXPECT_EQ(h.Flags(mdr::hdr::kFeat) >> 5 & 7, accel.size());
    ASSERT_EQ(accel.back().elements.size(), 2u);
    EXPECT_EQ(std::string(accel.back().elements[1].prefix.data()), "Dom");
    EXPECT_EQ(accel.back().elements[1].index, 3u);
}

TEST(MdrTrimV2, FeaturesOfAnotherFirstGroupTypeGiveEmptyTables)
{
    // A first header record of group type 2; no kept features at all; kept features of group
    // type 2 only. The source's header and group tables are never carried over.
    mdbw::MdrSpellSpec_t dropped = V2CountrySpec();
    dropped.feats.features = {{.name = "Eck", .map = 2, .group = 1}};
    mdbw::MdrSpellSpec_t other_group = V2CountrySpec();
    other_group.feats.features = {{.name = "Anker"}, {.name = "Eck", .map = 2, .group = 1}};
    for (const Bytes_t& source :
         {V2FeatSource(2), mdbw::MdrSpellIndex(dropped), mdbw::MdrSpellIndex(other_group)})
    {
        V2Trimmed_t t(source);
        t.Trim();
        const mdr::pckd_mdr_hdr_type& h = t.trimmer->NewHeader();
        const std::uint32_t at = h.Offset(mdr::hdr::kFeat);
        for (const std::uint32_t d :
             {mdr::hdr::kFeat, mdr::hdr::kFeatHdr, mdr::hdr::kFeatGrp, mdr::hdr::kFeatLbl})
        {
            EXPECT_EQ(h.Offset(d), at) << d;
            EXPECT_EQ(h.Size(d), 0u) << d;
        }
        EXPECT_EQ(t.trimmed->Wa()->feat_grp_tbl.count, 0u);
    }
}

TEST(MdrTrimV2, TheSourcesFeatureIndexIsNotCarriedOver)
{
    mdbw::MdrSpellSpec_t spec = V2FeatSpec();
    spec.feats.index_block = 2;
    V2Trimmed_t t(mdbw::MdrSpellIndex(spec));
    t.Trim();
    ASSERT_NE(t.trimmer->SourceHeader().Size(mdr::hdr::kFeatNdx), 0u);
    const mdr::pckd_mdr_hdr_type& h = t.trimmer->NewHeader();
    EXPECT_EQ(h.Offset(mdr::hdr::kFeatNdx), h.Offset(mdr::hdr::kFeat));
    EXPECT_EQ(h.Size(mdr::hdr::kFeatNdx), 0u);
    EXPECT_EQ(t.trimmed->Wa()->feat_ndx_tbl.count, 0u);
}

TEST(MdrTrimV2, FeatureCityNumbersFollowTheKeptCities)
{
    // Aach (dropped map) comes first, so the kept Berg and Burg move down one place. Index
    // city numbers (top bit) are renumbered only when the feature flags say they name index
    // cities (bit 4); Bach's link names Anker, which is never written.
    struct Case_t
    {
        std::uint32_t flags;
        std::uint32_t cities[3];
    };
    const Case_t cases[] = {{0x10, {0x8002, 0x0003, 0x8001}}, {0, {0x8003, 0x0003, 0x8002}}};
    for (const Case_t& c : cases)
    {
        mdbw::MdrSpellSpec_t spec = V2CountrySpec();
        spec.cities.insert(spec.cities.begin(), {.name = "Aach", .map = 2, .region = 0x4001});
        spec.feats.flags = c.flags;
        spec.feats.link_width = 1;
        spec.feats.features = {{.name = "Anker"},
                               {.name = "Bach", .group = 1, .city = 0x8003, .link = 1},
                               {.name = "Dom", .group = 1, .city = 0x0003},
                               {.name = "Eck", .group = 1, .city = 0x8002}};
        V2Trimmed_t t(mdbw::MdrSpellIndex(spec));
        t.Trim();
        for (std::uint32_t n = 1; n <= 3; ++n)
        {
            MDB_mdr_ufeat_type feature{};
            ASSERT_EQ(MDB_mdr_get_feat_ex(t.trimmed->Wa(), &feature, n, false), 0);
            EXPECT_EQ(feature.city, c.cities[n - 1]) << c.flags << " " << n;
            EXPECT_EQ(feature.link, 0u) << n;
        }
    }
}

TEST(MdrTrimV2, OversizedFeatureRecordsAndNamesAreRefused)
{
    for (const Bytes_t& source : {V2FeatSource(1, 6), V2FeatSource(1, 0, std::string(200, 'x'))})
    {
        V2Trimmed_t t(source);
        EXPECT_THROW(t.trimmer->TrimMdr(t.folder.W("TRIM.MDR"), {101}, nullptr, nullptr),
                     mdr::Exception_t);
    }
}

TEST(MdrTrimV2, ThreeHundredFeaturesTakeTwoByteGroupNumbers)
{
    mdbw::MdrSpellSpec_t spec = V2CountrySpec();
    for (std::uint32_t k = 0; k < 300; ++k)
        spec.feats.features.push_back({.name = "F" + std::to_string(1000 + k), .group = 1});
    V2Trimmed_t t(mdbw::MdrSpellIndex(spec));
    t.Trim();
    const mdr::pckd_mdr_hdr_type& h = t.trimmer->NewHeader();
    EXPECT_EQ(t.out.substr(h.Offset(mdr::hdr::kFeatHdr), 3), std::string("\x01\x01\x00", 3));
    EXPECT_EQ(h.Size(mdr::hdr::kFeatGrp), 300u * 3);
    // Every name differs, so every record starts a run.
    EXPECT_EQ(t.out.substr(h.Offset(mdr::hdr::kFeatGrp), 6),
              std::string("\x00\x01\x80\x00\x02\x80", 6));
}

TEST(MdrTrimV2, ASharedIndirectionRecordIsCopiedOncePerFeature)
{
    mdbw::MdrSpellSpec_t spec = V2CountrySpec();
    spec.feats.label_records = {{0x11, 0, 0, 0x80}, {0x22, 0, 0, 0x80}};
    spec.feats.features = {{.name = "Bach", .group = 1, .indirect = 2},
                           {.name = "Dom", .group = 1, .indirect = 2}};
    V2Trimmed_t t(mdbw::MdrSpellIndex(spec));
    t.Trim();
    const mdr::pckd_mdr_hdr_type& h = t.trimmer->NewHeader();
    EXPECT_EQ(t.out.substr(h.Offset(mdr::hdr::kFeatLbl), h.Size(mdr::hdr::kFeatLbl)),
              std::string("\x22\x00\x00\x80\x22\x00\x00\x80", 8));
    // The label fields (behind the map number and the position) name copies 1 and 2.
    const std::uint32_t rec = h.RecSize(mdr::hdr::kFeat);
    const std::uint32_t at = h.Offset(mdr::hdr::kFeat);
    EXPECT_EQ(t.out.substr(at + 4, 3), std::string("\x01\x00\x40", 3));
    EXPECT_EQ(t.out.substr(at + rec + 4, 3), std::string("\x02\x00\x40", 3));
}

TEST(MdrTrimV2, TwoByteLabelsMakeNoFeatureAcceleratorAndKeepTheFlags)
{
    mdbw::MdrSpellSpec_t spec = V2FeatSpec();
    spec.feats.accelerator = true;
    V2Trimmed_t t(mdbw::MdrSpellIndex(spec));
    t.trimmer->TwoByteLabels();
    t.Trim();
    EXPECT_TRUE(t.trimmer->Accel().empty());
    // The source's accelerator number (3) stays.
    EXPECT_EQ(t.trimmer->NewHeader().Flags(mdr::hdr::kFeat) >> 5 & 7, 3u);
}

TEST(MdrTrimV2, TheFeatureAcceleratorNumberReplacesTheSources)
{
    // The source names accelerator 4 in its feature flags; the trimmed file names its own.
    Bytes_t source = V2FeatSource();
    source[mdr::hdr::kFeat + 10] =
        static_cast<std::uint8_t>((source[mdr::hdr::kFeat + 10] & 0x1F) | 4 << 5);
    V2Trimmed_t t(source);
    t.Trim();
    const auto& accel = t.trimmer->Accel();
    ASSERT_FALSE(accel.empty());
    EXPECT_EQ(accel.back().kind, 0xFF);
    EXPECT_EQ(t.trimmer->NewHeader().Flags(mdr::hdr::kFeat) >> 5 & 7, accel.size());
}

// The companion feature file's header, read by its layout.
struct V2FbnReader_t
{
    const std::string& file;
    std::uint32_t U8(std::size_t at) const { return static_cast<std::uint8_t>(file.at(at)); }
    std::uint32_t U16(std::size_t at) const { return U8(at) | U8(at + 1) << 8; }
    std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
    // The (offset, size) words of its tables, in file order: map ids, features, label
    // indirection, feature headers, groups, feature lists of kinds 0, 4, 2, 3, 5, accelerators.
    static constexpr std::uint32_t kTables[][2] = {{27, 31},   {67, 71},   {81, 85},   {41, 45},
                                                   {55, 59},   {95, 99},   {109, 113}, {123, 127},
                                                   {137, 141}, {151, 155}, {165, 169}};
    // Source header record sizes copied into the header: (header word, source word).
    static constexpr std::uint32_t kSourceSizes[][2] = {{89, 506}, {103, 51},  {117, 65},
                                                        {131, 79}, {145, 478}, {159, 492}};
    static constexpr std::uint32_t kZeros[] = {2, 25, 105, 119, 133, 147, 161, 173};
};

TEST(MdrTrimV2, TrimOptionsWriteTheFeatureFileBesideTheIndex)
{
    V2Trimmed_t plain(V2FeatSource());
    plain.Trim("PLAIN.mdr");
    EXPECT_FALSE(std::filesystem::exists(plain.folder.Path("PLAIN.fbn")));

    V2Trimmed_t t(V2FeatSource());
    t.trimmer->SetTrimOptions(1);
    t.Trim("TRIM.mdr");
    const std::string fbn = t.folder.Read("TRIM.fbn");
    ASSERT_GE(fbn.size(), 181u);
    const V2FbnReader_t r{fbn};
    const mdr::pckd_mdr_hdr_type& index = t.trimmer->NewHeader();
    const mdr::pckd_mdr_hdr_type& source = t.trimmer->SourceHeader();
    EXPECT_EQ(r.U16(0), 177u);
    EXPECT_EQ(fbn.substr(4, 7), t.out.substr(14, 7));
    EXPECT_EQ(fbn.substr(11, 12), "000-00000-00");
    EXPECT_EQ(r.U16(23), 2u);
    for (const std::uint32_t at : V2FbnReader_t::kZeros)
        EXPECT_EQ(at == 2 || at == 25 ? r.U16(at) : r.U32(at), 0u) << at;
    // The tables follow each other from 177 to the end of the file.
    std::uint32_t end = 177;
    for (const auto& [offset, size] : V2FbnReader_t::kTables)
    {
        EXPECT_EQ(r.U32(offset), end) << offset;
        end = r.U32(offset) + r.U32(size);
    }
    EXPECT_EQ(end, fbn.size());
    for (const auto& [at, from] : V2FbnReader_t::kSourceSizes)
        EXPECT_EQ(r.U16(at), source.U16(from)) << at;
    EXPECT_EQ(r.U32(91), source.U32(508));
    // Flags words: the index's map id, feature header and group flags; the feature flags with
    // the file's own accelerator, its only table.
    EXPECT_EQ(r.U32(37), index.U32(39));
    EXPECT_EQ(r.U32(51), index.U32(151));
    EXPECT_EQ(r.U32(63), index.U32(163));
    EXPECT_EQ(r.U32(77) & ~0xE0u, index.U32(177) & ~0xE0u);
    EXPECT_EQ(r.U32(77) >> 5 & 7, 1u);
    // One map id at 177; the kept map's four features in the version-1 layout, with a header
    // record of group types 1 and 2.
    EXPECT_EQ(r.U16(35), 4u);
    EXPECT_EQ(r.U32(31), 4u);
    EXPECT_EQ(r.U32(177), 101u);
    ASSERT_NE(r.U16(75), 0u);
    EXPECT_EQ(r.U32(71), 4u * r.U16(75));
    EXPECT_EQ(r.U32(45), 2u * r.U16(49));
}

TEST(MdrTrimV2, FeatureFilePathReplacesTheFirstMdrOfTheFileName)
{
    EXPECT_EQ(V2Probe_t::FbnPath(L"a.mdr"), L"a.fbn");
    EXPECT_EQ(V2Probe_t::FbnPath(L"/m/a.mdr.mdr"), L"/m/a.fbn.mdr");
    for (const std::wstring path : {L"X.MDR", L"/d.mdr/x.mdr"})
        EXPECT_THROW(V2Probe_t::FbnPath(path), mdr::Exception_t);
}

TEST(MdrTrimV2, TheEngineReadsTheTrimmedCityLocationBlocks)
{
    // Berg names country locations 1 and 2 (Hafen, Markt), Burg location 2; the engine finds
    // them through the blocks.
    mdbw::MdrSpellSpec_t spec = V2CountrySpec();
    spec.city_flags = 0x100;
    spec.cities[0].lloc = 1;
    spec.cities[0].group_start = true;
    spec.cities[1].lloc = 3;
    spec.cities[1].group_start = true;
    spec.city_llocs = {1, 2, 2};
    V2Trimmed_t t(mdbw::MdrSpellIndex(spec));
    t.Trim();
    MDB_mdr_work_area_type* wa = t.trimmed->Wa();
    EXPECT_EQ(wa->city_lloc_tbl.size, 2u);
    const std::vector<std::vector<std::uint32_t>> want = {{1, 2}, {2}};
    for (std::uint32_t city = 1; city <= 2; ++city)
    {
        MDB_mdr_city_lloc_blk_info_type block{};
        ASSERT_EQ(MDB_mdr_get_city_lloc_blk_info(wa, city, &block), 0) << city;
        ASSERT_EQ(block.entries, want[city - 1].size()) << city;
        for (std::uint32_t e = 1; e <= block.entries; ++e)
        {
            // An entry plus the block's base is the country location's record number.
            std::uint32_t value = 0;
            ASSERT_EQ(MDB_mdr_get_bit_pckd_city_lloc_sc_ndx(wa, &value, block.start, 0,
                                                            block.entry_bits, e - 1),
                      0);
            EXPECT_EQ(value + block.base, want[city - 1][e - 1]) << city << " " << e;
            MDB_mdr_ustreet_type location{};
            EXPECT_EQ(MDB_mdr_get_lloc_rec(wa, &location, e, 1, 1, &block), 0);
        }
    }
}

TEST(MdrTrimV2, LinksHoldForAGroupTableInReverseFeatureOrder)
{
    // Bach links to Dom; the group table lists Eck, Dom, Bach.
    mdbw::MdrSpellSpec_t spec = V2CountrySpec();
    spec.feats.link_width = 1;
    spec.feats.reverse_groups = true;
    spec.feats.features = {{.name = "Bach", .group = 1, .link = 2},
                           {.name = "Dom", .group = 1},
                           {.name = "Eck", .group = 1}};
    V2Trimmed_t t(mdbw::MdrSpellIndex(spec));
    t.Trim();
    const std::uint32_t links[] = {0, 0, 2};
    for (std::uint32_t n = 1; n <= 3; ++n)
    {
        MDB_mdr_ufeat_type feature{};
        ASSERT_EQ(MDB_mdr_get_feat_ex(t.trimmed->Wa(), &feature, n, false), 0);
        EXPECT_EQ(feature.link, links[n - 1]) << n;
    }
}

TEST(MdrTrimV2, AnEighthAcceleratorTableIsRefused)
{
    // Each flags word holds the table number in three bits: the blocked accelerator, the city
    // and the feature name accelerators all stop before writing an eighth table's number.
    mdbw::MdrSpellSpec_t places;
    places.maps = 1;
    places.countries = {{1, 1, 0, "Land"}};
    places.streets = {{.name = "Hafen"}};
    places.country_llocs = {1};
    struct Case_t
    {
        Bytes_t source;
        std::vector<std::uint32_t> maps;
        std::uint32_t descriptor;
        std::function<void(V2Probe_t&)> pack;
    };
    const Case_t cases[] = {
        {mdbw::MdrSpellIndex(places),
         {1},
         mdr::hdr::kCntryLloc,
         [](V2Probe_t& p)
         {
             p.Modes(true, false);
             p.CntryLlocs() = {1};
             p.Spells() = {{.spell_rnum = 1, .new_lloc_start = 1, .new_lloc_cnt = 1}};
             p.create_blocked_sc_accel_tbl();
         }},
        {V2CitySource(),
         {1},
         mdr::hdr::kCity,
         [](V2Probe_t& p)
         {
             p.Modes(false, true);
             V2CityIdsOf(p);
             std::uint32_t size = 0;
             p.Cities({1, 2, 3, 6}, size);
         }},
        {V2FeatSource(), {}, mdr::hdr::kFeat, [](V2Probe_t& p) { p.Features(5000); }},
    };
    for (const Case_t& c : cases)
    {
        V2Fixture_t f(c.source, c.maps, {101});
        f.probe->MadeAccelTables(7);
        const std::uint32_t flags = f.probe->NewHeader().Flags(c.descriptor);
        EXPECT_THROW(c.pack(*f.probe), mdr::Exception_t) << c.descriptor;
        EXPECT_EQ(f.probe->NewHeader().Flags(c.descriptor), flags) << c.descriptor;
    }
}

TEST(MdrTrimV2, AStateModeTrimCarriesNoZoneTable)
{
    mdbw::MdrSpellSpec_t spec = V2StateModeSpec();
    spec.country_zones = {{1, 1}};
    V2Trimmed_t t(mdbw::MdrSpellIndex(spec));
    t.Trim();
    ASSERT_NE(t.trimmer->SourceHeader().Size(mdr::hdr::kCntryZone), 0u);
    EXPECT_EQ(t.trimmer->NewHeader().Size(mdr::hdr::kCntryZone), 0u);
    EXPECT_EQ(t.trimmed->Wa()->cntry_zone_tbl.count, 0u);
}

TEST(MdrTrimV2, FeatureFlagsBit12KeepTheVersion1Writers)
{
    // Every kept feature in source order (Anker of group type 2 too), with a header record
    // per group type.
    mdbw::MdrSpellSpec_t spec = V2FeatSpec();
    spec.feats.flags |= 0x1000;
    V2Trimmed_t t(mdbw::MdrSpellIndex(spec));
    t.Trim();
    EXPECT_EQ(t.trimmed->Wa()->feat_tbl.count, 4u);
    EXPECT_EQ(t.trimmed->Wa()->feat_hdr_tbl.count, 2u);
    // With a trim option the companion file is written, then the trim stops.
    V2Trimmed_t with_options(mdbw::MdrSpellIndex(spec));
    with_options.trimmer->SetTrimOptions(1);
    EXPECT_THROW(
        with_options.trimmer->TrimMdr(with_options.folder.W("TRIM.mdr"), {101}, nullptr, nullptr),
        mdr::Assert_t);
    EXPECT_TRUE(std::filesystem::exists(with_options.folder.Path("TRIM.fbn")));
    EXPECT_FALSE(std::filesystem::exists(with_options.folder.Path("TRIM.mdr")));
}
