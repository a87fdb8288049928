#pragma once
// A street address found near a position: the full address as its name, at the road's point
// nearest to the position, with the city, state, postal code and country read once on the
// first asking.

#include "MAP/map_MapNearestResultIntf.h"
#include "MAP/map_NearestMapAccess.h"

#include "MPL/core/mpl_Features.h"
#include "MPL/map/mpl_Map.h"

#include <string>

namespace map
{
class MapAddressNearestResult_t : public MapPlaceNearestResult_t
{
public:
    // The position is the line record's nearest point. access: the map calls that read the
    // address texts (tests give their own); it must outlive the result.
    MapAddressNearestResult_t(const mpl::Map_t& map, const std::wstring& name,
                              const MDB_nrst_adrs_side_type& address,
                              const MDB_nrst_linfo_type& lineRecord, const mpl::Line_t& line,
                              const MDB_omap_id_type& id,
                              const NearestMapAccess_t& access = NearestMapAccess());

    void DisplayProperties() const override;
    bool HasProperties() const override { return true; }
    bool HasExtendedInfo() const override { return true; }
    // The street is the name and the phone empty; the other texts are read at the first
    // asking. An engine failure while reading passes to the caller, and the next asking
    // tries again.
    const std::wstring& Street() const override;
    const std::wstring& City() const override;
    const std::wstring& State() const override;
    const std::wstring& Zip() const override;
    const std::wstring& Country() const override;
    const std::wstring& Phone() const override;
    bool PostalCodeIsBeforeCity() const override;

private:
    void ReadAddress() const;

    mpl::Map_t mMap;
    MDB_nrst_adrs_side_type mAddress;
    mpl::Line_t mLine;
    mutable bool mAddressRead = false;
    mutable std::wstring mStreet;
    mutable std::wstring mCity;
    mutable std::wstring mState;
    mutable std::wstring mZip;
    mutable std::wstring mCountry;
    mutable std::wstring mPhone;
    const NearestMapAccess_t* mAccess;
};
} // namespace map
