#pragma once
// The product inventory record of the device protocol (packet 247): one entry per memory
// region or update file of a unit.

#include <cstdint>
#include <string>
#include <vector>

namespace ioa
{
class RegionInfo_t
{
public:
    // A kind of content a region holds, as the unit numbers it.
    using InventoryType_t = std::uint16_t;

    // Every value is stored unchanged.
    RegionInfo_t(std::uint8_t regionType, std::uint16_t id, std::vector<InventoryType_t> types,
                 std::wstring text1, std::wstring text2, std::wstring text3);

    std::uint8_t mRegionType;
    std::uint16_t mId;
    std::vector<InventoryType_t> mInventoryTypes;
    // The first text is the part number where the unit gives one.
    std::wstring mText1;
    std::wstring mText2;
    std::wstring mText3;

    bool operator==(const RegionInfo_t& other) const = default;
};

struct ProductInventory_t
{
    static constexpr std::uint16_t gcPacketId = 247;

    std::uint16_t mPacketId = gcPacketId;
    std::vector<RegionInfo_t> mRegions;

    bool operator==(const ProductInventory_t& other) const = default;
};
} // namespace ioa
