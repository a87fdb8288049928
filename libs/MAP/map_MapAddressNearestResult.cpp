#include "MAP/map_MapAddressNearestResult.h"

#include "MAP/map_NearestProperties.h"

namespace map
{
MapAddressNearestResult_t::MapAddressNearestResult_t(
    const mpl::Map_t& map, const std::wstring& name, const MDB_nrst_adrs_side_type& address,
    const MDB_nrst_linfo_type& lineRecord, const mpl::Line_t& line, const MDB_omap_id_type& id,
    const NearestMapAccess_t& access)
    : MapPlaceNearestResult_t(name, lineRecord.nrst_posn, id), mMap(map), mAddress(address),
      mLine(line), mAccess(&access)
{
}

void MapAddressNearestResult_t::DisplayProperties() const
{
    PropertiesDisplay().DisplayProperties(mName, mAddress, mMap, mPosition);
}

void MapAddressNearestResult_t::ReadAddress() const
{
    if (mAddressRead)
        return;
    std::wstring city;
    std::wstring state;
    std::wstring zip;
    std::wstring country;
    mAccess->LocationInfo(mMap, mAddress, city, state, zip, country);
    mCity = city;
    mState = state;
    mZip = zip;
    mCountry = country;
    mStreet = mName;
    mAddressRead = true;
}

const std::wstring& MapAddressNearestResult_t::Street() const
{
    ReadAddress();
    return mStreet;
}

const std::wstring& MapAddressNearestResult_t::City() const
{
    ReadAddress();
    return mCity;
}

const std::wstring& MapAddressNearestResult_t::State() const
{
    ReadAddress();
    return mState;
}

const std::wstring& MapAddressNearestResult_t::Zip() const
{
    ReadAddress();
    return mZip;
}

const std::wstring& MapAddressNearestResult_t::Country() const
{
    ReadAddress();
    return mCountry;
}

const std::wstring& MapAddressNearestResult_t::Phone() const
{
    ReadAddress();
    return mPhone;
}

bool MapAddressNearestResult_t::PostalCodeIsBeforeCity() const
{
    return mAccess->PostalCodeIsBeforeCity(mMap);
}
} // namespace map
