/*
 * Builds the ordered list of map folders and finds the base map that comes with the application.
 * The constructor fills the list and DefaultApplicationProduct only reads it, taking the first
 * application folder as a prefix for the base-map paths in the product directory. That directory
 * is asked on each call, so the answer can change while the list stays the same.
 */
#include "TDB/linux/tdb_BundleLocations.h"

#include "TDB/tdb_ProductDir.h"

#include "GLO/glo_Case.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_ResourceFolder.h"
#include "WIN/win_SpecialFolders.h"

namespace tdb
{
namespace
{
bool SameLocation(const glo::Optional_t<std::wstring>& known, const std::wstring& folder)
{
    return known.IsKnown() && known.Value() == folder;
}
} // namespace

BundleLocations_t::BundleLocations_t()
{
    const std::filesystem::path resources = win::ResourceFolder();
    // Without a resource folder there is no application entry, and DefaultApplicationProduct then
    // throws.
    if (!resources.empty())
        mLocations.emplace_back(eApplicationLocation, win::WidePath(resources / "Maps"));
    const glo::Optional_t<std::wstring> user = win::UsersAppSupportPath(L"Maps");
    const glo::Optional_t<std::wstring> local = win::LocalAppSupportPath(L"Maps");
    for (const std::wstring& folder : win::AllAppSupportPaths(L"Maps"))
    {
        // The texts must be equal to the letter. A folder that is both the user's and the
        // computer's counts as the user's.
        const BundleLocationKind_t kind = SameLocation(user, folder)    ? eUserLocation
                                          : SameLocation(local, folder) ? eLocalLocation
                                                                        : eOtherLocation;
        mLocations.emplace_back(kind, folder);
    }
}

std::wstring BundleLocations_t::DefaultApplicationProduct() const
{
    std::wstring application;
    for (const Location_t& location : mLocations)
        if (location.first == eApplicationLocation)
        {
            application = glo::toupperstr(location.second, win::AsciiEncoding());
            break;
        }
    // Every text starts with an empty prefix, so without this test the first bundle product would
    // be taken.
    if (!application.empty())
        for (const auto& [id, product] : ProductDir().Products())
            if (product.mInstallType == eBundle &&
                glo::toupperstr(product.mBaseMapPath, win::AsciiEncoding())
                    .starts_with(application))
                return product.mBaseMapPath;
    throw ProductDir_t::ProductNotFound_t(__FILE__, __LINE__, 0);
}

const BundleLocations_t& BundleLocations()
{
    static const BundleLocations_t locations;
    return locations;
}
} // namespace tdb
