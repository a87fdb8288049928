/*
 * Turns the typed house number and the map set of an address search into the forms kept for the
 * engine, and steps through the slots that hold its results. The criteria own their copies, so the
 * caller's text and set may go afterwards.
 */
#include "MPL/directory/mpl_AddressSearch.h"

#include "GLO/glo_String.h"

#include <utility>

namespace mpl
{
// Copying from a set leaves the map numbers ascending and without duplicates.
AddressCriteria_t::AddressCriteria_t(std::wstring text, unsigned street, unsigned city,
                                     unsigned postalCode, const win::StringEncoding_t& encoding,
                                     const std::set<unsigned>& maps)
    : mText(glo::string(text, encoding)), mStreet(street), mCity(city), mPostalCode(postalCode),
      mMaps(maps.begin(), maps.end())
{
}

EuroAddressCriteria_t::EuroAddressCriteria_t(std::wstring text, unsigned postalCodeFinder,
                                             const win::StringEncoding_t& encoding,
                                             const std::set<unsigned>& maps)
    : mText(glo::string(text, encoding)), mPostalCodeFinder(postalCodeFinder),
      mMaps(maps.begin(), maps.end())
{
}

MDB_mdr_ainfo_type* AddressSearch_t::Current()
{
    // Increment has no upper bound, so the check is made here: index 49 is the last slot and 50
    // gives null.
    return mIndex < mResults.size() ? &mResults[mIndex] : nullptr;
}

AddressSearch_t& AddressSearch_t::Increment()
{
    ++mIndex;
    return *this;
}
} // namespace mpl
