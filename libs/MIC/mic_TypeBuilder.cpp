/*
 * Collects the paths of existing draw-type files in the order of the family list, asking for
 * cancellation before each family is looked up; the files are neither opened nor copied.
 */
#include "MIC/mic_TypeBuilder.h"

#include "MIC/mic_FamilyMaps.h"

#include "GLO/glo_Exception.h"
#include "TDB/tdb_ProductDir.h"
#include "WIN/win_FileOperations.h"

namespace mic
{
TypeBuilder_t::TypeBuilder_t(const thr::CancelRequested_t& cancel, const odb::Database_t& mapSet)
{
    for (const std::uint16_t familyId : FamilyIdList_t(mapSet, cancel))
    {
        if (cancel())
            throw glo::ExitThread_t();
        const tdb::Family_t& family = tdb::ProductDir().FindFamily(familyId);
        if (family.mTypPath.IsKnown() && win::FileExists(family.mTypPath.Value()))
            mPaths.push_back(family.mTypPath.Value());
    }
}
} // namespace mic
