/*
 * Answers for a point found near a position, choosing its map symbol at construction and delaying
 * its address texts until one is asked for. The six text getters all go through ReadAddress, which
 * fills the six mutable strings together at most once. The symbol and the texts are kept in the
 * result, while property and postal-order questions are passed on at each call.
 */
#include "MAP/map_MapPointNearestResult.h"

#include "MAP/linux/map_ImageBroadcaster.h"
#include "MAP/map_NearestProperties.h"
#include "MAP/map_SymbolChoice.h"

#include "MPL/core/mpl_Exception.h"

namespace map
{
namespace
{
// Compared with info_offset: this value means that the point has no extended-information record.
constexpr std::int32_t gcResultNoExtendedInfo = -1;
// The options of the extended information read for the address texts.
constexpr unsigned gcAddressInfoOptions = 0x804;
// A quarter turn in semicircles: 2^31 of them make 180 degrees, so 2^30 is 90 degrees.
constexpr std::int32_t gcResultMaxLatitude = 1 << 30;
} // namespace

MapPointNearestResult_t::MapPointNearestResult_t(const mpl::Map_t& map, const std::wstring& name,
                                                 const mpl::Point_t& point,
                                                 const glo::Optional_t<double>& height,
                                                 const glo::Optional_t<double>& depth,
                                                 const MDB_omap_id_type& id,
                                                 const NearestMapAccess_t& access)
    : mMap(map), mPoint(point), mName(name), mHeight(height), mDepth(depth), mId(id),
      mAccess(&access)
{
    // The symbol object is local, so its index and item are copied out; the held item then serves
    // Image and ImageRect.
    const Symbol_t symbol(mMap, mPoint, ImageBroadcaster()->GetMapImageList());
    mImageIndex = symbol.Index();
    mImageItem = symbol.Item();
}

void MapPointNearestResult_t::DisplayProperties() const
{
    PropertiesDisplay().DisplayProperties(mName, mPoint, mMap);
}

bool MapPointNearestResult_t::HasProperties() const
{
    return PropertiesDisplay().HasProperties(mPoint, mMap);
}

const gdi::CoreGraphicsImage_t& MapPointNearestResult_t::Image() const
{
    return mImageItem->Image();
}

gdi::Rect_t MapPointNearestResult_t::ImageRect() const
{
    return mImageItem->Rect();
}

glo::Optional_t<geo::Position_t> MapPointNearestResult_t::NearestPosition() const
{
    // A latitude beyond the poles (the engine's mark of a position not read) is no position.
    if (mPoint.main.lat < -gcResultMaxLatitude || mPoint.main.lat > gcResultMaxLatitude)
        return {};
    return geo::Position_t(geo::Semicircle_t(mPoint.main.lat), geo::Semicircle_t(mPoint.main.lon));
}

bool MapPointNearestResult_t::HasExtendedInfo() const
{
    return mPoint.main.info_offset != gcResultNoExtendedInfo;
}

void MapPointNearestResult_t::ReadAddress() const
{
    if (mAddressRead)
        return;
    // A failed reading is not tried again.
    mAddressRead = true;
    // Without a record the six texts stay empty, so the getters return empty strings here where
    // the base class would halt.
    if (!HasExtendedInfo())
        return;
    try
    {
        // The texts are written straight into the members, so those filled before an engine
        // failure are kept. Other exception types pass to the caller, and because the flag is
        // already set, the next getter returns what is there without reading again.
        const MDB_upinfo_tag_type info = mAccess->ExtendedPoint(mMap, mPoint, gcAddressInfoOptions);
        mAccess->LocationInfo(mMap, info, mStreet, mCity, mState, mZip, mCountry, mPhone);
    }
    catch (const mpl::MdbException_t&)
    {
    }
}

const std::wstring& MapPointNearestResult_t::Street() const
{
    ReadAddress();
    return mStreet;
}

const std::wstring& MapPointNearestResult_t::City() const
{
    ReadAddress();
    return mCity;
}

const std::wstring& MapPointNearestResult_t::State() const
{
    ReadAddress();
    return mState;
}

const std::wstring& MapPointNearestResult_t::Zip() const
{
    ReadAddress();
    return mZip;
}

const std::wstring& MapPointNearestResult_t::Country() const
{
    ReadAddress();
    return mCountry;
}

const std::wstring& MapPointNearestResult_t::Phone() const
{
    ReadAddress();
    return mPhone;
}

bool MapPointNearestResult_t::PostalCodeIsBeforeCity() const
{
    // Depends on the map alone, so it needs neither ReadAddress nor an extended-information
    // record.
    return mAccess->PostalCodeIsBeforeCity(mMap);
}
} // namespace map
