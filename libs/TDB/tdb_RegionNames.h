#pragma once
// The names of the regions and sub-regions that a product's map tiles name by index. Each Read
// takes one record of its type from a product file, decodes texts with the stream's encoding and
// replaces what the object held; on a stream that has already failed it does nothing. A record of
// another type throws BadProductInstallation_t ("Invalid ... record type"), one cut short "Error
// reading record".

#include <cstdint>
#include <map>
#include <string>

namespace bin
{
class istream;
}

namespace tdb
{
class RegionNames_t
{
public:
    virtual ~RegionNames_t() = default;
    // A region name record ('R'): (index, name) pairs; the first name of an index holds.
    virtual void Read(bin::istream& in);
    const std::map<std::uint8_t, std::wstring>& Names() const { return mNames; }

private:
    std::map<std::uint8_t, std::wstring> mNames;
};

struct SubRegionKey_t
{
    std::uint8_t mRegion = 0;
    std::uint8_t mSubRegion = 0;

    bool operator<(const SubRegionKey_t& other) const
    {
        return mRegion != other.mRegion ? mRegion < other.mRegion : mSubRegion < other.mSubRegion;
    }
};

class SubRegionNames_t
{
public:
    virtual ~SubRegionNames_t() = default;
    // A sub-region name record ('S'): (region, sub-region, name) triples; the first name of
    // a key holds.
    virtual void Read(bin::istream& in);
    const std::map<SubRegionKey_t, std::wstring>& Names() const { return mNames; }

private:
    std::map<SubRegionKey_t, std::wstring> mNames;
};

} // namespace tdb
