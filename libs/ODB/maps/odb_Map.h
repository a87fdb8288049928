#pragma once
// One map of the database's map set: which map of which map product, with the names to
// show. Maps order by product id, then by map id; equal ids are the same key.
//
// Stream form: product id, map id, product name, map name, region name, then the extra
// numbers, each a 32-bit number, ended by a 0 (there is no count). A record that ends after
// the region name has no extra numbers.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "ODB/core/odb_Key.h"
#include "ODB/core/odb_Name.h"

#include <cstdint>
#include <string>
#include <vector>

namespace odb
{
class Map_t : public Key_t
{
public:
    // No extra numbers; the name is trimmed as a record name.
    Map_t(std::uint32_t mapId, const std::wstring& name, std::uint32_t productId,
          const std::wstring& productName, const std::wstring& regionName);

    std::uint32_t MapId() const { return mMapId; }
    std::wstring Name() const override { return mName.Str(); }
    std::uint32_t ProductId() const { return mProductId; }
    const std::wstring& ProductName() const { return mProductName; }
    // Empty when no region contains the map.
    const std::wstring& RegionName() const { return mRegionName; }
    // Further non-zero numbers stored with the entry.
    const std::vector<std::uint32_t>& ExtraNumbers() const { return mExtraNumbers; }
    // Zeros are dropped: a zero ends the stored list.
    void ExtraNumbers(const std::vector<std::uint32_t>& numbers);
    // "Map: " and the name.
    std::wstring String() const override;

    bool operator<(const Map_t& other) const;

    // Assigns every field at once, only when the stream has not failed at the end.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    std::uint32_t mMapId;
    Name_t mName;
    std::uint32_t mProductId;
    std::wstring mProductName;
    std::wstring mRegionName;
    std::vector<std::uint32_t> mExtraNumbers;
};
} // namespace odb
