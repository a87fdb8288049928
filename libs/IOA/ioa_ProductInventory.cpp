#include "IOA/ioa_ProductInventory.h"

#include <utility>

namespace ioa
{
RegionInfo_t::RegionInfo_t(std::uint8_t regionType, std::uint16_t id,
                           std::vector<InventoryType_t> types, std::wstring text1,
                           std::wstring text2, std::wstring text3)
    : mRegionType(regionType), mId(id), mInventoryTypes(std::move(types)), mText1(std::move(text1)),
      mText2(std::move(text2)), mText3(std::move(text3))
{
}
} // namespace ioa
