#include "ODX/odx_Gps.h"

#include "GLO/glo_Exception.h"
#include "IOA/ioa_Products.h"
#include "IOG/iog_Channel.h"
#include "IOG/iog_Exception.h"
#include "IOL/iol_Exception.h"
#include "ODB/routes/odb_Route.h"
#include "ODX/tests/odx_CardTestSupport.h"
#include "ODX/tests/odx_FakeGps.h"
#include "ODX/tests/odx_RecordingDialog.h"
#include "ODX/tests/odx_TestSupport.h"
#include "PRO/pro_ProfileManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace odx
{
namespace
{
using test::FakeGps_t;
using test::FakeUnit_t;

const std::vector<ioa::Protocol_t> gcUserData = {{'A', 100}, {'D', 110}, {'A', 201},
                                                 {'D', 201}, {'D', 110}, {'D', 210},
                                                 {'A', 301}, {'D', 310}, {'D', 301}};

geo::Position_t Pos(int lat, int lon)
{
    return geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon));
}

odb::WaypointId_t Key(const std::wstring& name)
{
    return odb::WaypointId_t(odb::Name_t(name), odb::WaypointType_t::UserWaypoint);
}

odb::TrackId_t TrackKey(const std::wstring& name)
{
    return odb::TrackId_t(odb::Name_t(name), odb::TrackType_t::UserTrack);
}

odb::Route_t Route(const std::wstring& from, const std::wstring& to)
{
    odb::Route_t route;
    route.push_back(odb::RouteWaypoint_t(Key(from), odb::Path_t()), odb::Path_t());
    route.push_back(odb::RouteWaypoint_t(Key(to), odb::Path_t()), odb::Path_t());
    return route;
}

class ProfileThree_t : public pro::ProfileManager_t
{
public:
    int CurrentProfileId() const override { return 3; }
    bool ProfileExists(int) const override { return true; }
    odb::RoutePreferences_t Preferences(int) const override { return {}; }
};

class Gps : public ::testing::Test
{
protected:
    Gps()
    {
        mUnit.protocols = gcUserData;
        mGps->Init(ioa::Protocols_t(mUnit.protocols), Product(501), GetAllCapabilitiesFinders(),
                   nullptr);
    }

    static ioa::ProductData_t Product(std::uint16_t id)
    {
        return {id, 230, {L"Trailmark 20 Software", L"Extra"}};
    }

    // The pauses, the commands ("get <command>") and the starts of sent kinds ("send").
    std::vector<std::string> Steps() const
    {
        const std::string command = "send " + std::to_string(iog::gcCommand) + " ";
        const std::string records = "send " + std::to_string(iog::gcRecords) + " ";
        std::vector<std::string> steps;
        for (const std::string& entry : mUnit.log)
            if (entry.rfind("pause", 0) == 0)
                steps.push_back(entry);
            else if (entry.rfind(command, 0) == 0)
                steps.push_back("get " + entry.substr(command.size()));
            else if (entry.rfind(records, 0) == 0)
                steps.push_back("send");
        return steps;
    }

    FakeUnit_t mUnit;
    glo::SmartPtr_t<FakeGps_t> mGps{new FakeGps_t(mUnit)};
    test::PauseLog_t mCancel{mUnit};
    test::PhaseLog_t mProgress;
    test::AskLog_t mBox;
    odb::Database_t mSource{odb::Name_t(L"Source"), 32};
    odb::Database_t mTarget{odb::Name_t(L"Target"), 32};
};

TEST_F(Gps, CapabilitiesFollowTheProtocolListWithUpdatesAlwaysAndAvdForLegacyProducts)
{
    const Capabilities_t& caps = mGps->Capabilities();
    EXPECT_TRUE(caps.count(Capability_t::eWaypointsToDevice));
    EXPECT_TRUE(caps.count(Capability_t::eTracksFromDevice));
    EXPECT_TRUE(caps.count(Capability_t::eSoftwareUpdate));
    EXPECT_FALSE(caps.count(Capability_t::eAvdInfo));
    EXPECT_FALSE(caps.count(Capability_t::eCustomPoiToDevice));

    ioa::SetLegacyAvdProducts({501});
    FakeGps_t legacy(mUnit);
    legacy.Init(ioa::Protocols_t(std::vector<ioa::Protocol_t>{{'A', 917}}), Product(501),
                GetAllCapabilitiesFinders(), nullptr);
    ioa::SetLegacyAvdProducts({});
    EXPECT_TRUE(legacy.Capabilities().count(Capability_t::eAvdInfo));
    EXPECT_TRUE(legacy.Capabilities().count(Capability_t::eCustomPoiToDevice));
    EXPECT_FALSE(legacy.Capabilities().count(Capability_t::eWaypointsToDevice));

    EXPECT_EQ(mGps->ModelDescription(), L"Trailmark 20 Software");
    EXPECT_EQ(mGps->PartNumber(), L"000-00501-00");
    EXPECT_EQ(mGps->ModelVersion(), 230);
    EXPECT_EQ(mGps->ProductData().mDescriptions.size(), 2u);
}

TEST_F(Gps, UserDataGoesOutAndComesBackKindByKindWithPausesBetween)
{
    mSource.wpt_insert(Key(L"Home"), odb::Waypoint_t(Pos(100, 200)));
    mSource.wpt_insert(Key(L"Lake"), odb::Waypoint_t(Pos(300, 400)));
    odb::RouteId_t tour(odb::Name_t(L"Tour"), false);
    mSource.rte_insert(tour, Route(L"Home", L"Lake"));
    odb::Track_t track;
    track.push_back(odb::Trackpoint_t(Pos(1, 1)));
    track.push_back(odb::Trackpoint_t(Pos(2, 2)));
    mSource.trk_insert(TrackKey(L"Walk"), track);

    mUnit.StartUp();
    mGps->SendDatabase(mSource, XferTypes_t(true), mCancel, mProgress, mBox);
    EXPECT_EQ(Steps(),
              (std::vector<std::string>{"send", "pause 200", "send", "pause 200", "send"}));
    EXPECT_EQ(mUnit.timeouts.front(), 3.0);
    EXPECT_EQ(mUnit.timeouts.back(), 15.0);
    EXPECT_EQ(mUnit.log.back(), "close");
    EXPECT_EQ(mProgress.phases.back().first, thr::TransferPhase_t::eComplete);

    // The unit gives back what it was sent, each kind after its command.
    const std::vector<iol::Frame_t> sent(mUnit.sent.begin() + 1, mUnit.sent.end());
    mUnit.sent.clear();
    mUnit.log.clear();
    mUnit.StartUp();
    for (const iol::Frame_t& frame : sent)
        mUnit.Script(frame);
    ProfileThree_t profile;
    pro::InstallProfileManager(&profile);
    odb::RouteId_t old(odb::Name_t(L"Old"), false);
    mTarget.wpt_insert(Key(L"Dam"), odb::Waypoint_t(Pos(5, 5)));
    mTarget.wpt_insert(Key(L"Gate"), odb::Waypoint_t(Pos(6, 6)));
    mTarget.rte_insert(old, Route(L"Dam", L"Gate"));
    mGps->ReceiveDatabase(mTarget, XferTypes_t(true), mCancel, mProgress, mBox);
    pro::InstallProfileManager(nullptr);

    EXPECT_EQ(Steps(),
              (std::vector<std::string>{"get 1", "pause 200", "get 2", "pause 200", "get 3"}));
    EXPECT_TRUE(mUnit.script.empty());
    EXPECT_TRUE(mBox.asked.empty());
    EXPECT_EQ(mTarget.wpt_size(), 4u);
    ASSERT_EQ(mTarget.rte_size(), 2u);
    for (auto route = mTarget.rte_begin(); route != mTarget.rte_end(); ++route)
        EXPECT_EQ(route->second.ProfileId(), 3) << route->first.Name();
    ASSERT_EQ(mTarget.trk_size(), 1u);
    EXPECT_EQ(mTarget.trk_begin()->second.RecordingDevPartNumber().Value(), L"000-00501-00");
    EXPECT_EQ(mProgress.phases.back().first, thr::TransferPhase_t::eComplete);
}

TEST_F(Gps, OnlyTheRequestedKindsTravelAndTheFirstWithoutAPause)
{
    mSource.wpt_insert(Key(L"Home"), odb::Waypoint_t(Pos(100, 200)));
    mUnit.StartUp();
    mGps->SendDatabase(mSource, XferTypes_t(false, true, false, false, true), mCancel, mProgress,
                       mBox);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"send", "pause 200", "send"}));
}

TEST_F(Gps, KindsTheUnitDoesNotSupportEndQuietlyWithoutTouchingTheDatabase)
{
    mUnit.protocols = {{'A', 100}, {'D', 110}};
    mTarget.wpt_insert(Key(L"Home"), odb::Waypoint_t(Pos(5, 5)));
    const XferTypes_t routesAndTracks(false, false, false, true, true);
    mUnit.StartUp();
    EXPECT_THROW(mGps->ReceiveDatabase(mTarget, routesAndTracks, mCancel, mProgress, mBox),
                 glo::ExitThread_t);
    mUnit.StartUp();
    EXPECT_THROW(mGps->SendDatabase(mTarget, routesAndTracks, mCancel, mProgress, mBox),
                 glo::ExitThread_t);
    EXPECT_TRUE(mBox.asked.empty());
    EXPECT_EQ(mUnit.sent.size(), 2u);
    EXPECT_EQ(mTarget.wpt_size(), 1u);
    EXPECT_EQ(mUnit.log.back(), "close");
}

TEST_F(Gps, ACancellationBetweenKindsEndsTheReceive)
{
    mUnit.StartUp();
    mUnit.Script(iol::U16Frame(iog::gcRecords, 0));
    mUnit.Script(iol::U16Frame(iog::gcTransferComplete, iog::eTransferWaypoints));
    mCancel.cancelAtPause = true;
    EXPECT_THROW(mGps->ReceiveDatabase(mTarget, XferTypes_t(false, true, false, false, true),
                                       mCancel, mProgress, mBox),
                 glo::Terminate_t);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"get 1", "pause 200"}));
    EXPECT_TRUE(mBox.asked.empty());
    EXPECT_EQ(mUnit.log.back(), "close");
}

// A Gps_t whose receive loop fails with the given exception.
class FailingGps_t : public FakeGps_t
{
public:
    FailingGps_t(FakeUnit_t& unit, std::function<void()> fail) : FakeGps_t(unit), mFail(fail) {}
    void ReceiveUserData(odb::Database_t&, const XferTypes_t&, iol::Link_t&, iog::Channel_t&,
                         XferProgress_t&, MessageBox_t&, bool) override
    {
        mFail();
    }

private:
    std::function<void()> mFail;
};

TEST_F(Gps, FailuresAreToldWithTheirTextsAndEndTheTransfer)
{
    const std::wstring communication =
        L"There was an error communicating with your device.\nPlease make sure your device is "
        L"plugged in and turned on.\nIf errors continue to occur, you may need to restart your "
        L"device.";
    const std::pair<std::function<void()>, std::wstring> cases[] = {
        {[] { throw iol::Abort_t(1, __FILE__, __LINE__); },
         L"The GPS has returned an error status while receiving data packets.\nThis could be due "
         L"to a malfunction in the GPS or an error in this application.\n\nIf this error "
         L"continues to occur, please contact ORVELT Technical Support."},
        {[] { throw iol::Abort_t(2, __FILE__, __LINE__); },
         L"The GPS is unable to program the requested memory region.\nThis could be due to an "
         L"incompatibility between this application and the GPS.\n\nIf this error continues "
         L"to occur, please contact ORVELT Technical Support."},
        {[] { throw glo::Timeout_t(__FILE__, __LINE__); }, communication},
        {[] { throw iol::BadFrame_t(iol::Frame_t(7, {}), __FILE__, __LINE__); }, communication},
        {[] { throw iog::SendLimitExceeded_t(70000, 65535, __FILE__, __LINE__); },
         iog::SendLimitExceeded_t(70000, 65535, __FILE__, __LINE__).Reason()},
        {[]
         {
             throw iog::InvalidUserData_t(iog::InvalidUserData_t::Waypoint, "Caf\xC3\xA9", __FILE__,
                                          __LINE__);
         },
         L"An invalid waypoint was received from the GPS.\n\nTo fix this, delete the waypoint "
         L"named \"Caf\u00E9\" from your GPS and perform the transfer again."},
        {[] {
             throw iog::InvalidUserData_t(iog::InvalidUserData_t::Route, "Tour", __FILE__,
                                          __LINE__);
         },
         L"An invalid route was received from the GPS.\n\nTo fix this, delete the route named "
         L"\"Tour\" from your GPS and perform the transfer again."},
        {[] {
             throw iog::InvalidUserData_t(iog::InvalidUserData_t::Track, "Walk", __FILE__,
                                          __LINE__);
         },
         L"An invalid track was received from the GPS.\n\nIf your GPS allows it, delete the "
         L"track named \"Walk\" from your GPS and perform the transfer again."},
        {[] {
             throw iog::InvalidUserData_t(iog::InvalidUserData_t::TrackLog, "", __FILE__, __LINE__);
         },
         L"An invalid track was received from the GPS.\n\nIf your GPS allows it, delete the "
         L"active track log from your GPS and perform the transfer again."},
    };
    for (const auto& [fail, message] : cases)
    {
        test::AskLog_t box;
        FailingGps_t gps(mUnit, fail);
        gps.Init(ioa::Protocols_t(gcUserData), Product(501), GetAllCapabilitiesFinders(), nullptr);
        mUnit.StartUp();
        EXPECT_THROW(gps.ReceiveDatabase(mTarget, XferTypes_t(true), mCancel, mProgress, box),
                     glo::ExitThread_t);
        ASSERT_EQ(box.asked.size(), 1u);
        EXPECT_EQ(box.asked[0].first, message);
        EXPECT_EQ(box.asked[0].second, 48u);
        EXPECT_EQ(mUnit.log.back(), "close");
    }

    const std::pair<std::function<void()>, std::function<void()>> passing[] = {
        {[] { throw iol::Abort_t(3, __FILE__, __LINE__); }, [] {}},
        {[] { throw glo::Terminate_t(__FILE__, __LINE__); }, [] {}},
    };
    FailingGps_t abort3(mUnit, passing[0].first);
    FailingGps_t cancelled(mUnit, passing[1].first);
    for (FailingGps_t* gps : {&abort3, &cancelled})
        gps->Init(ioa::Protocols_t(gcUserData), Product(501), GetAllCapabilitiesFinders(), nullptr);
    mUnit.StartUp();
    EXPECT_THROW(abort3.ReceiveDatabase(mTarget, XferTypes_t(true), mCancel, mProgress, mBox),
                 glo::OutOfRange_t);
    mUnit.StartUp();
    EXPECT_THROW(cancelled.ReceiveDatabase(mTarget, XferTypes_t(true), mCancel, mProgress, mBox),
                 glo::Terminate_t);
    EXPECT_TRUE(mBox.asked.empty());
}

TEST_F(Gps, QueriesAskTheUnitAndLetFailuresPass)
{
    mUnit.StartUp();
    mUnit.Script(
        iol::Frame_t(ioa::OmapRgnInfo_t::gcPacketId, {1, 0, 10, 0, 0x00, 0x10, 0x00, 0x80, 2}));
    EXPECT_EQ(mGps->ReceiveMapSpace(), 0x80001000u);

    mUnit.StartUp();
    mUnit.Script(iol::Frame_t(ioa::gcDisconnectTimeout, {0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(mGps->ReceiveDeviceDisconnectTimeout(), -2);

    mUnit.StartUp();
    mGps->Rename(L"Bob");
    EXPECT_EQ(mUnit.sent.back().Id(), ioa::gcUnitName);
    EXPECT_EQ(mUnit.sent.back().Data(), (iol::Frame_t::Bytes_t{'B', 'o', 'b', 0}));

    mUnit.StartUp();
    mUnit.Script(iol::Frame_t(ioa::InitFixData_t::gcPacketId, {7, 8, 9, 0}));
    const ioa::InitFixData_t fix = mGps->ReceiveInitFixData();
    EXPECT_EQ(fix.mByte1, 7);
    EXPECT_EQ(fix.mValue, 9);

    // A unit that does not answer gives the all-ones record; an unplugged one fails the
    // other queries.
    const ioa::InitFixData_t none = mGps->ReceiveInitFixData();
    EXPECT_EQ(none.mPacketId, 0xFFFF);
    EXPECT_EQ(none.mByte1, 0xFF);
    EXPECT_EQ(none.mByte2, 0xFF);
    EXPECT_EQ(none.mValue, 0xFFFF);
    mUnit.unplugged = true;
    EXPECT_THROW(mGps->Rename(L"Bob"), glo::CommunicationsError_t);
    EXPECT_THROW(mGps->ReceiveProductInventory(), glo::CommunicationsError_t);
    EXPECT_EQ(mGps->ReceiveInitFixData().mValue, 0xFFFF);
}

TEST_F(Gps, CategoryNamesFailQuietlyOnAnAbortAndTellCommunicationErrors)
{
    test::RecordingDialog_t dialog;
    mUnit.StartUp();
    mUnit.Script(iol::U16Frame(iog::gcRecords, 0));
    mUnit.Script(iol::U16Frame(iog::gcTransferComplete, iog::eTransferCategoryNames));
    mGps->ReceiveWaypointCategoryNames(dialog, mBox, mCancel);
    EXPECT_EQ(dialog.title, L"Transfer Complete");

    mUnit.StartUp();
    EXPECT_THROW(mGps->ReceiveWaypointCategoryNames(dialog, mBox, mCancel), glo::ExitThread_t);
    ASSERT_EQ(mBox.asked.size(), 1u);
    EXPECT_EQ(mBox.asked[0].second, 48u);
}
} // namespace
} // namespace odx
