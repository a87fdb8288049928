/*
 * Exercises UsbLink_t against a fake bus that holds one unit, usb:1-2. The link's constructor
 * opens the unit, sends the session start and reads the answer, so a test queues the unit's bytes
 * first and sees a failed start as an exception from the constructor. Whatever the link does not
 * read stays in mUnit.toHost for the next link, which is why tests with several links must drain
 * or clear it.
 */
#include "IOU/iou_UsbLink.h"

#include "GLO/glo_Exception.h"
#include "IOL/iol_Exception.h"
#include "IOU/tests/iou_FakeUsbBus.h"
#include "THR/thr_CancelRequested.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace iou
{
namespace
{
using test::FakeUnit_t;
using test::FakeUsbBus_t;

// Tests in which no answer comes wait this long, so it is kept well under a second.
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
    // Queued before the link exists, this frame already stands behind the session answer and must
    // be kept for Receive.
    mUnit.Script(iol::U16Frame(0x0F21, 7));
    {
        UsbLink_t link(mCancel, "usb:1-2", gcCheckedPackets, iol::gcDefaultTimeout);
        EXPECT_EQ(link.UnitId(), 0xA1B2C3D4u);
        link.Send(iol::U16Frame(0x0F20, 3));
        const iol::Frame_t frame = link.Receive();
        EXPECT_EQ(frame.Id(), 0x0F21);
        // The 16-bit value travels low byte first, so 7 arrives as {7, 0}.
        EXPECT_EQ(frame.Data(), (iol::Frame_t::Bytes_t{7, 0}));
        // The unit stays open as long as the link lives; the count of 1 after the block comes from
        // the link's destructor.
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
    // The temporary link ends with this statement, which gives the first of the two closes counted
    // below.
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
    // The second close belongs to the link whose constructor threw. No destructor runs for such an
    // object, so the constructor's own unwinding has to close the unit.
    EXPECT_EQ(mUnit.closed, 2);
}

// The answers carry 5 and 7 data bytes. Neither length may be read as a unit id, and the streamed
// size tells which of them failed.
TEST_F(UsbLink, DamagedSessionAnswersAreBadFrames)
{
    const iol::Frame_t answers[] = {
        iol::Frame_t(gcSessionStarted, {1, 0, 5, 0, 0}),
        iol::Frame_t(gcSessionStarted, {1, 0, 5, 0, 0, 0, 0}),
    };
    for (const iol::Frame_t& answer : answers)
    {
        mUnit.Script(answer);
        EXPECT_THROW(UsbLink_t(mCancel, "usb:1-2", 0, gcShortTimeout), iol::BadFrame_t)
            << answer.Data().size();
    }
}

std::vector<std::uint8_t> Bytes(const iol::Frame_t& frame)
{
    return iol::EncodeFrame(frame);
}

// Each case puts different remains ahead of the same valid answer. The start has to pass over
// them, find the answer and consume nothing beyond it.
TEST_F(UsbLink, WhatAnInterruptedExchangeLeftDoesNotSpoilTheSessionStart)
{
    struct Case_t
    {
        const char* name;
        std::function<void(FakeUnit_t&)> before;
    };
    const iol::Frame_t leftover(0x0F24, {0, 0, 0, 0, 'x', 'y'});
    std::vector<std::uint8_t> tail = Bytes(leftover);
    // Without its first 3 bytes the frame has no beginning, so the reader meets its middle first.
    tail.erase(tail.begin(), tail.begin() + 3);
    // A header claiming more body bytes than all that follows.
    std::vector<std::uint8_t> head = Bytes(iol::Frame_t(0x0F24, iol::Frame_t::Bytes_t(100, 0x5A)));
    // Only 2 of the 100 announced body bytes are left. A reader that trusted the length would take
    // the session answer for the missing 98 and never find it.
    head.resize(iol::gcFrameHeaderBytes + 2);
    const Case_t cases[] = {
        {"a leftover frame in the pipe", [&](FakeUnit_t& u) { u.Leave(leftover); }},
        {"the tail of a frame in the pipe", [&](FakeUnit_t& u) { u.Leave(tail); }},
        {"the cut head of a long frame before the answer", [&](FakeUnit_t& u) { u.Say(head); }},
        {"a stray byte before the answer", [](FakeUnit_t& u) { u.Say({0x00}); }},
        {"a stray start mark before the answer", [](FakeUnit_t& u) { u.Say({0x4B}); }},
        {"an unawaited frame in one read with the answer",
         [&](FakeUnit_t& u) { u.Script(leftover); }},
        {"two unawaited frames and stray bytes in one read with the answer",
         [&](FakeUnit_t& u)
         {
             // The first byte is the start mark from the case above, so seeing that byte alone
             // must not commit the reader to a frame.
             u.Say({0x4B, 0x56, 0xFF});
             u.Script(leftover);
             u.Script(iol::U16Frame(0x0F22, 5));
         }},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.before(mUnit);
        mUnit.Script(FakeUnit_t::SessionStarted(0x1234));
        // The frame after the answer, in the same read, waits for its own Receive.
        mUnit.Script(iol::U16Frame(0x0F21, 7));
        UsbLink_t link(mCancel, "usb:1-2", gcCheckedPackets, gcShortTimeout);
        EXPECT_EQ(link.UnitId(), 0x1234u);
        EXPECT_EQ(link.Receive().Id(), 0x0F21);
        // Every queued byte has been read, so the next case starts with an empty pipe on the same
        // unit.
        EXPECT_TRUE(mUnit.toHost.empty());
    }
}

TEST_F(UsbLink, PassingOverHasItsLimits)
{
    // One byte more than may be skipped, so the valid answer behind it must not be reached.
    mUnit.Say(std::vector<std::uint8_t>(iol::gcMaxSkippedBytes + 1, 0x00));
    mUnit.Script(FakeUnit_t::SessionStarted(1));
    EXPECT_THROW(UsbLink_t(mCancel, "usb:1-2", 0, gcShortTimeout), iol::BadFrame_t);

    // Drops what the failed start left unread, so that the frame limit is tested by itself.
    mUnit.toHost.clear();
    // The <= queues gcMaxSkippedFrames + 1 frames, one more than may be passed over.
    for (std::size_t i = 0; i <= iol::gcMaxSkippedFrames; ++i)
        mUnit.Script(iol::U16Frame(0x0F21, 7));
    mUnit.Script(FakeUnit_t::SessionStarted(1));
    EXPECT_THROW(UsbLink_t(mCancel, "usb:1-2", 0, gcShortTimeout), iol::BadFrame_t);

    // Another packet alone is no answer.
    mUnit.toHost.clear();
    // An intact frame with another id is skipped rather than refused. With nothing behind it, the
    // start runs into its timeout instead of BadFrame_t.
    mUnit.Script(iol::Frame_t(0x0F11, {1, 0, 5, 0, 0, 0}));
    EXPECT_THROW(UsbLink_t(mCancel, "usb:1-2", 0, gcShortTimeout), glo::Timeout_t);
}

TEST_F(UsbLink, FailuresToOpenOrStartAreTold)
{
    // No unit was added under this path, so opening fails before any exchange.
    EXPECT_THROW(UsbLink_t(mCancel, "usb:9-9", 0, gcShortTimeout), Exception_t);
    mUnit.openFails = true;
    EXPECT_THROW(UsbLink_t(mCancel, "usb:1-2", 0, gcShortTimeout), Exception_t);
    mUnit.openFails = false;
    // The unit opens again here; it is the third argument, 1, that is refused.
    EXPECT_THROW(UsbLink_t(mCancel, "usb:1-2", 1, gcShortTimeout), Exception_t);
    // Everything is valid now but no answer is scripted, so the wait times out.
    EXPECT_THROW(UsbLink_t(mCancel, "usb:1-2", 0, gcShortTimeout), glo::Timeout_t);
    // Set last because nothing resets it: every later link in this test would end in Terminate_t.
    mCancel.Set();
    EXPECT_THROW(UsbLink_t(mCancel, "usb:1-2", 0, gcShortTimeout), glo::Terminate_t);
}
} // namespace
} // namespace iou
