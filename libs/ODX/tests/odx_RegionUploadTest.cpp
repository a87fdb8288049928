#include "ODX/odx_RegionUpload.h"

#include "GLO/glo_Exception.h"
#include "IOA/ioa_Channel.h"
#include "IOA/ioa_FileSender.h"
#include "IOL/iol_Exception.h"
#include "IOU/tests/iou_FakeUsbBus.h"
#include "ODX/odx_Capability.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_RegionFile.h"
#include "ODX/odx_UsbGps.h"
#include "ODX/tests/odx_TestSupport.h"
#include "TST/tst_LeBytes.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace odx
{
namespace upload
{
namespace
{
using FakeUsbUnit_t = iou::test::FakeUnit_t;
using Bytes_t = iol::Frame_t::Bytes_t;

constexpr std::uint32_t gcUnitId = 4321;

std::string U16(std::uint16_t value)
{
    return tst::LeBytes_t().U16(value).Str();
}

std::string U32(std::uint32_t value)
{
    return tst::LeBytes_t().U32(value).Str();
}

std::string Record(char type, const std::string& body)
{
    return U32(static_cast<std::uint32_t>(body.size())) + type + body;
}

std::string Region(std::uint16_t region, std::uint32_t delay, const std::string& data)
{
    return Record('R',
                  U16(region) + U32(delay) + U32(static_cast<std::uint32_t>(data.size())) + data);
}

const std::string gcHeader = std::string("ZtWv") + U16(100) + Record('D', U16(100));

// Data whose every byte tells its offset.
std::string Data(std::size_t size)
{
    std::string data;
    for (std::size_t i = 0; i < size; ++i)
        data.push_back(static_cast<char>(i * 7 + 1));
    return data;
}

// Logs every pause and returns at once, never cancelling by itself.
class Pauses_t : public thr::CancelRequestedFunctor_t
{
public:
    Pauses_t() : thr::CancelRequestedFunctor_t(nullptr) {}
    using thr::CancelRequestedFunctor_t::Wait;
    int Wait(win::Duration_t duration) const override
    {
        log.push_back(std::lround(duration.Seconds() * 1000));
        return 1;
    }
    mutable std::vector<long> log;
};

// Cancels the transfer when the data phase begins.
class CancelAtData_t : public test::PhaseLog_t
{
public:
    explicit CancelAtData_t(thr::CancelRequested_t& cancel) : mCancel(cancel) {}
    void Phase(const thr::TransferPhase_t& phase, std::uint32_t total) override
    {
        test::PhaseLog_t::Phase(phase, total);
        if (phase == thr::TransferPhase_t::eFileCopy)
            mCancel.Set();
    }
    using test::PhaseLog_t::Phase;

private:
    thr::CancelRequested_t& mCancel;
};

// A unit that does not answer its unit id the first times it is asked.
class LateUnit_t : public UsbGps_t
{
public:
    LateUnit_t(const std::string& path, int silent)
        : UsbGps_t(path, GetAllCapabilitiesFinders()), mSilent(silent)
    {
    }
    std::uint32_t ReceiveUnitId() override
    {
        if (mSilent-- > 0)
            throw glo::CommunicationsError_t(__FILE__, __LINE__, L"no answer");
        return UsbGps_t::ReceiveUnitId();
    }

private:
    int mSilent;
};

class RegionUpload : public ::testing::Test
{
protected:
    RegionUpload() : mUnit(mBus.Add("usb:1-1")) { Construction(); }

    // What a new UsbGps_t asks on its first link.
    void Construction()
    {
        mUnit.Script(FakeUsbUnit_t::SessionStarted(gcUnitId));
        mUnit.Script(iol::Frame_t(ioa::gcProductData, {0xF5, 0x01, 30, 2, 'T', 0}));
        mUnit.Script(iol::Frame_t(ioa::gcProtocolList, {'A', 0x99, 0x03}));
    }

    // One upload link: its session answer and the region's status.
    void UploadLink(std::uint16_t region, std::uint16_t status = 0)
    {
        mUnit.Script(FakeUsbUnit_t::SessionStarted(gcUnitId));
        mUnit.Script(iol::Frame_t(ioa::gcRegionStatus, {static_cast<unsigned char>(region),
                                                        static_cast<unsigned char>(region >> 8),
                                                        static_cast<unsigned char>(status),
                                                        static_cast<unsigned char>(status >> 8)}));
    }

    // What the unit was sent after its first session, session starts left out: "75 5",
    // "36 <offset>", "45 5".
    std::vector<std::string> Sent() const
    {
        std::vector<std::string> sent;
        for (std::size_t i = mAtStart; i < mUnit.received.size(); ++i)
        {
            const iol::Frame_t& frame = mUnit.received[i];
            if (frame.Id() == iou::gcSessionStart)
                continue;
            const auto& d = frame.Data();
            const std::uint32_t value = frame.Id() == ioa::gcRegionData
                                            ? d[0] | d[1] << 8 | d[2] << 16 | d[3] << 24
                                            : d[0] | d[1] << 8;
            sent.push_back(std::to_string(frame.Id()) + " " + std::to_string(value));
        }
        return sent;
    }

    // The data bytes the unit received, in order.
    std::string Received() const
    {
        std::string data;
        for (const iol::Frame_t& frame : mUnit.received)
            if (frame.Id() == ioa::gcRegionData)
                data.append(frame.Data().begin() + 4, frame.Data().end());
        return data;
    }

    UsbGps_t& Gps()
    {
        if (mGps.Get() == nullptr)
        {
            mGps.Set(new UsbGps_t("usb:1-1", GetAllCapabilitiesFinders()));
            mAtStart = mUnit.received.size();
        }
        return *mGps;
    }

    void Package(const std::string& bytes) { mPath = mFolder.Write("update.rgn", bytes); }
    void SendPackage() { TransferRegionPackageFile(mPath, Gps(), mProgress, gcUnitId, mPauses); }

    iou::test::FakeUsbBus_t mBus;
    FakeUsbUnit_t& mUnit;
    glo::SmartPtr_t<UsbGps_t> mGps;
    std::size_t mAtStart = 0;
    tst::ScratchFolder_t mFolder;
    std::wstring mPath;
    Pauses_t mPauses;
    test::PhaseLog_t mProgress;
};

TEST_F(RegionUpload, APackageSendsItsRegionsInOrderAndSkipsTheRest)
{
    Gps();
    const std::string data = Data(300);
    Package(gcHeader + Record('A', std::string(20, 'a')) + Region(0, 0, Data(100)) +
            Region(5, 2000, data));
    UploadLink(5);
    SendPackage();

    EXPECT_EQ(Sent(), (std::vector<std::string>{"75 5", "36 0", "36 250", "45 5"}));
    EXPECT_EQ(Received(), data);
    // The wait for the unit after the region, then the region's delay.
    EXPECT_EQ(mPauses.log, (std::vector<long>{3000, 2000}));
    using P = thr::TransferPhase_t;
    EXPECT_EQ(mProgress.phases, (std::vector<std::pair<P, std::uint32_t>>{{P::ePreparingRegion, 0},
                                                                          {P::eFileCopy, 300},
                                                                          {P::eRegionDelay, 0},
                                                                          {P::eComplete, 0}}));
}

TEST_F(RegionUpload, ADamagedPackageSendsNothing)
{
    Gps();
    const struct
    {
        std::string bytes;
        bool corrupted;
    } cases[] = {
        {std::string("ZtWx") + U16(100) + Record('D', U16(100)), true},
        {std::string("ZtWv") + U16(101) + Record('D', U16(100)), false},
        {std::string("ZtWv") + U16(100) + Record('E', U16(100)), false},
        {std::string("ZtW"), false},
        // The second region claims more bytes than the file holds: the first is not sent.
        {gcHeader + Region(5, 0, Data(10)) + U32(14) + 'R' + U16(6) + U32(0) + U32(1000) + "x",
         false},
        // The second region asks for a wait of 49.7 days.
        {gcHeader + Region(5, 0, Data(10)) + Region(6, 0xFFFFFFFF, "x"), false},
    };
    for (const auto& c : cases)
    {
        Package(c.bytes);
        try
        {
            SendPackage();
            ADD_FAILURE() << "no exception";
        }
        catch (const BadRegionFile_t& error)
        {
            EXPECT_FALSE(c.corrupted);
            EXPECT_EQ(error.Reason(), L"");
        }
        catch (const Exception_t& error)
        {
            EXPECT_TRUE(c.corrupted);
            EXPECT_EQ(error.Reason(), L"The update file is corrupted.");
        }
    }
    EXPECT_EQ(Sent(), std::vector<std::string>());
    EXPECT_EQ(mUnit.opened, 1);
}

// Waits a region's delay for real, as the worker's cancellation test does, and every other
// pause not at all; the progress asks to cancel as the delay begins.
class RealDelay_t : public Pauses_t
{
public:
    using Pauses_t::Wait;
    int Wait(win::Duration_t duration) const override
    {
        return duration == win::Duration_t::FromSeconds(gcMaxRegionDelay / 1000.0)
                   ? thr::CancelRequestedFunctor_t::Wait(duration)
                   : Pauses_t::Wait(duration);
    }
};

class CancelAtDelay_t : public test::PhaseLog_t
{
public:
    explicit CancelAtDelay_t(thr::CancelRequested_t& cancel) : mCancel(cancel) {}
    void Phase(const thr::TransferPhase_t& phase, std::uint32_t total) override
    {
        test::PhaseLog_t::Phase(phase, total);
        if (phase == thr::TransferPhase_t::eRegionDelay)
            mCancel.Set();
    }
    using test::PhaseLog_t::Phase;

private:
    thr::CancelRequested_t& mCancel;
};

// The longest delay a package may ask for, cancelled as it begins, ends the upload at once.
TEST_F(RegionUpload, ACancelEndsARegionsDelayAtOnce)
{
    Gps();
    Package(gcHeader + Region(5, gcMaxRegionDelay, Data(30)) + Region(6, 0, Data(30)));
    UploadLink(5);
    RealDelay_t cancel;
    CancelAtDelay_t progress(cancel);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(TransferRegionPackageFile(mPath, Gps(), progress, gcUnitId, cancel),
                 glo::Terminate_t);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The first region only: nothing after the cancelled delay.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"75 5", "36 0", "45 5"}));
}

TEST_F(RegionUpload, ACancelledDataTransferStillCompletesTheRegion)
{
    Gps();
    UploadLink(5);
    CancelAtData_t progress(mPauses);
    const std::string data = Data(600);
    bin::ifstream in;
    Package(gcHeader + Region(5, 0, data));
    OpenRegionFile(in, mPath);
    ASSERT_TRUE(ReadRegionRecord(in));
    try
    {
        TransferRegion(in, 5, 600, progress, Gps(), gcUnitId, mPauses);
        ADD_FAILURE() << "no exception";
    }
    catch (const Exception_t& error)
    {
        EXPECT_EQ(error.Reason(), L"There was a problem copying the map file to the device.  "
                                  L"Please confirm that the device is plugged in and turned on "
                                  L"and try again.");
        // The place of the cancellation, in the link (the path's start depends on the build).
        EXPECT_TRUE(error.File().ends_with("libs/IOL/iol_Link.cpp")) << error.File();
    }
    EXPECT_EQ(Sent(), (std::vector<std::string>{"75 5", "45 5"}));
}

TEST_F(RegionUpload, ARefusedRegionPassesAsItIsAfterTheCompletePacket)
{
    Gps();
    UploadLink(5, 1);
    Package(gcHeader + Region(5, 0, Data(10)));
    EXPECT_THROW(SendPackage(), iol::Abort_t);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"75 5", "45 5"}));
}

TEST_F(RegionUpload, AUnitThatRestartsWhilePreparingGetsTheDataOverANewLink)
{
    Gps();
    mUnit.Script(FakeUsbUnit_t::SessionStarted(gcUnitId));
    mUnit.Fail();
    mUnit.Script(FakeUsbUnit_t::SessionStarted(gcUnitId));
    const std::string data = Data(40);
    Package(gcHeader + Region(7, 0, data));
    SendPackage();

    EXPECT_EQ(Sent(), (std::vector<std::string>{"75 7", "36 0", "45 7"}));
    EXPECT_EQ(Received(), data);
    EXPECT_EQ(mPauses.log, (std::vector<long>{10000, 3000}));
    // Construction, the first upload link, the second.
    EXPECT_EQ(mUnit.opened, 3);
    EXPECT_EQ(mUnit.closed, 3);
}

TEST_F(RegionUpload, TheStatusWaitsForTheUnitAtMostFiveTimes)
{
    const struct
    {
        int silent;
        std::vector<long> pauses;
    } cases[] = {
        {0, {}},
        {2, {6000, 6000}},
        {9, {6000, 6000, 6000, 6000, 6000}},
    };
    for (const auto& c : cases)
    {
        LateUnit_t unit("usb:1-1", c.silent);
        UploadLink(3);
        Construction();
        mPauses.log.clear();
        Package(gcHeader + Region(3, 0, "abc"));
        bin::ifstream in;
        OpenRegionFile(in, mPath);
        ASSERT_TRUE(ReadRegionRecord(in));
        TransferRegion(in, 3, 3, mProgress, unit, gcUnitId, mPauses);
        EXPECT_EQ(mPauses.log, c.pauses) << c.silent;
    }
}

TEST_F(RegionUpload, AUnitIsAvailableWhenItAnswersWithItsId)
{
    EXPECT_TRUE(isDeviceAvailable(Gps(), gcUnitId));
    EXPECT_FALSE(isDeviceAvailable(Gps(), gcUnitId + 1));
    Construction();
    LateUnit_t silent("usb:1-1", 1);
    EXPECT_FALSE(isDeviceAvailable(silent, gcUnitId));
    EXPECT_TRUE(isDeviceAvailable(silent, gcUnitId));
}
} // namespace
} // namespace upload
} // namespace odx
