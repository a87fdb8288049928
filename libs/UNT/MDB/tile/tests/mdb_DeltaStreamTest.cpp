#include "UNT/MDB/tile/mdb_DeltaStream.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <new>
#include <random>
#include <utility>
#include <vector>

namespace
{
using DeltaBytes_t = std::vector<std::uint8_t>;

// Fields (value, width) packed least significant bit first, the way the streams are read.
DeltaBytes_t DeltaPack(std::initializer_list<std::pair<std::uint32_t, unsigned>> fields)
{
    DeltaBytes_t bytes;
    unsigned bit = 0;
    for (const auto& [value, width] : fields)
        for (unsigned i = 0; i < width; ++i, ++bit)
        {
            if (bit % 8 == 0)
                bytes.push_back(0);
            if (value >> i & 1)
                bytes.back() |= static_cast<std::uint8_t>(1u << (bit % 8));
        }
    return bytes;
}

// A work area whose RGN file is the given bytes at offset 0, in pages of page bytes.
class DeltaArea_t
{
public:
    DeltaArea_t(DeltaBytes_t bytes, std::uint32_t page)
        : mBytes(std::move(bytes)),
          mWa(static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type))))
    {
        MDB_create_work_area(mWa);
        mWa->rgn.rgn_file =
            mdbw::OpenMemoryFile(mBytes.data(), static_cast<std::uint32_t>(mBytes.size()), page);
        mdb_fseek(mWa->rgn.rgn_file, 0, 0);
    }
    ~DeltaArea_t()
    {
        mdb_fclose(&mWa->rgn.rgn_file);
        MDB_destroy_work_area(mWa);
        ::operator delete(mWa);
    }
    DeltaArea_t(const DeltaArea_t&) = delete;
    DeltaArea_t& operator=(const DeltaArea_t&) = delete;

    MDB_work_area_tag_type* Wa() { return mWa; }
    std::int32_t Size() const { return static_cast<std::int32_t>(mBytes.size()); }

private:
    DeltaBytes_t mBytes;
    MDB_work_area_tag_type* mWa;
};

struct DeltaShape_t
{
    std::vector<scposn_type> points;
    MDB_bbox_type box;
    std::uint8_t extra_flag;
};

DeltaShape_t DeltaDecode(const DeltaBytes_t& bytes, std::uint32_t page, std::uint8_t flags = 0,
                         scposn_type start = {0x100000, 0x200000})
{
    DeltaArea_t area(bytes, page);
    MDB_unpck_dlts_ws_type ws = {};
    ws.bits = 24;
    ws.flags = flags;
    ws.bytes_left = area.Size();
    ws.start_lat = start.lat;
    ws.start_lon = start.lon;
    ws.work_area = area.Wa();
    MDB_posn_list_type list = {};
    const std::uint32_t n = mdb_unpck_dlts(&ws, &list, 0, 0);
    DeltaShape_t shape{std::vector<scposn_type>(list.items, list.items + list.count),
                       {ws.north, ws.east, ws.south, ws.west},
                       ws.extra_flag};
    EXPECT_EQ(n, list.count);
    mdb_posn_list_free(&list);
    return shape;
}

// Steps of the decoded shape in level units (1 unit = 256 semicircles at 24 bits).
std::vector<std::pair<int, int>> DeltaSteps(const DeltaShape_t& shape)
{
    std::vector<std::pair<int, int>> steps;
    for (std::size_t i = 1; i < shape.points.size(); ++i)
        steps.emplace_back((shape.points[i].lon - shape.points[i - 1].lon) / 256,
                           (shape.points[i].lat - shape.points[i - 1].lat) / 256);
    return steps;
}

// After the last point: whole 3-bit escapes of base 2 (100) and a tail, so that the last
// point's reads see a whole byte and nothing after it decodes as a point.
constexpr std::pair<std::uint32_t, unsigned> kDeltaEsc2 = {4, 3};

TEST(DeltaStream, HandAssembledStreamsDecodeOnEveryPageSize)
{
    struct Case_t
    {
        const char* name;
        DeltaBytes_t bytes;
        std::vector<std::pair<int, int>> steps;
    };
    const Case_t cases[] = {
        // 0x00: base widths 2 and 2, both signed (3-bit values).
        {"widths 2/2",
         DeltaPack({{0x00, 8}, {0, 1}, {0, 1}, {3, 3}, {5, 3}, kDeltaEsc2, kDeltaEsc2, {0, 2}}),
         {{3, -3}}},
        // 0xFF: base widths 23 and 23, signed 24-bit values.
        {"widths 23/23",
         DeltaPack({{0xFF, 8}, {0, 1}, {0, 1}, {0x400000, 24}, {0xC00000, 24}, {0, 6}}),
         {{0x400000, -0x400000}}},
        // Escape 100 then 001: 1 + 3 = 4; escape then 111: -1 - 3 = -4.
        {"escape up",
         DeltaPack({{0x00, 8}, {0, 1}, {0, 1}, {4, 3}, {1, 3}, {4, 3}, {7, 3}, {0, 7}}),
         {{4, -4}}},
        // Two escapes before 010: 2 + 2 × 3 = 8.
        {"two escapes",
         DeltaPack({{0x00, 8}, {0, 1}, {0, 1}, {4, 3}, {4, 3}, {2, 3}, {0, 3}, {0, 3}}),
         {{8, 0}}},
        // Longitude of a fixed negative sign (1, 1): 2-bit value 3 is -3; latitude signed.
        {"fixed negative",
         DeltaPack({{0x00, 8},
                    {1, 1},
                    {1, 1},
                    {0, 1},
                    {3, 2},
                    {1, 3},
                    {2, 2},
                    {0, 3},
                    {0, 2},
                    kDeltaEsc2,
                    kDeltaEsc2,
                    kDeltaEsc2}),
         {{-3, 1}, {-2, 0}}},
        // Two points, the stream ending in the middle of a third.
        {"cut third",
         DeltaPack({{0x00, 8}, {0, 1}, {0, 1}, {1, 3}, {1, 3}, {2, 3}, {6, 3}, {3, 3}, {0, 7}}),
         {{1, 1}, {2, -2}}},
    };
    for (const std::uint32_t page : {1u, 3u, 4096u})
        for (const Case_t& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.name << ", page " << page);
            const DeltaShape_t shape = DeltaDecode(c.bytes, page);
            ASSERT_FALSE(shape.points.empty());
            EXPECT_EQ(shape.points[0].lat, 0x100000);
            EXPECT_EQ(shape.points[0].lon, 0x200000);
            EXPECT_EQ(DeltaSteps(shape), c.steps);
        }
}

TEST(DeltaStream, OnePointShapeAndEmptyStream)
{
    // Header only: the start point alone, and the box is that point.
    const DeltaShape_t one = DeltaDecode(DeltaPack({{0x00, 8}, {0, 1}, {0, 1}, {0, 6}}), 4096);
    ASSERT_EQ(one.points.size(), 1u);
    EXPECT_EQ(one.box.north, 0x100000);
    EXPECT_EQ(one.box.south, 0x100000);
    EXPECT_EQ(one.box.east, 0x200000);
    EXPECT_EQ(one.box.west, 0x200000);
    // No bytes at all: nothing.
    EXPECT_TRUE(DeltaDecode({}, 4096).points.empty());
}

TEST(DeltaStream, BoxAcross180DegreesKeepsEastBelowWest)
{
    // Start 2 units west of 180 degrees, step 5 units east, then 1 back: the box runs from the
    // start to 3 units past 180 degrees.
    const std::int32_t start_lon = 0x7FFFFE00;
    const DeltaShape_t shape = DeltaDecode(
        DeltaPack({{0x01, 8}, {0, 1}, {0, 1}, {5, 4}, {1, 3}, {15, 4}, {7, 3}, {8, 4}, {8, 4}}),
        4096, 0, {0x100000, start_lon});
    ASSERT_EQ(shape.points.size(), 3u);
    EXPECT_EQ(shape.box.west, start_lon);
    EXPECT_EQ(shape.box.east, static_cast<std::int32_t>(0x80000000u + 0x300u));
    EXPECT_LT(shape.box.east, shape.box.west);
    EXPECT_EQ(shape.box.north, 0x100100);
    EXPECT_EQ(shape.box.south, 0x100000);
}

TEST(DeltaStream, ExtraBitsGoIntoTheLowLatitudeBits)
{
    // Flags: descriptor present (bit 2) and extra bits into the latitude (bit 1). Descriptor
    // 1 then v = 0100: 3 extra bits per point without presence bits; start extra bits 010 are
    // added to the start latitude; the point's extra bits 101 replace its low 8 bits.
    const DeltaShape_t shape = DeltaDecode(DeltaPack({{0x00, 8},
                                                      {0, 1},
                                                      {0, 1},
                                                      {1, 1},
                                                      {4, 4},
                                                      {2, 3},
                                                      {1, 3},
                                                      {1, 3},
                                                      {5, 3},
                                                      kDeltaEsc2,
                                                      kDeltaEsc2,
                                                      kDeltaEsc2,
                                                      kDeltaEsc2,
                                                      {0, 1}}),
                                           4096, gcMdbDltExtraDescriptor | gcMdbDltExtraInLat);
    ASSERT_EQ(shape.points.size(), 2u);
    EXPECT_EQ(shape.extra_flag, 1);
    EXPECT_EQ(shape.points[0].lat, 0x100002);
    EXPECT_EQ(shape.points[1].lat, 0x100100 | 5);
    // The box takes the latitude before the extra bits go in.
    EXPECT_EQ(shape.box.north, 0x100100);
    // Flag bit 0 alone: one extra bit per point, not put into the latitude.
    const DeltaShape_t one_bit = DeltaDecode(DeltaPack({{0x00, 8},
                                                        {0, 1},
                                                        {0, 1},
                                                        {0, 1},
                                                        {1, 3},
                                                        {1, 3},
                                                        {1, 1},
                                                        kDeltaEsc2,
                                                        kDeltaEsc2,
                                                        kDeltaEsc2,
                                                        kDeltaEsc2,
                                                        {0, 2}}),
                                             4096, gcMdbDltExtraBit);
    ASSERT_EQ(one_bit.points.size(), 2u);
    EXPECT_EQ(one_bit.points[1].lat, 0x100100);
}

TEST(DeltaStream, RefinementStreamsAddToAShape)
{
    std::vector<scposn_type> shape = {{0x1000, 0x7FFFFF00}, {0x2000, 0x3000}, {0x3000, 0x4000}};
    // Delta refinement at 32 bits: +1/-1, then the 180-degree longitude, then the stream ends.
    {
        DeltaArea_t area(
            DeltaPack({{0x00, 8}, {0, 1}, {0, 1}, {1, 3}, {7, 3}, {1, 3}, {0, 3}, {0, 7}}), 4096);
        MDB_unpck_dlts_ws_type ws = {};
        ws.bits = 32;
        ws.bytes_left = area.Size();
        ws.work_area = area.Wa();
        MDB_posn_list_type list = {};
        for (const scposn_type& p : shape)
            ASSERT_EQ(mdb_posn_list_append(&list, p), 0);
        list.items[1].lon = 0x7FFFFFFF;
        EXPECT_EQ(mdb_unpck_dlts(&ws, &list, 3, 1), 2u);
        EXPECT_EQ(list.items[0].lat, 0xFFF);
        EXPECT_EQ(list.items[0].lon, 0x7FFFFF01);
        EXPECT_EQ(list.items[1].lon, INT32_MIN);
        EXPECT_EQ(list.items[2].lon, 0x4000); // left unrefined
        EXPECT_EQ(ws.east, INT32_MIN);        // -180 degrees is the east edge
        EXPECT_EQ(ws.west, 0x7FFFFF01);
        mdb_posn_list_free(&list);
    }
    // Fixed-width refinement, bits 2 (3-bit values shifted left by 6); 100 ends the stream.
    {
        DeltaArea_t area(DeltaPack({{1, 3}, {7, 3}, {3, 3}, {4, 3}, {0, 4}}), 4096);
        MDB_unpck_er_dlts_ws_type ws = {};
        ws.bits = 2;
        ws.bytes_left = static_cast<std::uint32_t>(area.Size());
        ws.work_area = area.Wa();
        MDB_posn_list_type list = {};
        for (const scposn_type& p : shape)
            ASSERT_EQ(mdb_posn_list_append(&list, p), 0);
        EXPECT_EQ(mdb_unpck_nbit_er_dlts(&ws, &list), 1u);
        ASSERT_EQ(list.count, 1u);
        EXPECT_EQ(list.items[0].lon, 0x7FFFFF40);
        EXPECT_EQ(list.items[0].lat, 0x1000 - 0x40);
        mdb_posn_list_free(&list);
    }
}

TEST(DeltaStream, WriterStreamsDecodeToTheirShapes)
{
    std::mt19937 random(115);
    const std::int32_t scales[] = {1, 3, 100, 5000, 1 << 22};
    for (int round = 0; round < 300; ++round)
    {
        const std::int32_t scale = scales[round % 5];
        std::uniform_int_distribution<std::int32_t> step(-scale, scale);
        std::uniform_int_distribution<std::int32_t> positive(0, scale);
        const bool one_sign = round % 3 == 0;
        std::vector<std::pair<std::int32_t, std::int32_t>> steps(
            static_cast<std::size_t>(round % 23));
        for (auto& [lon, lat] : steps)
        {
            lon = one_sign ? -positive(random) : step(random);
            lat = one_sign ? positive(random) : step(random);
        }
        // Narrow widths force escapes (a few per step at these scales).
        const unsigned max_index = round % 7 == 0 && scale <= 100 ? round % 4 : 15;
        SCOPED_TRACE(testing::Message() << "round " << round);
        const bool extra = round % 4 == 1;
        const DeltaShape_t shape =
            DeltaDecode(mdbw::EncodeDeltas(steps, max_index, extra), round % 2 ? 1 : 4096,
                        extra ? gcMdbDltExtraBit : 0, {0, 0});
        EXPECT_EQ(shape.extra_flag, extra);
        ASSERT_EQ(shape.points.size(), steps.size() + 1);
        std::uint32_t lat = 0;
        std::uint32_t lon = 0;
        for (std::size_t i = 0; i < steps.size(); ++i)
        {
            lon += static_cast<std::uint32_t>(steps[i].first) << 8;
            lat += static_cast<std::uint32_t>(steps[i].second) << 8;
            ASSERT_EQ(static_cast<std::uint32_t>(shape.points[i + 1].lon), lon) << i;
            ASSERT_EQ(static_cast<std::uint32_t>(shape.points[i + 1].lat), lat) << i;
        }
    }
}
} // namespace
