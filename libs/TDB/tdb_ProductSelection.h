#pragma once
// The product a map view shows, with listeners told when it changes. The selection keeps the
// product's id and looks the product up in the product directory when asked, so a product
// removed from the directory is never reached through it: the selection then holds none.

#include "TDB/tdb_ProductDir.h"

#include <cstdint>
#include <optional>
#include <set>

namespace tdb
{
class ProductSelectionListener_t
{
public:
    virtual ~ProductSelectionListener_t() = default;
    // The selection now holds another product.
    virtual void ProductUpdate() = 0;
};

class ProductSelection_t : private ProductDirListener_t
{
public:
    // Over tdb::ProductDir(), which is built at the first selection.
    ProductSelection_t() = default;
    // Over the given directory, which must outlive the selection.
    explicit ProductSelection_t(ProductDir_t& directory) : mDirectory(&directory) {}
    ~ProductSelection_t() override;
    ProductSelection_t(const ProductSelection_t&) = delete;
    ProductSelection_t& operator=(const ProductSelection_t&) = delete;

    // Selects the product and tells every listener once, unless it is already selected.
    // Throws ProductDir_t::ProductNotFound_t, leaving the selection as it was.
    const Product_t& CurrentProduct(unsigned int id);
    // Throws NoProductSelected_t when none is selected, or the selected one was removed.
    const Product_t& CurrentProduct() const;

    // Not owned. A null listener halts the program.
    void AddListener(ProductSelectionListener_t* listener) const;
    void RemoveListener(ProductSelectionListener_t* listener) const;

private:
    void ProductDirUpdate() override {}
    void ProductRemoved(const unsigned int& id) override;
    ProductDir_t& Directory();

    ProductDir_t* mDirectory = nullptr;
    bool mListening = false;
    std::optional<std::uint32_t> mCurrent;
    mutable std::set<ProductSelectionListener_t*> mListeners;
};
} // namespace tdb
