/*
 * Answers a query for several file types by asking the single-type overload once for each, in the
 * order given.
 */
#include "ODX/odx_FileLocationIntf.h"

namespace odx
{
void FileLocationIntf_t::LocationsForXfer(const std::wstring& dataType,
                                          const std::vector<std::wstring>& fileTypes,
                                          const std::wstring& defaultPath,
                                          const std::wstring& defaultName,
                                          XferDirection_t direction,
                                          std::vector<std::wstring>& locations) const
{
    locations.clear();
    for (const std::wstring& fileType : fileTypes)
    {
        // A separate list for each type, because the single-type overload empties the one it gets;
        // passing locations itself would keep only the last type's files.
        std::vector<std::wstring> found;
        LocationsForXfer(dataType, fileType, defaultPath, defaultName, direction, found);
        locations.insert(locations.end(), found.begin(), found.end());
    }
}
} // namespace odx
