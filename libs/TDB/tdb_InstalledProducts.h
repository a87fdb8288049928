#pragma once
// The installed product list: what the product bundles ("*.omap" folders) in the
// application's "Maps" resource folder and in every "Maps" data folder say about their
// families and products. Read once; the product directory is built from it.

#include "TDB/linux/tdb_ProductBundle.h"

#include <memory>
#include <string>
#include <vector>

namespace tdb
{
class InstalledProductsImpl_t;

class InstalledProducts_t
{
public:
    // Reads the bundles of each folder in order; a folder that does not exist gives none. A
    // bundle that is a bad installation is skipped and the walk goes on; any other exception
    // reaches the caller.
    explicit InstalledProducts_t(const std::vector<std::wstring>& folders);
    ~InstalledProducts_t();

    const FamilyTable_t& FamilyInfo() const;
    const ProductTable_t& ProductInfo() const;

private:
    std::unique_ptr<InstalledProductsImpl_t> mImpl;
};

// The folders that may hold bundles, in the order they are read: the resource folder's
// "Maps", then win::AllAppSupportPaths(L"Maps").
std::vector<std::wstring> ProductBundleFolders();

// Built on the first call from ProductBundleFolders().
const InstalledProducts_t& InstalledProducts();
} // namespace tdb
