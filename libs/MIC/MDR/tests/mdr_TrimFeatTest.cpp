#include "MIC/MDR/mdr_Trimmer.h"

#include "mdr_FeatSource.h"

#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/index/mdb_MdrRecords.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{
using mdbw::Bytes_t;

class FeatProbe_t : public mdr::Trimmer_t
{
public:
    using mdr::Trimmer_t::Trimmer_t;
    void Prepare(const std::vector<unsigned>& maps, int fd)
    {
        EstimateSize(maps);
        mOutFd = fd;
    }
    std::vector<mdr::feat_flist_type>& Flists() { return mFeatFlists; }
    void SetMask(std::uint32_t mask) { mFeatRnumChangedMask = mask; }
    void KeptFinders(std::uint32_t count)
    {
        mKeptPcodeFndrRnums.clear();
        for (std::uint32_t i = 1; i <= count; ++i)
            mKeptPcodeFndrRnums.push_back(i);
    }
    std::vector<std::uint32_t>& KeptCntryAlpha() { return mKeptCntryAlphaRnums; }
    std::vector<std::uint32_t>& KeptCntrySpell() { return mKeptCntrySpellRnums; }
    std::vector<std::uint32_t>& FirstLlocs() { return mScFirstLlocRnums; }
    std::multimap<std::uint32_t, std::uint32_t>& CntryCities() { return mCntryCityMap; }
    std::map<std::uint32_t, std::uint32_t>& CityRefs() { return mKeptCityRefMap; }
};

struct FeatFixture_t
{
    explicit FeatFixture_t(const Bytes_t& source) : opened({{"FAMILY.MDR", source}})
    {
        EXPECT_EQ(opened.Open(), 0);
        fd = ::open(folder.Path("out.bin").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    }
    ~FeatFixture_t() { ::close(fd); }
    Bytes_t Out() const
    {
        const std::string s = folder.Read("out.bin");
        return Bytes_t(s.begin(), s.end());
    }
    // The whole trim of the source to the maps; the trimmed file's bytes.
    Bytes_t Trim(const std::vector<unsigned>& maps)
    {
        mdr::Trimmer_t t(*opened.Wa());
        t.TrimMdr(folder.W("T.MDR"), maps, nullptr, nullptr);
        const std::string s = folder.Read("T.MDR");
        return Bytes_t(s.begin(), s.end());
    }

    mdbw::MdrOpened_t opened;
    tst::ScratchFolder_t folder;
    int fd = -1;
};

std::uint32_t FeatTestLe(const Bytes_t& b, std::size_t at, unsigned width)
{
    std::uint32_t v = 0;
    for (unsigned i = 0; i < width; ++i)
        v |= std::uint32_t{b.at(at + i)} << (8 * i);
    return v;
}

// A feature table of raw records (map number 1 byte) and map-id lists: map m owns features
// `owned[m]`.
Bytes_t FeatRawSource(const Bytes_t& records, std::uint16_t rec_size, std::uint32_t flags,
                      const std::vector<std::vector<std::uint32_t>>& owned,
                      const Bytes_t& labels = {}, std::uint16_t label_rec = 0)
{
    mdbw::MdrWriter_t w;
    std::vector<mdbw::MdrMapRnums_t> maps(owned.size());
    for (std::size_t m = 0; m < owned.size(); ++m)
    {
        maps[m].id = static_cast<std::uint32_t>(101 + m);
        maps[m].lists[0] = owned[m];
        maps[m].lists[1] = owned[m];
    }
    w.PutMapIds(maps, {1, 1, 0, 0, 0, 0, 0, 0, 0});
    w.PutTable(167, records, rec_size, flags);
    if (!labels.empty())
        w.PutTable(498, labels, label_rec);
    w.Put32(310, 0x800);
    w.Put32(324, 0x800);
    return w.Bytes();
}

// The whole trim, reopened with the engine's readers: the kept maps' features, phones,
// states and countries are there, nothing of the dropped map.
TEST(MdrTrimFeat, TrimmedIndexReopensWithTheKeptRecordsOnly)
{
    FeatFixture_t f(mdrtest::FeatSourceBytes());
    const Bytes_t out = f.Trim({101, 102});
    mdbw::MdrOpened_t trimmed({{"FAMILY.MDR", out}});
    ASSERT_EQ(trimmed.Open(), 0);
    MDB_mdr_work_area_type* wa = trimmed.Wa();

    // Features 1, 2, 4, 5, 7, 8 of the source (maps 1 and 2), in source order.
    ASSERT_EQ(wa->feat_tbl.count, 6u);
    for (std::uint32_t n = 1; n <= 6; ++n)
    {
        MDB_mdr_ufeat_type feat{};
        ASSERT_EQ(MDB_mdr_get_feat(wa, &feat, n), 0);
        EXPECT_EQ(feat.map_rnum, (n - 1) % 2 + 1) << n;
    }
    // Group records name every kept feature once; the header ranges cover them.
    ASSERT_EQ(wa->feat_grp_tbl.count, 6u);
    std::vector<std::uint32_t> named;
    for (std::uint32_t g = 1; g <= 6; ++g)
    {
        std::uint32_t values[2];
        ASSERT_EQ(MDB_mdr_get_feat_grp_rec(wa, values, g), 0);
        named.push_back(values[1] & 0x7F);
        EXPECT_EQ(values[0], 0u) << "the third map's sub-type 1 is gone";
    }
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(wa->feat_hdr_tbl.count, 2u);

    // Phones: the third map's records are gone; index entries move to the next kept record.
    EXPECT_EQ(wa->phone_tbl.count, 2u);
    const std::uint32_t phones = FeatTestLe(out, 568, 4);
    EXPECT_EQ(out.at(phones), 0x11);
    EXPECT_EQ(out.at(phones + 2), 0x33);
    EXPECT_EQ(out.at(phones + 1) & 3, 1);
    EXPECT_EQ(out.at(phones + 3) & 3, 2);
    const std::uint32_t ndx = FeatTestLe(out, 584, 4);
    EXPECT_EQ(Bytes_t(out.begin() + ndx, out.begin() + ndx + 6), (Bytes_t{1, 2, 2, 3, 3, 0}));
    // The second set: the record before the first kept one leaves its index entry 0.
    const std::uint32_t phones2 = FeatTestLe(out, 732, 4);
    EXPECT_EQ(FeatTestLe(out, 736, 4), 2u);
    EXPECT_EQ(Bytes_t(out.begin() + phones2, out.begin() + phones2 + 2), (Bytes_t{0x66, 2}));
    const std::uint32_t ndx2 = FeatTestLe(out, 740, 4);
    EXPECT_EQ(Bytes_t(out.begin() + ndx2, out.begin() + ndx2 + 3), (Bytes_t{0, 1, 2}));
    const std::uint32_t acode = FeatTestLe(out, 748, 4);
    EXPECT_EQ(Bytes_t(out.begin() + acode, out.begin() + acode + 4),
              (Bytes_t{0x31, 0x32, 0x33, 0x34}));

    // States and countries: the alpha records of maps 1 and 2 and the spelling that names them.
    ASSERT_EQ(wa->state_alpha_tbl.count, 2u);
    ASSERT_EQ(wa->state_spell_tbl.count, 1u);
    ASSERT_EQ(wa->cntry_alpha_tbl.count, 2u);
    ASSERT_EQ(wa->cntry_spell_tbl.count, 1u);
    for (std::uint32_t a = 1; a <= 2; ++a)
    {
        MDB_mdr_ustate_alpha_type alpha{};
        ASSERT_EQ(MDB_mdr_get_state_alpha(wa, &alpha, a), 0);
        EXPECT_EQ(alpha.map_rnum, a);
        // Bit 23 marks the first record of a state: only the first.
        EXPECT_EQ(alpha.map_lbl, 0x100 + a + (a == 1 ? 0x800000u : 0u));
        MDB_mdr_ucntry_alpha_type country{};
        ASSERT_EQ(MDB_mdr_get_cntry_alpha(wa, &country, a), 0);
        EXPECT_EQ(country.map_lbl, 0x200 + a + (a == 1 ? 0x800000u : 0u));
    }
    MDB_mdr_ucntry_alpha_spl_type spell{};
    ASSERT_EQ(MDB_mdr_get_cntry_alpha_spl(wa, &spell, 1), 0);
    EXPECT_EQ(spell.first_alpha, 1u);
    EXPECT_EQ(spell.state_list_start, 1u);
    std::uint32_t state_spell = 0;
    ASSERT_EQ(MDB_mdr_get_cntry_state_id(wa, 1, &state_spell), 0);
    EXPECT_EQ(state_spell, 1u);
}

// Narrower map numbers shorten each record; a link to a later feature is patched into the
// right bytes of the earlier record.
TEST(MdrTrimFeat, ForwardLinksArePatchedIntoNarrowerRecords)
{
    // 300 maps make source map numbers 2 bytes wide; two kept maps need 1. Records: map (2),
    // position (3), label (3), link (1), extra (1). Feature 1 (map 1) links to feature 3.
    const std::uint32_t flags = 1 << 14 | 1 << 17;
    std::vector<std::vector<std::uint32_t>> owned(300);
    owned[0] = {1, 3};
    owned[1] = {2};
    Bytes_t records;
    const std::uint32_t fields[3][3] = {{1, 3, 0x51}, {2, 0, 0x52}, {1, 0, 0x53}};
    for (const auto& r : fields)
        records = mdbw::Concat({records, mdbw::MdrLe(r[0], 2), mdbw::MdrLe(0xA0B0C0, 3),
                                mdbw::MdrLe(0x10, 3), mdbw::MdrLe(r[1], 1), mdbw::MdrLe(r[2], 1)});
    // The raw source's map numbers are 2 bytes: rebuild it with them.
    mdbw::MdrWriter_t w;
    std::vector<mdbw::MdrMapRnums_t> maps(300);
    for (std::size_t m = 0; m < 300; ++m)
    {
        maps[m].id = static_cast<std::uint32_t>(101 + m);
        maps[m].lists[0] = maps[m].lists[1] = owned[m];
    }
    w.PutMapIds(maps, {1, 1, 0, 0, 0, 0, 0, 0, 0});
    w.PutTable(167, records, 10, flags);
    FeatFixture_t f(w.Bytes());
    FeatProbe_t t(*f.opened.Wa());
    t.Prepare({101, 102}, f.fd);
    EXPECT_EQ(t.pack_feat_tbl(0), 27u);
    EXPECT_EQ(t.NewHeader().RecSize(mdr::hdr::kFeat), 9u);
    const Bytes_t out = f.Out();
    const Bytes_t expected = {1, 0xC0, 0xB0, 0xA0, 0x10, 0, 0, 3, 0x51,
                              2, 0xC0, 0xB0, 0xA0, 0x10, 0, 0, 0, 0x52,
                              1, 0xC0, 0xB0, 0xA0, 0x10, 0, 0, 0, 0x53};
    EXPECT_EQ(out, expected);
}

// Records as wide as their flags allow (20 bytes here) are handled whole; a record shorter
// than its fields and a label indirection record over 18 bytes are refused.
TEST(MdrTrimFeat, RecordSizesAreCheckedAgainstTheirFields)
{
    // Map 1, position 4, label 4, city 5 (flags 3 << 2), link 3, extra 3: 20 bytes.
    const std::uint32_t flags = 0x1 | 3 << 2 | 0x100 | 0x200 | 3 << 14 | 3 << 17;
    Bytes_t rec = mdbw::Concat({mdbw::MdrLe(1, 1),
                                mdbw::MdrLe(0x01020304, 4),
                                mdbw::MdrLe(0x05060708, 4),
                                mdbw::MdrLe(0x0A0B0C0D, 4),
                                {0x0E},
                                mdbw::MdrLe(0, 3),
                                mdbw::MdrLe(0x112233, 3)});
    ASSERT_EQ(rec.size(), 20u);
    {
        FeatFixture_t f(FeatRawSource(rec, 20, flags, {{1}}));
        FeatProbe_t t(*f.opened.Wa());
        t.Prepare({101}, f.fd);
        EXPECT_EQ(t.pack_feat_tbl(0), 20u);
        EXPECT_EQ(f.Out(), rec);
    }
    {
        FeatFixture_t f(FeatRawSource(Bytes_t(rec.begin(), rec.end() - 2), 18, flags, {{1}}));
        FeatProbe_t t(*f.opened.Wa());
        t.Prepare({101}, f.fd);
        EXPECT_THROW(t.pack_feat_tbl(0), mdr::Exception_t);
    }
    {
        // A label with its indirection bit (bit 22) naming record 1 of 19-byte records.
        const Bytes_t plain = {1, 0, 0, 0, 1, 0, 0x40};
        FeatFixture_t f(FeatRawSource(plain, 7, 0x800, {{1}}, Bytes_t(19, 9), 19));
        FeatProbe_t t(*f.opened.Wa());
        t.Prepare({101}, f.fd);
        EXPECT_THROW(t.pack_feat_tbl(0), mdr::Exception_t);
    }
}

// With flag bits 0 and 4 a city field from 0x8001 on names an index city: it takes the kept
// city's new reference, its flag bit kept; smaller values stay; a city not kept is refused.
TEST(MdrTrimFeat, IndexCityFieldsAreRenumbered)
{
    struct Case_t
    {
        std::uint32_t city, expected;
    };
    for (const Case_t c :
         {Case_t{0x8005, 0x8002}, Case_t{0x8000, 0x8000}, Case_t{3, 3}, Case_t{0x8007, 0}})
    {
        SCOPED_TRACE(c.city);
        const Bytes_t record = mdbw::Concat({{1}, Bytes_t(6, 0), mdbw::MdrLe(c.city, 2)});
        FeatFixture_t f(FeatRawSource(record, 9, 0x11, {{1}}));
        FeatProbe_t t(*f.opened.Wa());
        t.Prepare({101}, f.fd);
        t.CityRefs() = {{5, 2}};
        if (c.expected == 0)
        {
            EXPECT_THROW(t.pack_feat_tbl(0), mdr::Assert_t);
            continue;
        }
        ASSERT_EQ(t.pack_feat_tbl(0), 9u);
        EXPECT_EQ(FeatTestLe(f.Out(), 7, 2), c.expected);
    }
}

// Indirect labels name their records in the trimmed indirection table, in the order used.
TEST(MdrTrimFeat, IndirectLabelsAreRenumbered)
{
    const Bytes_t records = {1, 0, 0,    0, 2, 0, 0x40, 2, 0, 0,   0,
                             1, 0, 0x40, 1, 0, 0, 0,    3, 0, 0x40};
    const Bytes_t labels = {0xA1, 0xA2, 0xB1, 0xB2, 0xC1, 0xC2};
    FeatFixture_t f(FeatRawSource(records, 7, 0x800, {{1, 3}, {2}}, labels, 2));
    FeatProbe_t t(*f.opened.Wa());
    t.Prepare({101}, f.fd);
    EXPECT_EQ(t.pack_feat_tbl(0), 14u);
    const Bytes_t out = f.Out();
    EXPECT_EQ(out,
              (Bytes_t{1, 0, 0, 0, 1, 0, 0x40, 1, 0, 0, 0, 2, 0, 0x40, 0xB1, 0xB2, 0xC1, 0xC2}));
    EXPECT_EQ(t.NewHeader().Offset(mdr::hdr::kFeatLbl), 14u);
    EXPECT_EQ(t.NewHeader().Size(mdr::hdr::kFeatLbl), 4u);
}

// The feature index keeps an entry where more kept features than its threshold lie since the
// last one (a one-record index comes out empty); no feature-list entries write neither flist
// table nor their closing record; with entries the last record is (0xFFFF, n + 1).
TEST(MdrTrimFeat, FeatureIndexAndFlistEdges)
{
    struct Case_t
    {
        const char* what;
        Bytes_t index;
        Bytes_t expected;
    };
    // Map 2 owns features 2, 3 and 5; threshold 0 (flags low byte 0), prefixes of 1 byte.
    for (const Case_t& c :
         {Case_t{"one record", {'A', 1}, {}},
          Case_t{"entries", {'A', 1, 'B', 3, 'C', 5, 'D', 6}, {'A', 1, 'B', 2, 'C', 3}}})
    {
        SCOPED_TRACE(c.what);
        mdbw::MdrWriter_t w;
        std::vector<mdbw::MdrMapRnums_t> maps(2);
        maps[0].id = 101;
        maps[0].lists[0] = maps[0].lists[1] = {1, 4, 6};
        maps[1].id = 102;
        maps[1].lists[0] = maps[1].lists[1] = {2, 3, 5};
        w.PutMapIds(maps, {1, 1, 0, 0, 0, 0, 0, 0, 0});
        Bytes_t records;
        for (const std::uint8_t map : {1, 2, 2, 1, 2, 1})
            records = mdbw::Concat({records, {map}, Bytes_t(6, 0)});
        w.PutTable(167, records, 7, 0);
        w.PutTable(181, c.index, 2, 1 << 8);
        FeatFixture_t f(w.Bytes());
        FeatProbe_t t(*f.opened.Wa());
        t.Prepare({102}, f.fd);
        t.pack_feat_tbl(0);
        ASSERT_EQ(t.pack_feat_ndx(100), c.expected.size());
        const Bytes_t out = f.Out();
        if (!c.expected.empty())
        {
            EXPECT_EQ(Bytes_t(out.begin() + 100, out.end()), c.expected);
        }
        std::uint32_t rec = 9, flist = 9;
        t.pack_feat_flist_tbls(200, rec, flist);
        EXPECT_EQ(rec + flist, 0u);
    }
    FeatFixture_t f(mdrtest::FeatSourceBytes());
    FeatProbe_t t(*f.opened.Wa());
    t.Prepare({101, 102, 103}, f.fd);
    t.pack_feat_tbl(0);
    std::uint32_t grp = 0, hdr_size = 0;
    t.pack_feat_grp_and_hdr_tbls(1000, grp, hdr_size);
    ASSERT_EQ(t.Flists().size(), 9u);
    std::uint32_t rec = 0, flist = 0;
    t.pack_feat_flist_tbls(2000, rec, flist);
    const Bytes_t out = f.Out();
    EXPECT_EQ(flist, 9u);
    // The last record of the flist record table: key 0xFFFF, n + 1 = 10.
    const std::uint32_t last = 2000 + flist + rec - 3;
    EXPECT_EQ(FeatTestLe(out, last, 2), 0xFFFFu);
    EXPECT_EQ(FeatTestLe(out, last + 2, 1), 10u);
}

// Runs of equal sub-type and second label carry one run flag unless a header range begins.
TEST(MdrTrimFeat, RunFlagsFollowSubTypeLabelAndRange)
{
    mdbw::MdrWriter_t w;
    mdbw::MdrStrings_t strings;
    const std::uint32_t same = strings.Add("SAME"), other = strings.Add("ZZZZ");
    // Group 2: features 1-3 (sub-type 0, labels SAME SAME ZZZZ); group 3: feature 4 (SAME).
    const std::uint32_t labels[4] = {same, same, other, same};
    Bytes_t records;
    for (std::uint32_t i = 0; i < 4; ++i)
        records = mdbw::Concat(
            {records, {1}, mdbw::MdrLe(0, 3), mdbw::MdrLe(0, 3), mdbw::MdrLe(labels[i], 3)});
    std::vector<mdbw::MdrMapRnums_t> maps(1);
    maps[0].id = 101;
    maps[0].lists[0] = maps[0].lists[1] = {1, 2, 3, 4};
    w.PutMapIds(maps, {1, 1, 0, 0, 0, 0, 0, 0, 0});
    w.PutTable(167, records, 10, 2);
    w.PutTable(141, {2, 1, 0, 3, 4, 0}, 3);
    // The source's run flags are wrong on purpose: the trimmed ones are worked out afresh.
    w.PutTable(155, {0, 0x01, 0, 0x82, 0, 0x03, 0, 0x04}, 0);
    w.PutStrings(strings.Bytes());
    FeatFixture_t f(w.Bytes());
    FeatProbe_t t(*f.opened.Wa());
    t.Prepare({101}, f.fd);
    t.pack_feat_tbl(0);
    std::uint32_t grp = 0, hdr_size = 0;
    t.pack_feat_grp_and_hdr_tbls(100, grp, hdr_size);
    const Bytes_t out = f.Out();
    EXPECT_EQ(Bytes_t(out.begin() + 100, out.begin() + 100 + hdr_size), (Bytes_t{2, 1, 3, 4}));
    EXPECT_EQ(Bytes_t(out.begin() + 104, out.begin() + 104 + grp),
              (Bytes_t{0, 0x81, 0, 2, 0, 0x83, 0, 0x84}));
}

// A group record's feature is taken at the end of its chain of links: its alternative-type bit
// (bit 31 of a 4-byte type field) picks the feature list, its second label the run.
TEST(MdrTrimFeat, GroupRecordsTakeTheFeatureAtTheEndOfItsLinks)
{
    mdbw::MdrWriter_t w;
    mdbw::MdrStrings_t strings;
    const std::uint32_t same = strings.Add("SAME"), other = strings.Add("ZZZZ");
    // Feature 1: alternative, SAME; feature 2: plain, SAME, linking to feature 3: alternative,
    // ZZZZ. Flags: second label, 4-byte type field, 1-byte link.
    struct Feature_t
    {
        std::uint32_t type, label, link;
    };
    const Feature_t features[3] = {{0x80000001, same, 0}, {1, same, 3}, {0x80000001, other, 0}};
    Bytes_t records;
    for (const Feature_t& g : features)
        records = mdbw::Concat({records,
                                {1},
                                mdbw::MdrLe(g.type, 4),
                                mdbw::MdrLe(0, 3),
                                mdbw::MdrLe(g.label, 3),
                                {static_cast<std::uint8_t>(g.link)}});
    std::vector<mdbw::MdrMapRnums_t> maps(1);
    maps[0].id = 101;
    maps[0].lists[0] = maps[0].lists[1] = {1, 2, 3};
    w.PutMapIds(maps, {1, 1, 0, 0, 0, 0, 0, 0, 0});
    w.PutTable(167, records, 12, 0x2 | 0x100 | 1 << 14);
    w.PutTable(141, {1, 1, 0}, 3);
    w.PutTable(155, {0, 0x01, 0, 0x02, 0, 0x03}, 0);
    w.PutStrings(strings.Bytes());
    FeatFixture_t f(w.Bytes());
    FeatProbe_t t(*f.opened.Wa());
    t.Prepare({101}, f.fd);
    t.pack_feat_tbl(0);
    std::uint32_t grp = 0, hdr_size = 0;
    t.pack_feat_grp_and_hdr_tbls(100, grp, hdr_size);
    const Bytes_t out = f.Out();
    EXPECT_EQ(Bytes_t(out.begin() + 100 + hdr_size, out.begin() + 100 + hdr_size + grp),
              (Bytes_t{0, 0x81, 0, 0x82, 0, 0x03}));
    // All three in list kind 3, type 0x14.
    ASSERT_EQ(t.Flists().size(), 3u);
    for (const mdr::feat_flist_type& e : t.Flists())
        EXPECT_EQ(e.key, 3 * 8192 + 0x14 * 32);
}

// An empty phone finder gives both descriptors (pos, 0).
TEST(MdrTrimFeat, EmptyPhoneFinderGivesPositionAndZero)
{
    mdrtest::FeatSource_t o;
    o.phones = false;
    FeatFixture_t f(mdrtest::FeatSourceBytes(o));
    FeatProbe_t t(*f.opened.Wa());
    t.Prepare({101}, f.fd);
    EXPECT_EQ(t.pack_phone_num_tbls(500, false), 0u);
    for (const std::uint32_t at : {mdr::hdr::kPhone, mdr::hdr::kPhoneNdx})
    {
        EXPECT_EQ(t.NewHeader().Offset(at), 500u);
        EXPECT_EQ(t.NewHeader().Size(at), 0u);
    }
}

// Of three spellings that start at one location only the last keeps it.
TEST(MdrTrimFeat, SpellingsSharingALocationLeaveItToTheLast)
{
    mdbw::MdrWriter_t w;
    mdbw::MdrStrings_t strings;
    std::vector<mdbw::MdrMapRnums_t> maps(1);
    maps[0].id = 101;
    maps[0].lists[6] = {1, 2, 3, 4};
    w.PutMapIds(maps, {0, 0, 0, 0, 0, 0, 1, 0, 0});
    w.PutTable(
        195,
        mdbw::Concat(
            {{1}, mdbw::MdrLe(1, 2), mdbw::MdrLe(0, 2), mdbw::MdrLe(strings.Add("STATE"), 3)}),
        8);
    w.PutTable(300, Bytes_t(4, 0), 1);
    w.PutTable(328,
               mdbw::Concat({Bytes_t{1, 1, 0, 0, 0, 0, 0, 0}, Bytes_t{1, 1, 0, 0, 0, 0, 0, 0},
                             Bytes_t{1, 1, 0, 0, 0, 0, 0, 0}, Bytes_t{1, 1, 0, 0, 0, 0, 0, 0}}),
               8);
    // Spellings: first alpha, first location (flag bit 1): 2, 2, 2, then 3.
    w.PutTable(398, {1, 2, 2, 2, 3, 2, 4, 3}, 2, 2);
    w.Put32(324, 0x800);
    w.PutStrings(strings.Bytes());
    FeatFixture_t f(w.Bytes());
    FeatProbe_t t(*f.opened.Wa());
    t.Prepare({101}, f.fd);
    ASSERT_EQ(t.fill_state_rnum_list(false), 0);
    std::uint32_t alpha = 0, spell = 0;
    t.pack_state_alpha_tbls(0, alpha, spell);
    // First alpha, first location, city start (1 byte each); no accelerator start.
    ASSERT_EQ(t.NewHeader().RecSize(mdr::hdr::kStateSpell), 3u);
    EXPECT_EQ(t.NewHeader().Flags(mdr::hdr::kStateSpell) & 0x18, 0u);
    const Bytes_t out = f.Out();
    EXPECT_EQ(Bytes_t(out.begin() + alpha, out.end()),
              (Bytes_t{1, 0, 0, 2, 0, 0, 3, 2, 0, 4, 3, 0}));
}

// Two spellings of one country followed by another country: each country's cities are read
// back from the start its primary spelling gives.
TEST(MdrTrimFeat, CountryCityStartsMatchTheCityList)
{
    mdbw::MdrWriter_t w;
    mdbw::MdrStrings_t strings;
    const std::uint32_t names[2] = {strings.Add("XLAND"), strings.Add("YLAND")};
    std::vector<mdbw::MdrMapRnums_t> maps(1);
    maps[0].id = 101;
    w.PutMapIds(maps, {});
    w.PutTable(209,
               mdbw::Concat({{1},
                             mdbw::MdrLe(1, 2),
                             mdbw::MdrLe(names[0], 3),
                             {1},
                             mdbw::MdrLe(2, 2),
                             mdbw::MdrLe(names[1], 3)}),
               6);
    // Alpha records: X, X under another name, Y.
    w.PutTable(342, {1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0}, 6);
    // Spellings: X (primary), X again (not primary: its info byte clears bit 7), Y. Flags:
    // bit 7 info byte.
    w.PutTable(412, {1, 0x80, 2, 0x00, 3, 0x80}, 2, 0x80);
    w.Put32(310, 0x800);
    w.PutStrings(strings.Bytes());
    FeatFixture_t f(w.Bytes());
    FeatProbe_t t(*f.opened.Wa());
    t.Prepare({101}, f.fd);
    ASSERT_EQ(t.fill_cntry_rnum_list(false), 0);
    EXPECT_EQ(t.KeptCntrySpell(), (std::vector<std::uint32_t>{1, 2, 3}));
    // X has cities 1 and 2, Y has city 3.
    t.CntryCities() = {{names[0], 1}, {names[0], 2}, {names[1], 3}};
    std::uint32_t alpha = 0, spell = 0;
    t.pack_cntry_alpha_tbls(0, alpha, spell);
    const std::uint32_t cities = t.pack_cntry_city_tbl(100);
    EXPECT_EQ(cities, 3u);
    const Bytes_t out = f.Out();
    // Spell records: first alpha (1 byte), city start (1 byte); no country state field.
    ASSERT_EQ(t.NewHeader().RecSize(mdr::hdr::kCntrySpell), 2u);
    ASSERT_EQ(spell, 6u);
    EXPECT_EQ(Bytes_t(out.begin() + alpha, out.begin() + alpha + 6), (Bytes_t{1, 1, 2, 0, 3, 3}));
    EXPECT_EQ(Bytes_t(out.begin() + 100, out.begin() + 103), (Bytes_t{1, 2, 3}));
    EXPECT_EQ(t.NewHeader().Size(mdr::hdr::kCntryState), 0u);
    EXPECT_EQ(t.NewHeader().Flags(mdr::hdr::kCntrySpell) & 8, 0u);
}

// 100 kept finders take 7 bits per entry; 5 kept entries make 35 bits in 5 bytes.
TEST(MdrTrimFeat, PostalCodeFinderListsUseTheKeptFindersWidth)
{
    mdbw::MdrWriter_t w;
    std::vector<mdbw::MdrMapRnums_t> maps(1);
    maps[0].id = 101;
    w.PutMapIds(maps, {});
    // Eight 8-bit entries; finders 3, 120 and 200 are beyond the kept 100.
    const Bytes_t entries = {1, 120, 2, 50, 200, 100, 7, 250};
    w.PutBitTable(554, entries, 64, 8);
    FeatFixture_t f(w.Bytes());
    FeatProbe_t t(*f.opened.Wa());
    t.Prepare({101}, f.fd);
    t.KeptFinders(100);
    EXPECT_EQ(t.pack_cntry_pcode_fndr_tbl(10), 35u);
    EXPECT_EQ(t.NewHeader().U16(562), 7u);
    const Bytes_t out = f.Out();
    ASSERT_EQ(out.size(), 15u);
    std::uint64_t bits = 0;
    for (int i = 0; i < 5; ++i)
        bits |= std::uint64_t{out[10 + i]} << (8 * i);
    for (const std::uint32_t v : {1u, 2u, 50u, 100u, 7u})
    {
        EXPECT_EQ(bits & 0x7F, v);
        bits >>= 7;
    }
}
} // namespace
