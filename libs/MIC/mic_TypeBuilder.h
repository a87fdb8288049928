#pragma once
// The draw-type files of a map image: the TYP file of each map family of the map set that
// names one that exists. The files belong to the products; nothing is deleted.

#include "ODB/database/odb_Database.h"
#include "THR/thr_CancelRequested.h"

#include <string>
#include <vector>

namespace mic
{
class TypeBuilder_t
{
public:
    // glo::ExitThread_t when cancelled between maps or families.
    TypeBuilder_t(const thr::CancelRequested_t& cancel, const odb::Database_t& mapSet);

    const std::vector<std::wstring>& Paths() const { return mPaths; }

private:
    std::vector<std::wstring> mPaths;
};
} // namespace mic
