#pragma once
// Searches for house addresses in the map directory of a family: the criteria of a street
// address (the house number as typed, the street, city and postal-code records, the map set)
// and of a European address (the house number, the postal-code finder, the map set), and the
// search state that holds the engine's results: 50 slots and the index of the current one.
// The directory fills the slots and walks them (Current, ClearIndex, Increment).

#include "UNT/MDB/index/mdb_MdrAdrSearch.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace mpl
{
class AddressCriteria_t
{
public:
    // text is converted as given (a house number is not upper-cased); city and postalCode all
    // ones: none.
    AddressCriteria_t(std::wstring text, unsigned street, unsigned city, unsigned postalCode,
                      const win::StringEncoding_t& encoding, const std::set<unsigned>& maps);

    const std::string& Text() const { return mText; }
    unsigned Street() const { return mStreet; }
    unsigned City() const { return mCity; }
    unsigned PostalCode() const { return mPostalCode; }
    const std::vector<unsigned>& Maps() const { return mMaps; }

private:
    std::string mText;
    unsigned mStreet;
    unsigned mCity;
    unsigned mPostalCode;
    std::vector<unsigned> mMaps;
};

class EuroAddressCriteria_t
{
public:
    EuroAddressCriteria_t(std::wstring text, unsigned postalCodeFinder,
                          const win::StringEncoding_t& encoding, const std::set<unsigned>& maps);

    const std::string& Text() const { return mText; }
    unsigned PostalCodeFinder() const { return mPostalCodeFinder; }
    const std::vector<unsigned>& Maps() const { return mMaps; }

private:
    std::string mText;
    unsigned mPostalCodeFinder;
    std::vector<unsigned> mMaps;
};

class AddressSearch_t
{
public:
    static constexpr std::size_t gcSlots = 50;

    AddressSearch_t() : mResults(gcSlots) {}

    // The engine's room: the slots and their number.
    MDB_mdr_ainfo_type* Results() { return mResults.data(); }
    std::uint16_t Capacity() const { return static_cast<std::uint16_t>(mResults.size()); }
    // The slot at the index; null past the last slot.
    MDB_mdr_ainfo_type* Current();
    void ClearIndex() { mIndex = 0; }
    AddressSearch_t& Increment();

private:
    std::vector<MDB_mdr_ainfo_type> mResults;
    std::uint32_t mIndex = 0;
};
} // namespace mpl
