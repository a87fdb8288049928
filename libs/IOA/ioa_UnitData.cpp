#include "IOA/ioa_UnitData.h"

#include "GLO/glo_String.h"
#include "IOL/iol_Exception.h"

namespace ioa
{
namespace
{
// Reads little-endian values and NUL-ended UTF-8 texts; anything beyond the body refuses
// the frame.
class BodyReader_t
{
public:
    explicit BodyReader_t(const iol::Frame_t& frame) : mFrame(frame), mBytes(frame.Data()) {}

    std::uint32_t Le(int bytes)
    {
        Need(static_cast<std::size_t>(bytes));
        std::uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | mBytes[mAt + static_cast<std::size_t>(i)];
        mAt += static_cast<std::size_t>(bytes);
        return value;
    }
    std::uint8_t U8() { return static_cast<std::uint8_t>(Le(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Le(2)); }
    std::wstring Text()
    {
        std::size_t end = mAt;
        while (end < mBytes.size() && mBytes[end] != 0)
            ++end;
        Need(end - mAt + 1);
        const std::string text(mBytes.begin() + static_cast<std::ptrdiff_t>(mAt),
                               mBytes.begin() + static_cast<std::ptrdiff_t>(end));
        mAt = end + 1;
        return glo::FromUtf8(text);
    }
    // Refuses a count of items of at least `size` bytes each that the body cannot hold.
    void NeedItems(std::size_t count, std::size_t size) const
    {
        if (count > (mBytes.size() - mAt) / size)
            Refuse();
    }
    [[noreturn]] void Refuse() const { throw iol::BadFrame_t(mFrame, __FILE__, __LINE__); }

private:
    void Need(std::size_t n) const
    {
        if (n > mBytes.size() - mAt)
            Refuse();
    }

    const iol::Frame_t& mFrame;
    const iol::Frame_t::Bytes_t& mBytes;
    std::size_t mAt = 0;
};

// Region type, id, type count: the fixed part of a region entry; three texts of at least
// their NUL follow the types.
constexpr std::size_t gcRegionEntryBytes = 1 + 2 + 2 + 3;
} // namespace

InitFixData_t ReadInitFixData(const iol::Frame_t& frame)
{
    BodyReader_t in(frame);
    InitFixData_t data;
    data.mByte1 = in.U8();
    data.mByte2 = in.U8();
    data.mValue = in.U16();
    return data;
}

OmapRgnInfo_t ReadOmapRgnInfo(const iol::Frame_t& frame)
{
    BodyReader_t in(frame);
    OmapRgnInfo_t info;
    info.mRegion = in.U16();
    info.mMaxItems = in.U16();
    info.mMapSpace = in.Le(4);
    info.mState = in.U8();
    if (info.mState > OmapRgnInfo_t::gcLastState)
        in.Refuse();
    return info;
}

TimeData_t ReadTimeData(const iol::Frame_t& frame)
{
    BodyReader_t in(frame);
    TimeData_t time;
    time.mMonth = in.U8();
    time.mDay = in.U8();
    time.mYear = in.U16();
    time.mHour = in.U8();
    time.mMinute = in.U8();
    time.mSecond = in.U8();
    return time;
}

ProductInventory_t ReadProductInventory(const iol::Frame_t& frame)
{
    BodyReader_t in(frame);
    ProductInventory_t inventory;
    const std::uint16_t regions = in.U16();
    in.NeedItems(regions, gcRegionEntryBytes);
    for (std::uint16_t r = 0; r < regions; ++r)
    {
        const std::uint8_t type = in.U8();
        const std::uint16_t id = in.U16();
        const std::uint16_t count = in.U16();
        in.NeedItems(count, 2);
        std::vector<RegionInfo_t::InventoryType_t> types;
        for (std::uint16_t t = 0; t < count; ++t)
            types.push_back(in.U16());
        std::wstring text1 = in.Text();
        std::wstring text2 = in.Text();
        std::wstring text3 = in.Text();
        inventory.mRegions.emplace_back(type, id, std::move(types), std::move(text1),
                                        std::move(text2), std::move(text3));
    }
    return inventory;
}

std::int32_t ReadDisconnectTimeout(const iol::Frame_t& frame)
{
    BodyReader_t in(frame);
    return static_cast<std::int32_t>(in.Le(4));
}
} // namespace ioa
