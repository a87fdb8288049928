/*
 * Trims small built indexes and checks the levelled record table that pack_japan_addr_tbls writes.
 * Some tests run a whole trim through JapanFixture_t::Trim, reopen the result with the engine and
 * compare fields, or read the raw bits. The others call the packing step alone through
 * JapanProbe_t, after Prepare, so that a patched header reaches it directly. Kept maps and kept
 * records are numbered again from 1, and a same-level reference to a dropped record becomes 0.
 */
#include "MIC/MDR/mdr_Trimmer.h"

#include "mdr_JapanSource.h"

#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/index/mdb_MdrJapan.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using mdbw::Bytes_t;
using mdrtest::JapanLevel_t;
using mdrtest::JapanRec_t;
using mdrtest::JapanSource_t;

// Opens up the trimmer's inner steps and state so that a test can run one packing step without a
// whole trim.
class JapanProbe_t : public mdr::Trimmer_t
{
public:
    using mdr::Trimmer_t::Trimmer_t;
    void Prepare(const std::vector<unsigned>& maps, int fd)
    {
        InitHeaders();
        pack_map_id_tbl(maps, mdr::gcMdrHdrSize, true);
        // Set last, after the map table step, so that the scratch file holds just what the packing
        // call under test writes; the test without levels expects its length to be 0.
        mOutFd = fd;
    }
    void PatchSource(std::uint32_t at, std::uint32_t value) { mSrcHdr.Set32(at, value); }
    std::size_t PendingPeak() const { return mHaPendingPeak; }
};

// A record as the engine reads it back: map, child reference, child count, flags, X, Y.
struct JapanRead_t
{
    std::int32_t map, ref, count, flags, x, y;
    bool operator==(const JapanRead_t& o) const
    {
        return map == o.map && ref == o.ref && count == o.count && flags == o.flags && x == o.x &&
               y == o.y;
    }
};

std::ostream& operator<<(std::ostream& os, const JapanRead_t& r)
{
    return os << "{" << r.map << "," << r.ref << "," << r.count << "," << r.flags << "," << r.x
              << "," << r.y << "}";
}

struct JapanFixture_t
{
    explicit JapanFixture_t(const Bytes_t& source) : opened({{"FAMILY.MDR", source}})
    {
        EXPECT_EQ(opened.Open(), 0);
    }
    // The body runs before the members are destroyed, so the descriptor is closed before the
    // scratch folder's own destructor runs. It stays -1 in tests that never call Scratch.
    ~JapanFixture_t()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int Scratch()
    {
        fd = ::open(folder.Path("out.bin").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        return fd;
    }
    // Trims to the maps and opens the result with the engine.
    void Trim(const std::vector<unsigned>& maps)
    {
        JapanProbe_t t(*opened.Wa());
        t.TrimMdr(folder.W("TRIM.MDR"), maps, nullptr, nullptr);
        header = t.NewHeader();
        peak = t.PendingPeak();
        const std::string out = folder.Read("TRIM.MDR");
        bytes.assign(out.begin(), out.end());
        trimmed = std::make_unique<mdbw::MdrOpened_t>(
            std::map<std::string, Bytes_t>{{"FAMILY.MDR", bytes}});
        // A failed assertion here ends Trim but not the calling test. If the open fails, sws is
        // still all zeros, so the test's own check of the level count or size stops it.
        ASSERT_EQ(trimmed->Open(), 0);
        ASSERT_EQ(MDB_mdr_init_japan_addr_sws(trimmed->Wa(), &sws), 0);
    }
    std::vector<JapanRead_t> Level(std::uint32_t level)
    {
        std::vector<JapanRead_t> records;
        for (std::uint32_t n = 1; n <= sws.levels[level - 1].count; ++n)
        {
            MDB_mdr_japan_addr_type r{};
            EXPECT_EQ(MDB_mdr_get_japan_addr_rec(&sws, n, level, &r), 0);
            records.push_back(
                {r.map_rnum, r.reference, r.second_number, r.flags, r.type_a, r.type_b});
        }
        return records;
    }

    mdbw::MdrOpened_t opened;
    tst::ScratchFolder_t folder;
    int fd = -1;
    mdr::pckd_mdr_hdr_type header;
    std::size_t peak = 0;
    Bytes_t bytes;
    std::unique_ptr<mdbw::MdrOpened_t> trimmed;
    MDB_mdr_japan_addr_sws_type sws{};
};

// Three levels over maps 1-4; maps 1 and 3 are kept (new numbers 1 and 2).
JapanSource_t JapanThreeLevels()
{
    JapanSource_t s;
    // A directory record must have at least 20 bytes; the 4 beyond them are expected in the output
    // unchanged.
    s.dir_rec = 24;
    // One of the three directory records counts in the second part: 72 bytes split into 48 at
    // header offset 604 and 24 at 728.
    s.second_part = 1;
    s.dir_flags = 0x5;
    JapanLevel_t l1, l2, l3;
    // map, ref, count, flags, x, y. Flags 2 and 3 name the child levels 2 and 3.
    l1.recs = {
        {1, 1, 3, 2},
        {2, 4, 1, 2},
        // Its one child was dropped.
        {3, 2, 1, 2},
        // No children: the reference must not reach the kept record 3 behind it.
        {3, 3, 0, 2},
    };
    // The first record's children are level 3 records 1 and 2, of which only 2 is kept, so it ends
    // with reference 1 and count 1. The third covers records 3 to 6; 6 is dropped and 3 is now
    // number 2, giving reference 2 and count 3.
    l2.recs = {{1, 1, 2, 3}, {2, 1, 1, 3}, {3, 3, 4, 3}, {4, 5, 1, 3}};
    l3.recs = {
        // A dropped group head; the first kept member becomes the head, the next stays one.
        {2, 0, 0, 0},
        {1, 0, 0, 0x10},
        {1, 0, 0, 0x10},
        // Same-level references (X or Y set): forward to a kept record, forward to a dropped
        // one, backward to a kept one.
        {1, 7, 0, 0x20, 5, 0},
        {1, 6, 0, 0x20, 0, 3},
        {2, 0, 0, 0},
        {3, 0, 0, 0x10},
        {3, 2, 0, 0x20, 1, 0},
    };
    s.levels = {l1, l2, l3};
    return s;
}

TEST(MdrTrimJapan, LevelsKeepTheirKeptRecordsAndReadBackThroughTheEngine)
{
    JapanFixture_t f(mdrtest::JapanSource(JapanThreeLevels()));
    f.Trim({101, 103});
    ASSERT_EQ(f.sws.level_count, 3u);
    // The first record pointed at level 2 records 1 to 3; record 2 is dropped, so count 3 becomes
    // 2. The other two have no kept child and read back reference 0 and count 0.
    EXPECT_EQ(f.Level(1), (std::vector<JapanRead_t>{
                              {1, 1, 2, 2, 0, 0}, {2, 0, 0, 2, 0, 0}, {2, 0, 0, 2, 0, 0}}));
    EXPECT_EQ(f.Level(2), (std::vector<JapanRead_t>{{1, 1, 1, 3, 0, 0}, {2, 2, 3, 3, 0, 0}}));
    // Old records 2, 3, 4, 5, 7 and 8 become 1 to 6. Records 2 and 7 lose flag 0x10 because the
    // record before each was dropped; record 3 keeps it. Reference 7 turns into 5, 6 into 0 and 2
    // into 1.
    EXPECT_EQ(f.Level(3), (std::vector<JapanRead_t>{{1, 0, 0, 0, 0, 0},
                                                    {1, 0, 0, 0x10, 0, 0},
                                                    {1, 5, 0, 0x20, 5, 0},
                                                    {1, 0, 0, 0x20, 0, 3},
                                                    {2, 0, 0, 0, 0, 0},
                                                    {2, 1, 0, 0x20, 1, 0}}));
    // The directory: source record size, flags and parts; two map bits; further bytes kept.
    const mdr::pckd_mdr_hdr_type& h = f.header;
    EXPECT_EQ(h.U32(604), 48u);
    EXPECT_EQ(h.U32(608), 24u);
    EXPECT_EQ(h.U32(612), 0x5u);
    EXPECT_EQ(h.U32(728), 24u);
    for (std::uint32_t level = 0; level < 3; ++level)
    {
        const std::uint8_t* dir = f.bytes.data() + h.U32(600) + 24 * level;
        // The low six bits hold the map width. Two kept maps need 2 bits where the source used 3,
        // hence the record that is one bit shorter in the next check.
        EXPECT_EQ(dir[12] & 0x3F, 2) << level;
        EXPECT_EQ(dir[8], mdrtest::JapanWidths_t{}.RecBits() - 1) << level;
        EXPECT_EQ(Bytes_t(dir + 20, dir + 24), Bytes_t(4, static_cast<std::uint8_t>(0xA0 + level)));
    }
    // The levels lie between the tables before them and the directory, the last level first.
    EXPECT_LT(f.sws.levels[2].offset, f.sws.levels[0].offset);
    EXPECT_EQ(f.sws.levels[0].offset + f.sws.levels[0].size, h.U32(600));
}

TEST(MdrTrimJapan, MapFieldWidthFollowsTheKeptMaps)
{
    JapanSource_t s;
    s.maps = 5;
    JapanLevel_t level;
    for (std::uint32_t m = 1; m <= 5; ++m)
        level.recs.push_back({m});
    s.levels = {level};
    struct Case_t
    {
        std::vector<unsigned> maps;
        // Bits needed for the highest new map number, which equals the number of kept maps: 3 fits
        // in 2 bits, 4 takes 3.
        std::uint32_t nm;
    };
    for (const Case_t& c : {Case_t{{103}, 1}, Case_t{{101, 105}, 2}, Case_t{{101, 102, 104}, 2},
                            Case_t{{101, 102, 103, 105}, 3}})
    {
        JapanFixture_t f(mdrtest::JapanSource(s));
        f.Trim(c.maps);
        ASSERT_EQ(f.sws.level_count, 1u);
        EXPECT_EQ(f.sws.levels[0].map_width, c.nm);
        EXPECT_EQ(f.sws.levels[0].rec_bits, s.levels[0].w.RecBits() - 3 + c.nm);
        std::vector<std::int32_t> maps;
        for (const JapanRead_t& r : f.Level(1))
            maps.push_back(r.map);
        std::vector<std::int32_t> expected;
        for (std::size_t k = 1; k <= c.maps.size(); ++k)
            expected.push_back(static_cast<std::int32_t>(k));
        EXPECT_EQ(maps, expected) << c.nm;
    }
}

TEST(MdrTrimJapan, ForwardReferencesArePatchedAcrossFlushes)
{
    // 3000 records of 37 bits (a 13-bit reference crossing bytes, 5 raw bits); every third
    // record is dropped, so that the 2000 kept ones fill more than two 4096-byte flushes.
    JapanSource_t s;
    s.maps = 2;
    JapanLevel_t level;
    level.w = {};
    // A one-bit map field holds 0 or 1; 0 serves as a map that is not kept.
    level.w.map = 1;
    level.w.ref = 13;
    level.w.count = 0;
    level.w.y = 0;
    level.w.rest = 5;
    constexpr std::uint32_t kCount = 3000;
    std::vector<std::uint32_t> new_number(kCount + 1);
    std::uint32_t kept = 0;
    for (std::uint32_t i = 1; i <= kCount; ++i)
    {
        JapanRec_t r;
        r.map = i % 3 == 0 ? 0 : 1;
        r.x = 1;
        // Points 1 to 400 records ahead, capped at the last record. Record 2 names 17, the twelfth
        // kept record, so it must read back as 12; record 1 names 9, which is dropped, and reads
        // back as 0.
        r.ref = std::min(kCount, i + 1 + (i * 7) % 400);
        r.rest = i;
        level.recs.push_back(r);
        if (r.map == 1)
            new_number[i] = ++kept;
    }
    s.levels = {level};
    JapanFixture_t f(mdrtest::JapanSource(s));
    f.Trim({101});
    ASSERT_GT(f.sws.levels[0].size, 2u * 4096);
    const std::vector<JapanRead_t> read = f.Level(1);
    ASSERT_EQ(read.size(), kept);
    for (std::uint32_t i = 1, k = 0; i <= kCount; ++i)
    {
        if (new_number[i] == 0)
            continue;
        const std::uint32_t ref = level.recs[i - 1].ref;
        EXPECT_EQ(read[k].ref, static_cast<std::int32_t>(new_number[ref])) << i;
        ++k;
    }
    // Some references had to wait for a target not yet written; a peak of 0 would mean that the
    // patching was never exercised.
    EXPECT_GT(f.peak, 0u);
}

// Bits of bytes from bit `at` on, least significant first.
std::uint64_t JapanTestTake(const Bytes_t& bytes, std::uint64_t& at, std::uint32_t n)
{
    std::uint64_t v = 0;
    // Moves the caller's position along, so calls in a row read adjacent fields. A field may cross
    // bytes: position 13 is bit 5 of byte 1. Reading past the end throws through at().
    for (std::uint32_t i = 0; i < n; ++i, ++at)
        v |= std::uint64_t{(bytes.at(at / 8) >> (at % 8)) & 1u} << i;
    return v;
}

TEST(MdrTrimJapan, OneRecordBitByBit)
{
    JapanSource_t s;
    JapanLevel_t level;
    level.w.parent = 6;
    level.w.parent_a = level.w.parent_b = true;
    level.w.pos = 5;
    level.w.count = 4;
    level.w.z = 7;
    level.w.rest = 40;
    JapanRec_t dropped;
    dropped.map = 2;
    JapanRec_t r;
    r.map = 3;
    r.parent_a = 0x2A;
    r.parent_b = 0x15;
    r.flags = 0x2C4;
    r.q1 = 0x13;
    r.q2 = 0x0C;
    r.x = 0xA5;
    r.y = 0x3C;
    r.z = 0x55;
    r.rest = 0xDEADBEEF;
    level.recs = {dropped, r};
    s.levels = {level};
    JapanFixture_t f(mdrtest::JapanSource(s));
    f.Trim({103});
    // The fields read below add up to 1 + 6 + 6 + 8 + 4 + 10 + 5 + 5 + 8 + 8 + 7 + 40 = 108 bits,
    // so 14 bytes with 4 bits of padding.
    const std::uint32_t bits = level.w.RecBits() - 3 + 1;
    ASSERT_EQ(f.sws.levels[0].size, (bits + 7) / 8);
    std::uint64_t at = 8ull * f.sws.levels[0].offset;
    const auto take = [&](std::uint32_t n) { return JapanTestTake(f.bytes, at, n); };
    EXPECT_EQ(take(1), 1u);
    EXPECT_EQ(take(6), 0x2Au);
    EXPECT_EQ(take(6), 0x15u);
    EXPECT_EQ(take(8), 0u);
    EXPECT_EQ(take(4), 0u);
    EXPECT_EQ(take(10), 0x2C4u);
    EXPECT_EQ(take(5), 0x13u);
    EXPECT_EQ(take(5), 0x0Cu);
    EXPECT_EQ(take(8), 0xA5u);
    EXPECT_EQ(take(8), 0x3Cu);
    EXPECT_EQ(take(7), 0x55u);
    EXPECT_EQ(take(32), 0xDEADBEEFu);
    EXPECT_EQ(take(8), 0xEFu);
    // The last byte's remaining bits are zero.
    EXPECT_EQ(take(static_cast<std::uint32_t>((8 - at % 8) % 8)), 0u);
}

TEST(MdrTrimJapan, DirectoryAndWidthFaults)
{
    const Bytes_t source = mdrtest::JapanSource(JapanThreeLevels());
    struct Case_t
    {
        const char* what;
        std::uint32_t at, value;
        // A second field patched, when not 0.
        std::uint32_t at2 = 0, value2 = 0;
    };
    // Thirteen levels come from the 12 records patched in at 604 plus the one that the second part
    // still counts at 728.
    for (const Case_t& c :
         {Case_t{"directory outside the source", 600, 0x7FFFFF00},
          Case_t{"record size below 20", 608, 12}, Case_t{"thirteen levels", 604, 12 * 24},
          // One level of a 4 GiB record: refused before its extra bytes are allocated.
          Case_t{"record larger than the source", 604, 0xFFFFFF00, 608, 0xFFFFFF00}})
    {
        JapanFixture_t f(source);
        JapanProbe_t t(*f.opened.Wa());
        t.Prepare({101, 103}, f.Scratch());
        t.PatchSource(c.at, c.value);
        if (c.at2 != 0)
            t.PatchSource(c.at2, c.value2);
        EXPECT_THROW(t.pack_japan_addr_tbls(mdr::gcMdrHdrSize), mdr::Exception_t) << c.what;
    }
    // X wider than 8 bits.
    JapanSource_t wide = JapanThreeLevels();
    wide.levels[1].w.x = 9;
    JapanFixture_t f(mdrtest::JapanSource(wide));
    JapanProbe_t t(*f.opened.Wa());
    t.Prepare({101}, f.Scratch());
    EXPECT_THROW(t.pack_japan_addr_tbls(mdr::gcMdrHdrSize), mdr::Assert_t);
}

TEST(MdrTrimJapan, NoLevelsWriteNothingAndZeroTheDirectory)
{
    JapanFixture_t f(mdrtest::JapanSource(JapanThreeLevels()));
    JapanProbe_t t(*f.opened.Wa());
    t.Prepare({101}, f.Scratch());
    // Both parts have to be 0, as each one counts levels.
    t.PatchSource(604, 0);
    t.PatchSource(728, 0);
    EXPECT_EQ(t.pack_japan_addr_tbls(900), 0u);
    const mdr::pckd_mdr_hdr_type& h = t.NewHeader();
    EXPECT_EQ(h.U32(600), 900u);
    for (const std::uint32_t at : {604u, 608u, 612u, 728u})
        EXPECT_EQ(h.U32(at), 0u) << at;
    EXPECT_EQ(::lseek(f.fd, 0, SEEK_END), 0);
}
} // namespace
