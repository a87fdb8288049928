#include "MIC/TRF/trf_Assert.h"
#include "MIC/TRF/trf_CountryLessThan.h"
#include "MIC/TRF/trf_InfoTableRecord.h"
#include "MIC/TRF/trf_InfoTableRoadRecord.h"
#include "MIC/TRF/trf_LabelSet.h"
#include "MIC/TRF/trf_LocationRecord.h"
#include "MIC/TRF/trf_Reader.h"
#include "MIC/TRF/trf_RoadRecord.h"
#include "MIC/TRF/trf_Writer.h"

#include "trf_TestFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
using trf::InfoRecordBase_t;
using trf::InfoTableRecord_t;
using trf_test::TrfFileTest;

std::string RecordsMessage(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const trf::Assert_t& e)
    {
        return e.Message();
    }
    return "nothing raised";
}

trf_pckd_trf_hdr_type RecordsHeader(std::uint32_t labelSize)
{
    trf_pckd_trf_hdr_type header{};
    header.Set(trf::gcHdrLblTblSize, 4, labelSize);
    return header;
}

TEST(TrfAssert, SaysWhereItWasRaised)
{
    const trf::Assert_t e("Map index too large!", "libs/MIC/TRF/x.cpp", 42);
    EXPECT_STREQ(e.what(), "Map index too large!\nAt libs/MIC/TRF/x.cpp:42");
    EXPECT_EQ(e.Line(), 42);
}

TEST(TrfOrders, CountriesByCodeThenTableThenExtension)
{
    const auto country = [](std::uint8_t code, std::uint8_t table, std::uint8_t extension)
    {
        trf_cntry_tbl_rec_type c{};
        c.code3 = code;
        c.code2 = table;
        c.code1 = extension;
        return c;
    };
    const trf::CountryLessThan_t before;
    EXPECT_TRUE(before(country(1, 63, 255), country(2, 0, 0)));
    EXPECT_TRUE(before(country(2, 0, 255), country(2, 1, 0)));
    EXPECT_TRUE(before(country(2, 1, 0), country(2, 1, 200)));
    EXPECT_FALSE(before(country(2, 1, 7), country(2, 1, 7)));

    trf::LocationRecord_t low, high;
    low.locationId = 5;
    high.locationId = 0x8000;
    EXPECT_TRUE(trf::LocLessThan_t()(&low, &high));
    EXPECT_FALSE(trf::LocLessThan_t()(&high, &low));
}

TEST(TrfLabelEntry, LanguageAndLabelMustFitTheirWidths)
{
    trfw::Bytes_t bytes;
    utl::bit_buffer bits(bytes);
    const trf_pckd_trf_hdr_type header = RecordsHeader(256);
    InfoRecordBase_t::LabelLang_t label(5, 0);
    label.newLabelId = 255;
    EXPECT_EQ(RecordsMessage([&] { label.Write(bits, 2, header); }), "Lang ID too large!");
    label.Write(bits, 4, header);
    // Language 5 in 4 bits, label 255 in bits(256) = 9 bits.
    EXPECT_EQ(bytes, (trfw::Bytes_t{0xF5, 0x0F}));
    // Width code 0 writes no language.
    bytes.clear();
    utl::bit_buffer plain(bytes);
    label.Write(plain, 0, header);
    EXPECT_EQ(plain.bit_count(), 9u);
    label.newLabelId = 256;
    EXPECT_EQ(RecordsMessage([&] { label.Write(plain, 0, header); }), "Label ID too large!");
}

TEST(TrfStripMaps, KeepsTheMapsOfTheImageAndDropsIndicesOfOne)
{
    const std::vector<std::uint32_t> source{100, 200, 300};
    struct Case_t
    {
        std::vector<std::uint32_t> kept;
        std::vector<std::uint32_t> newIndices;
        bool mapInfoFlag;
        bool explicitIndex;
    };
    for (const Case_t& c :
         {Case_t{{100, 200, 300}, {0, 1, 2}, true, true}, Case_t{{100, 300}, {0, 1}, true, true},
          Case_t{{200}, {0}, true, false}, Case_t{{400}, {}, false, false}})
    {
        InfoTableRecord_t info;
        info.flags = InfoTableRecord_t::gcMapInfo;
        info.mapInfoFlags = 0x0001 | 0x0002 | 0x0040;
        // The last one names a map outside the source table.
        for (std::uint32_t index : {0, 1, 2, 7})
        {
            InfoRecordBase_t::MapInfo_t map;
            map.mapIndex = index;
            info.mapInfos.push_back(map);
        }
        const std::uint32_t before =
            InfoRecordBase_t::MapInfo_t::MapInfoSize(info.mapInfoFlags, 9, 3);
        info.StripUnneededMapLocs(source, c.kept);
        std::vector<std::uint32_t> indices;
        for (const auto& map : info.mapInfos)
            indices.push_back(map.newMapIndex);
        EXPECT_EQ(indices, c.newIndices);
        EXPECT_EQ((info.flags & InfoTableRecord_t::gcMapInfo) != 0, c.mapInfoFlag);
        EXPECT_EQ((info.mapInfoFlags & 1) != 0, c.explicitIndex);
        EXPECT_EQ(info.mapInfoFlags & 0xFFFE, 0x0042);
        // Without explicit indices the records shrink.
        const std::uint32_t after =
            InfoRecordBase_t::MapInfo_t::MapInfoSize(info.mapInfoFlags, 9, 3);
        EXPECT_EQ(after < before, !c.explicitIndex);
    }
}

TEST(TrfMapInfoRecord, TheMapIndexMakesRoomForTheMapZeroRecord)
{
    trfw::Bytes_t bytes;
    utl::bit_buffer bits(bytes);
    trf_pckd_trf_hdr_type header{};
    InfoRecordBase_t::MapInfo_t map;
    map.newMapIndex = 2;
    map.Write(bits, 1, 3, false, header);
    // Index 2 in bits(3) = 2 bits, direction, asegs and bounds of 1 bit; the pad.
    EXPECT_EQ(bytes, (trfw::Bytes_t{0x02, 0x00}));
    EXPECT_EQ(RecordsMessage([&] { map.Write(bits, 1, 3, true, header); }), "Map index too large!");
}

TEST(TrfReferences, AFlaggedReferenceWithoutItsRecordIsRefused)
{
    trfw::Bytes_t bytes;
    utl::bit_buffer bits(bytes);
    trf_pckd_trf_hdr_type header{};
    InfoTableRecord_t info;
    info.flags = InfoTableRecord_t::gcNegLocRef;
    EXPECT_EQ(RecordsMessage([&] { info.Write(bits, 0, header, 1, 0, 0, 0, false); }),
              "Reference flagged but its record is not linked");
    trf::LocationRecord_t target;
    target.newIndex = 1;
    info.negLoc = &target;
    EXPECT_EQ(RecordsMessage([&] { info.Write(bits, 0, header, 1, 0, 0, 0, false); }),
              "Negative location ref record index is out of range!");

    trf::InfoTableRoadRecord_t road;
    road.flags = trf::InfoTableRoadRecord_t::gcExtension;
    road.extFlags = trf::InfoTableRoadRecord_t::gcParentRoad;
    EXPECT_EQ(RecordsMessage([&] { road.Write(bits, 0, 0, 2, header); }),
              "Reference flagged but its record is not linked");
    trf::RoadRecord_t unwritten;
    EXPECT_EQ(RecordsMessage([&] { unwritten.Write(bits, 0, 1, header); }),
              "NULL info pointer used in RoadRecord");
}

TEST_F(TrfFileTest, RoadMainLabelsSpanTwoStringsWhenWxIsSet)
{
    trfw::File_t f = trf_test::TwoCountries();
    TRF_wa_type& wa = Open(trfw::Encode(f));
    // Label ids: "Main St" at 12, "Ring" at 21.
    struct Case_t
    {
        std::uint32_t wx;
        std::uint32_t label;
        bool twoPart;
        std::string copied;
    };
    for (const Case_t& c : {Case_t{2, 12, false, std::string("Main St\0\0", 9)},
                            Case_t{2, 21, true, std::string("Ring\0North\0", 11)},
                            Case_t{0, 21, true, std::string("Ring\0", 5)}})
    {
        wa.held_word69 = trf::gcWrittenFlags | c.wx << 2;
        trf::InfoTableRoadRecord_t::RoadMainLabelLang_t label(0, c.label);
        label.twoPart = c.twoPart;
        bin::stringstream out;
        out.write("xyz", 3);
        trf::TRF_Writer_t writer(out);
        trf_pckd_trf_hdr_type header{};
        header.Set(trf::gcHdrLblTblOffset, 4, 1);
        label.CopyLabelTo(wa, header, writer);
        EXPECT_EQ(label.newLabelId, 2u);
        EXPECT_EQ(out.str().substr(3), c.copied);
    }
}

TEST_F(TrfFileTest, ATwoPartMainLabelThatIsAlsoAPlainLabelIsRefusedInEitherOrder)
{
    TRF_wa_type& wa = Open(trfw::Encode(trf_test::TwoCountries()));
    trf_cntry_tbl_rec_type country;
    trf::TRF_Reader_t::ReadCountryRec(wa, 0, country);
    trf::RoadRecord_t road;
    road.Init(wa, country, 1);
    using Main_t = trf::InfoTableRoadRecord_t::RoadMainLabelLang_t;
    // Road 1's main label "Ring" (label id 21) has two parts.
    for (const bool plainFirst : {true, false})
    {
        trf::LabelSet_t set;
        if (plainFirst)
            set.insert(std::make_unique<InfoRecordBase_t::LabelLang_t>(0, 21));
        trf::InfoTableRoadRecord_t info;
        const std::string message = RecordsMessage(
            [&]
            {
                info.Init(wa, country, road, set);
                Main_t::NotePlainUse(
                    *set.insert(std::make_unique<InfoRecordBase_t::LabelLang_t>(0, 21)).first);
            });
        EXPECT_EQ(message, "Unrecognized road label type") << plainFirst;
    }
    // A main label named by a plain list before a road makes it two-part.
    trf::LabelSet_t set;
    Main_t::NotePlainUse(*set.insert(std::make_unique<Main_t>(0, 21)).first);
    trf::InfoTableRoadRecord_t info;
    EXPECT_EQ(RecordsMessage([&] { info.Init(wa, country, road, set); }),
              "Unrecognized road label type");
}
} // namespace
