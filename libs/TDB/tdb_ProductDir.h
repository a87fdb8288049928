#pragma once
// The product directory: the one table, per process, of the installed map products and
// their families. It is built on first use from the installed product list: every product's
// product file is read, its id checked against the bundle's and its signature tested. Later
// it answers look-ups by product and family id, lets a filter thin it out, takes products
// added at run time and tells its listeners of every change. One thread at a time.

#include "TDB/tdb_Family.h"
#include "TDB/tdb_Product.h"
#include "TDB/tdb_ProductInfo.h"
#include "TDB/tdb_VersionedProduct.h"

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Exception.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace tdb
{
class ProductDirListener_t
{
public:
    virtual ~ProductDirListener_t() = default;
    // The directory's content has changed.
    virtual void ProductDirUpdate() = 0;
    // The product is about to be removed.
    virtual void ProductRemoved(const unsigned int& id) = 0;
};

// Decides which products may stay in the directory.
class ProductFilterIntf_t
{
public:
    virtual ~ProductFilterIntf_t() = default;
    virtual bool IsAllowed(const Product_t& product) const = 0;
};

class ProductDir_t
{
public:
    // Text: "Product <id> not found.\n".
    class ProductNotFound_t : public glo::Exception_t
    {
    public:
        ProductNotFound_t(const char* file, std::uint16_t line, std::uint32_t id);
    };

    using Families_t = std::map<std::uint16_t, Family_t>;
    using Products_t = std::map<std::uint32_t, Product_t>;

    // Builds the directory from the installed families and products, reading each product
    // file in ascending id order. Throws NoProductsInstalled_t for an empty list unless
    // AllowNoMap(); BadProductInstallation_t (with the product's name and folder) for a file
    // that cannot be opened ("Cannot open the tdb file") or read, an id other than the
    // bundle's ("Mis-matched product IDs"; 2 and 3 stand for each other), a failed signature
    // test (empty text) and a second product of one id ("Duplicate product ID");
    // glo::OutOfRange_t for a file of 4 GiB or more; what the product reader throws else.
    ProductDir_t(const std::map<std::uint16_t, Family_t>& families,
                 const std::map<std::uint32_t, ProductInfo_t>& products);
    ProductDir_t(const ProductDir_t&) = delete;
    ProductDir_t& operator=(const ProductDir_t&) = delete;

    // Throw ProductNotFound_t.
    const Product_t& FindProduct(unsigned int id) const;
    const Family_t& FindFamily(unsigned short id) const;

    // Adds both when the filter allows the product and neither the family nor the product
    // is known yet, then tells the listeners; otherwise changes nothing.
    void AddProduct(const Family_t& family, const Product_t& product);
    // Tells the listeners (for any id but 0) before it erases the product, and its family
    // with the family's last product. Throws NoProductsInstalled_t when nothing usable stays
    // (no product, or only the no-map product while !AllowNoMap()): the erasure stays, and
    // no ProductDirUpdate is told.
    void RemoveProduct(unsigned int id);
    bool IsProductAllowed(const Product_t& product) const;
    // Takes the filter (or none) out of the holder and removes every product it rejects, in
    // ascending id order (each removal as RemoveProduct, which may stop the run). Products
    // removed earlier do not come back.
    void ApplyFilter(glo::AutoPtr<ProductFilterIntf_t>& filter);
    // Fills the caller's table anew with every product, by versionless name.
    void GetVersionedProducts(VersionedProducts_t& products) const;

    // Whether the no-map product (id 0) is filed when the directory is built, and may be the
    // only product left; off at start.
    static bool AllowNoMap();
    static void AllowNoMap(bool allow);
    // The same switch as tdb::AllowMapInstallation (the tile readers keep file details).
    static bool AllowMapInstallation();
    static void AllowMapInstallation(bool allow);

    // Not owned; a second insertion keeps one entry. A null listener halts the program.
    void AddListener(ProductDirListener_t* listener) const;
    void RemoveListener(ProductDirListener_t* listener) const;

    // Throws BadProductInstallation_t (empty text) unless the product may go untested
    // (no signature, format version 399 or less) or its file still exists, is readable and
    // carries the signature of its bytes; glo::OutOfRange_t for a file of 4 GiB or more.
    void VerifyTdbSignature(const Product_t& product) const;

    const Families_t& Families() const { return mFamilies; }
    const Products_t& Products() const { return mProducts; }

private:
    void NotifyUpdate() const;

    Families_t mFamilies;
    Products_t mProducts;
    glo::AutoPtr<ProductFilterIntf_t> mFilter;
    mutable std::set<ProductDirListener_t*> mListeners;
};

// The process-wide directory, built on the first call from tdb::InstalledProducts(). A bad
// installation found while it is built is handed to tdb::HandleBadProduct, which ends the
// program; any other exception reaches the caller, and the next call builds again. The
// directory lives until the process ends.
ProductDir_t& ProductDir();
// The same directory, for callers that must not end the program (error and usage reports):
// a BadProductInstallation_t reaches the caller too and leaves the directory unbuilt.
ProductDir_t& ProductDirWithoutHandler();

// The product of id 0 named "No Map".
const Product_t& NoMapProduct();
} // namespace tdb
