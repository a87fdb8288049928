/*
 * Keeps, orders and stores one map entry, whose list of extra numbers has no count and ends at a
 * 0.
 */
#include "ODB/maps/odb_Map.h"

#include "ODB/core/odb_String.h"

#include <algorithm>
#include <tuple>

namespace odb
{
Map_t::Map_t(std::uint32_t mapId, const std::wstring& name, std::uint32_t productId,
             const std::wstring& productName, const std::wstring& regionName)
    : mMapId(mapId), mName(name), mProductId(productId), mProductName(productName),
      mRegionName(regionName)
{
}

void Map_t::ExtraNumbers(const std::vector<std::uint32_t>& numbers)
{
    // With {5, 0, 7} stored as given, a reader would stop after the 5 and take the 7 for the start
    // of the next record.
    mExtraNumbers.clear();
    std::copy_if(numbers.begin(), numbers.end(), std::back_inserter(mExtraNumbers),
                 [](std::uint32_t number) { return number != 0; });
}

std::wstring Map_t::String() const
{
    return L"Map: " + mName.Str();
}

bool Map_t::operator<(const Map_t& other) const
{
    // Map 9 of product 1 comes before map 3 of product 2. Names take no part, so a std::set keeps
    // only one of two entries with equal ids.
    return std::tie(mProductId, mMapId) < std::tie(other.mProductId, other.mMapId);
}

void Map_t::Read(doc::Input_t& in)
{
    bin::istream& stream = in.Stream();
    std::uint32_t productId = 0;
    std::uint32_t mapId = 0;
    String_t productName;
    Name_t name;
    String_t regionName;
    stream >> productId >> mapId;
    productName.Read(in);
    name.Read(in);
    regionName.Read(in);
    std::vector<std::uint32_t> extraNumbers;
    // A record may end after the region name; peek() is -1 at the end.
    if (!stream.fail() && stream.peek() >= 0)
    {
        std::uint32_t number = 0;
        // A list that breaks off before its 0 makes the stream fail, and the whole record is then
        // dropped below.
        for (stream >> number; !stream.fail() && number != 0; stream >> number)
            extraNumbers.push_back(number);
    }
    if (stream.fail())
        return;
    mMapId = mapId;
    mName = name;
    mProductId = productId;
    mProductName = productName.Str();
    mRegionName = regionName.Str();
    mExtraNumbers = std::move(extraNumbers);
}

void Map_t::Write(doc::Output_t& out) const
{
    bin::ostream& stream = out.Stream();
    stream << mProductId << mMapId;
    String_t(mProductName).Write(out);
    mName.Write(out);
    String_t(mRegionName).Write(out);
    for (const std::uint32_t number : mExtraNumbers)
        stream << number;
    // Written for an empty list too; otherwise the reader would take whatever follows the record
    // for extra numbers.
    stream << std::uint32_t{0};
}
} // namespace odb
