#include "OFI/ofi_UserSmartList.h"

namespace ofi
{
UserSmartList_t::UserSmartList_t(const odb::Name_t& name, ListType_t type,
                                 const ListCriterias_t& criteria, bool matchAll)
    : List_t(name, type), mMatchAll(matchAll), mCriteria(criteria)
{
}
} // namespace ofi
