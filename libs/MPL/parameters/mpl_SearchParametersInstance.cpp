/*
 * Chooses the category table once per process: a static initialiser reads an atomic flag on the
 * first request, so the flag has to be cleared before that request to bring in the marine table.
 */
#include "MPL/parameters/mpl_SearchParametersInstance.h"

#include "MPL/parameters/mpl_MarineSearchParameters.h"

#include <atomic>
#include <memory>

namespace mpl
{
namespace
{
std::atomic<bool> gUseOutdoorSearchParameters{true};
} // namespace

MdbSearchParameters_t& MdbSearchParameters()
{
    // Made inside the guarded initialisation, so that two first callers share one instance.
    static const std::unique_ptr<MdbSearchParameters_t> sSearchParameters =
        []() -> std::unique_ptr<MdbSearchParameters_t>
    {
        if (gUseOutdoorSearchParameters.load())
            return std::make_unique<OutdoorSearchParameters_t>();
        return std::make_unique<MarineSearchParameters_t>();
    }();
    return *sSearchParameters;
}

void AppUsesMarineSearchParameters()
{
    gUseOutdoorSearchParameters.store(false);
}

bool DoesAppUseMarineSearchParameters()
{
    // Reports the flag, not the instance: after a late choice it answers true while the land table
    // stays in use.
    return !gUseOutdoorSearchParameters.load();
}
} // namespace mpl
