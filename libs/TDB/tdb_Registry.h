#pragma once
// The settings kept per map product across runs: the most recently used product, and per
// product (sub-key "Products\<id in decimal>") the last map view, the view mask, two message
// switches under the user settings key, and the projection angle under the shared settings
// key. Readers create nothing; writers create the keys they need.

#include "GEO/geo_Position.h"
#include "GLO/glo_Optional.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"

#include <cstdint>

namespace tdb
{
// A stored map view.
struct ProductView_t
{
    geo::Position_t mCentre;
    double mScale = 0;
    // Degrees, 0 to 360.
    double mAngle = 0;
};

class Registry_t
{
public:
    // Writes "MRUProduct" as 1 when it is missing.
    Registry_t();

    unsigned int MRUProduct() const;
    // Stored at once.
    void MRUProduct(unsigned int id);

    // 0 to 89 degrees; unknown when missing, above 89, no number or unreadable.
    glo::Optional_t<unsigned char> ProjectionAngle(unsigned int id) const;
    // An unknown angle removes the stored one.
    void ProjectionAngle(unsigned int id, const glo::Optional_t<unsigned char>& angle);

    // None without both "MRUCenter" and "MRUScale". A centre that is no number or beyond the
    // world reads as (0, 0) with scale and angle 0; a scale that is no number as 0; an angle
    // that is missing, no number or outside 0 to 360 as 0. Throws win::RegError_t for a value
    // that is not binary data.
    glo::Optional_t<ProductView_t> ProductView(unsigned int id) const;
    void ProductView(unsigned int id, const geo::Position_t& centre, const double& scale,
                     const double& angle);

    // 0 when missing.
    unsigned char MapViewMask(unsigned int id) const;
    void MapViewMask(unsigned int id, unsigned char mask);

    // True when missing.
    bool ShowProductRestrictions(unsigned int id) const;
    void SetProductRestrictionsMessage(unsigned int id, bool show);
    bool ShowBandwidthWarning(unsigned int id) const;
    void SetBandwidthWarningMessage(unsigned int id, bool show);

private:
    win::RegValue_t<unsigned int> mMRUProduct;
    win::RegKey_t mUserProducts;
    win::RegKey_t mSharedProducts;
};

// Built on the first call.
Registry_t& Registry();
} // namespace tdb
