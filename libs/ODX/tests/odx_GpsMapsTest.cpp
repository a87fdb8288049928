#include "GLO/glo_Exception.h"
#include "IOA/ioa_FileSender.h"
#include "IOG/iog_Channel.h"
#include "ODB/database/odb_Database.h"
#include "ODB/maps/odb_Map.h"
#include "ODX/odx_Capability.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_Gps.h"
#include "ODX/odx_RegionFile.h"
#include "ODX/tests/odx_FakeGps.h"
#include "ODX/tests/odx_RecordingDialog.h"
#include "ODX/tests/odx_TestSupport.h"
#include "TST/tst_LeBytes.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_SmartTempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace odx
{
namespace
{
using test::FakeGps_t;
using test::FakeUnit_t;
using test::PhaseLog_t;
using Bytes_t = iol::Frame_t::Bytes_t;

constexpr std::uint16_t gcMapRegion = 0x2A;

// Answers with a fixed button and keeps what it was asked.
class Answer_t : public tui::MessageBoxIntf_t
{
public:
    explicit Answer_t(int answer = 6) : mAnswer(answer) {}
    int Ask(const std::wstring& text, std::uint32_t style) override
    {
        asked.emplace_back(text, style);
        return mAnswer;
    }
    std::vector<std::pair<std::wstring, std::uint32_t>> asked;

private:
    int mAnswer;
};

iol::Frame_t RegionInfo(std::uint8_t state, std::uint32_t mapSpace = 0x10000)
{
    return iol::Frame_t(ioa::OmapRgnInfo_t::gcPacketId,
                        {gcMapRegion, 0, 10, 0, static_cast<std::uint8_t>(mapSpace),
                         static_cast<std::uint8_t>(mapSpace >> 8),
                         static_cast<std::uint8_t>(mapSpace >> 16),
                         static_cast<std::uint8_t>(mapSpace >> 24), state});
}

iol::Frame_t RegionReady()
{
    return iol::Frame_t(ioa::gcRegionStatus, {gcMapRegion, 0, 0, 0});
}

std::string Data(std::size_t size)
{
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>(i * 7);
    return data;
}

class GpsMaps : public ::testing::Test
{
protected:
    GpsMaps() { Protocols({{'A', 920}}); }

    void Protocols(const std::vector<ioa::Protocol_t>& protocols)
    {
        mUnit.protocols = protocols;
        mGps->Init(ioa::Protocols_t(protocols), {501, 230, {L"Trailmark 20 Software"}},
                   GetAllCapabilitiesFinders(), nullptr);
    }

    // The region of the start packet and the bytes of the data packets, "" when none.
    std::pair<int, std::string> Uploaded() const
    {
        int region = -1;
        std::string data;
        for (const iol::Frame_t& frame : mUnit.sent)
            if (frame.Id() == ioa::gcRegionStart)
                region = frame.Data()[0] | frame.Data()[1] << 8;
            else if (frame.Id() == ioa::gcRegionData)
                data.append(frame.Data().begin() + 4, frame.Data().end());
        return {region, data};
    }

    FakeUnit_t mUnit;
    glo::SmartPtr_t<FakeGps_t> mGps{new FakeGps_t(mUnit)};
    PhaseLog_t mProgress;
    thr::CancelRequestedFunctor_t mCancel{nullptr};
    odb::Database_t mDatabase{odb::Name_t(L"Maps"), 32};
};

TEST_F(GpsMaps, RegionStatesGiveTheirAnswerAndMessage)
{
    const std::wstring noTransfer = L"Your GPS does not support map transfer.";
    const std::wstring missing = L"The required memory for storing maps is missing from your "
                                 L"GPS.\n\nIf your GPS uses a programmable data card, check to "
                                 L"make sure it is inserted properly.";
    struct Case_t
    {
        std::uint8_t state;
        int answer;
        bool supported;
        std::wstring message;
        std::uint32_t style;
    };
    const Case_t cases[] = {{0, 6, true, L"", 0},          {1, 6, false, noTransfer, 48},
                            {2, 6, false, noTransfer, 48}, {3, 6, false, missing, 48},
                            {4, 6, true, L"erase", 308},   {4, 7, false, L"erase", 308},
                            {4, 2, true, L"erase", 308}};
    const win::SmartTempFile_t image(L"img", 0);
    std::ofstream(win::FsPath(image.Path()), std::ios::binary) << Data(10);
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.state) + " answer " + std::to_string(c.answer));
        mUnit.StartUp();
        mUnit.Script(RegionInfo(c.state));
        if (c.supported)
            mUnit.Script(RegionReady());
        Answer_t box(c.answer);
        bool sent = true;
        try
        {
            mGps->SendMapImage(image, mDatabase, L"", mCancel, mProgress, box);
        }
        catch (const glo::ExitThread_t&)
        {
            sent = false;
        }
        EXPECT_EQ(sent, c.supported);
        if (c.message.empty())
        {
            EXPECT_TRUE(box.asked.empty());
            continue;
        }
        ASSERT_EQ(box.asked.size(), 1U);
        EXPECT_EQ(box.asked[0].second, c.style);
        if (c.style == 308)
        {
            EXPECT_EQ(box.asked[0].first.find(L"You are about to erase map data that was\npre-"),
                      0U);
            EXPECT_NE(box.asked[0].first.find(L"website at\nwww.orvelt.com.\n\nDo you wish to "
                                              L"continue?\n\n"),
                      std::wstring::npos);
        }
        else
            EXPECT_EQ(box.asked[0].first, c.message);
    }
}

TEST_F(GpsMaps, TheMapRegionDecidesWhetherMapsCanBeSent)
{
    const struct
    {
        std::uint8_t state;
        int answer;
        bool supported;
        std::size_t asked;
    } cases[] = {
        {0, 6, true, 0}, {1, 6, false, 1}, {3, 6, false, 1}, {4, 6, true, 1}, {4, 7, false, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.state) + " answer " + std::to_string(c.answer));
        mUnit.StartUp();
        mUnit.Script(RegionInfo(c.state));
        Answer_t box(c.answer);
        EXPECT_EQ(mGps->SupportsMapXfer(box), c.supported);
        EXPECT_EQ(box.asked.size(), c.asked);
        EXPECT_TRUE(mUnit.script.empty());
    }
    // A unit without map installation is not asked.
    Protocols({{'A', 100}});
    mUnit.log.clear();
    Answer_t box;
    EXPECT_FALSE(mGps->SupportsMapXfer(box));
    EXPECT_TRUE(mUnit.log.empty());
    EXPECT_TRUE(box.asked.empty());
}

TEST_F(GpsMaps, ABuildStopsBeforeTheBuilderWhenTheUnitCannotTakeTheMaps)
{
    win::SmartTempFile_t image(L"img", 0);
    for (std::uint32_t id = 1; id <= 10; ++id)
        mDatabase.map_insert(odb::Map_t(id, L"Tile", 0x00120001, L"Topo", L""));

    // As many maps as the unit holds reach the builder, which this program has not installed.
    mUnit.StartUp();
    mUnit.Script(RegionInfo(0));
    Answer_t box;
    EXPECT_THROW(mGps->BuildMapImage(mDatabase, mCancel, mProgress, box, image), glo::Exception_t);
    EXPECT_TRUE(box.asked.empty());
    EXPECT_EQ(mUnit.timeouts.back(), 15.0);

    mDatabase.map_insert(odb::Map_t(11, L"Tile", 0x00120001, L"Topo", L""));
    mUnit.StartUp();
    mUnit.Script(RegionInfo(0));
    EXPECT_THROW(mGps->BuildMapImage(mDatabase, mCancel, mProgress, box, image), glo::ExitThread_t);
    ASSERT_EQ(box.asked.size(), 1U);
    EXPECT_EQ(box.asked[0], std::make_pair(std::wstring(L"The map set contains 1 too many items "
                                                        L"to fit in the GPS."),
                                           std::uint32_t{48}));

    Protocols({{'A', 100}});
    mUnit.StartUp();
    Answer_t refused;
    EXPECT_THROW(mGps->BuildMapImage(mDatabase, mCancel, mProgress, refused, image),
                 glo::ExitThread_t);
    ASSERT_EQ(refused.asked.size(), 1U);
    EXPECT_EQ(refused.asked[0].first, L"Your GPS does not support map transfer.");
    EXPECT_FALSE(mGps->UseEntireDisk());
}

TEST_F(GpsMaps, AnImageIsUploadedIntoTheReportedRegion)
{
    const win::SmartTempFile_t image(L"img", 0);
    const std::string data = Data(600);
    std::ofstream(win::FsPath(image.Path()), std::ios::binary) << data;
    mUnit.StartUp();
    // A map space smaller than the image: SendMapImage does not compare them.
    mUnit.Script(RegionInfo(0, 100));
    mUnit.Script(RegionReady());
    Answer_t box;
    mGps->SendMapImage(image, mDatabase, L"", mCancel, mProgress, box);

    EXPECT_EQ(Uploaded(), std::make_pair(int{gcMapRegion}, data));
    EXPECT_EQ(mProgress.phases.back(), std::make_pair(thr::TransferPhase_t::eComplete, 0U));
    EXPECT_EQ(mUnit.log.back(), "close");
}

TEST_F(GpsMaps, DecliningTheEraseQuestionSendsNothing)
{
    const win::SmartTempFile_t image(L"img", 0);
    std::ofstream(win::FsPath(image.Path()), std::ios::binary) << Data(10);
    mUnit.StartUp();
    mUnit.Script(RegionInfo(4));
    Answer_t no(7);
    EXPECT_THROW(mGps->SendMapImage(image, mDatabase, L"", mCancel, mProgress, no),
                 glo::ExitThread_t);
    EXPECT_EQ(Uploaded().first, -1);
    EXPECT_TRUE(mProgress.phases.empty());
}

TEST_F(GpsMaps, AnImageOf4GiBIsOutOfRange)
{
    const win::SmartTempFile_t image(L"img", 0);
    std::filesystem::resize_file(win::FsPath(image.Path()), 0x100000000ULL);
    mUnit.StartUp();
    mUnit.Script(RegionInfo(0));
    Answer_t box;
    EXPECT_THROW(mGps->SendMapImage(image, mDatabase, L"", mCancel, mProgress, box),
                 glo::OutOfRange_t);
    EXPECT_EQ(Uploaded().first, -1);
}

TEST_F(GpsMaps, ASupplementalImageLargerThanTheMapSpaceIsToldAndNotSent)
{
    const std::string data = Data(300);
    test::RecordingDialog_t dialog;
    for (const std::uint32_t space : {299U, 300U})
    {
        SCOPED_TRACE(space);
        mUnit.sent.clear();
        mUnit.StartUp();
        mUnit.Script(RegionInfo(0, space));
        mUnit.Script(RegionReady());
        std::istringstream in(data);
        Answer_t box;
        if (space < data.size())
        {
            EXPECT_THROW(mGps->SendSupplementalMapImage(in, 300, dialog, box, mCancel),
                         glo::ExitThread_t);
            ASSERT_EQ(box.asked.size(), 1U);
            EXPECT_EQ(box.asked[0].second, 48U);
            EXPECT_EQ(box.asked[0].first.find(L"The map set is approximately "), 0U);
            EXPECT_EQ(Uploaded().first, -1);
            mUnit.script.clear();
        }
        else
        {
            mGps->SendSupplementalMapImage(in, 300, dialog, box, mCancel);
            EXPECT_TRUE(box.asked.empty());
            EXPECT_EQ(Uploaded(), std::make_pair(int{gcMapRegion}, data));
        }
    }
    // Without map installation nothing is asked.
    Protocols({{'A', 100}});
    mUnit.StartUp();
    std::istringstream in(data);
    Answer_t box;
    EXPECT_THROW(mGps->SendSupplementalMapImage(in, 300, dialog, box, mCancel), glo::ExitThread_t);
    EXPECT_TRUE(box.asked.empty());
}

TEST_F(GpsMaps, ASupplementalUploadTheUnitRefusesIsTold)
{
    mUnit.StartUp();
    mUnit.Script(RegionInfo(0));
    mUnit.Script(iol::Frame_t(ioa::gcRegionStatus, {gcMapRegion, 0, 1, 0}));
    std::istringstream in(Data(10));
    test::RecordingDialog_t dialog;
    Answer_t box;
    EXPECT_THROW(mGps->SendSupplementalMapImage(in, 10, dialog, box, mCancel), glo::ExitThread_t);
    ASSERT_EQ(box.asked.size(), 1U);
    EXPECT_EQ(box.asked[0].first.find(L"The GPS is unable to program the requested memory region."),
              0U);
}

// The unit's side of a map-set read: one map record (id 7), sent in two data packets.
void ScriptMapSet(FakeUnit_t& unit)
{
    const std::string payload = std::string("\x01\x00\x05\x00\x07\x00\x00\x00", 8) +
                                std::string("Alps\0Tile 7\0Europe\0", 19);
    const std::string file = std::string("L") + static_cast<char>(payload.size()) + '\0' + payload;
    const std::size_t half = file.size() / 2;
    unit.Script(iol::Frame_t(iog::gcRecords, {2, 0}));
    Bytes_t first = {0, 0, 0, 0};
    first.insert(first.end(), file.begin(), file.begin() + static_cast<std::ptrdiff_t>(half));
    Bytes_t second = {static_cast<std::uint8_t>(half), 0, 0, 0};
    second.insert(second.end(), file.begin() + static_cast<std::ptrdiff_t>(half), file.end());
    unit.Script(iol::Frame_t(iog::gcFileData, first));
    unit.Script(iol::Frame_t(iog::gcFileData, second));
    unit.Script(iol::Frame_t(iog::gcTransferComplete, {iog::eTransferMaps, 0}));
}

TEST_F(GpsMaps, AMapSetReadBackReplacesTheDatabase)
{
    mUnit.StartUp();
    mUnit.Script(RegionInfo(0));
    ScriptMapSet(mUnit);
    mDatabase.map_insert(odb::Map_t(99, L"Old", 1, L"Old", L"Old"));
    Answer_t box;
    mGps->ReceiveSupplementalMaps(mDatabase, mCancel, mProgress, box);

    std::vector<std::uint32_t> ids;
    for (const odb::Map_t& map : mDatabase.maps())
        ids.push_back(map.MapId());
    EXPECT_EQ(ids, std::vector<std::uint32_t>{7});
    EXPECT_EQ(mProgress.phases.front(), std::make_pair(thr::TransferPhase_t::eFileCopy, 2U));
    EXPECT_EQ(mProgress.phases.back(), std::make_pair(thr::TransferPhase_t::eComplete, 0U));
}

TEST_F(GpsMaps, ADatabaseReceiveReadsTheMapSetUnlessTheRegionCheckRefuses)
{
    const XferTypes_t maps(true, false, false, false, false);
    mUnit.StartUp();
    mUnit.Script(RegionInfo(0));
    ScriptMapSet(mUnit);
    Answer_t box;
    mGps->ReceiveDatabase(mDatabase, maps, mCancel, mProgress, box);
    ASSERT_EQ(mDatabase.maps().size(), 1U);
    EXPECT_EQ(mDatabase.maps().begin()->MapId(), 7U);
    EXPECT_TRUE(box.asked.empty());
    EXPECT_EQ(mProgress.phases.back(), std::make_pair(thr::TransferPhase_t::eComplete, 0U));

    // A region without map transfer is told and skipped; the receive still completes.
    mUnit.StartUp();
    mUnit.Script(RegionInfo(1));
    mGps->ReceiveDatabase(mDatabase, maps, mCancel, mProgress, box);
    ASSERT_EQ(box.asked.size(), 1U);
    EXPECT_EQ(box.asked[0].first, L"Your GPS does not support map transfer.");
    EXPECT_TRUE(mUnit.script.empty());
}

TEST_F(GpsMaps, ReceivingMapsAsksNoEraseQuestionAndAFailedReadThrows)
{
    odb::Database_t& database = mDatabase;
    mUnit.StartUp();
    mUnit.Script(RegionInfo(4));
    // No map set: the file stays empty and cannot be read.
    mUnit.Script(iol::Frame_t(iog::gcRecords, {0, 0}));
    mUnit.Script(iol::Frame_t(iog::gcTransferComplete, {iog::eTransferMaps, 0}));
    Answer_t box;
    EXPECT_THROW(mGps->ReceiveSupplementalMaps(database, mCancel, mProgress, box),
                 glo::Exception_t);
    EXPECT_TRUE(box.asked.empty());
    EXPECT_TRUE(mUnit.script.empty());

    Protocols({{'A', 100}});
    mUnit.StartUp();
    EXPECT_THROW(mGps->ReceiveSupplementalMaps(database, mCancel, mProgress, box),
                 glo::ExitThread_t);
    ASSERT_EQ(box.asked.size(), 1U);
    EXPECT_EQ(box.asked[0].first, L"Your GPS does not support map transfer.");
}

// Region update files.
std::string U16(std::uint16_t v)
{
    return tst::LeBytes_t().U16(v).Str();
}

std::string U32(std::uint32_t v)
{
    return tst::LeBytes_t().U32(v).Str();
}

std::string Record(char type, const std::string& body)
{
    return U32(static_cast<std::uint32_t>(body.size())) + type + body;
}

std::string Header(std::uint16_t version = 100)
{
    return "ZtWv" + U16(version) + Record('D', U16(100) + "about");
}

std::string Region(std::uint16_t region, std::uint32_t delay, const std::string& data)
{
    return Record('R',
                  U16(region) + U32(delay) + U32(static_cast<std::uint32_t>(data.size())) + data);
}

// A kind that uploads region records: it keeps what it was given.
class RegionGps_t : public FakeGps_t
{
public:
    using FakeGps_t::FakeGps_t;
    bool CanTransferRegions() const override { return true; }
    bool TransferRegion(Cancel_t&, bin::istream& in, std::uint16_t region, std::uint32_t size,
                        XferProgress_t&) override
    {
        std::string data(size, '\0');
        if (size > 0)
            in.read(data.data(), size);
        regions.emplace_back(region, data);
        return accept;
    }
    std::vector<std::pair<std::uint16_t, std::string>> regions;
    bool accept = true;
};

class RegionUpdates : public ::testing::Test
{
protected:
    std::wstring File(const std::string& name, const std::string& bytes)
    {
        return mFolder.Write(name, bytes);
    }

    win::test::ScratchFolder_t mFolder;
    FakeUnit_t mUnit;
    glo::SmartPtr_t<RegionGps_t> mGps{new RegionGps_t(mUnit)};
    glo::SmartPtr_t<FakeGps_t> mPlain{new FakeGps_t(mUnit)};
    PhaseLog_t mProgress;
    thr::CancelRequestedFunctor_t mCancel{nullptr};
};

TEST_F(RegionUpdates, RegionsAreUploadedInOrderAndRegionZeroIsSkipped)
{
    const std::wstring path =
        File("a.RGN", Header() + Region(0, 0, "skipped") + Record('X', "other") +
                          Region(5, 0, "five") + Region(6, 30, "six"));
    mGps->SendUpdates({File("b.txt", "not read"), path}, mCancel, mProgress);
    EXPECT_EQ(mGps->regions,
              (std::vector<std::pair<std::uint16_t, std::string>>{{5, "five"}, {6, "six"}}));
    using P = thr::TransferPhase_t;
    EXPECT_EQ(mProgress.phases,
              (std::vector<std::pair<P, std::uint32_t>>{{P::eRegionDelay, 0}, {P::eComplete, 0}}));
}

TEST_F(RegionUpdates, HeaderOnlyAndRegionZeroFilesCompleteOnEveryKind)
{
    for (const std::string& bytes : {Header(), Header() + Region(0, 0, "skip")})
    {
        mProgress.phases.clear();
        mPlain->SendUpdates({File("a.rgn", bytes)}, mCancel, mProgress);
        EXPECT_EQ(mProgress.phases, (std::vector<std::pair<thr::TransferPhase_t, std::uint32_t>>{
                                        {thr::TransferPhase_t::eComplete, 0}}));
    }
    EXPECT_TRUE(mUnit.log.empty());
}

TEST_F(RegionUpdates, BadFilesAreRefusedBeforeAnythingIsSent)
{
    const std::string good = Header() + Region(5, 0, "five");
    const std::pair<const char*, std::string> cases[] = {
        {"version 101", Header(101) + Region(5, 0, "five")},
        {"wrong magic", "ZtWw" + good.substr(4)},
        {"first record not D", "ZtWv" + U16(100) + Region(5, 0, "five")},
        {"D version 101", "ZtWv" + U16(100) + Record('D', U16(101)) + Region(5, 0, "x")},
        {"short magic", "ZtW"},
        {"size beyond the data", Header() + Record('R', U16(5) + U32(0) + U32(50) + "abc")},
        {"record cut short", Header() + Record('X', "abc").substr(0, 6)},
        {"region cut short", Header() + Region(5, 0, "five").substr(0, 8)},
    };
    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE(name);
        // A good file ahead in the list is not sent either.
        EXPECT_THROW(
            mGps->SendUpdates({File("good.rgn", good), File("bad.rgn", bytes)}, mCancel, mProgress),
            BadRegionFile_t);
        EXPECT_TRUE(mGps->regions.empty());
    }
    EXPECT_THROW(mGps->SendUpdates({mFolder.W("missing.rgn")}, mCancel, mProgress),
                 BadRegionFile_t);
    EXPECT_TRUE(mProgress.phases.empty());
}

TEST_F(RegionUpdates, AKindWithoutRegionUploadRefusesNonZeroRegions)
{
    EXPECT_THROW(
        mPlain->SendUpdates({File("a.rgn", Header() + Region(0, 0, "") + Region(9, 0, "nine"))},
                            mCancel, mProgress),
        BadRegionFile_t);
    EXPECT_TRUE(mProgress.phases.empty());
    EXPECT_TRUE(mUnit.log.empty());
}

TEST_F(RegionUpdates, AFailedRegionUploadThrows)
{
    mGps->accept = false;
    EXPECT_THROW(
        mGps->SendUpdates({File("a.rgn", Header() + Region(5, 0, "five"))}, mCancel, mProgress),
        RegionTranferFailure_t);
}
} // namespace
} // namespace odx
