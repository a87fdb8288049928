#pragma once
// A serial-protocol unit on USB. Construction speaks to the unit once for everything the
// device list shows (name, capabilities, product data, unit id); every later exchange opens
// a USB link of its own on the unit's path.

#include "GLO/glo_Optional.h"
#include "ODX/odx_Gps.h"

#include <cstdint>
#include <optional>
#include <string>

namespace odx
{
class UsbGps_t : public Gps_t
{
public:
    // Throws glo::CommunicationsError_t when the unit cannot be opened; time-outs and bad
    // frames pass as they are, iou::FutureApi_t too.
    UsbGps_t(const std::string& linkName, const CapabilitiesFinderList_t& finders);

    // Fixed at construction: the unit's own name, else its description with the unit id.
    std::wstring DisplayName() const override { return mDisplayName; }
    std::uint32_t ReceiveUnitId() override { return UnitId(); }
    // The unit's clock; no device lock is taken.
    glo::Time_t ReceiveTime() override;
    // The unit id and two unknown texts.
    win::UniqueDeviceId_t UniqueDeviceId() const override;
    // A link in mode 0 with the default reply time-out; a USB failure is
    // glo::CommunicationsError_t.
    std::unique_ptr<iol::Link_t> GetLink(Cancel_t& cancel) override;

    virtual std::uint32_t UnitId() const;
    virtual const std::string& LinkName() const { return mLinkName; }
    // The free bytes of the region, unknown when the unit gives none. A unit without the
    // region-size query throws odx::Exception_t.
    virtual std::optional<std::uint64_t> ReceiveRegionSize(std::uint8_t region, Cancel_t& cancel);

    std::unique_ptr<iol::Link_t> GetLinkWithTimeout(Cancel_t& cancel, win::Duration_t timeout);

private:
    std::wstring mDisplayName;
    std::string mLinkName;
    glo::Optional_t<std::uint32_t> mUnitId;
    glo::Optional_t<std::wstring> mIdentifier;
    glo::Optional_t<std::wstring> mSecond;
};
} // namespace odx
