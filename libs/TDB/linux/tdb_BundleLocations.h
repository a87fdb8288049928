#pragma once
// The folders that may hold product bundles, each with its kind, and the base map that ships
// with the application.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tdb
{
// As win::LocationType_t: the user's data folder, the computer's, the application's own
// resources, any other data folder.
enum BundleLocationKind_t : std::int32_t
{
    eUserLocation = 0,
    eLocalLocation = 1,
    eApplicationLocation = 2,
    eOtherLocation = 3,
};

class BundleLocations_t
{
public:
    using Location_t = std::pair<BundleLocationKind_t, std::wstring>;

    // The resource folder's "Maps" (kind 2), then each win::AllAppSupportPaths(L"Maps") in its
    // order: kind 0 when it is the user's folder, 1 when the computer's, else 3.
    BundleLocations_t();

    // The base-map folder, as stored, of the first bundle product of the product directory
    // whose base-map folder lies in the first kind-2 folder (letter case ignored). Throws
    // ProductDir_t::ProductNotFound_t (id 0) when there is none.
    std::wstring DefaultApplicationProduct() const;

    const std::vector<Location_t>& Locations() const { return mLocations; }

private:
    std::vector<Location_t> mLocations;
};

// Built on the first call.
const BundleLocations_t& BundleLocations();
} // namespace tdb
