// Opens arbitrary bytes as a TRF traffic location table through the map engine and reads it
// whole with the traffic-table classes: the header, every country, point, road and area
// record with its info record and labels, then writes it all again into memory (which copies
// every label string). Only trf::Assert_t may leave the readers; nothing may crash, read
// outside its input, hang or leak.
#include "fuzz_Target.h"

#include "MIC/TRF/trf_Assert.h"
#include "UNT/MDB/sidefiles/mdb_Trf.h"

#include "mapwriter/mdbw_TileHost.h"
#include "trfwriter/trfw_Rewrite.h"

#include "BIN/bin_stringstream.h"

#include <cstddef>
#include <cstdint>

namespace
{
const std::uint8_t* gFuzzTrfData = nullptr;
std::uint32_t gFuzzTrfSize = 0;

int FuzzTrfOpen(MDB_user_hndl_type_struct*, MDB_file_hndl_type* file, const char*)
{
    if (!file || *file)
        return 1;
    *file = mdbw::OpenMemoryFile(gFuzzTrfData, gFuzzTrfSize, 64);
    return 0;
}
} // namespace

KELVANE_FUZZ_TARGET(TrfReader, data, size)
{
    MDB_host_hooks_type hooks = MDB_get_host_hooks();
    hooks.standard_fopen = FuzzTrfOpen;
    MDB_set_host_hooks(&hooks);
    gFuzzTrfData = data;
    gFuzzTrfSize = static_cast<std::uint32_t>(size);
    TRF_wa_type wa;
    TRF_init_work_area(&wa);
    if (TRF_open(&wa, "F.TRF", nullptr) == 0)
    {
        try
        {
            trfw::ReadFile_t file;
            trfw::ReadAll(wa, file);
            bin::stringstream out;
            trf::TRF_Writer_t writer(out);
            trfw::WriteAll(wa, file, writer);
        }
        catch (const trf::Assert_t&)
        {
        }
    }
    TRF_close(&wa);
    return 0;
}
