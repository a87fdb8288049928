#include "IOU/iou_UsbLink.h"

#include "GLO/glo_Exception.h"
#include "IOL/iol_Exception.h"
#include "IOU/tests/iou_FakeUsbBus.h"
#include "THR/thr_CancelRequested.h"

#include <gtest/gtest.h>

namespace iou
{
namespace
{
using test::FakeUnit_t;
using test::FakeUsbBus_t;

constexpr auto gcShortTimeout = win::Duration_t::FromSeconds(0.3);

class UsbLink : public ::testing::Test
{
protected:
    FakeUsbBus_t mBus;
    FakeUnit_t& mUnit = mBus.Add("usb:1-2");
    thr::CancelRequestedFunctor_t mCancel{nullptr};
};

TEST_F(UsbLink, TheSessionStartYieldsTheUnitIdAndFramesThenTravelBothWays)
{
    mUnit.Script(FakeUnit_t::SessionStarted(0xA1B2C3D4));
    mUnit.Script(iol::U16Frame(0x0F21, 7));
    {
        UsbLink_t link(mCancel, "usb:1-2", gcCheckedPackets, iol::gcDefaultTimeout);
        EXPECT_EQ(link.UnitId(), 0xA1B2C3D4u);
        link.Send(iol::U16Frame(0x0F20, 3));
        const iol::Frame_t frame = link.Receive();
        EXPECT_EQ(frame.Id(), 0x0F21);
        EXPECT_EQ(frame.Data(), (iol::Frame_t::Bytes_t{7, 0}));
        EXPECT_EQ(mUnit.closed, 0);
    }
    ASSERT_EQ(mUnit.received.size(), 2u);
    EXPECT_EQ(mUnit.received[0].Id(), gcSessionStart);
    EXPECT_EQ(mUnit.received[0].Data(), (iol::Frame_t::Bytes_t{gcSessionVersion, 0}));
    EXPECT_EQ(mUnit.received[1].Id(), 0x0F20);
    EXPECT_EQ(mUnit.closed, 1);
}

TEST_F(UsbLink, AnOlderSessionVersionIsSpokenAndANewerOneIsAFutureApi)
{
    mUnit.Script(FakeUnit_t::SessionStarted(5, 0));
    EXPECT_EQ(UsbLink_t(mCancel, "usb:1-2", 0, gcShortTimeout).UnitId(), 5u);
    mUnit.Script(FakeUnit_t::SessionStarted(5, gcSessionVersion + 1));
    try
    {
        UsbLink_t link(mCancel, "usb:1-2", 0, gcShortTimeout);
        FAIL();
    }
    catch (const FutureApi_t& e)
    {
        EXPECT_EQ(e.Version(), gcSessionVersion + 1);
    }
    EXPECT_EQ(mUnit.closed, 2);
}

TEST_F(UsbLink, DamagedOrWrongSessionAnswersAreBadFrames)
{
    const iol::Frame_t answers[] = {
        iol::Frame_t(gcSessionStarted, {1, 0, 5, 0, 0}),
        iol::Frame_t(gcSessionStarted, {1, 0, 5, 0, 0, 0, 0}),
        iol::Frame_t(0x0F11, {1, 0, 5, 0, 0, 0}),
    };
    for (const iol::Frame_t& answer : answers)
    {
        mUnit.Script(answer);
        EXPECT_THROW(UsbLink_t(mCancel, "usb:1-2", 0, gcShortTimeout), iol::BadFrame_t)
            << answer.Data().size();
    }
}

TEST_F(UsbLink, FailuresToOpenOrStartAreTold)
{
    EXPECT_THROW(UsbLink_t(mCancel, "usb:9-9", 0, gcShortTimeout), Exception_t);
    mUnit.openFails = true;
    EXPECT_THROW(UsbLink_t(mCancel, "usb:1-2", 0, gcShortTimeout), Exception_t);
    mUnit.openFails = false;
    EXPECT_THROW(UsbLink_t(mCancel, "usb:1-2", 1, gcShortTimeout), Exception_t);
    EXPECT_THROW(UsbLink_t(mCancel, "usb:1-2", 0, gcShortTimeout), glo::Timeout_t);
    mCancel.Set();
    EXPECT_THROW(UsbLink_t(mCancel, "usb:1-2", 0, gcShortTimeout), glo::Terminate_t);
}
} // namespace
} // namespace iou
