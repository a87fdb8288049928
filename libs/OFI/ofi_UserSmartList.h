#pragma once
// A list whose contents follow its criteria: every record that all of them want (match-all)
// or any of them wants. Lists of types 3, 5 and 8 are of this class.

#include "OFI/ofi_List.h"
#include "OFI/ofi_ListCriteria.h"

namespace ofi
{
class UserSmartList_t : public List_t
{
public:
    // The criteria are shared, not copied.
    UserSmartList_t(const odb::Name_t& name, ListType_t type, const ListCriterias_t& criteria,
                    bool matchAll);

    bool MatchAll() const { return mMatchAll; }
    void MatchAll(bool matchAll) { mMatchAll = matchAll; }
    const ListCriterias_t& Criteria() const { return mCriteria; }
    void Criteria(const ListCriterias_t& criteria) { mCriteria = criteria; }

private:
    bool mMatchAll;
    ListCriterias_t mCriteria;
};
} // namespace ofi
