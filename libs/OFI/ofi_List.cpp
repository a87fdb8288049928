/*
 * Judges by the stored type alone, so ListType(type) can change the answer.
 */
#include "OFI/ofi_List.h"

namespace ofi
{
bool List_t::IsSmartList() const
{
    return mType == eUserSmartList || mType == eRecentDownloads || mType == eUnlistedData;
}
} // namespace ofi
