#include "ODX/odx_RegionUpload.h"

#include "BIN/bin_ifstream.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "IOA/ioa_FileSender.h"
#include "IOU/iou_Exception.h"
#include "IOU/iou_UsbLink.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_RegionFile.h"
#include "ODX/odx_UsbGps.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "WIN/win_ResourceString.h"

#include <algorithm>
#include <array>
#include <istream>
#include <memory>
#include <streambuf>

namespace odx
{
namespace
{
constexpr int gcAvailabilityTries = 5;
constexpr win::Duration_t gcStatusRetryPause = win::Duration_t::FromSeconds(6.0);
constexpr win::Duration_t gcRestartPause = win::Duration_t::FromSeconds(10.0);
constexpr win::Duration_t gcAfterRegionPause = win::Duration_t::FromSeconds(3.0);

std::wstring UploadText(const wchar_t* english)
{
    return win::WResourceString_t(win::ResourceId_t(english, L"ODX_mac"), __FILE__, __LINE__).Str();
}

// The next size bytes of a binary stream as a standard stream, for the file sender; nothing
// beyond them is read, so the stream stands at the next record afterwards.
class RegionBytes_t : public std::streambuf
{
public:
    RegionBytes_t(bin::istream& in, std::uint32_t size) : mIn(in), mLeft(size) {}

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        const std::uint32_t n = std::min<std::uint32_t>(mLeft, mBuffer.size());
        if (n == 0)
            return traits_type::eof();
        mIn.BinInput(mBuffer.data(), n);
        if (mIn.fail())
            return traits_type::eof();
        mLeft -= n;
        setg(mBuffer.data(), mBuffer.data(), mBuffer.data() + n);
        return traits_type::to_int_type(*gptr());
    }

private:
    bin::istream& mIn;
    std::uint32_t mLeft;
    std::array<char, 4096> mBuffer{};
};

// A new link to the unit, which must be a USB link, with the upload's time-out.
std::unique_ptr<iol::Link_t> UploadLink(UsbGps_t& device, thr::CancelRequested_t& cancel)
{
    std::unique_ptr<iol::Link_t> link = device.GetLink(cancel);
    glo::Assert(dynamic_cast<iou::UsbLink_t*>(link.get()) != nullptr, __FILE__, __LINE__);
    link->Timeout(gcRegionLinkTimeout);
    return link;
}

void SendData(iol::Link_t& link, std::uint16_t region, std::uint32_t size, std::istream& data,
              XferProgress_t& progress)
{
    try
    {
        ioa::FileSender_t(link).CompleteSend(region, size, data, progress, 0,
                                             thr::TransferPhase_t::eFileCopy);
    }
    catch (const glo::Exception_t& failure)
    {
        throw Exception_t(failure.File().c_str(), failure.Line(),
                          UploadText(L"There was a problem copying the map file to the "
                                     L"device.  Please confirm that the device is plugged in "
                                     L"and turned on and try again."));
    }
}

// A cancel ends the wait at once and the upload with it.
void Pause(const thr::CancelRequested_t& cancel, win::Duration_t duration)
{
    if (cancel.Wait(duration) == 0)
        throw glo::Terminate_t(__FILE__, __LINE__);
}
} // namespace

void TransferRegion(bin::istream& in, std::uint16_t region, std::uint32_t size,
                    XferProgress_t& progress, UsbGps_t& device, std::uint32_t unitId,
                    thr::CancelRequested_t& cancel)
{
    RegionBytes_t bytes(in, size);
    std::istream data(&bytes);
    std::unique_ptr<iol::Link_t> link = UploadLink(device, cancel);
    ioa::FileSender_t(*link).InitializeSend(region);
    for (int tries = 0; tries < gcAvailabilityTries && !isDeviceAvailable(device, unitId); ++tries)
        Pause(cancel, gcStatusRetryPause);
    try
    {
        ioa::FileSender_t(*link).WaitForResponse(region, progress);
    }
    catch (const iou::Exception_t&)
    {
        // The unit restarted while it prepared the region: the data goes over a new link.
        link.reset();
        Pause(cancel, gcRestartPause);
        link = UploadLink(device, cancel);
    }
    SendData(*link, region, size, data, progress);
}

bool isDeviceAvailable(UsbGps_t& device, std::uint32_t unitId)
{
    try
    {
        return device.ReceiveUnitId() == unitId;
    }
    catch (const std::exception&)
    {
        // Every failure is an answer here: the unit is not (yet) there.
        return false;
    }
}

void TransferRegionPackageFile(const std::wstring& path, UsbGps_t& device, XferProgress_t& progress,
                               std::uint32_t unitId, thr::CancelRequested_t& cancel)
{
    bin::ifstream in;
    try
    {
        OpenRegionFile(in, path);
    }
    catch (const BadRegionFileSignature_t&)
    {
        throw Exception_t(__FILE__, __LINE__, UploadText(L"The update file is corrupted."));
    }
    // Sizes are checked against the bytes present for the whole file before anything is
    // sent, so that a damaged package leaves the unit as it was.
    ReadRegionList(in);
    ReadRegionFileHeader(in);
    while (const std::optional<RegionRecord_t> record = ReadRegionRecord(in))
    {
        if (record->region != 0)
        {
            TransferRegion(in, record->region, record->size, progress, device, unitId, cancel);
            for (int tries = 0; tries < gcAvailabilityTries; ++tries)
            {
                Pause(cancel, gcAfterRegionPause);
                if (isDeviceAvailable(device, unitId))
                    break;
            }
        }
        else if (record->size > 0)
            in.ignore(record->size);
        if (record->delay != 0)
        {
            progress.Phase(thr::TransferPhase_t::eRegionDelay, 0);
            Pause(cancel, win::Duration_t::FromSeconds(record->delay / 1000.0));
        }
    }
    progress.Phase(thr::TransferPhase_t::eComplete, 0);
    if (in.bad())
        throw BadRegionFile_t(__FILE__, __LINE__);
}
} // namespace odx
