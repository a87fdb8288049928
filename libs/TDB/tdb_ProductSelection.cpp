/*
 * Remembers one product id and tells listeners when another is selected. Selecting binds the
 * directory on first use and registers there, so that a later removal clears the id through
 * ProductRemoved; the destructor undoes the registration. The product itself is looked up anew on
 * each request.
 */
#include "TDB/tdb_ProductSelection.h"

#include "TDB/tdb_Exception.h"

#include "GLO/glo_Assert.h"

namespace tdb
{
ProductSelection_t::~ProductSelection_t()
{
    if (mListening)
        mDirectory->RemoveListener(this);
}

ProductDir_t& ProductSelection_t::Directory()
{
    if (mDirectory == nullptr)
        mDirectory = &ProductDir();
    if (!mListening)
    {
        mDirectory->AddListener(this);
        mListening = true;
    }
    return *mDirectory;
}

const Product_t& ProductSelection_t::CurrentProduct(unsigned int id)
{
    ProductDir_t& directory = Directory();
    // Must precede the change to mCurrent, since FindProduct throws for an unknown id.
    const Product_t& product = directory.FindProduct(id);
    if (mCurrent == id)
        return product;
    mCurrent = id;
    // Works on a copy, since a listener may add or remove listeners from ProductUpdate, which
    // could invalidate an iterator into mListeners.
    const std::set<ProductSelectionListener_t*> listeners = mListeners;
    for (ProductSelectionListener_t* listener : listeners)
        listener->ProductUpdate();
    return product;
}

const Product_t& ProductSelection_t::CurrentProduct() const
{
    if (!mCurrent || mDirectory == nullptr)
        throw NoProductSelected_t(__FILE__, __LINE__);
    return mDirectory->FindProduct(*mCurrent);
}

void ProductSelection_t::AddListener(ProductSelectionListener_t* listener) const
{
    glo::Assert(listener != nullptr, __FILE__, __LINE__);
    mListeners.insert(listener);
}

void ProductSelection_t::RemoveListener(ProductSelectionListener_t* listener) const
{
    mListeners.erase(listener);
}

void ProductSelection_t::ProductRemoved(const unsigned int& id)
{
    if (mCurrent == id)
        mCurrent.reset();
}
} // namespace tdb
