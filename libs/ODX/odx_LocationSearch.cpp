/*
 * Runs every search pattern over the device and falls back to one made-up path, so a caller that
 * passes patterns gets at least one location.
 */
#include "ODX/odx_LocationSearch.h"

#include "ODX/odx_DeviceXferIntf.h"
#include "THR/thr_CancelRequested.h"

namespace odx::detail
{
void FindOrDefault(const DeviceXferIntf_t& xfer, const std::vector<std::wstring>& patterns,
                   const std::wstring& defaultName, std::vector<std::wstring>& locations)
{
    if (patterns.empty())
        return;
    // Tied to no thread object: it never fires.
    const thr::CancelRequestedFunctor_t never(nullptr);
    for (const std::wstring& pattern : patterns)
        xfer.RecursiveFindFiles(pattern, never, locations);
    if (!locations.empty())
        return;
    std::wstring location = patterns.front();
    const std::size_t star = location.find(L'*');
    if (star != std::wstring::npos)
        location.replace(star, 1, defaultName);
    locations.push_back(location);
}
} // namespace odx::detail
