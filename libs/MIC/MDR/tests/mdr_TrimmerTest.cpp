#include "MIC/MDR/mdr_Trimmer.h"

#include "MIC/MDR/mdr_Exception.h"

#include "mdr_TestSource.h"

#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using mdbw::Bytes_t;

// Reaches the trimmer's state and lets a test write through it to a file of its own.
class TrimmerProbe_t : public mdr::Trimmer_t
{
public:
    using mdr::Trimmer_t::Trimmer_t;
    void Output(int fd, std::uint32_t estimate)
    {
        mOutFd = fd;
        mEstSize = estimate;
    }
    void Callback(mdr::TrimCallback_t callback, void* data)
    {
        mCallback = callback;
        mCallbackData = data;
    }
    std::vector<mdr::pckd_acc_tbl_t>& Accel() { return mAccelTbls; }
    std::set<mdr::flist_info_type>& Flists() { return mFlistSet; }
    const std::vector<mdr::rnm_info_type>& Blocks() const { return mMapRnmBlocks; }
    const std::vector<mdr::rnm2_info_type>& Blocks2() const { return mMapRnm2Blocks; }
    double Ratio() const { return mMapRatio; }
    std::uint32_t NewCities() const { return mNewCityCnt; }
    std::uint32_t NewCntryLlocs() const { return mNewCntryLlocCnt; }
};

// A source index opened through the engine, and a scratch output file.
struct TrimFixture_t
{
    explicit TrimFixture_t(const Bytes_t& source) : opened({{"FAMILY.MDR", source}})
    {
        EXPECT_EQ(opened.Open(), 0);
    }
    ~TrimFixture_t()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int OpenScratch()
    {
        fd = ::open(folder.Path("out.bin").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        return fd;
    }
    std::string Scratch() const { return folder.Read("out.bin"); }

    mdbw::MdrOpened_t opened;
    tst::ScratchFolder_t folder;
    int fd = -1;
};

std::vector<unsigned> gTrimReports;
bool TrimRecord(unsigned char percent, void*)
{
    gTrimReports.push_back(percent);
    return true;
}
bool TrimRefuse(unsigned char, void*)
{
    return false;
}

std::uint32_t TrimLe(const std::string& bytes, std::size_t at, unsigned width)
{
    std::uint32_t v = 0;
    for (unsigned i = 0; i < width; ++i)
        v |= std::uint32_t{static_cast<std::uint8_t>(bytes.at(at + i))} << (8 * i);
    return v;
}

// A read the engine refuses names the table, the record and the status, so that a failed image
// build says what it could not read.
TEST(MdrTrimmerErrors, AnEngineRefusalNamesTheTableTheRecordAndTheStatus)
{
    const mdr::StatusError_t e("mdr_trim_addr.cpp", 80, "MDB_mdr_get_pcode", 7, 1);
    EXPECT_STREQ("pcode table (MDB_mdr_get_pcode), record 7: engine status 1", e.what());
    EXPECT_EQ(7u, e.Record());
    EXPECT_EQ(1, e.Status());
    const mdr::Exception_t& family = e;
    EXPECT_EQ(80, family.Line());
}

// Failures of a real trim name what they could not use: the table, the record or byte, and
// the engine's status where the engine refused the read.
TEST(MdrTrimmerErrors, FailuresNameTheTableTheRecordAndTheStatus)
{
    mdrtest::SourceOptions_t o;
    o.cities = 20;
    const Bytes_t good = mdrtest::TestSource(o);
    const std::uint32_t table = good[29] | good[30] << 8 | good[31] << 16 | good[32] << 24;
    Bytes_t farBlock = good;
    for (unsigned i = 0; i < 4; ++i)
        farBlock[table + 4 + i] = static_cast<std::uint8_t>(0x00FFFFF0u >> (8 * i));
    mdbw::MdrWriter_t w;
    std::vector<mdbw::MdrMapRnums_t> maps(1);
    maps[0].id = 7;
    w.PutMapIds(maps, {});
    w.PutTable(71, Bytes_t(5, 1), 2);
    const Bytes_t oddList = w.Bytes();

    struct Case_t
    {
        const char* what;
        const Bytes_t& source;
        std::vector<unsigned> maps;
        std::vector<std::string> named;
    };
    for (const Case_t& c :
         {Case_t{"a record-number block the engine cannot read",
                 farBlock,
                 {101},
                 {"source index (mdb_mdr_read)", "byte 16777200", "engine status 1"}},
          Case_t{"a map the index does not hold",
                 good,
                 {104},
                 {"map id table", "0 of the 1 requested maps"}},
          Case_t{"a feature list of odd records",
                 oddList,
                 {7},
                 {"feature list 2 table", "record size 2", "size 5"}}})
    {
        SCOPED_TRACE(c.what);
        TrimFixture_t f(c.source);
        TrimmerProbe_t t(*f.opened.Wa());
        try
        {
            t.EstimateSize(c.maps);
            t.Output(f.OpenScratch(), 1000);
            t.pack_feat_list_tbl(0, 2);
            ADD_FAILURE() << "no failure";
        }
        catch (const mdr::Exception_t& e)
        {
            for (const std::string& part : c.named)
                EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
    }
}

TEST(MdrBitQueue, PopsBitsAcrossBytesAndStopsAtThePartialByte)
{
    const std::uint8_t data[] = {0xA5, 0x0F};
    mdr::BitQueue_t q(data, 1, 3);
    std::uint8_t got = 0;
    EXPECT_EQ(q.pop_uintx(3, got), 0x5u);
    EXPECT_EQ(got, 3);
    // Five bits of the first byte, then the three valid bits of the partial one.
    EXPECT_EQ(q.pop_uintx(8, got), 0x14u | 0x7u << 5);
    EXPECT_EQ(got, 8);
    EXPECT_TRUE(q.end());
    EXPECT_EQ(q.pop_uintx(4, got), 0u);
    EXPECT_EQ(got, 0);
    q.reset();
    EXPECT_EQ(q.pop_uintx(0, got), 0u);
    EXPECT_EQ(q.pop_uintx(8, got), 0xA5u);
}

TEST(MdrTrimmerIo, BitUpdatesTouchOnlyTheirBits)
{
    TrimFixture_t f(mdrtest::TestSource());
    TrimmerProbe_t t(*f.opened.Wa());
    t.Output(f.OpenScratch(), 1000);
    const std::uint8_t ones[3] = {0xFF, 0xFF, 0xFF};
    t.WriteFileBytes(0, ones, 3);
    const std::uint8_t field[2] = {0x00, 0x00};
    // Six zero bits from bit 5: bits 5-7 of byte 0 and 0-2 of byte 1.
    t.UpdateFileBits({0, 5}, field, 6);
    EXPECT_EQ(f.Scratch(), std::string("\x1F\xF8\xFF", 3));
    const std::uint8_t byte = 0x5A;
    t.UpdateFileBits({2, 0}, &byte, 8);
    EXPECT_EQ(f.Scratch(), std::string("\x1F\xF8\x5A", 3));
    // A partial update keeps the other bits; 0 bits change nothing.
    t.UpdateFilePartialByte(0, 1, 0x3, 2);
    t.UpdateFilePartialByte(1, 0, 0x0, 0);
    EXPECT_EQ(f.Scratch(), std::string("\x1F\xF8\x5A", 3));
    EXPECT_THROW(t.UpdateFilePartialByte(0, 8, 0, 1), mdr::Assert_t);
    EXPECT_THROW(t.UpdateFilePartialByte(0, 0, 0, 9), mdr::Assert_t);
    // A write at -1 continues behind the last one.
    t.WriteFileBytes(10, "ab", 2);
    t.WriteFileBytes(-1, "cd", 2);
    EXPECT_EQ(f.Scratch().substr(10), "abcd");
    t.Output(-1, 1000);
    EXPECT_THROW(t.WriteFileBytes(0, "x", 1), mdr::Assert_t);
    EXPECT_THROW(t.UpdateFilePartialByte(0, 0, 0, 1), mdr::Assert_t);
}

TEST(MdrTrimmerIo, CopiesInBlocksOf1024AndReportsEach)
{
    mdrtest::SourceOptions_t o;
    o.cities = 800;
    TrimFixture_t f(mdrtest::TestSource(o));
    TrimmerProbe_t t(*f.opened.Wa());
    // An estimate of 2500 output bytes makes each block's end a new percentage.
    t.Output(f.OpenScratch(), 2500);
    gTrimReports.clear();
    t.Callback(TrimRecord, nullptr);
    const std::uint32_t file_size = f.opened.Wa()->file_size;
    ASSERT_GT(file_size, 2500u);
    EXPECT_EQ(t.copy_tbl(0, 2500, 0), 2500u);
    EXPECT_EQ(gTrimReports, (std::vector<unsigned>{40, 81, 100}));
    std::vector<std::uint8_t> source(2500);
    t.ReadFileBytes(0, source.data(), 2500);
    EXPECT_EQ(f.Scratch(), std::string(source.begin(), source.end()));
    EXPECT_EQ(t.copy_tbl(0, 0, 0), 0u);
    EXPECT_EQ(t.copy_tbl(0, -5, 0), 0u);
    // Reads outside the source fail.
    EXPECT_THROW(t.copy_tbl(static_cast<std::int32_t>(file_size) - 10, 20, 0), mdr::Exception_t);
}

TEST(MdrTrimmerProgress, PercentOfTheEstimate)
{
    MDB_mdr_work_area_type closed{};
    EXPECT_THROW(mdr::Trimmer_t{closed}, mdr::Assert_t);
    TrimFixture_t f(mdrtest::TestSource());
    TrimmerProbe_t t(*f.opened.Wa());
    EXPECT_THROW(t.GetCompletionPercentage(0), mdr::Assert_t);
    t.Output(-1, 1000);
    EXPECT_EQ(t.GetCompletionPercentage(0), 0);
    EXPECT_EQ(t.GetCompletionPercentage(509), 50);
    EXPECT_EQ(t.GetCompletionPercentage(0xFFFFFFFF), 100);
    t.UpdateCallback(500); // no callback: nothing
    t.Callback(TrimRefuse, nullptr);
    EXPECT_THROW(t.UpdateCallback(500), mdr::Abort_t);
}

TEST(MdrTrimmerHeader, SourceHeaderLengths)
{
    struct Case_t
    {
        std::uint16_t length;
        // The last source byte carried over, and the first left 0.
        std::uint32_t kept_to, zero_from;
    };
    for (const Case_t c : {Case_t{300, 299, 300}, Case_t{700, 571, 572}, Case_t{772, 771, 772}})
    {
        SCOPED_TRACE(c.length);
        mdrtest::SourceOptions_t o;
        o.header_length = c.length;
        Bytes_t source = mdrtest::TestSource(o);
        // A kept word that a header of 700 bytes no longer carries (and that a header of
        // 300 bytes lacks: its bytes there are the body's).
        if (c.length >= 620)
            for (std::uint32_t at = 616; at < 620; ++at)
                source[at] = 0xEE;
        TrimFixture_t f(source);
        TrimmerProbe_t t(*f.opened.Wa());
        t.InitHeaders();
        const auto& h = t.NewHeader();
        EXPECT_EQ(h.U16(0), 772u);
        EXPECT_EQ(t.SourceHeader().U16(0), c.length);
        for (std::uint32_t at = 2; at < 772; ++at)
        {
            const std::uint32_t want = at >= c.zero_from ? 0u : source[at];
            ASSERT_EQ(h.U8(at), want) << at;
        }
    }
}

TEST(MdrTrimmerHeader, LongerSourceHeaderIsCutTo772)
{
    Bytes_t source = mdrtest::TestSource();
    // Claim a longer header: the bytes behind 772 (the body) must not be read into it. (The
    // claim stays short of the index's type lists, whose first descriptor ends at 780.)
    source[0] = 0x08;
    source[1] = 0x03;
    mdbw::MdrOpened_t opened({{"FAMILY.MDR", source}});
    ASSERT_EQ(opened.Open(), 0);
    TrimmerProbe_t t(*opened.Wa());
    t.InitHeaders();
    EXPECT_EQ(t.SourceHeader().U16(0), 776u);
    EXPECT_EQ(t.NewHeader().U16(0), 772u);
    EXPECT_EQ(t.NewHeader().U32(29), t.SourceHeader().U32(29));
}

TEST(MdrTrimmerHeader, UpdateClearsFlagsAndDroppedDescriptors)
{
    mdrtest::SourceOptions_t o;
    o.no_state_tables = true;
    TrimFixture_t f(mdrtest::TestSource(o));
    TrimmerProbe_t t(*f.opened.Wa());
    t.InitHeaders();
    t.UpdateHeader();
    const auto& h = t.NewHeader();
    EXPECT_EQ(h.Flags(29) & 1, 0u);
    EXPECT_EQ(h.Flags(300), 0u);
    for (std::uint32_t at = 195; at < 246; ++at)
        ASSERT_EQ(h.U8(at), 0u);
    EXPECT_EQ(h.Offset(470), 0u);
    EXPECT_EQ(h.Size(470), 0u);
    EXPECT_EQ(h.RecSize(470), 2u);
    EXPECT_GE(h.U16(14), 2026u);
    EXPECT_GE(h.U8(16), 1u);
    EXPECT_LE(h.U8(16), 12u);
}

TEST(MdrTrimmerFields, VarSizeFieldsAndAcceleratorFlags)
{
    struct Var_t
    {
        std::uint32_t v, field;
        std::uint16_t bytes;
    };
    for (const Var_t c :
         {Var_t{0, 1, 1}, Var_t{127, 0xFF, 1}, Var_t{128, 0x202, 2}, Var_t{16383, 0xFFFE, 2},
          Var_t{16384, 0x20004, 3}, Var_t{2097152, 0x1000000, 4}})
    {
        std::uint32_t field = 0;
        std::uint16_t bytes = 0;
        mdr::Trimmer_t::form_var_sz_fld(c.v, field, bytes);
        EXPECT_EQ(field, c.field) << c.v;
        EXPECT_EQ(bytes, c.bytes) << c.v;
    }
    EXPECT_EQ(mdr::Trimmer_t::get_acc_flags(300, 3, 3), 0x021B);
    EXPECT_EQ(mdr::Trimmer_t::get_acc_flags(300, 5, 4), 0x442B);
    EXPECT_THROW(mdr::Trimmer_t::get_acc_flags(300, 16, 16), mdr::Assert_t);
    EXPECT_THROW(mdr::Trimmer_t::get_acc_flags(300, 9, 8), mdr::Assert_t);
    EXPECT_EQ(mdr::Trimmer_t::get_acc_elem_cnt_needed(69999), 2);
    EXPECT_EQ(mdr::Trimmer_t::get_acc_elem_cnt_needed(70000), 3);
    EXPECT_EQ(mdr::Trimmer_t::get_acc_elem_cnt_needed(1999999), 4);
    EXPECT_EQ(mdr::Trimmer_t::get_acc_elem_cnt_needed(2000000), 5);
    std::uint32_t n = 0;
    EXPECT_THROW(mdr::Trimmer_t::find_old_rnum_idx({}, 1, n), mdr::Assert_t);
    EXPECT_TRUE(mdr::Trimmer_t::find_old_rnum_idx({3, 9, 12}, 12, n));
    EXPECT_EQ(n, 3u);
    EXPECT_FALSE(mdr::Trimmer_t::find_old_rnum_idx({3, 9, 12}, 10, n));
}

TEST(MdrTrimmerFields, FeatureListKeys)
{
    struct Key_t
    {
        std::uint8_t group, alt, kind, type, sub;
    };
    for (const Key_t c :
         {Key_t{1, 0, 2, 0x42, 0}, Key_t{9, 0, 2, 0x42, 0}, Key_t{2, 0, 2, 0x2A, 0x42},
          Key_t{8, 0, 2, 0x30, 0x42}, Key_t{10, 0, 2, 0x59, 0x42}, Key_t{13, 0, 2, 0x66, 0x42},
          Key_t{14, 0, 2, 0x12, 0x42}, Key_t{16, 0, 2, 0x32, 0x42}, Key_t{65, 0, 4, 0x42, 0},
          Key_t{17, 0, 0xFF, 0, 0}, Key_t{1, 1, 3, 0x14, 0x42}, Key_t{8, 1, 3, 0x11, 0x42},
          Key_t{20, 1, 3, 0x3E, 0x42}, Key_t{64, 1, 5, 0x0A, 0x42}, Key_t{66, 1, 5, 0x0B, 0x42},
          Key_t{9, 1, 0xFF, 0, 0}})
    {
        mdr::flist_info_type key;
        mdr::Trimmer_t::set_flist_entry(c.group, 0x42, key, c.alt);
        EXPECT_EQ(key.list_kind, c.kind) << int(c.group) << "/" << int(c.alt);
        if (c.kind != 0xFF)
        {
            EXPECT_EQ(key.type, c.type) << int(c.group);
            EXPECT_EQ(key.sub_type, c.sub) << int(c.group);
        }
    }
}

TEST(MdrTrimmerMaps, BlocksOfTheKeptMapsInSourceOrder)
{
    struct Case_t
    {
        std::uint16_t rec_size, block_length;
    };
    for (const Case_t c : {Case_t{12, 70}, Case_t{8, 70}, Case_t{12, 40}})
    {
        SCOPED_TRACE(c.rec_size * 1000 + c.block_length);
        mdrtest::SourceOptions_t o;
        o.map_rec_size = c.rec_size;
        o.block_length = c.block_length;
        o.cities = 300;
        TrimFixture_t f(mdrtest::TestSource(o));
        TrimmerProbe_t t(*f.opened.Wa());
        t.EstimateSize({103, 101});
        ASSERT_EQ(t.Blocks().size(), 2u);
        EXPECT_EQ(t.Blocks()[0].map_num, 1u);
        EXPECT_EQ(t.Blocks()[1].map_num, 3u);
        std::vector<std::uint32_t> list;
        t.fetch_rnums(list, 3, 0);
        // Cities of maps 1 and 3, sorted; 2-byte numbers for a table of 300 records.
        std::vector<std::uint32_t> expected;
        for (std::uint32_t c3 = 1; c3 <= 300; ++c3)
            if (c3 % 3 != 2)
                expected.push_back(c3);
        EXPECT_EQ(list, expected);
        EXPECT_EQ(t.NewCities(), 200u);
        t.fetch_rnums(list, 3, 2);
        EXPECT_EQ(list.front(), 3u);
        EXPECT_EQ(list.size(), 100u);
        EXPECT_THROW(t.fetch_rnums(list, 3, 3), mdr::Assert_t);
        EXPECT_THROW(t.fetch_rnums(list, 9, 0), mdr::Assert_t);
        // Kind 7: the first lists, and the second ones only with 12-byte map records. The
        // source's country-location table is empty, so its numbers have no width: only the
        // counts tell.
        const std::uint32_t second = c.rec_size >= 12 ? 2 : 0;
        EXPECT_EQ(t.Blocks2()[0].block[6], second);
        // A short block lacks the fields past its length.
        EXPECT_EQ(t.NewCntryLlocs(), c.block_length >= 62 ? 2u : 0u);
    }
}

TEST(MdrTrimmerMaps, KeptMapsAreFoundInATableOfAnyOrder)
{
    struct Case_t
    {
        std::vector<std::uint32_t> ids;
        std::vector<std::uint32_t> kept;
    };
    // Map numbers of the kept ids 101, 103 and 104, in table order.
    for (const Case_t& c :
         {Case_t{{101, 102, 103, 104}, {1, 3, 4}}, Case_t{{104, 102, 103, 101}, {1, 3, 4}},
          Case_t{{103, 104, 101, 102}, {1, 2, 3}}})
    {
        SCOPED_TRACE(c.ids[0]);
        mdrtest::SourceOptions_t o;
        o.maps = 4;
        o.map_ids = c.ids;
        TrimFixture_t f(mdrtest::TestSource(o));
        TrimmerProbe_t t(*f.opened.Wa());
        t.EstimateSize({104, 101, 103});
        std::vector<std::uint32_t> numbers;
        for (const auto& block : t.Blocks())
            numbers.push_back(block.map_num);
        EXPECT_EQ(numbers, c.kept);
    }
}

TEST(MdrTrimmerMaps, ListsOfTheKeptMapsJoinedInOrder)
{
    // Lists in and out of order, numbers held by two maps, and one far beyond the table (the
    // lists are read as they are): each joined list is the sorted union, duplicates kept.
    struct Case_t
    {
        const char* what;
        std::vector<std::vector<std::uint32_t>> lists;
        std::vector<std::uint32_t> joined;
    };
    const Case_t cases[] = {
        {"interleaved", {{1, 5, 9}, {2, 6}, {3, 7}, {4, 8}}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"each after the one before", {{1, 2}, {}, {3, 4}, {5}}, {1, 2, 3, 4, 5}},
        {"out of order, shared", {{7, 2}, {2, 5}, {1}, {}}, {1, 2, 2, 5, 7}},
        {"far beyond", {{4, 65000}, {3}, {2}, {300, 1}}, {1, 2, 3, 4, 300, 65000}},
        {"far beyond, shared", {{9, 40000}, {40000, 2}, {5}, {9}}, {2, 5, 9, 9, 40000, 40000}},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.what);
        mdrtest::SourceOptions_t o;
        o.maps = 4;
        o.cities = 300;
        o.city_lists = c.lists;
        TrimFixture_t f(mdrtest::TestSource(o));
        TrimmerProbe_t t(*f.opened.Wa());
        t.EstimateSize({101, 102, 103, 104});
        std::vector<std::uint32_t> list;
        t.fetch_rnums(list, 3, 0);
        EXPECT_EQ(list, c.joined);
    }
}

TEST(MdrTrimmerMaps, RequestsThatDoNotFitTheIndex)
{
    TrimFixture_t f(mdrtest::TestSource());
    TrimmerProbe_t t(*f.opened.Wa());
    EXPECT_THROW(t.EstimateSize({101, 101}), mdr::InstallationError_t);
    EXPECT_THROW(t.EstimateSize({104}), mdr::InstallationError_t);
    EXPECT_NO_THROW(t.EstimateSize({}));

    mdrtest::SourceOptions_t o;
    o.block_length = 71;
    TrimFixture_t longer(mdrtest::TestSource(o));
    TrimmerProbe_t t71(*longer.opened.Wa());
    EXPECT_THROW(t71.EstimateSize({101}), mdr::InstallationError_t);

    o = {};
    o.map_flags = 0;
    TrimFixture_t plain(mdrtest::TestSource(o));
    TrimmerProbe_t t0(*plain.opened.Wa());
    EXPECT_THROW(t0.EstimateSize({101}), mdr::Assert_t);
}

TEST(MdrTrimmerAccel, FixedTableLayout)
{
    TrimFixture_t f(mdrtest::TestSource());
    TrimmerProbe_t t(*f.opened.Wa());
    t.Output(f.OpenScratch(), 1000);
    mdr::pckd_acc_tbl_t table;
    table.flags = mdr::Trimmer_t::get_acc_flags(300, 3, 3);
    table.elements.resize(2);
    std::copy_n("ABCD", 4, table.elements[0].prefix.begin());
    table.elements[0].index = 1;
    std::copy_n("XY", 2, table.elements[1].prefix.begin());
    table.elements[1].index = 0x0102;
    t.Accel().push_back(table);
    // Significant prefix bytes: the rest of the prefix is written as 0.
    table.flags = mdr::Trimmer_t::get_acc_flags(300, 3, 1);
    table.elements.resize(1);
    t.Accel().push_back(table);
    EXPECT_EQ(t.pack_accel_tbls(4), 13u + 8u);
    EXPECT_EQ(f.Scratch().substr(4), std::string("\x19\x1B\x02"
                                                 "ABC\x01\x00"
                                                 "XY\x00\x02\x01"
                                                 "\x0F\x1B\x12"
                                                 "A\x00\x00\x01\x00",
                                                 21));
}

TEST(MdrTrimmerFlists, KeptRecordsInSourceOrder)
{
    TrimFixture_t f(mdrtest::TestSource());
    TrimmerProbe_t t(*f.opened.Wa());
    t.EstimateSize({101});
    t.Output(f.OpenScratch(), 1000);
    // Keys of the third and fourth records (type, last byte), and one no record has; the
    // records come out in source order, not key order.
    t.Flists().insert({2, 0x2A, 0x06, 0});
    t.Flists().insert({2, 0x2B, 0x07, 0});
    t.Flists().insert({2, 0x2A, 0x07, 0});
    EXPECT_EQ(t.pack_feat_list_tbl(0, 2), 12u);
    const std::string expected(reinterpret_cast<const char*>(mdrtest::TestFlist2().data()), 24);
    EXPECT_EQ(f.Scratch(), expected.substr(12, 12));
    EXPECT_EQ(t.NewHeader().Size(71), 12u);
    EXPECT_EQ(t.NewHeader().RecSize(71), 6u);
    // Kind 0 never matches a key made from features.
    EXPECT_EQ(t.pack_feat_list_tbl(100, 0), 0u);
    EXPECT_THROW(t.pack_feat_list_tbl(100, 1), mdr::Assert_t);
}

TEST(MdrTrimmerFlists, MalformedTablesAreRefused)
{
    struct Case_t
    {
        Bytes_t records;
        std::uint16_t rec_size;
    };
    for (const Case_t& c :
         {Case_t{Bytes_t(17, 1), 17}, Case_t{Bytes_t(5, 1), 2}, Case_t{Bytes_t(4, 1), 0}})
    {
        mdbw::MdrWriter_t w;
        std::vector<mdbw::MdrMapRnums_t> maps(1);
        maps[0].id = 7;
        w.PutMapIds(maps, {});
        w.PutTable(71, c.records, c.rec_size);
        TrimFixture_t f(w.Bytes());
        TrimmerProbe_t t(*f.opened.Wa());
        t.EstimateSize({7});
        t.Output(f.OpenScratch(), 1000);
        EXPECT_THROW(t.pack_feat_list_tbl(0, 2), mdr::Exception_t) << c.rec_size;
    }
}

// The whole trim, reopened with the engine's reader.
TEST(MdrTrim, TrimmedIndexOpensWithTheEngine)
{
    for (const bool no_states : {false, true})
    {
        SCOPED_TRACE(no_states);
        mdrtest::SourceOptions_t o;
        o.no_state_tables = no_states;
        o.no_country_tables = no_states;
        TrimFixture_t f(mdrtest::TestSource(o));
        mdr::Trimmer_t t(*f.opened.Wa());
        gTrimReports.clear();
        t.TrimMdr(f.folder.W("TRIM.MDR"), {103, 102}, TrimRecord, nullptr);
        ASSERT_FALSE(gTrimReports.empty());
        EXPECT_EQ(gTrimReports.front(), 0u);
        EXPECT_EQ(gTrimReports.back(), 100u);
        const std::string out = f.folder.Read("TRIM.MDR");
        ASSERT_GE(out.size(), 780u);
        EXPECT_EQ(TrimLe(out, 0, 2), 772u);
        // The kept ids in source order, 4 bytes each, right behind the header.
        EXPECT_EQ(TrimLe(out, 29, 4), 772u);
        EXPECT_EQ(TrimLe(out, 33, 4), 8u);
        EXPECT_EQ(TrimLe(out, 37, 2), 4u);
        EXPECT_EQ(TrimLe(out, 39, 4) & 1, 0u);
        EXPECT_EQ(TrimLe(out, 772, 4), 102u);
        EXPECT_EQ(TrimLe(out, 776, 4), 103u);
        EXPECT_EQ(out.size(), 780u);

        mdbw::MdrOpened_t reopened({{"FAMILY.MDR", Bytes_t(out.begin(), out.end())}});
        ASSERT_EQ(reopened.Open(), 0);
        EXPECT_EQ(reopened.Wa()->map_tbl.count, 2u);
        EXPECT_EQ(reopened.Wa()->map_tbl.flags & 1, 0u);
        // Trimmed once, it cannot be trimmed again.
        mdr::Trimmer_t again(*reopened.Wa());
        EXPECT_THROW(again.EstimateSize({102}), mdr::Assert_t);
    }
}

// A version-1 trim rebuilds no zone table, Bloom filter or delimiter string: the source's
// words for them would name bytes of the source in the trimmed file.
TEST(MdrTrim, Version1DropsTheSourcesZoneAndBloomWords)
{
    mdrtest::SourceOptions_t o;
    o.extra = [](mdbw::MdrWriter_t& w)
    {
        w.Put32(640, 3);
        w.PutPhoneTable(644, Bytes_t(8, 0x11), 4, 0);
        for (const std::uint32_t at : {668u, 680u, 692u})
            w.PutArea(at, Bytes_t(64, 0x22), 5);
        w.PutBloomDelimiters(", -");
        for (std::uint32_t at = 708; at < 728; at += 4)
            w.Put32(at, 0x33333333);
    };
    TrimFixture_t f(mdrtest::TestSource(o));
    mdr::Trimmer_t t(*f.opened.Wa());
    t.TrimMdr(f.folder.W("TRIM.MDR"), {102}, nullptr, nullptr);
    const std::string out = f.folder.Read("TRIM.MDR");
    for (std::uint32_t at = 640; at < 728; ++at)
        ASSERT_EQ(TrimLe(out, at, 1), 0u) << at;
    mdbw::MdrOpened_t reopened({{"FAMILY.MDR", Bytes_t(out.begin(), out.end())}});
    EXPECT_EQ(reopened.Open(), 0);
}

TEST(MdrTrim, FailuresAndCancellationLeaveNoPartialFile)
{
    TrimFixture_t f(mdrtest::TestSource());
    mdr::Trimmer_t t(*f.opened.Wa());
    EXPECT_THROW(t.TrimMdr(f.folder.W("A.MDR"), {101}, TrimRefuse, nullptr), mdr::Abort_t);
    EXPECT_FALSE(std::filesystem::exists(f.folder.Path("A.MDR")));
    EXPECT_THROW(t.TrimMdr(f.folder.W("B.MDR"), {101, 109}, nullptr, nullptr),
                 mdr::InstallationError_t);
    EXPECT_FALSE(std::filesystem::exists(f.folder.Path("B.MDR")));
    EXPECT_THROW(t.TrimMdr(f.folder.W("none/C.MDR"), {101}, nullptr, nullptr), mdr::Assert_t);

    // A city table without the index's name strings cannot be rebuilt: refused, not dropped.
    mdrtest::SourceOptions_t o;
    o.cities = 4;
    TrimFixture_t cities(mdrtest::TestSource(o));
    mdr::Trimmer_t tc(*cities.opened.Wa());
    EXPECT_THROW(tc.TrimMdr(cities.folder.W("C.MDR"), {101}, nullptr, nullptr), mdr::Assert_t);
    // A version-2 source with both state and country tables is refused.
    o = {};
    o.map_flags = 3;
    TrimFixture_t v2(mdrtest::TestSource(o));
    mdr::Trimmer_t t2(*v2.opened.Wa());
    EXPECT_THROW(t2.TrimMdr(v2.folder.W("D.MDR"), {101}, nullptr, nullptr), mdr::Exception_t);
}

TEST(MdrEstimate, Version1AndVersion2Margins)
{
    // Version 1: 1.15 x (header, map ids, feature lists, the cities' records); the cities
    // scale the city table term: (m 1 + flags 0 + city-location width 1 + 4) x kept cities.
    mdrtest::SourceOptions_t o;
    o.cities = 9;
    TrimFixture_t f(mdrtest::TestSource(o));
    TrimmerProbe_t t(*f.opened.Wa());
    // Feature lists of kinds 0, 4, 2 and 3 count their source size (kind 5 does not).
    const std::uint32_t lists = 4 + 3 + 24 + 4;
    // Map 1 and 3 keep cities 1,4,7 and 3,6,9; city locations 2 (width 1); state locations 4
    // of the source record size 0 less m0 1 plus m 1 less l 3 plus 4: 1 byte each; country
    // locations 2 likewise.
    const std::uint64_t sum = 772 + 8 + lists + (1 + 0 + 1 + 4) * 6 + 2 * 1 + 4 * 1 + 2 * 1;
    // After the margin: the feature flist table, (2 + 3 + 4 list records) x 1 byte.
    const std::uint32_t rest = 9;
    EXPECT_EQ(t.EstimateSize({101, 103}),
              static_cast<std::uint32_t>(std::floor(static_cast<double>(sum) * 1.15)) + rest);
    EXPECT_DOUBLE_EQ(t.Ratio(), 2.0 / 3.0);
    EXPECT_GT(t.EstimateSize({}), 772u);
    t.EstimateSize({101, 102, 103});
    EXPECT_DOUBLE_EQ(t.Ratio(), 1.0);

    // Version 2 without state tables but with country tables: x1.05 + 0x400000 + 0x10000;
    // without bit 12 of the feature flags the feature-list terms are 0.
    o = {};
    o.map_flags = 3;
    o.no_state_tables = true;
    TrimFixture_t f2(mdrtest::TestSource(o));
    TrimmerProbe_t t2(*f2.opened.Wa());
    // One map: a city location and a country location of 1 byte each.
    const std::uint64_t sum2 = 772 + 4 + lists + 1 + 1;
    EXPECT_EQ(t2.EstimateSize({101}),
              static_cast<std::uint32_t>(std::floor(static_cast<double>(sum2) * 1.05)) + 0x400000u +
                  0x10000u);
}

TEST(MdrEstimate, FeatureTerms)
{
    // 3 maps of 100 features; two kept: n = 200 features, m = 1.
    mdrtest::SourceOptions_t o;
    o.features_per_map = 100;
    const auto estimate = [&o]
    {
        TrimFixture_t f(mdrtest::TestSource(o));
        TrimmerProbe_t t(*f.opened.Wa());
        return t.EstimateSize({101, 102});
    };
    const std::uint32_t base = []
    {
        TrimFixture_t f(mdrtest::TestSource());
        TrimmerProbe_t t(*f.opened.Wa());
        return t.EstimateSize({101, 102});
    }();
    // Scaled: the feature table (m + 6) x n, its index (B(n) + 0) x (n / 1024 + 1) and the
    // group table n x b1(2n). After the margin: the feature flist table, 9 list records x
    // b1(2n), replacing the 9 x 1 bytes of the source without features, and the flist
    // records B(2n) x n.
    const std::uint64_t scaled = 7 * 200 + 1 * 1 + 200 * 3;
    const std::uint64_t after = 9 * 3 - 9 * 1 + 2 * 200;
    const auto base_sum = static_cast<double>(base - 9) / 1.15;
    EXPECT_NEAR(estimate(), std::floor((base_sum + scaled) * 1.15) + 9 + after, 1.0);
    // Flag bit 0 of the feature table: m + 8 + (flags >> 2 & 3) per feature.
    o.feature_flags = 1 | 2 << 2;
    EXPECT_NEAR(estimate(), std::floor((base_sum + scaled + 4 * 200) * 1.15) + 9 + after, 1.0);
}

TEST(MdrEstimate, NoSourceMapsGivesAFiniteEstimate)
{
    mdrtest::SourceOptions_t o;
    o.maps = 0;
    TrimFixture_t f(mdrtest::TestSource(o));
    TrimmerProbe_t t(*f.opened.Wa());
    const std::uint32_t size = t.EstimateSize({});
    EXPECT_EQ(t.Ratio(), 0.0);
    EXPECT_GT(size, 772u);
    EXPECT_LT(size, 2000u);
}
} // namespace

namespace
{
// Offsets and counts of the source are checked against the file before they are used.
TEST(MdrTrimmerMaps, DamagedOffsetsAndCountsAreRefused)
{
    mdrtest::SourceOptions_t o;
    o.cities = 20;
    const Bytes_t good = mdrtest::TestSource(o);
    const std::uint32_t table = good[29] | good[30] << 8 | good[31] << 16 | good[32] << 24;
    const std::uint32_t block = good[table + 4] | good[table + 5] << 8 | good[table + 6] << 16 |
                                std::uint32_t{good[table + 7]} << 24;
    struct Case_t
    {
        const char* what;
        std::uint32_t at, value;
    };
    for (const Case_t c : {Case_t{"block offset past the end", table + 4, 0x00FFFFF0},
                           Case_t{"block offset from 2^31", table + 4, 0x80000010},
                           Case_t{"second block past the end", table + 8, 0x7FFFFFF0},
                           Case_t{"city count past the file", block + 26, 0x7FFFFFFF},
                           Case_t{"city list offset past the file", block + 22, 0x7FFFFF00}})
    {
        SCOPED_TRACE(c.what);
        Bytes_t source = good;
        for (unsigned i = 0; i < 4; ++i)
            source[c.at + i] = static_cast<std::uint8_t>(c.value >> (8 * i));
        TrimFixture_t f(source);
        TrimmerProbe_t t(*f.opened.Wa());
        EXPECT_THROW(
            {
                t.EstimateSize({101});
                std::vector<std::uint32_t> list;
                t.fetch_rnums(list, 3, 0);
            },
            mdr::Exception_t);
    }
}
} // namespace

TEST(MdrTrimmerMaps, ListsOfAllMapsTogetherAreBoundedByTheFile)
{
    // Every map's block is the first one, whose city list runs from the block to the end of
    // the file: each list fits the file, the three together do not.
    mdrtest::SourceOptions_t o;
    o.cities = 20;
    Bytes_t source = mdrtest::TestSource(o);
    const auto le = [&](std::uint32_t at)
    { return source[at] | source[at + 1] << 8 | source[at + 2] << 16 | source[at + 3] << 24; };
    const auto put = [&](std::uint32_t at, std::uint32_t value)
    {
        for (unsigned i = 0; i < 4; ++i)
            source[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    const std::uint32_t table = le(29);
    const std::uint32_t block = le(table + 4);
    const auto size = static_cast<std::uint32_t>(source.size());
    ASSERT_GT(3 * std::uint64_t{size - block}, std::uint64_t{size});
    put(table + 12 + 4, block);
    put(table + 24 + 4, block);
    put(block + 22, 0);
    put(block + 26, size - block);
    TrimFixture_t f(source);
    TrimmerProbe_t t(*f.opened.Wa());
    t.EstimateSize({101, 102, 103});
    std::vector<std::uint32_t> list;
    t.fetch_rnums(list, 3, 1);
    EXPECT_EQ(list.size(), size - block);
    EXPECT_THROW(t.fetch_rnums(list, 3, 0), mdr::Exception_t);
}
