#include "UNT/MDB/sidefiles/mdb_MmrRecords.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/transit/mdb_TransitAdj.h"

#include "mapwriter/mdbw_Mmr.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace
{
constexpr std::int32_t kMmrLat = 0x12345600;
constexpr std::int32_t kMmrLon = -0x23456700;

// Two maps (ids 100 and 200) with two stops each and a fifth stop in neither, two access
// records of map 100 (the second serves no stop), two strands of two lines, a company, a
// system and labels, with a label mask.
struct MmrFixture_t
{
    mdbw::MmrBuilder_t b;
    std::uint32_t label = 0, label10 = 0, company = 0, system = 0, line1 = 0, line2 = 0, line5 = 0,
                  strand1 = 0, strand2 = 0;

    MmrFixture_t()
    {
        b.lbl_mask = 0x5A;
        b.stop_codes = 0x15;
        label = b.AddLabel("Red Line");
        label10 = b.AddLabel("0123456789");
        company =
            b.AddCompany({{1, label}}, std::vector<mdbw::MmrName_t>{{2, label}, {3, label10}});
        system = b.AddSystem({{4, label10}}, company);
        mdbw::MmrLine_t l1;
        l1.kind = 3;
        l1.names = {{1, label}, {2, label10}};
        l1.extra_name = mdbw::MmrName_t{7, label};
        l1.extra = std::array<std::uint8_t, 3>{9, 8, 7};
        l1.company_ref = company;
        l1.system_ref = system;
        line1 = b.AddLine(l1);
        mdbw::MmrLine_t l2;
        l2.kind = 4;
        line2 = b.AddLine(l2);
        mdbw::MmrLine_t l5;
        l5.names.assign(5, {1, label});
        line5 = b.AddLine(l5);
        b.AddStop({kMmrLat, kMmrLon, 1, 0x10, 3});
        b.AddStop({kMmrLat + 0x100, kMmrLon, 0, 0x20, 0});
        b.AddStop({kMmrLat + 0x200, kMmrLon, 2, 0x10, 0});
        b.AddStop({kMmrLat + 0x300, kMmrLon, 3, 0x30, 0});
        b.AddStop({kMmrLat + 0x400, kMmrLon, 4, 0x40, 0});
        b.AddAccess({0x1FF, 1, 120, 0x11, kMmrLat, kMmrLon + 0x100});
        b.AddAccess({0x003, 0, 80, 0x12, kMmrLat + 0x100, kMmrLon + 0x200});
        const std::uint32_t s = b.StopRecSize();
        const std::uint32_t a = b.AccessRecSize();
        b.AddMap({100, 0, 2 * s, 0, 2 * a});
        b.AddMap({200, 2 * s, 2 * s, 2 * a, 0});
        strand1 = b.AddStrand(line1, {1, 2, 3});
        strand2 = b.AddStrand(line2, {3, 4});
        b.fwd_segs.assign(16, 0);
        b.rev_segs.assign(16, 0);
        b.fwd_seg_stride = 4;
        b.rev_seg_stride = 8;
    }
};

class MmrTest : public ::testing::Test
{
protected:
    void TearDown() override { Close(); }

    // Opens bytes (kept in mBytes); the status of the open.
    int Open(const mdbw::Bytes_t& bytes)
    {
        Close();
        mBytes = bytes;
        mWa = {};
        mWa.file =
            mdbw::OpenMemoryFile(mBytes.data(), static_cast<std::uint32_t>(mBytes.size()), 64);
        const int status = MDB_open_multimodal_wa(&mWa);
        if (status != MDB_STATUS_SUCCESS)
            mdb_fclose(&mWa.file);
        return status;
    }
    void Close() { EXPECT_EQ(MDB_close_multimodal_wa(&mWa), 0); }

    mdbw::Bytes_t mBytes;
    _MDB_multi_nod_wa_type mWa{};
};

void MmrPut(mdbw::Bytes_t& bytes, std::uint32_t at, std::uint32_t value, std::uint32_t n)
{
    for (std::uint32_t i = 0; i < n; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST_F(MmrTest, OpenRefusesHeadersThatWouldMisleadTheReaders)
{
    struct Row_t
    {
        const char* name;
        std::function<void(mdbw::MmrBuilder_t&)> build;
        std::function<void(mdbw::Bytes_t&)> damage;
        int status;
    };
    const Row_t rows[] = {
        {"valid", nullptr, nullptr, 0},
        {"version 2", [](mdbw::MmrBuilder_t& b) { b.version = 2; }, nullptr, 1},
        {"version 0", [](mdbw::MmrBuilder_t& b) { b.version = 0; }, nullptr, 0},
        {"map record size 0", nullptr, [](mdbw::Bytes_t& f) { MmrPut(f, 136, 0, 2); }, 1},
        {"256 maps", nullptr,
         [](mdbw::Bytes_t& f) { MmrPut(f, mdbw::MmrBuilder_t::gcMapTblSizeAt, 256 * 20, 4); }, 1},
        {"stop record size 0", nullptr,
         [](mdbw::Bytes_t& f) { MmrPut(f, mdbw::MmrBuilder_t::gcStopRecSizeAt, 0, 2); }, 1},
        {"access record size 0", nullptr, [](mdbw::Bytes_t& f) { MmrPut(f, 96, 0, 2); }, 1},
        {"stop section beyond the file", nullptr,
         [](mdbw::Bytes_t& f) { MmrPut(f, mdbw::MmrBuilder_t::gcStopSizeAt, 0x10000, 4); }, 1},
        {"file cut inside the fprs block", [](mdbw::MmrBuilder_t& b) { b.fprs.assign(8, 1); },
         [](mdbw::Bytes_t& f) { f.resize(f.size() - 1); }, 1},
        {"file of one byte", nullptr, [](mdbw::Bytes_t& f) { f.resize(1); }, 1},
    };
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.name);
        MmrFixture_t fx;
        if (row.build)
            row.build(fx.b);
        mdbw::Bytes_t bytes = fx.b.Build();
        if (row.damage)
            row.damage(bytes);
        EXPECT_EQ(Open(bytes), row.status);
        if (row.status != 0)
        {
            EXPECT_EQ(mWa.map_count, 0u) << "a refused file leaves the work area as it was";
        }
    }
}

TEST_F(MmrTest, ShortHeadersMoveTheBoundsAndLongOnesAreCut)
{
    struct Row_t
    {
        std::uint16_t hdr_len;
        std::uint32_t second, fourth;
    };
    for (const Row_t& row : {Row_t{150, 1070010, 40u - 1070000u}, Row_t{151, 10, 40},
                             Row_t{182, 10, 40}, Row_t{200, 10, 40}})
    {
        SCOPED_TRACE(row.hdr_len);
        MmrFixture_t fx;
        fx.b.hdr_len = row.hdr_len;
        fx.b.bounds = {5, 10, 20, 40};
        ASSERT_EQ(Open(fx.b.Build()), 0);
        EXPECT_EQ(mWa.bounds[1], row.second);
        EXPECT_EQ(mWa.bounds[3], row.fourth);
        // Every header length still finds the maps and the stops.
        _MDB_multi_stop_node_type stop{};
        ASSERT_EQ(RTE_get_stop_info(&mWa, 3, 0, &stop), 0);
        EXPECT_EQ(stop.map_id, 200u);
        // The company section lies beyond a 150- or 151-byte header.
        MDB_multi_company_info_type company{};
        EXPECT_EQ(MDB_get_multi_company_info(fx.company, &mWa, &company),
                  row.hdr_len < 172 ? 3 : 0);
    }
}

TEST_F(MmrTest, MapRecordsAreReadOnceAtOpen)
{
    MmrFixture_t fx;
    for (std::uint32_t id = 3; id <= 4; ++id)
        fx.b.AddMap({id * 100, 0, 0, 0, 0});
    // The fifth map holds the stop that lies in no other map's range.
    fx.b.AddMap({500, 4u * fx.b.StopRecSize(), fx.b.StopRecSize(), 0, 0});
    ASSERT_EQ(Open(fx.b.Build()), 0);
    ASSERT_EQ(mWa.map_count, 5u);
    // Changing the file's map table under the open work area shows that no look-up reads it.
    for (std::uint32_t i = 0; i < 5; ++i)
        MmrPut(mBytes, mWa.map_tbl_off + i * 20, 999, 4);
    _MDB_multi_map_table_type map{};
    ASSERT_EQ(MDB_get_multimodal_map_info(&mWa, &map, 0), 0);
    EXPECT_EQ(map.map_id, 100u);
    ASSERT_EQ(MDB_get_multimodal_map_info(&mWa, &map, 4), 0);
    EXPECT_EQ(map.map_id, 500u);
    EXPECT_EQ(MDB_get_multimodal_map_info(&mWa, &map, 5), 3);
    std::uint8_t flag = 0;
    EXPECT_EQ(MDB_is_multi_rte_map(&mWa, 500, &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(MDB_is_multi_rte_map(&mWa, 999, &flag), 0);
    EXPECT_EQ(flag, 0);
    _MDB_multi_stop_node_type stop{};
    ASSERT_EQ(RTE_get_stop_info(&mWa, 5, 0, &stop), 0);
    EXPECT_EQ(stop.map_id, 500u);
}

TEST_F(MmrTest, MapRecordSizesOtherThanTwentyBytes)
{
    for (std::uint16_t size : {24, 16})
    {
        SCOPED_TRACE(size);
        MmrFixture_t fx;
        fx.b.map_rec_size = size;
        ASSERT_EQ(Open(fx.b.Build()), 0);
        ASSERT_EQ(mWa.map_count, 2u);
        _MDB_multi_map_table_type map{};
        ASSERT_EQ(MDB_get_multimodal_map_info(&mWa, &map, 1), 0);
        EXPECT_EQ(map.map_id, 200u);
        EXPECT_EQ(map.access_start, 2u * fx.b.AccessRecSize());
        EXPECT_EQ(mWa.map_cache[0].access_bytes, size == 16 ? 0u : 2u * fx.b.AccessRecSize());
    }
}

TEST_F(MmrTest, ClosingTwiceDoesNothingTheSecondTime)
{
    ASSERT_EQ(Open(MmrFixture_t().b.Build()), 0);
    EXPECT_EQ(MDB_close_multimodal_wa(&mWa), 0);
    EXPECT_EQ(mWa.file, nullptr);
    EXPECT_EQ(mWa.stop_size, 0u);
    EXPECT_EQ(MDB_close_multimodal_wa(&mWa), 0);
    EXPECT_EQ(mdbw::TileHost_t::OpenFiles(), 0);
}

TEST_F(MmrTest, StopsByIdAndOffset)
{
    MmrFixture_t fx;
    ASSERT_EQ(Open(fx.b.Build()), 0);
    const std::uint32_t size = fx.b.StopRecSize();
    _MDB_multi_stop_node_type stop{};
    ASSERT_EQ(RTE_get_stop_info(&mWa, 1, 0, &stop), 0);
    EXPECT_EQ(stop.map_id, 100u);
    EXPECT_EQ(stop.lat, kMmrLat);
    EXPECT_EQ(stop.lon, kMmrLon);
    EXPECT_EQ(stop.poi_key, 0x10u);
    EXPECT_EQ(stop.fwd_seg, 0u);
    EXPECT_EQ(stop.rev_seg, 2u * 8);
    ASSERT_EQ(RTE_get_stop_info(&mWa, 2, 0, &stop), 0);
    EXPECT_EQ(stop.fwd_seg, gcMdbMultiNone);
    EXPECT_EQ(stop.rev_seg, gcMdbMultiNone);
    ASSERT_EQ(RTE_get_stop_info_by_offset(&mWa, 3 * size, &stop), 0);
    EXPECT_EQ(stop.stop_id, 4u);
    EXPECT_EQ(stop.map_id, 200u);
    EXPECT_EQ(stop.fwd_seg, 2u * 4);
    // Id 0, a stop in no map's range, one past the section, and an offset inside no record.
    for (std::uint32_t id : {0u, 5u, 6u, 0x40000000u})
        EXPECT_EQ(RTE_get_stop_info(&mWa, id, 0, &stop), 1) << id;
    EXPECT_EQ(RTE_get_stop_info_by_offset(&mWa, 5 * size - 1, &stop), 1);
}

TEST_F(MmrTest, StopsWithoutReverseIndexes)
{
    mdbw::MmrBuilder_t b;
    b.stop_codes = 0x05;
    b.AddStop({kMmrLat, kMmrLon, 1, 0x10, 3});
    b.AddMap({100, 0, b.StopRecSize(), 0, 0});
    ASSERT_EQ(Open(b.Build()), 0);
    _MDB_multi_stop_node_type stop{};
    ASSERT_EQ(RTE_get_stop_info(&mWa, 1, 0, &stop), 0);
    EXPECT_EQ(stop.fwd_seg, 0u);
    EXPECT_EQ(stop.rev_seg, gcMdbMultiNone);
}

TEST_F(MmrTest, AccessPoints)
{
    MmrFixture_t fx;
    ASSERT_EQ(Open(fx.b.Build()), 0);
    _RTE_multi_access_node_type access{};
    ASSERT_EQ(RTE_get_access_info(&mWa, 1, 100, &access), 0);
    EXPECT_EQ(access.access_flags, 0x1FF);
    EXPECT_EQ(access.access_walk, 120u);
    EXPECT_EQ(access.stop_ofs, 0u);
    EXPECT_EQ(access.poi_key, 0x11u);
    EXPECT_EQ(access.lon, kMmrLon + 0x100);
    EXPECT_EQ(RTE_get_access_info(&mWa, 1, 300, &access), 3);
    EXPECT_EQ(RTE_get_access_info(&mWa, 0, 100, &access), 1);
    EXPECT_EQ(RTE_get_access_info(&mWa, 3, 100, &access), 1);
    // Without a stop: 1, but the position is there.
    EXPECT_EQ(RTE_get_access_info(&mWa, 2, 100, &access), 1);
    EXPECT_EQ(access.lat, kMmrLat + 0x100);
    EXPECT_EQ(access.access_id, 2u);
    ASSERT_EQ(rte_get_access_info_by_offset(&mWa, 0, &access), 0);
    EXPECT_EQ(access.map_id, 100u);
    EXPECT_EQ(access.access_id, 1u);
}

TEST_F(MmrTest, StrandsWalkToTheEndOfTheirSection)
{
    MmrFixture_t fx;
    ASSERT_EQ(Open(fx.b.Build()), 0);
    std::uint32_t ofs = 0;
    MDB_multi_link_info_type link{};
    ASSERT_EQ(MDB_get_first_strand(&mWa, &ofs, &link), 0);
    EXPECT_EQ(link.line_ref, fx.line1);
    EXPECT_EQ(link.kind, 3);
    ASSERT_EQ(link.stop_count, 3);
    EXPECT_EQ(link.stops[2].stop_id, 3u);
    EXPECT_EQ(link.stops[2].map_id, 200u);
    EXPECT_EQ(link.company_ref, fx.company);
    EXPECT_EQ(ofs, fx.strand2);
    ASSERT_EQ(MDB_get_next_strand(&mWa, &ofs, &link), 0);
    EXPECT_EQ(link.stop_count, 2);
    EXPECT_EQ(link.company_ref, gcMdbMultiNone);
    EXPECT_EQ(ofs, mWa.strand_size);
    EXPECT_EQ(MDB_get_next_strand(&mWa, &ofs, &link), 3);
    MDB_multi_strand_type strand{};
    EXPECT_EQ(RTE_get_strand_info(mWa.strand_size, &mWa, &strand, nullptr), 3);
    ASSERT_EQ(RTE_get_strand_info(fx.strand1, &mWa, &strand, nullptr), 0);
    EXPECT_EQ(strand.stop_ofs[1], fx.b.StopRecSize());

    mdbw::MmrBuilder_t empty;
    empty.AddMap({1, 0, 0, 0, 0});
    ASSERT_EQ(Open(empty.Build()), 0);
    EXPECT_EQ(MDB_get_first_strand(&mWa, &ofs, &link), 3);
}

TEST_F(MmrTest, StrandsBeyondTheirCapacityOrSection)
{
    MmrFixture_t fx;
    const std::uint32_t full = fx.b.AddStrand(fx.line2, std::vector<std::uint32_t>(256, 1));
    const std::uint32_t over = fx.b.AddStrand(fx.line2, std::vector<std::uint32_t>(257, 1));
    // A list length running past the section.
    mdbw::Bytes_t cut{0, 0, 0};
    const mdbw::Bytes_t length = mdbw::MmrVarSize(200);
    cut.insert(cut.end(), length.begin(), length.end());
    const std::uint32_t damaged = fx.b.AddRawStrand(cut);
    ASSERT_EQ(Open(fx.b.Build()), 0);
    MDB_multi_strand_type strand{};
    ASSERT_EQ(RTE_get_strand_info(full, &mWa, &strand, nullptr), 0);
    EXPECT_EQ(strand.stop_count, 256);
    EXPECT_EQ(RTE_get_strand_info(over, &mWa, &strand, nullptr), 2);
    EXPECT_EQ(RTE_get_strand_info(damaged, &mWa, &strand, nullptr), 1);
}

TEST_F(MmrTest, LinesCompaniesAndSystems)
{
    MmrFixture_t fx;
    ASSERT_EQ(Open(fx.b.Build()), 0);
    MDB_multi_line_info_type line{};
    ASSERT_EQ(MDB_get_multi_line_info(fx.line1, &mWa, &line), 0);
    EXPECT_EQ(line.flags, 0x0F);
    EXPECT_EQ(line.names[1].lbl, fx.label10);
    EXPECT_EQ(line.names[1].code, 2);
    EXPECT_EQ(line.names[2].lbl, gcMdbMultiNone);
    EXPECT_EQ(line.extra_name.code, 7);
    EXPECT_EQ(line.extra[2], 7);
    EXPECT_EQ(line.system_ref, fx.system);
    ASSERT_EQ(MDB_get_multi_line_info(fx.line2, &mWa, &line), 0);
    EXPECT_EQ(line.names[0].lbl, gcMdbMultiNone);
    EXPECT_EQ(line.extra_name.lbl, gcMdbMultiNone);
    EXPECT_EQ(line.extra[0], 0);
    EXPECT_EQ(MDB_get_multi_line_info(fx.line5, &mWa, &line), 2);
    EXPECT_EQ(MDB_get_multi_line_info(mWa.line_size, &mWa, &line), 1);

    MDB_multi_company_info_type company{};
    ASSERT_EQ(MDB_get_multi_company_info(fx.company, &mWa, &company), 0);
    EXPECT_EQ(company.lbls[0], fx.label);
    EXPECT_EQ(company.lbls[1], gcMdbMultiNone);
    EXPECT_EQ(company.codes2[1], 3);
    EXPECT_EQ(company.lbls2[1], fx.label10);
    EXPECT_EQ(company.lbls2[2], gcMdbMultiNone);
    EXPECT_EQ(MDB_get_multi_company_info(gcMdbMultiNone, &mWa, &company), 3);
    MDB_multi_system_info_type system{};
    ASSERT_EQ(MDB_get_multi_system_info(fx.system, &mWa, &system), 0);
    EXPECT_EQ(system.codes[0], 4);
    EXPECT_EQ(system.company_ref, fx.company);
    EXPECT_EQ(MDB_get_multi_system_info(gcMdbMultiNone, &mWa, &system), 3);

    mdbw::MmrBuilder_t bare;
    bare.AddMap({1, 0, 0, 0, 0});
    ASSERT_EQ(Open(bare.Build()), 0);
    EXPECT_EQ(MDB_get_multi_company_info(0, &mWa, &company), 3);
    EXPECT_EQ(MDB_get_multi_system_info(0, &mWa, &system), 3);
}

TEST_F(MmrTest, NameListsAreReadToTheirLength)
{
    // Label references of two bytes: an entry is three bytes.
    const auto raw_line = [](std::uint8_t flags, std::uint32_t length)
    {
        mdbw::Bytes_t r{flags, 5};
        const mdbw::Bytes_t l = mdbw::MmrVarSize(length);
        r.insert(r.end(), l.begin(), l.end());
        for (std::uint32_t i = 0; i < length; ++i)
            r.push_back(static_cast<std::uint8_t>(i + 1));
        return r;
    };
    struct Row_t
    {
        const char* name;
        mdbw::Bytes_t tail;
        std::uint32_t length;
        int status;
    };
    const Row_t rows[] = {
        {"256 entries", {}, 256 * 3, 2},
        {"260 entries", {}, 260 * 3, 2},
        {"two entries and a byte, then the extra name", {9, 0x34, 0x12}, 2 * 3 + 1, 0},
    };
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.name);
        MmrFixture_t fx;
        mdbw::Bytes_t bytes = raw_line(row.tail.empty() ? 0 : 1, row.length);
        bytes.insert(bytes.end(), row.tail.begin(), row.tail.end());
        const std::uint32_t ref = fx.b.AddRawLine(bytes);
        ASSERT_EQ(Open(fx.b.Build()), 0);
        MDB_multi_line_info_type line{};
        ASSERT_EQ(MDB_get_multi_line_info(ref, &mWa, &line), row.status);
        if (row.status != 0)
            continue;
        EXPECT_EQ(line.names[1].code, 4);
        EXPECT_EQ(line.names[1].lbl, 0x0605u);
        EXPECT_EQ(line.names[2].lbl, gcMdbMultiNone);
        EXPECT_EQ(line.extra_name.code, 9);
        EXPECT_EQ(line.extra_name.lbl, 0x1234u);
    }
}

TEST_F(MmrTest, RecordsStopAtTheEndOfTheirSection)
{
    // A line cut after its kind byte, its flags asking for every optional field: the company
    // section follows it.
    MmrFixture_t fx;
    const std::uint32_t cut = fx.b.AddRawLine({0x0F, 3});
    // A timetable of two intervals that holds one: the fprs block follows it.
    fx.b.scheds = {1, 0x7F, 2, 0x7F, 0x1E, 0x08, 0x40, 0x00};
    fx.b.fprs.assign(8, 0xFF);
    ASSERT_EQ(Open(fx.b.Build()), 0);
    MDB_multi_line_info_type line{};
    EXPECT_EQ(MDB_get_multi_line_info(cut, &mWa, &line), 1);
    EXPECT_EQ(line.company_ref, gcMdbMultiNone);
    _rte_interval_frequency intervals[gcRteMaxSchedules];
    std::uint16_t times[gcRteMaxSchedules];
    std::uint32_t ni = 0, nt = 0;
    EXPECT_EQ(read_adjacency_schedules(&mWa, 0, 0, 1, 0, intervals, &ni, times, &nt), 1);
}

TEST_F(MmrTest, LabelsAreUnmaskedAndBoundedByTheBuffer)
{
    MmrFixture_t fx;
    ASSERT_EQ(Open(fx.b.Build()), 0);
    char text[16];
    ASSERT_EQ(MDB_get_multi_lbl(fx.label, &mWa, text, sizeof text), 0);
    EXPECT_STREQ(text, "Red Line");
    char ten[11] = {};
    ten[10] = 'x';
    ASSERT_EQ(MDB_get_multi_lbl(fx.label10, &mWa, ten, 10), 0);
    EXPECT_EQ(std::string(ten, 11), "0123456789x") << "no terminator inside 10 bytes";
    char nine[9];
    std::memset(nine, 'x', sizeof nine);
    EXPECT_EQ(MDB_get_multi_lbl(fx.label10, &mWa, nine, 9), 2);
    EXPECT_EQ(std::string(nine, 9), std::string(9, '\0'));
    EXPECT_EQ(MDB_get_multi_lbl(mWa.lbl_size, &mWa, text, sizeof text), 1);
}

TEST_F(MmrTest, PartNumberAndFprsBlock)
{
    MmrFixture_t fx;
    const mdbw::Bytes_t plain{'f', 'p', 'r', 's', 1, 2, 3};
    fx.b.fprs = plain;
    mdb_mmr_descramble(fx.b.fprs.data(), static_cast<std::uint32_t>(fx.b.fprs.size()), 100, 6);
    ASSERT_EQ(Open(fx.b.Build()), 0);
    MDB_multi_part_num_type part{};
    ASSERT_EQ(MDB_get_multimodal_part_num(mWa.file, &part), 0);
    EXPECT_STREQ(part.part_num, "006D12345600");
    EXPECT_EQ(part.version, 1);
    EXPECT_EQ(part.stamp.word, 2026);
    EXPECT_EQ(part.part_ext[1], 'B');
    std::uint8_t block[7] = {};
    ASSERT_EQ(MDB_get_mmr_fprs_info(&mWa, block), 0);
    EXPECT_EQ(mdbw::Bytes_t(block, block + 7), plain);

    // A first map id of 0 is read once and refused.
    MmrFixture_t zero;
    zero.b.fprs = plain;
    mdbw::Bytes_t bytes = zero.b.Build();
    ASSERT_EQ(Open(bytes), 0);
    MmrPut(mBytes, mWa.map_tbl_off, 0, 4);
    EXPECT_EQ(MDB_get_mmr_fprs_info(&mWa, block), 1);
}

TEST(MmrKeyTest, PoiKeysAndPointReferencesConvertBothWays)
{
    EXPECT_EQ(mdb_mmr_poi_key_from_ref(0xABCD8123u), 0x8ABCD123u);
    EXPECT_EQ(mdb_mmr_ref_from_poi_key(0x8ABCD123u), 0xABCD8123u);
    EXPECT_EQ(mdb_mmr_ref_from_poi_key(mdb_mmr_poi_key_from_ref(0x12347FFFu)), 0x12340FFFu)
        << "bits 12-14 of a reference are not kept";
}
} // namespace
