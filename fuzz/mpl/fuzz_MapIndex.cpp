// Reads arbitrary bytes as a family map index file through MapIndex_t::Open, then looks up
// every map id read. Nothing may crash, hang or allocate more than the input holds; only the
// product catalogue's exception for a bad installation may leave the reader.
#include "fuzz_Target.h"

#include "MPL/factory/mpl_MapIndex.h"

#include "TDB/tdb_Exception.h"
#include "TDB/tdb_Family.h"
#include "TST/tst_ScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
const tst::ScratchFolder_t& MapIndexFuzzFolder()
{
    static const tst::ScratchFolder_t folder;
    return folder;
}
} // namespace

KELVANE_FUZZ_TARGET(MapIndex, data, size)
{
    tdb::Family_t family;
    family.mId = 1;
    family.mIdxPath = MapIndexFuzzFolder().Write(
        "input.idx", std::string(reinterpret_cast<const char*>(data), size));
    mpl::MapIndex_t index;
    try
    {
        index.Open(family);
    }
    catch (const tdb::BadProductInstallation_t&)
    {
        return 0;
    }
    for (const auto& pair : index)
    {
        const auto found = index.find(pair.first);
        if (found == index.end() || found->first != pair.first || pair.second.mProductId == 0)
            std::abort();
    }
    return 0;
}
