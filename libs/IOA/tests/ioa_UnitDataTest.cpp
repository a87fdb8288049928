/*
 * Feeds scripted frames through a fake link and checks how the unit's data packets are read, first
 * through Channel_t and then by calling the readers directly. Numbers wider than a byte arrive low
 * byte first, and texts end in a null byte. An answer has to be scripted before the call that
 * receives it.
 */
#include "IOA/ioa_UnitData.h"
#include "IOA/ioa_Channel.h"

#include "IOL/iol_Exception.h"
#include "IOL/tests/iol_FakeLink.h"

#include <gtest/gtest.h>

namespace ioa
{
namespace
{
using Bytes_t = iol::Frame_t::Bytes_t;

Bytes_t Inventory()
{
    // The leading 2, 0 is the region count.
    return Bytes_t{2, 0,
                   // Region 14, id 0x0102, types 3 and 0x0405, texts "P-1", "", "Maps".
                   14, 2, 1, 2, 0, 3, 0, 5, 4, 'P', '-', '1', 0, 0, 'M', 'a', 'p', 's', 0,
                   // Region 0, id 7, no types, three empty texts.
                   0, 7, 0, 0, 0, 0, 0, 0};
}

TEST(UnitData, TheChannelAsksForEachPacketByItsId)
{
    iol::test::FakeLink_t link;
    link.Script(iol::Frame_t(gcProductData, {1, 0, 1, 0, 'U', 0}));
    link.Script(iol::Frame_t(gcProtocolList, {}));
    const Channel_t channel(link);

    link.Script(iol::Frame_t(ProductInventory_t::gcPacketId, Inventory()));
    ProductInventory_t inventory;
    channel.GetProductInventory(inventory);
    EXPECT_EQ(link.Sent().back().Id(), gcRequest);
    // The request body is the wanted packet id as two bytes, here 247.
    EXPECT_EQ(link.Sent().back().Data(), (Bytes_t{247, 0}));
    ASSERT_EQ(inventory.mRegions.size(), 2U);
    EXPECT_EQ(inventory.mRegions[0], RegionInfo_t(14, 0x0102, {3, 0x0405}, L"P-1", L"", L"Maps"));
    EXPECT_EQ(inventory.mRegions[1], RegionInfo_t(0, 7, {}, L"", L"", L""));

    // Two bytes each for region and item limit, four for the map space (0, 0, 1, 0 is 0x10000) and
    // one for the state.
    link.Script(iol::Frame_t(OmapRgnInfo_t::gcPacketId, {3, 0, 10, 0, 0, 0, 1, 0, 4}));
    OmapRgnInfo_t info;
    channel.GetOmapRgnInfo(info);
    EXPECT_EQ(info.mRegion, 3);
    EXPECT_EQ(info.mMaxItems, 10);
    EXPECT_EQ(info.mMapSpace, 0x10000U);
    EXPECT_EQ(info.mState, 4);

    // The value comes from the last two bytes, 0x34 and 0x12.
    link.Script(iol::Frame_t(InitFixData_t::gcPacketId, {1, 2, 0x34, 0x12}));
    InitFixData_t fix;
    channel.GetInitFixData(fix);
    EXPECT_EQ(fix.mValue, 0x1234);
    EXPECT_EQ(fix.mPacketId, 1501);

    // The year is the two-byte field in the middle: 0xEA, 0x07 is 0x07EA, 2026.
    link.Script(iol::Frame_t(TimeData_t::gcPacketId, {12, 17, 0xEA, 0x07, 13, 5, 9}));
    const TimeData_t time = channel.GetTimeData();
    EXPECT_EQ(time.mYear, 2026);
    EXPECT_EQ(time.mSecond, 9);

    // The four bytes are read as a signed number, so 0xFFFFFFFE is -2.
    link.Script(iol::Frame_t(gcDisconnectTimeout, {0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(channel.GetDeviceDisconnectTimeout(), -2);

    link.Script(iol::Frame_t(TimeData_t::gcPacketId + 1, {}));
    EXPECT_THROW(channel.GetTimeData(), iol::BadFrame_t);
}

TEST(UnitData, ShortBodiesCountsBeyondTheBytesAndBadStatesAreRefused)
{
    // The lost byte is the terminator of the last, empty text.
    Bytes_t noNul = Inventory();
    noNul.pop_back();
    // Announces 65,535 regions with three bytes left.
    const Bytes_t hugeCount = {0xFF, 0xFF, 1, 2, 3};
    // One region that announces 65,535 types with three bytes left.
    const Bytes_t hugeTypes = {1, 0, 14, 2, 1, 0xFF, 0xFF, 0, 0, 0};
    for (const Bytes_t& body : {noNul, hugeCount, hugeTypes, Bytes_t{1}})
        EXPECT_THROW(ReadProductInventory(iol::Frame_t(247, body)), iol::BadFrame_t);
    // Differs from the body accepted above only in the state, 5 instead of 4.
    EXPECT_THROW(ReadOmapRgnInfo(iol::Frame_t(95, {3, 0, 10, 0, 0, 0, 1, 0, 5})), iol::BadFrame_t);
    EXPECT_THROW(ReadOmapRgnInfo(iol::Frame_t(95, {3, 0, 10, 0, 0, 0, 1, 0})), iol::BadFrame_t);
    EXPECT_THROW(ReadInitFixData(iol::Frame_t(1501, {1, 2, 3})), iol::BadFrame_t);
    EXPECT_THROW(ReadTimeData(iol::Frame_t(0x0F32, {12, 17, 0xEA, 0x07, 13, 5})), iol::BadFrame_t);
}
} // namespace
} // namespace ioa
