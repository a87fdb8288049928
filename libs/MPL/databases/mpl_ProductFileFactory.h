#pragma once
// The process-wide product-file factory: opens one side file of a product (junction views,
// side-information files) through the first registered strategy that accepts the product's
// file-system type.

#include "MPL/databases/mpl_MapsDataStrategy.h"

#include "GLO/glo_PointerVector.h"

namespace mpl
{
class ProductFileFactory_t
{
public:
    ProductFileFactory_t() = default;
    ProductFileFactory_t(const ProductFileFactory_t&) = delete;
    ProductFileFactory_t& operator=(const ProductFileFactory_t&) = delete;

    void AddOpenProductFileStrategy(glo::AutoPtr<OpenProductFileStrategyIntf_t>& strategy);
    // A type no strategy accepts: mpl::MapException_t naming the type and the path.
    glo::SmartPtr_t<fil::FileIntf_t> OpenProductFile(tdb::FileSystemType_t type,
                                                     const std::wstring& path) const;

private:
    glo::PointerVector_t<OpenProductFileStrategyIntf_t> mStrategies;
};

ProductFileFactory_t& ProductFileFactory();
} // namespace mpl
