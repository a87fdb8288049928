// Reads arbitrary bytes as a POI file, header only and whole, and as a WAV header: a damaged
// file may only end the read with poi::InvalidOpfFile_t.
#include "fuzz_Target.h"

#include "BIN/bin_stringstream.h"
#include "POI/poi_Companions.h"
#include "POI/poi_Exception.h"
#include "POI/poi_OpfFormat.h"

#include <cstdint>
#include <vector>

KELVANE_FUZZ_TARGET(OpfFile, data, size)
{
    const std::vector<unsigned char> bytes(data, data + size);
    for (const bool headerOnly : {true, false})
    {
        bin::stringstream file(bytes);
        try
        {
            poi::ReadOpfFile(file, headerOnly);
        }
        catch (const poi::InvalidOpfFile_t&)
        {
        }
    }
    poi::IsPlayableWav(poi::Bytes_t(data, data + size));
    return 0;
}
