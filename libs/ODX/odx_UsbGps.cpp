#include "ODX/odx_UsbGps.h"

#include "GLO/glo_Exception.h"
#include "IOU/iou_Exception.h"
#include "IOU/iou_UsbLink.h"
#include "ODX/odx_Exception.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_ResourceString.h"

namespace odx
{
namespace
{
std::unique_ptr<iou::UsbLink_t> OpenLink(thr::CancelRequested_t& cancel, const std::string& path,
                                         win::Duration_t timeout)
{
    try
    {
        return std::make_unique<iou::UsbLink_t>(cancel, path, iou::gcCheckedPackets, timeout);
    }
    catch (const iou::FutureApi_t&)
    {
        throw;
    }
    catch (const iou::Exception_t&)
    {
        throw glo::CommunicationsError_t(__FILE__, __LINE__, L"");
    }
}
} // namespace

UsbGps_t::UsbGps_t(const std::string& linkName, const CapabilitiesFinderList_t& finders)
    : mLinkName(linkName)
{
    thr::CancelRequestedFunctor_t cancel(nullptr);
    ioa::Protocols_t protocols;
    ioa::ProductData_t productData;
    {
        const auto link = OpenLink(cancel, mLinkName, iol::gcDefaultTimeout);
        const ioa::Channel_t channel(*link);
        protocols = channel.Protocols();
        productData = channel.ProductData();
        const std::wstring fallback =
            win::WResourceString_t(win::ResourceId_t(L"Unit ID", L"XFR"), __FILE__, __LINE__)
                .Str() +
            L" " + std::to_wstring(link->UnitId());
        mDisplayName = channel.DisplayName(fallback);
        mUnitId = link->UnitId();
    }
    Init(protocols, productData, finders, nullptr);
}

glo::Time_t UsbGps_t::ReceiveTime()
{
    thr::CancelRequestedFunctor_t cancel(nullptr);
    const auto link = OpenLink(cancel, mLinkName, iol::gcDefaultTimeout);
    const ioa::TimeData_t time = ioa::Channel_t(*link).GetTimeData();
    return glo::Time_t(time.mYear, time.mMonth, time.mDay, time.mHour, time.mMinute, time.mSecond);
}

win::UniqueDeviceId_t UsbGps_t::UniqueDeviceId() const
{
    return {UnitId(), mIdentifier, mSecond};
}

std::unique_ptr<iol::Link_t> UsbGps_t::GetLink(Cancel_t& cancel)
{
    return OpenLink(cancel, mLinkName, iol::gcDefaultTimeout);
}

std::unique_ptr<iol::Link_t> UsbGps_t::GetLinkWithTimeout(Cancel_t& cancel, win::Duration_t timeout)
{
    return OpenLink(cancel, mLinkName, timeout);
}

std::uint32_t UsbGps_t::UnitId() const
{
    // Known after construction; Value halts otherwise.
    return mUnitId.Value();
}

std::optional<std::uint64_t> UsbGps_t::ReceiveRegionSize(std::uint8_t region, Cancel_t& cancel)
{
    const std::unique_ptr<iol::Link_t> link = GetLink(cancel);
    const ioa::Channel_t channel(*link);
    if (!channel.Protocols().SupportsRegionSizeQuery())
        throw Exception_t(__FILE__, __LINE__, L"");
    return channel.GetRgnSize(region);
}
} // namespace odx
