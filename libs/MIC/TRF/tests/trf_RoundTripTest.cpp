#include "MIC/TRF/trf_Reader.h"

#include "trf_TestFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using trf_test::TrfFileTest;

// One country, one point with a label and one map info record of an implicit map.
trfw::File_t RoundTripSmallFile()
{
    trfw::File_t f;
    f.coordBits = 8;
    f.linkIdBits = 4;
    f.labels = {"A"};
    f.mapIds = {7};
    trfw::Country_t c;
    c.coordBits = 8;
    c.bounds[0] = 0x10000000;
    c.bounds[1] = 0x20000000;
    c.bounds[2] = 0x30000000;
    c.bounds[3] = 0x40000000;
    trfw::Point_t p;
    p.id = 0x0102;
    p.position1 = 0x11;
    p.position2 = 0x22;
    p.labels = trfw::Labels_t{0, {{0, 0}}};
    p.maps = {{0, 1, 0x5, 1, 0, {1, 0, 1, 0}}};
    c.points.push_back(p);
    f.countries.push_back(c);
    return f;
}

// RoundTripSmallFile, byte by byte.
const trfw::Bytes_t gcRoundTripSmallBytes = {
    // Header: length, signature, version, carried bytes, Wc 8, Wl 4.
    0x49, 0x00, 'O',  'R',  'V',  'E',  'L', 'T',  ' ',  'T', 'R', 'F', 0x02, 0x00, //
    0,    0,    0,    0,    0,    0,    0,   0x08, 0x04,                            //
    0x51, 0,    0,    0,    0x05, 0,    0,   0, // location table at 81, 5 bytes
    0x49, 0,    0,    0,    0x02, 0,    0,   0, // label table at 73, 2 bytes
    0x00, 0x00,                                 // carried
    0x4B, 0,    0,    0,    0x06, 0,    0,   0, // info table at 75, 6 bytes
    0x5B, 0,    0,    0,    0x14, 0x00,         // country table at 91, records of 20 bytes
    0x14, 0,    0,    0,                        //   20 bytes
    0x56, 0,    0,    0,    0x05, 0x00,         // map table at 86, records of 5 bytes
    0x05, 0,    0,    0,                        //   5 bytes
    0x03, 0,    0,    0,                        // flags
    'A',  0x00,                                 // label table
    0x03,                                       // info: flags label list and map info
    0x10,                                       //   width code 0, label id 0, last
    0x00, 0x08,                                 //   M: implicit map, Ws 1, Wb 1, size code 1
    0x57, 0x05,                   //   last, direction 1, link 5, aseg 1 and 0, bounds 1 0 1 0
    0x02, 0x01, 0x00, 0x11, 0x22, // point: id 0x0102, info offset 0, positions
    0x00, 0x07, 0x00, 0x00, 0x00, // map table: offset 0, map id 7
    0x00, 0x00, 0x1C,             // country: codes 0, W - 1 = 7
    0x10, 0x20, 0x30, 0x40,       //   bounds
    0x00, 0x05, 0x00,             //   points at 0, records of 5 bytes
    0x05, 0x03, 0x00,             //   roads at 5, records of 3 bytes
    0x05, 0x03, 0x00,             //   areas at 5, records of 3 bytes
    0x00,                         //   info offset sizes
    0x00, 0x00, 0x00,             //   point, road and area info offsets
};

TEST_F(TrfFileTest, TheHandWrittenFileReadsAndIsWrittenBackByteForByte)
{
    ASSERT_EQ(trfw::Encode(RoundTripSmallFile()), gcRoundTripSmallBytes);

    TRF_wa_type& wa = Open(gcRoundTripSmallBytes);
    trfw::ReadFile_t file;
    trfw::ReadAll(wa, file);
    ASSERT_EQ(file.countries.size(), 1u);
    const trfw::ReadCountry_t& c = file.countries[0];
    EXPECT_EQ(c.record.count, 8);
    EXPECT_EQ(c.record.values[2], 0x30000000u);
    ASSERT_EQ(c.points.size(), 1u);
    EXPECT_EQ(c.points[0]->locationId, 0x0102);
    EXPECT_EQ(c.points[0]->position1, 0x11u);
    EXPECT_EQ(c.points[0]->position2, 0x22u);
    const trf::InfoTableRecord_t& info = *c.pointInfos[0];
    EXPECT_EQ(info.flags, 0x03);
    ASSERT_EQ(info.labels.size(), 1u);
    EXPECT_EQ(info.labels[0]->sourceLabelId, 0u);
    ASSERT_EQ(info.mapInfos.size(), 1u);
    const trf::InfoRecordBase_t::MapInfo_t& map = info.mapInfos[0];
    EXPECT_EQ(map.mapIndex, 0u);
    EXPECT_EQ(map.direction, 1);
    EXPECT_EQ(map.linkId, 5u);
    EXPECT_EQ(map.startAseg, 1u);
    EXPECT_EQ(map.endAseg, 0u);
    EXPECT_EQ(map.bounds[2], 1u);
    EXPECT_EQ(file.mapIds, std::vector<std::uint32_t>{7});

    EXPECT_EQ(Rewrite(gcRoundTripSmallBytes), gcRoundTripSmallBytes);
}

TEST_F(TrfFileTest, TwoCountriesRoundTripIdentically)
{
    const trfw::Bytes_t bytes = trfw::Encode(trf_test::TwoCountries());
    EXPECT_EQ(Rewrite(bytes), bytes);
    // Map 250 keeps its record with an empty range.
    EXPECT_EQ(trf::TRF_Reader_t::GetInfoBytesForMapId(Open(bytes), {250}), 0u);
    EXPECT_GT(trf::TRF_Reader_t::GetInfoBytesForMapId(Open(bytes), {200}), 0u);
}

TEST_F(TrfFileTest, TheOlderCodingIsRewrittenInTheCurrentOne)
{
    trfw::File_t f = trf_test::TwoCountries();
    // A map info record of exactly 16 bytes: code 15 with an extra 0 byte now, without it in
    // the older coding.
    trfw::Point_t& p = f.countries[0].points[0];
    f.linkIdBits = 32;
    p.asegBits = 16;
    p.boundsBits = 14;
    f.olderCoding = true;
    const trfw::Bytes_t older = trfw::Encode(f);
    f.olderCoding = false;
    trfw::Layout_t layout;
    const trfw::Bytes_t current = trfw::Encode(f, &layout);
    // After the flags, three 1-byte references and a 3-byte label list.
    const std::uint32_t m = layout.pointInfos[0][0] + 7;
    EXPECT_EQ(current[m + 1] >> 3, 15);
    EXPECT_EQ(current[m + 2], 0);
    EXPECT_EQ(older.size() + 1, current.size());

    EXPECT_EQ(Rewrite(older), current);
}

TEST_F(TrfFileTest, OlderRoadReferencesAreStoredPlusTwo)
{
    trfw::File_t f = trf_test::TwoCountries();
    f.olderCoding = true;
    for (int i = 0; i < 4; ++i)
    {
        trfw::Road_t road;
        road.id = static_cast<std::uint16_t>(7 + i);
        f.countries[0].roads.push_back(road);
    }
    f.countries[0].roads[0].posRoad = 3;
    TRF_wa_type& wa = Open(trfw::Encode(f));
    trfw::ReadFile_t file;
    trfw::ReadAll(wa, file);
    // Stored as 5: road record 3, kept as record number + 1.
    EXPECT_EQ(file.countries[0].roadInfos[0]->posRoadRef, 4u);
    EXPECT_EQ(file.countries[0].roadInfos[0]->posRoad, file.countries[0].roads[3].get());
}
} // namespace
