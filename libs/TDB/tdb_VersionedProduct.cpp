/*
 * Groups products whose names differ only in their version, and finds the latest in a group. The
 * name without its version is the key of the group, which keeps only versions and ids and fetches
 * the product itself from the product directory.
 */
#include "TDB/tdb_VersionedProduct.h"

#include "TDB/tdb_Product.h"
#include "TDB/tdb_ProductDir.h"

#include "GLO/glo_Assert.h"

namespace tdb
{
namespace
{
bool IsVersionDigit(wchar_t c)
{
    static const std::wstring scNumbersStr = L"0123456789";
    return scNumbersStr.find(c) != std::wstring::npos;
}

// Where the version begins; npos without one.
std::size_t VersionCutPoint(const std::wstring& name)
{
    // A " v" counts only before a digit: "Lake v3" is cut at the space, while "Lake view 2008"
    // goes on to the search for digits.
    for (std::size_t at = name.find(L" v"); at != std::wstring::npos; at = name.find(L" v", at + 1))
        if (at + 2 < name.size() && IsVersionDigit(name[at + 2]))
            return at;
    for (std::size_t at = 0; at < name.size();)
    {
        if (!IsVersionDigit(name[at]))
        {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < name.size() && IsVersionDigit(name[end]))
            ++end;
        // Shorter runs are skipped whole: "Top 100 2008" passes 100 and is cut at 2008.
        if (end - at >= 4)
            return at;
        at = end;
    }
    return std::wstring::npos;
}
} // namespace

void VersionedProduct_t::AddProduct(const Product_t& product)
{
    mVersions.emplace(product.mVersion, product.mId);
}

const Product_t& VersionedProduct_t::LatestVersionProduct() const
{
    glo::Assert(!mVersions.empty(), __FILE__, __LINE__);
    // The first entry counts as the latest, so the order of mVersions decides the answer.
    return ProductDir().FindProduct(mVersions.begin()->second);
}

glo::Optional_t<unsigned int>
VersionedProduct_t::LatestVersionProductIdForUnitId(const unsigned int&) const
{
    if (mVersions.empty())
        return {};
    return ProductDir().FindProduct(mVersions.begin()->second).mId;
}

std::wstring GetVersionedProductName(const Product_t& product)
{
    const std::size_t cut = VersionCutPoint(product.mName);
    if (cut == std::wstring::npos)
        return product.mName;
    std::wstring name = product.mName.substr(0, cut);
    // A cut at digits leaves the space before them: "Lake 2008" becomes "Lake " and then "Lake",
    // the same group as "Lake v3".
    while (!name.empty() && name.back() == L' ')
        name.pop_back();
    return name;
}

void AddProductToVersionedProducts(const Product_t& product, VersionedProducts_t& products)
{
    const std::wstring name = GetVersionedProductName(product);
    products.try_emplace(name, name).first->second.AddProduct(product);
}
} // namespace tdb
