// Reads arbitrary bytes as a region update file. Nothing may crash or hang; a file is either
// refused with odx::BadRegionFile_t or its regions' data lie inside it.
#include "fuzz_Target.h"

#include "BIN/bin_stringstream.h"
#include "ODX/odx_RegionFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

KELVANE_FUZZ_TARGET(RegionFile, data, size)
{
    bin::stringstream in(std::vector<unsigned char>(data, data + size));
    try
    {
        std::uint64_t total = 0;
        for (const odx::RegionRecord_t& region : odx::ReadRegionList(in))
            total += region.size + 15;
        if (total > size)
            std::abort();
    }
    catch (const odx::BadRegionFile_t&)
    {
    }
    return 0;
}
