#include "TDB/tdb_InstalledProducts.h"

#include "TDB/tdb_Exception.h"

#include "WIN/win_FoundFile.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_ResourceFolder.h"
#include "WIN/win_SpecialFolders.h"

#include <string>

namespace tdb
{
class InstalledProductsImpl_t
{
public:
    FamilyTable_t mFamilies;
    ProductTable_t mProducts;
};

namespace
{
std::wstring InstalledFolderWithSlash(const std::wstring& folder)
{
    return !folder.empty() && folder.back() == L'/' ? folder : folder + L"/";
}
} // namespace

InstalledProducts_t::InstalledProducts_t(const std::vector<std::wstring>& folders)
    : mImpl(std::make_unique<InstalledProductsImpl_t>())
{
    for (const std::wstring& folder : folders)
    {
        const std::wstring base = InstalledFolderWithSlash(folder);
        for (win::FoundFile_t found(base + L"*.omap"); found.IsValid(); ++found)
        {
            try
            {
                ProductBundle_t(base + found.Name()).Info(mImpl->mFamilies, mImpl->mProducts);
            }
            catch (const BadProductInstallation_t&)
            {
            }
        }
    }
}

InstalledProducts_t::~InstalledProducts_t() = default;

const FamilyTable_t& InstalledProducts_t::FamilyInfo() const
{
    return mImpl->mFamilies;
}

const ProductTable_t& InstalledProducts_t::ProductInfo() const
{
    return mImpl->mProducts;
}

std::vector<std::wstring> ProductBundleFolders()
{
    std::vector<std::wstring> folders;
    const std::filesystem::path resources = win::ResourceFolder();
    if (!resources.empty())
        folders.push_back(win::WidePath(resources / "Maps"));
    for (const std::wstring& folder : win::AllAppSupportPaths(L"Maps"))
        folders.push_back(folder);
    return folders;
}

const InstalledProducts_t& InstalledProducts()
{
    static const InstalledProducts_t products(ProductBundleFolders());
    return products;
}
} // namespace tdb
