/*
 * Runs whole transfers of a Channel_t against a scripted link, so no real unit is needed. Frames
 * the channel will read are queued with Script beforehand, and what it wrote is looked up in Sent
 * afterwards. StartUp comes before the channel is built, so that the answers to the start-up
 * exchange stand first in the queue. Round trips record what one channel sends and replay it to a
 * second one, with mSource and mTarget as the two ends. The tests of short, damaged or oversized
 * transfers script their frames by hand.
 */
#include "IOG/iog_Channel.h"

#include "GLO/glo_Exception.h"
#include "IOA/ioa_Exception.h"
#include "IOG/iog_Exception.h"
#include "IOL/iol_Exception.h"
#include "IOL/iol_FrameCodec.h"
#include "IOL/tests/iol_FakeLink.h"
#include "ODB/routes/odb_Route.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace iog
{
namespace
{
using iol::test::FakeLink_t;
using T = odb::WaypointType_t;

// The order carries meaning: data types follow the transfer protocol they belong to. D110
// therefore stands once after A100 for waypoints and again after A201 for the points of routes,
// and A301 is followed by D310 for track headers and D301 for track points.
const std::vector<ioa::Protocol_t> gcProtocols = {{'A', 100}, {'D', 110}, {'A', 201},
                                                  {'D', 201}, {'D', 110}, {'D', 210},
                                                  {'A', 301}, {'D', 310}, {'D', 301}};

// A link whose unit has answered the start-up exchange.
void StartUp(FakeLink_t& link)
{
    iol::Frame_t::Bytes_t list;
    // Three bytes an entry: the tag, then the number with its low byte first. A301 is 0x012D and
    // goes out as 'A', 0x2D, 1.
    for (const auto& p : gcProtocols)
        list.insert(list.end(),
                    {static_cast<std::uint8_t>(p.mTag), static_cast<std::uint8_t>(p.mNumber),
                     static_cast<std::uint8_t>(p.mNumber >> 8)});
    link.Script(iol::Frame_t(ioa::gcProductData, {1, 0, 1, 0, 'U', 0}));
    link.Script(iol::Frame_t(ioa::gcProtocolList, list));
}

// Takes raw semicircles, not degrees, so that positions can be compared as exact integers after a
// transfer.
geo::Position_t ChannelPos(int lat, int lon)
{
    return geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon));
}

odb::WaypointId_t ChannelKey(const std::wstring& name, T::Type_t type = T::UserWaypoint)
{
    return odb::WaypointId_t(odb::Name_t(name), type);
}

odb::TrackId_t TrackKey(const std::wstring& name)
{
    return odb::TrackId_t(odb::Name_t(name), odb::TrackType_t::UserTrack);
}

class Channel_t_ : public ::testing::Test
{
protected:
    // Sends with `send` from mSource, then lets a second unit answer `get` into mTarget with
    // the frames that went out.
    template <class Send, class Get> void RoundTrip(Send send, Get get)
    {
        FakeLink_t out;
        StartUp(out);
        Channel_t sender(out);
        (sender.*send)(mSource, mProgress);
        FakeLink_t in;
        StartUp(in);
        Channel_t receiver(in);
        // Starts at 1 because frame 0 is the sender's own start-up request. The rest is the
        // transfer just as a unit would send it.
        for (std::size_t i = 1; i < out.Sent().size(); ++i)
            in.Script(out.Sent()[i]);
        (receiver.*get)(mTarget, mProgress);
        EXPECT_EQ(in.Unanswered(), 0U);
        // Kept in the fixture because both links and both channels end with this call.
        mCommand = in.Sent().back();
        mBadTracks = receiver.BadTracks().size();
    }

    odb::Database_t mSource{odb::Name_t(L"Source"), 32};
    odb::Database_t mTarget{odb::Name_t(L"Target"), 32};
    ioa::TransferProgress_t mProgress;
    iol::Frame_t mCommand{0, {}};
    std::size_t mBadTracks = 0;
};

TEST_F(Channel_t_, WaypointsGoOutAndComeBackWithoutReplacingStoredOnes)
{
    mSource.wpt_insert(ChannelKey(L"Home"), odb::Waypoint_t(ChannelPos(100, 200)));
    mSource.wpt_insert(ChannelKey(L"Shop", T::MapPoint), odb::Waypoint_t(ChannelPos(300, 400)));
    mTarget.wpt_insert(ChannelKey(L"Home"), odb::Waypoint_t(ChannelPos(5, 5)));
    RoundTrip(&Channel_t::SendAllWaypoints, &Channel_t::GetAllWaypoints);
    EXPECT_EQ(mCommand.Id(), gcCommand);
    EXPECT_EQ(mCommand.Data(), (iol::Frame_t::Bytes_t{eTransferWaypoints, 0}));
    ASSERT_EQ(mTarget.wpt_size(), 2U);
    EXPECT_EQ(mTarget.wpt_find(ChannelKey(L"Home"))->second.Position().Lat().Value(), 5);
    // The key says UserWaypoint and still finds the MapPoint: the lookup goes by the name here,
    // not by the type.
    const auto shop = mTarget.wpt_find(ChannelKey(L"Shop"));
    EXPECT_EQ(shop->first.Type().Value(), T::MapPoint);
    EXPECT_EQ(shop->second.Position().Lon().Value(), 400);
    // One progress object served both directions with two records each, and the total is 2 rather
    // than 4, so the count is not summed over transfers.
    EXPECT_EQ(mProgress.Completed(), 2U);
}

TEST_F(Channel_t_, RoutesTravelWithTheirPointsAndLegs)
{
    mSource.wpt_insert(ChannelKey(L"Home"), odb::Waypoint_t(ChannelPos(100, 200)));
    mSource.wpt_insert(ChannelKey(L"Lake"), odb::Waypoint_t(ChannelPos(300, 400)));
    odb::Route_t route;
    route.push_back(odb::RouteWaypoint_t(ChannelKey(L"Home"), odb::Path_t()), odb::Path_t());
    const odb::Path_t leg(odb::Path_t::Link, 20, odb::ExtFeatureId_t(), 10, 7, odb::Path_t::Forward,
                          geo::Polyline_t());
    // The leg is passed along with the point it leads to, Lake, but is read back below from Home,
    // the point where it starts.
    route.push_back(odb::RouteWaypoint_t(ChannelKey(L"Lake"), odb::Path_t()), leg);
    odb::RouteId_t id(odb::Name_t(L"Tour"), false);
    mSource.rte_insert(id, route);

    RoundTrip(&Channel_t::SendRoutes, &Channel_t::GetRoutes);
    ASSERT_EQ(mTarget.rte_size(), 1U);
    const auto& got = mTarget.rte_begin();
    // The route name comes back in capitals, while the waypoint names keep their case.
    EXPECT_EQ(got->first.Name(), L"TOUR");
    ASSERT_EQ(got->second.via_size(), 2U);
    const auto first = got->second.begin();
    EXPECT_EQ(first->RouteWaypoint().WaypointId().Name(), L"Home");
    EXPECT_EQ(first->Path().Type(), odb::Path_t::Link);
    EXPECT_EQ(first->Path().LinkType(), 7);
    EXPECT_EQ(first->Path().LinkId(), 20U);
    // The target began empty: receiving a route also stores its points as waypoints.
    EXPECT_EQ(mTarget.wpt_size(), 2U);
}

TEST_F(Channel_t_, TracksAreSplitAtSegmentsAndNumberedUnderA301)
{
    odb::Track_t track;
    track.Color(4);
    track.push_back(odb::Trackpoint_t(ChannelPos(1, 1)));
    track.push_back(odb::Trackpoint_t(ChannelPos(2, 2)));
    odb::Trackpoint_t split(ChannelPos(3, 3));
    // Starts a segment at the third point, so the track comes back as Walk 001 with two points and
    // Walk 002 with one. With the empty Walk already in the target that makes three tracks.
    split.mNewSegment = true;
    track.push_back(split);
    mSource.trk_insert(TrackKey(L"Walk"), track);
    mTarget.trk_insert(TrackKey(L"Walk"), odb::Track_t());

    RoundTrip(&Channel_t::SendTracks, &Channel_t::GetTracks);
    ASSERT_EQ(mTarget.trk_size(), 3U);
    const auto first = mTarget.trk_find(TrackKey(L"Walk 001"));
    ASSERT_NE(first, mTarget.trk_end());
    EXPECT_EQ(first->second.size(), 2U);
    EXPECT_EQ(first->second.Color(), 4);
    const auto second = mTarget.trk_find(TrackKey(L"Walk 002"));
    ASSERT_NE(second, mTarget.trk_end());
    EXPECT_EQ(second->second.size(), 1U);
    EXPECT_EQ(mBadTracks, 0U);
}

TEST_F(Channel_t_, ShortDamagedOrCancelledTransfersFail)
{
    FakeLink_t link;
    StartUp(link);
    Channel_t channel(link);
    // Two records announced, one sent.
    link.Script(iol::Frame_t(gcRecords, {2, 0}));
    link.Script(iol::Frame_t(99, {0, 255, 0}));
    EXPECT_THROW(channel.GetTracks(mTarget, mProgress), glo::Timeout_t);

    // A track point before any header.
    link.Script(iol::Frame_t(gcRecords, {1, 0}));
    link.Script(iol::Frame_t(34, std::vector<unsigned char>(21)));
    EXPECT_THROW(channel.GetTracks(mTarget, mProgress), iol::BadFrame_t);

    // A record count is two bytes. A third byte makes the frame bad, even though the first two
    // read as a plain 1.
    link.Script(iol::Frame_t(gcRecords, {1, 0, 0}));
    EXPECT_THROW(channel.GetAllWaypoints(mTarget, mProgress), iol::BadFrame_t);

    mSource.wpt_insert(ChannelKey(L"Home"), odb::Waypoint_t(ChannelPos(100, 200)));
    mSource.wpt_insert(ChannelKey(L"Lake"), odb::Waypoint_t(ChannelPos(300, 400)));
    // Two waypoints and the count in front of them take more than two frames, so the cancel
    // strikes before the transfer is complete.
    link.CancelAfterSends(2);
    EXPECT_THROW(channel.SendAllWaypoints(mSource, mProgress), glo::Terminate_t);
}

TEST_F(Channel_t_, AUnitWithoutTheTransferOrItsDataTypesIsRefused)
{
    FakeLink_t link;
    link.Script(iol::Frame_t(ioa::gcProductData, {1, 0, 1, 0, 'U', 0}));
    // Something is lacking for each transfer: A100 has no data type after it, A301 (0x2D, 1) has
    // its header type D310 (0x36, 1) but no point type, and there is no route protocol in the
    // list.
    link.Script(iol::Frame_t(ioa::gcProtocolList, {'A', 100, 0, 'A', 0x2D, 1, 'D', 0x36, 1}));
    Channel_t channel(link);
    EXPECT_THROW(channel.GetAllWaypoints(mTarget, mProgress), ioa::DataTypeNotFound_t);
    EXPECT_THROW(channel.GetTracks(mTarget, mProgress), ioa::DataTypeNotFound_t);
    EXPECT_THROW(channel.GetRoutes(mTarget, mProgress), ioa::DataTypeNotFound_t);
}

TEST_F(Channel_t_, MoreRecordsThanATransferCountsAreNotSent)
{
    odb::Track_t track;
    // 65535 points and the header in front of them make 65536 records, one more than a two-byte
    // count can hold.
    for (int i = 0; i < 0xFFFF; ++i)
        track.push_back(odb::Trackpoint_t(ChannelPos(i, 0)));
    mSource.trk_insert(TrackKey(L"Long"), track);
    FakeLink_t link;
    StartUp(link);
    Channel_t channel(link);
    EXPECT_THROW(channel.SendTracks(mSource, mProgress), SendLimitExceeded_t);
    // The one frame is the start-up request: the limit is checked before the count or a record
    // goes out.
    EXPECT_EQ(link.Sent().size(), 1U);
}

// Builds one piece of a file: its offset in four bytes, low byte first, then the data.
iol::Frame_t FileData(std::uint32_t offset, const std::string& data)
{
    iol::Frame_t::Bytes_t body = {
        static_cast<std::uint8_t>(offset), static_cast<std::uint8_t>(offset >> 8),
        static_cast<std::uint8_t>(offset >> 16), static_cast<std::uint8_t>(offset >> 24)};
    body.insert(body.end(), data.begin(), data.end());
    return iol::Frame_t(gcFileData, body);
}

TEST_F(Channel_t_, TheMapSetFileReplacesTheLocalOneOnlyWhenWhole)
{
    const tst::ScratchFolder_t folder;
    const std::wstring path = folder.Write("maps.bin", "old");
    FakeLink_t link;
    StartUp(link);
    Channel_t channel(link);
    // Queues a transfer from count to completion. The high byte of the count is fixed at 0, so
    // this serves counts up to 255; the oversized transfer below builds its own count frame.
    const auto script = [&link](std::uint16_t count, std::vector<iol::Frame_t> frames)
    {
        link.Script(iol::Frame_t(gcRecords, {static_cast<std::uint8_t>(count), 0}));
        for (const auto& frame : frames)
            link.Script(frame);
        link.Script(iol::Frame_t(gcTransferComplete, {eTransferMaps, 0}));
    };

    script(0, {});
    // A transfer without records succeeds and leaves the local file alone instead of emptying it.
    channel.GetMaps(path, mProgress);
    EXPECT_EQ(folder.Read("maps.bin"), "old");
    script(2, {FileData(0, "first "), FileData(6, "second")});
    channel.GetMaps(path, mProgress);
    EXPECT_EQ(folder.Read("maps.bin"), "first second");

    // A gap in the data: the file stays as it was.
    script(2, {FileData(0, "first "), FileData(4, "second")});
    // "first " is six bytes long, so the next piece has to start at 6, as it did above. Offset 4
    // does not continue the data.
    EXPECT_THROW(channel.GetMaps(path, mProgress), iol::BadFrame_t);
    EXPECT_EQ(folder.Read("maps.bin"), "first second");
    EXPECT_EQ(link.Sent().back().Data(), (iol::Frame_t::Bytes_t{eTransferMaps, 0}));

    // More than the largest map set: refused once the limit is passed, the file untouched.
    FakeLink_t next;
    StartUp(next);
    Channel_t fresh(next);
    // Four bytes of a full frame body go to the offset.
    constexpr std::size_t piece = iol::gcMaxBodyBytes - 4;
    // The smallest number of full pieces that exceeds the limit. With a limit of 1000 and pieces
    // of 300 it would be 1000 / 300 + 1 = 4, which is 1200 bytes.
    const auto frames = static_cast<std::uint16_t>(gcMaxMapSetBytes / piece + 1);
    next.Script(iol::Frame_t(
        gcRecords, {static_cast<std::uint8_t>(frames), static_cast<std::uint8_t>(frames >> 8)}));
    // Scripted as functions, so a body is built when its frame is asked for and the whole
    // oversized set need not be held at once. The index is captured by value because the loop is
    // over by then.
    for (std::uint32_t i = 0; i < frames; ++i)
        next.Script(std::function<iol::Frame_t()>(
            [i]
            { return FileData(static_cast<std::uint32_t>(i * piece), std::string(piece, 'm')); }));
    EXPECT_THROW(fresh.GetMaps(path, mProgress), ioa::Exception_t);
    EXPECT_EQ(folder.Read("maps.bin"), "first second");
}

// Builds a category record: the index in two bytes, low byte first, then the name and a closing
// NUL.
iol::Frame_t Category(std::uint16_t index, const std::string& name)
{
    iol::Frame_t::Bytes_t body = {static_cast<std::uint8_t>(index),
                                  static_cast<std::uint8_t>(index >> 8)};
    body.insert(body.end(), name.begin(), name.end());
    body.push_back(0);
    return iol::Frame_t(gcCategoryName, body);
}

TEST_F(Channel_t_, WaypointCategoryNamesAreKeptOnTheChannel)
{
    FakeLink_t link;
    StartUp(link);
    Channel_t channel(link);
    link.Script(iol::Frame_t(gcRecords, {2, 0}));
    // The name travels as UTF-8: the two bytes C3 A9 become the single character U+00E9.
    link.Script(Category(0, "Caf\xc3\xa9s"));
    link.Script(Category(15, "Huts"));
    link.Script(iol::Frame_t(gcTransferComplete, {eTransferCategoryNames, 0}));
    channel.GetWaypointCategoryNames(mProgress);
    EXPECT_EQ(channel.WaypointCategoryNames()[0], L"Caf\u00e9s");
    EXPECT_EQ(channel.WaypointCategoryNames()[15], L"Huts");
    EXPECT_EQ(channel.WaypointCategoryNames()[1], L"");

    link.Script(iol::Frame_t(gcRecords, {1, 0}));
    // Index 15 was taken above, and 16 is one past the last slot. The refused transfer leaves the
    // names of the earlier one in place.
    link.Script(Category(16, "Beyond"));
    EXPECT_THROW(channel.GetWaypointCategoryNames(mProgress), iol::BadFrame_t);
    EXPECT_EQ(channel.WaypointCategoryNames()[15], L"Huts");
}
} // namespace
} // namespace iog
