/*
 * Builds the translated message for a map set that does not fit its destination.
 */
#include "ODX/odx_ExcessText.h"

#include "WIN/win_DiskSpace.h"
#include "WIN/win_ResourceString.h"

namespace odx
{
std::wstring ExcessText(std::uint64_t needed, std::uint64_t available)
{
    const win::WResourceString_t text(
        win::ResourceId_t(L"The map set is approximately %1$@, but only %2$@ is available in "
                          L"the destination.\nPlease select fewer maps and try again.",
                          L"ODX"),
        __FILE__, __LINE__);
    // The order matters: the first value replaces %1$@, the size needed, and the second %2$@, the
    // space available.
    return text.Replace({win::FileSizeString(needed), win::FileSizeString(available)}, __FILE__,
                        __LINE__);
}
} // namespace odx
