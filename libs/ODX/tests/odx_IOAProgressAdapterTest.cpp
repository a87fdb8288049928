/*
 * Drives the progress adapter with phases, counts and a hand-moved clock, and checks what it shows
 * on a dialog that records its calls. Item 5881 is the phase line, 5882 the message and 5883 the
 * completion line. A test builds an adapter, names a phase with its total, moves the clock,
 * reports the amount done and then reads the dialog.
 */
#include "ODX/odx_IOAProgressAdapter.h"

#include "ODX/tests/odx_RecordingDialog.h"
#include "WIN/win_Event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace odx
{
namespace
{
using Phase_t = thr::TransferPhase_t;
using test::RecordingDialog_t;

class IOAProgressAdapter : public ::testing::Test
{
protected:
    // The clock is a lambda over this fixture's mNow, so an adapter must not outlive the test that
    // made it. The tests advance mNow themselves, which makes thousands of seconds pass at once.
    IOAProgressAdapter_t Adapter(XferDirection_t direction)
    {
        return IOAProgressAdapter_t(mDialog, direction, L"Trailmark", [this] { return mNow; });
    }

    RecordingDialog_t mDialog;
    double mNow = 100.0;
};

TEST_F(IOAProgressAdapter, ConstructionTitlesClearsAndShowsZeroPercent)
{
    const auto adapter = Adapter(XferDirection_t::eFromDevice);
    // Compares the whole call list, so the order counts too: the three items are cleared before
    // position 0 and the first percentage appear.
    EXPECT_EQ(mDialog.calls, (std::vector<std::wstring>{L"start", L"title Receiving From Trailmark",
                                                        L"item 5881 ", L"item 5882 ", L"item 5883 ",
                                                        L"position 0", L"item 5883 0% complete"}));
    RecordingDialog_t other;
    IOAProgressAdapter_t sending(other, XferDirection_t::eToDevice, L"Trailmark");
    EXPECT_EQ(other.title, L"Sending To Trailmark");
    // Building an adapter for erasing leaves the title alone, so the dialog keeps the one from the
    // adapter before it.
    IOAProgressAdapter_t erasing(other, XferDirection_t::eErase, L"Other");
    EXPECT_EQ(other.title, L"Sending To Trailmark");
}

TEST_F(IOAProgressAdapter, TheCompletionLineRoundsAndShowsTheRemainingTimeAfter5000Seconds)
{
    struct Case_t
    {
        std::uint32_t total;
        std::uint32_t done;
        double seconds;
        std::int32_t position;
        std::wstring line;
    };
    // Half a percent rounds up: 995 of 1000 is 99.5% and shows 100, 49 of 10000 is 0.49% and shows
    // 0, 50 of 10000 shows 1. With half done after 5001 seconds another 5001 remain, which is
    // 83.35 minutes, shown as 1 hour and 24 minutes because the started minute counts. With
    // nothing done there is no rate to project from, so even 9000 seconds give no estimate.
    const Case_t cases[] = {
        {1000, 995, 1, 100, L"100% complete"},
        {10000, 49, 1, 0, L"0% complete"},
        {10000, 50, 1, 1, L"1% complete"},
        {100, 50, 4999, 50, L"50% complete"},
        {100, 50, 5001, 50, L"50% complete, 1 hour(s), 24 minutes remaining"},
        {100, 0, 9000, 0, L"0% complete"},
    };
    for (const Case_t& c : cases)
    {
        // The clock is never set back, so the fourth case ends 5002 seconds after the fixture's
        // start and still shows no estimate: each new adapter measures from its own beginning.
        auto adapter = Adapter(XferDirection_t::eToDevice);
        adapter.Phase(Phase_t::eWaypoints, c.total);
        mNow += c.seconds;
        adapter.Completed(c.done);
        EXPECT_EQ(mDialog.position, c.position) << c.done;
        EXPECT_EQ(mDialog.items[5883], c.line) << c.done << " " << c.seconds;
    }
}

// Only the text differs in these phases; the position still follows the count, 5 of 10 giving 50.
TEST_F(IOAProgressAdapter, PreparingAndFinishingPhasesHaveTheirOwnCompletionLines)
{
    auto adapter = Adapter(XferDirection_t::eToDevice);
    adapter.Phase(Phase_t::ePreparingRegion, 10);
    mNow += 1;
    adapter.Completed(5);
    EXPECT_EQ(mDialog.items[5883], L"(this may take a few minutes)");
    adapter.Phase(Phase_t::eFinishing, 10);
    mNow += 1;
    adapter.Completed(5);
    EXPECT_EQ(mDialog.items[5883], L"");
    EXPECT_EQ(mDialog.position, 50);
}

TEST_F(IOAProgressAdapter, TheEndReportNamesTheDirection)
{
    const std::tuple<XferDirection_t, std::wstring, std::wstring> cases[] = {
        {XferDirection_t::eToDevice, L"Transfer Complete", L"The data was successfully sent."},
        {XferDirection_t::eFromDevice, L"Transfer Complete",
         L"The data was successfully received."},
        {XferDirection_t::eErase, L"Erase Complete", L"The data was successfully erased."},
    };
    for (const auto& [direction, title, message] : cases)
    {
        // Empties the record before the adapter is built, so the calls belong to this direction
        // alone.
        mDialog = RecordingDialog_t();
        auto adapter = Adapter(direction);
        adapter.Phase(Phase_t::eComplete, 0);
        EXPECT_EQ(mDialog.title, title);
        // The last five calls are the end report; the construction calls before them are not of
        // interest here.
        const std::vector<std::wstring> end(mDialog.calls.end() - 5, mDialog.calls.end());
        EXPECT_EQ(end,
                  (std::vector<std::wstring>{L"item 5881 ", L"title " + title,
                                             L"item 5882 " + message, L"item 5883 ", L"done"}));
    }
}

TEST_F(IOAProgressAdapter, ThisProgramNeverSeesThePhaseEventSoThePhaseLineStaysEmpty)
{
    // An event that has just been set still reads as not signaled, and the adapter is then
    // expected to write no phase text and to make no "long step" call.
    win::Event_t event(0, true, false, nullptr);
    event.Set();
    EXPECT_FALSE(event.IsSignaled(0));

    auto adapter = Adapter(XferDirection_t::eToDevice);
    for (const Phase_t phase :
         {Phase_t::ePreparingRegion, Phase_t::eWaypoints, Phase_t::eFinalizing})
        adapter.Phase(phase, 10);
    EXPECT_EQ(mDialog.items[5881], L"");
    EXPECT_EQ(std::count(mDialog.calls.begin(), mDialog.calls.end(), L"long step"), 0);
}
} // namespace
} // namespace odx
