/*
 * Finds the family in the product directory and opens its listed junction-view path through the
 * product-file factory, using the family's own file-system type.
 */
#include "MPL/databases/mpl_JunctionView.h"

#include "MPL/databases/mpl_ProductFileFactory.h"

#include "TDB/tdb_ProductDir.h"

namespace mpl
{
glo::SmartPtr_t<fil::FileIntf_t> JunctionViewFile(unsigned short familyId)
{
    const tdb::ProductDir_t::Families_t& families = tdb::ProductDir().Families();
    const auto found = families.find(familyId);
    if (found == families.end() || !found->second.mJunctionViewPath.IsKnown())
        return glo::SmartPtr_t<fil::FileIntf_t>();
    const tdb::Family_t& family = found->second;
    return ProductFileFactory().OpenProductFile(family.mFileSystemType,
                                                family.mJunctionViewPath.Value());
}

glo::SmartPtr_t<fil::FileIntf_t> JunctionViewFile(unsigned int productId)
{
    // The shift keeps the upper half of the id: product 0x00120003 asks for family 0x0012, which
    // is 18.
    return JunctionViewFile(static_cast<unsigned short>(productId >> 16));
}
} // namespace mpl
