#include "MPL/directory/mpl_EuroPostalCodeSearch.h"

namespace mpl
{
void EuroPostalCodeSearch_t::ProduceResult(FoundEuroPostalCode_t*& found)
{
    const MDB_mdr_pcode_fndr_sws_type& record = mRecord.Get();
    const FoundEuroPostalCode_t result(static_cast<std::uint32_t>(record.equal_entries),
                                       static_cast<std::uint32_t>(record.rnum), record.finder);
    if (found == nullptr)
        found = new FoundEuroPostalCode_t(result);
    else
        *found = result;
}
} // namespace mpl
