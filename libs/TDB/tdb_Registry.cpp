/*
 * Stores and reads back settings per product as binary values, under one sub-key for each product
 * id. A reader checks that the sub-key and the value exist before it opens or reads them, and
 * turns missing or out-of-range data into a default or an unknown result; a writer just opens the
 * sub-key, which creates it if needed. The byte-sized settings share FirstProductByte, the map
 * view is kept as doubles in three values, and the projection angle goes through separate
 * functions.
 */
#include "TDB/tdb_Registry.h"

#include "TDB/tdb_ProjectionAngleSetting.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace tdb
{
namespace
{
const std::wstring scMRUProduct = L"MRUProduct";
const std::wstring scMRUCenter = L"MRUCenter";
const std::wstring scMRUScale = L"MRUScale";
const std::wstring scMRUAngle = L"MRUAngle";
const std::wstring scRestrictionMessage = L"RestrictionMessage";
const std::wstring scBandwidthWarningMessage = L"BandwidthWarningMessage";
const std::wstring scMapViewMask = L"MapViewMask";

// Longer stored values of one byte's settings are not read.
constexpr long scMaxProductValueBytes = 4096;

std::wstring ProductKeyName(unsigned int id)
{
    return std::to_wstring(id);
}

// The first byte of the value; unknown without the product's key or the value.
glo::Optional_t<std::uint8_t> FirstProductByte(const win::RegKey_t& products, unsigned int id,
                                               const std::wstring& name)
{
    // Opening a missing sub-key would create it, and a reader must leave the settings as they are.
    if (!products.SubKeyExists(ProductKeyName(id)))
        return {};
    const win::RegKey_t product(products, ProductKeyName(id));
    if (!product.ValueExists(name))
        return {};
    std::uint8_t first = 0;
    const long stored = product.GetBinaryValue(name, &first, 1);
    // The first call has room for one byte; a reported size of 2 to 4096 leads to a second read
    // with a buffer that holds the whole value, and its first byte is the answer.
    if (stored > 1 && stored <= scMaxProductValueBytes)
    {
        std::vector<std::uint8_t> all(static_cast<std::size_t>(stored));
        product.GetBinaryValue(name, all.data(), all.size());
        first = all.front();
    }
    return first;
}

bool GetProductRegValue(unsigned int id, const win::RegKey_t& products, const std::wstring& name)
{
    const glo::Optional_t<std::uint8_t> stored = FirstProductByte(products, id, name);
    // Only a stored 0 gives false: a 1, a 200 and a missing value all count as true, so a message
    // shows until it is switched off.
    return !stored.IsKnown() || stored.Value() != 0;
}

void SetProductRegValue(unsigned int id, const win::RegKey_t& products, const std::wstring& name,
                        bool value)
{
    const std::uint8_t byte = value ? 1 : 0;
    win::RegKey_t(products, ProductKeyName(id)).SetBinaryValue(name, &byte, 1);
}

// The stored double; 0 when the value is missing.
double StoredProductDouble(const win::RegKey_t& product, const std::wstring& name)
{
    double value = 0;
    if (product.ValueExists(name))
        product.GetBinaryValue(name, &value, sizeof value);
    return value;
}

// The cast cuts towards zero, so half is added away from zero first: 2.5 gives 3 and -2.5 gives
// -3. The caller must check the range beforehand, as casting a value that does not fit is
// undefined; 2147483647.0 still fits, since 2147483647.5 is cut back.
std::int32_t RoundedSemicircle(double value)
{
    return static_cast<std::int32_t>(value >= 0 ? value + 0.5 : value - 0.5);
}
} // namespace

Registry_t::Registry_t()
    : mMRUProduct(win::SettingsKey(), scMRUProduct, 1u),
      mUserProducts(win::SettingsKey(), L"Products"),
      mSharedProducts(win::SharedSettingsKey(), L"Products")
{
}

unsigned int Registry_t::MRUProduct() const
{
    return mMRUProduct.Get();
}

void Registry_t::MRUProduct(unsigned int id)
{
    mMRUProduct.Set(id);
    mMRUProduct.Flush();
}

glo::Optional_t<unsigned char> Registry_t::ProjectionAngle(unsigned int id) const
{
    return StoredProjectionAngle(id);
}

void Registry_t::ProjectionAngle(unsigned int id, const glo::Optional_t<unsigned char>& angle)
{
    StoreProjectionAngle(id, angle);
}

glo::Optional_t<ProductView_t> Registry_t::ProductView(unsigned int id) const
{
    if (!mUserProducts.SubKeyExists(ProductKeyName(id)))
        return {};
    const win::RegKey_t product(mUserProducts, ProductKeyName(id));
    if (!product.ValueExists(scMRUCenter) || !product.ValueExists(scMRUScale))
        return {};
    double centre[2] = {0, 0};
    product.GetBinaryValue(scMRUCenter, centre, sizeof centre);
    // Longitude is stored first, as the writer lays it out, although Position_t takes latitude
    // first.
    const double lon = centre[0];
    const double lat = centre[1];
    // For a bad centre this default view is returned as a known value, which differs from the
    // unknown result for a view that was never stored.
    ProductView_t view;
    // Comparisons with NaN are false: a centre that is no number is out of range too.
    if (!(lon >= -2147483648.0 && lon <= 2147483647.0 && lat >= -1073741824.0 &&
          lat <= 1073741824.0))
        return view;
    view.mCentre = geo::Position_t(geo::Semicircle_t(RoundedSemicircle(lat)),
                                   geo::Semicircle_t(RoundedSemicircle(lon)));
    const double scale = StoredProductDouble(product, scMRUScale);
    view.mScale = std::isnan(scale) ? 0 : scale;
    const double angle = StoredProductDouble(product, scMRUAngle);
    // 360 is kept, 361 and -1 become 0, and NaN fails both comparisons and so becomes 0 too.
    view.mAngle = angle >= 0 && angle <= 360 ? angle : 0;
    return view;
}

void Registry_t::ProductView(unsigned int id, const geo::Position_t& centre, const double& scale,
                             const double& angle)
{
    const win::RegKey_t product(mUserProducts, ProductKeyName(id));
    const double lonLat[2] = {double(centre.Lon().Value()), double(centre.Lat().Value())};
    product.SetBinaryValue(scMRUCenter, lonLat, sizeof lonLat);
    product.SetBinaryValue(scMRUScale, &scale, sizeof scale);
    product.SetBinaryValue(scMRUAngle, &angle, sizeof angle);
}

unsigned char Registry_t::MapViewMask(unsigned int id) const
{
    const glo::Optional_t<std::uint8_t> stored = FirstProductByte(mUserProducts, id, scMapViewMask);
    return stored.IsKnown() ? stored.Value() : 0;
}

void Registry_t::MapViewMask(unsigned int id, unsigned char mask)
{
    win::RegKey_t(mUserProducts, ProductKeyName(id)).SetBinaryValue(scMapViewMask, &mask, 1);
}

bool Registry_t::ShowProductRestrictions(unsigned int id) const
{
    return GetProductRegValue(id, mUserProducts, scRestrictionMessage);
}

void Registry_t::SetProductRestrictionsMessage(unsigned int id, bool show)
{
    SetProductRegValue(id, mUserProducts, scRestrictionMessage, show);
}

bool Registry_t::ShowBandwidthWarning(unsigned int id) const
{
    return GetProductRegValue(id, mUserProducts, scBandwidthWarningMessage);
}

void Registry_t::SetBandwidthWarningMessage(unsigned int id, bool show)
{
    SetProductRegValue(id, mUserProducts, scBandwidthWarningMessage, show);
}

Registry_t& Registry()
{
    // Built once even when several threads make the first call; if the constructor throws, the
    // next call tries again.
    static Registry_t registry;
    return registry;
}
} // namespace tdb
