/*
 * Looks up a resource string by its English key and returns it as a QString.
 */
#include "OFI/linux/ofi_ScreenText.h"

#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

namespace ofi
{
QString ScreenText(const wchar_t* key)
{
    return QString::fromStdWString(
        win::WResourceString_t(win::ResourceId_t(key, L"OFI_mac"), __FILE__, __LINE__).Str());
}
} // namespace ofi
