/*
 * Keeps product-file strategies in registration order and passes each path to the first one that
 * accepts the file-system type.
 */
#include "MPL/databases/mpl_ProductFileFactory.h"

#include "MPL/core/mpl_Exception.h"

#include <sstream>

namespace mpl
{
void ProductFileFactory_t::AddOpenProductFileStrategy(
    glo::AutoPtr<OpenProductFileStrategyIntf_t>& strategy)
{
    mStrategies.push_back(std::move(strategy));
}

glo::SmartPtr_t<fil::FileIntf_t>
ProductFileFactory_t::OpenProductFile(tdb::FileSystemType_t type, const std::wstring& path) const
{
    // Acceptance depends on the type alone; if the chosen strategy then fails to open the path,
    // its exception passes on and no later strategy is tried.
    for (const OpenProductFileStrategyIntf_t* strategy : mStrategies)
        if (strategy->Accepts(type))
            return strategy->OpenProductFile(path);
    std::wostringstream text;
    text << L"No product file storage for file-system type " << type << L".\nPath: " << path
         << L"\n";
    throw MapException_t(__FILE__, __LINE__, text.str());
}

ProductFileFactory_t& ProductFileFactory()
{
    static ProductFileFactory_t factory;
    return factory;
}
} // namespace mpl
