#pragma once
// Products that are versions of one another, grouped under their name without the version:
// device code sends the newest version of a map, the map image builder lists them.

#include "TDB/tdb_Version.h"

#include "GLO/glo_Optional.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace tdb
{
class Product_t;

class VersionedProduct_t
{
public:
    struct NewestFirst_t
    {
        bool operator()(const Version_t& a, const Version_t& b) const
        {
            return a.Value() > b.Value();
        }
    };
    // Version to product id, the newest first.
    using Versions_t = std::map<Version_t, std::uint32_t, NewestFirst_t>;

    explicit VersionedProduct_t(const std::wstring& name) : mName(name) {}

    // Files the product under its version; of two products of one version the first stays.
    void AddProduct(const Product_t& product);
    // The newest version's product in the product directory. Halts without versions; throws
    // ProductDir_t::ProductNotFound_t when the directory no longer holds it.
    const Product_t& LatestVersionProduct() const;
    // The newest version's product id, checked in the product directory (ProductNotFound_t
    // passes on); unknown without versions. The unit id does not change the answer.
    glo::Optional_t<unsigned int> LatestVersionProductIdForUnitId(const unsigned int& unitId) const;

    const std::wstring& Name() const { return mName; }
    const Versions_t& Versions() const { return mVersions; }

private:
    std::wstring mName;
    Versions_t mVersions;
};

// By versionless name.
using VersionedProducts_t = std::map<std::wstring, VersionedProduct_t>;

// The product's name without its version: cut before the first " v" followed by a digit,
// else before the first run of four or more digits, and without the blanks before the cut;
// the whole name when neither is found.
std::wstring GetVersionedProductName(const Product_t& product);
// Files the product under its versionless name, making the entry when it is new.
void AddProductToVersionedProducts(const Product_t& product, VersionedProducts_t& products);
} // namespace tdb
