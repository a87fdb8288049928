#pragma once
// The application-protocol connection on a link: the start-up exchange that yields the unit's
// product data and protocol list, and the unit queries and region upload built on them. The
// packets are those of docs/serial-link.md.

#include "IOA/ioa_Protocols.h"
#include "IOA/ioa_UnitData.h"
#include "IOL/iol_Link.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace ioa
{
inline constexpr std::uint16_t gcProductRequest = 0x0F10;
inline constexpr std::uint16_t gcProductData = 0x0F11;
inline constexpr std::uint16_t gcProtocolList = 0x0F12;
inline constexpr std::uint16_t gcUnitNameRequest = 0x0F13;
inline constexpr std::uint16_t gcUnitName = 0x0F14;
inline constexpr std::uint16_t gcRegionSizeRequest = 980;
inline constexpr std::uint16_t gcRegionSize = 981;
// The memory region that takes custom POI files.
inline constexpr std::uint16_t gcCustomPoiRegion = 101;
// The longest unit name accepted or sent, in bytes.
inline constexpr std::size_t gcMaxUnitNameBytes = 64;

using TransferProgress_t = thr::PhasedProgress_t<thr::TransferPhase_t>;

struct ProductData_t
{
    std::uint16_t mProductId = 0;
    std::uint16_t mSoftwareVersion = 0;
    // The first is the product description.
    std::vector<std::wstring> mDescriptions;
};

class Channel_t
{
public:
    // Sends the product request and reads the product data and the protocol list that answer
    // it. A damaged answer throws iol::BadFrame_t, a missing one glo::Timeout_t.
    explicit Channel_t(iol::Link_t& link);
    virtual ~Channel_t() = default;
    Channel_t(const Channel_t&) = delete;
    Channel_t& operator=(const Channel_t&) = delete;

    iol::Link_t& Link() const { return mLink; }
    const ProductData_t& ProductData() const { return mProductData; }
    const Protocols_t& Protocols() const { return mProtocols; }

    // Waits 200 ms between exchanges; a cancellation throws glo::Terminate_t.
    void DelayForUnit() const;
    // The unit's own name where it supports naming and has one; else the product description
    // without " Beta Software" or " Software", and " (fallback)" when the fallback is not empty.
    std::wstring DisplayName(const std::wstring& fallback) const;
    // Names the unit (cut to gcMaxUnitNameBytes of UTF-8 at a character boundary).
    void SetUnitName(const std::wstring& name) const;
    // Ask the unit with the request packet for the packet of that kind and read it.
    void GetInitFixData(InitFixData_t& data) const;
    void GetOmapRgnInfo(OmapRgnInfo_t& info) const;
    void GetProductInventory(ProductInventory_t& inventory) const;
    TimeData_t GetTimeData() const;
    // Seconds.
    std::int32_t GetDeviceDisconnectTimeout() const;

    // The free bytes of a region; none when the unit gives no size.
    std::optional<std::uint64_t> GetRgnSize(std::uint16_t region) const;
    // Uploads size bytes of the stream into the region through the region file sender,
    // reporting phases 4 and 13. Link exceptions pass, iol::Abort_t among them.
    void SetRegion(std::uint16_t region, std::uint32_t size, std::istream& in,
                   TransferProgress_t& progress) const;

private:
    // Sends the request for the packet id and returns the answer, which must carry it.
    iol::Frame_t Ask(std::uint16_t id) const;

    iol::Link_t& mLink;
    ProductData_t mProductData;
    Protocols_t mProtocols;
};
} // namespace ioa
