#pragma once
// A search for the crossings of two streets in the map directory of a family: the criteria
// (the two street records, the city and postal-code records, all ones for none, and the map
// set) and the search state that holds the engine's results: 50 slots and the index of the
// current one. The directory fills the slots and walks them (Current, ClearIndex, Increment).

#include "UNT/MDB/index/mdb_MdrIntrsctn.h"

#include <cstdint>
#include <set>
#include <vector>

namespace mpl
{
class IntersectionCriteria_t
{
public:
    IntersectionCriteria_t(unsigned street1, unsigned street2, unsigned city, unsigned postalCode,
                           const std::set<unsigned>& maps)
        : mStreet1(street1), mStreet2(street2), mCity(city), mPostalCode(postalCode),
          mMaps(maps.begin(), maps.end())
    {
    }

    unsigned Street1() const { return mStreet1; }
    unsigned Street2() const { return mStreet2; }
    unsigned City() const { return mCity; }
    unsigned PostalCode() const { return mPostalCode; }
    const std::vector<unsigned>& Maps() const { return mMaps; }

private:
    unsigned mStreet1;
    unsigned mStreet2;
    unsigned mCity;
    unsigned mPostalCode;
    std::vector<unsigned> mMaps;
};

class IntersectionSearch_t
{
public:
    static constexpr std::size_t gcSlots = 50;

    IntersectionSearch_t() : mResults(gcSlots) {}

    MDB_mdr_iinfo_type* Results() { return mResults.data(); }
    std::uint16_t Capacity() const { return static_cast<std::uint16_t>(mResults.size()); }
    // The slot at the index; null past the last slot.
    MDB_mdr_iinfo_type* Current() { return mIndex < mResults.size() ? &mResults[mIndex] : nullptr; }
    void ClearIndex() { mIndex = 0; }
    IntersectionSearch_t& Increment()
    {
        ++mIndex;
        return *this;
    }

private:
    std::vector<MDB_mdr_iinfo_type> mResults;
    std::uint32_t mIndex = 0;
};
} // namespace mpl
