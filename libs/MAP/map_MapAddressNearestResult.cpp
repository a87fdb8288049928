#include "MAP/map_MapAddressNearestResult.h"

#include "MAP/map_NearestProperties.h"

#include "GLO/glo_Assert.h"

namespace map
{
MapAddressNearestResult_t::MapAddressNearestResult_t(
    const mpl::Map_t& map, const std::wstring& name, const MDB_nrst_adrs_side_type& address,
    const MDB_nrst_linfo_type& lineRecord, const mpl::Line_t& line, const MDB_omap_id_type& id,
    const NearestMapAccess_t& access)
    : mMap(map), mName(name), mAddress(address), mPosition(lineRecord.nrst_posn), mId(id),
      mLine(line), mAccess(&access)
{
}

void MapAddressNearestResult_t::DisplayProperties() const
{
    PropertiesDisplay().DisplayProperties(mName, mAddress, mMap, mPosition);
}

const gdi::CoreGraphicsImage_t& MapAddressNearestResult_t::Image() const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

gdi::Rect_t MapAddressNearestResult_t::ImageRect() const
{
    throw glo::Assert_t(__FILE__, __LINE__);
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
