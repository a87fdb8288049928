// Opens arbitrary bytes as a TRF traffic location table through the map engine, estimates
// and trims it to every other map of its map table, and reads the trimmed file back whole.
// Only trf::Assert_t may leave the trim; a file the trim wrote must read back; nothing may
// crash, read outside its input, hang or leak.
#include "fuzz_Target.h"

#include "MIC/TRF/trf_Assert.h"
#include "MIC/TRF/trf_Trimmer.h"
#include "UNT/MDB/sidefiles/mdb_Trf.h"
#include "WIN/win_FsPath.h"

#include "mapwriter/mdbw_TileHost.h"
#include "trfwriter/trfw_Rewrite.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>

namespace
{
const std::uint8_t* gFuzzTrimData = nullptr;
std::uint32_t gFuzzTrimSize = 0;

int FuzzTrimOpen(MDB_user_hndl_type_struct*, MDB_file_hndl_type* file, const char*)
{
    if (!file || *file)
        return 1;
    *file = mdbw::OpenMemoryFile(gFuzzTrimData, gFuzzTrimSize, 64);
    return 0;
}

// The output, in a folder of this process's own that goes when the process ends.
struct FuzzTrimFolder_t
{
    FuzzTrimFolder_t()
        : folder(std::filesystem::temp_directory_path() /
                 ("fuzz_TrfTrim_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(folder);
    }
    ~FuzzTrimFolder_t()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

std::filesystem::path FuzzTrimOutput()
{
    static const FuzzTrimFolder_t output;
    return output.folder / "T.TRF";
}

bool FuzzTrimOpenBytes(const std::uint8_t* data, std::size_t size, TRF_wa_type& wa)
{
    gFuzzTrimData = data;
    gFuzzTrimSize = static_cast<std::uint32_t>(size);
    TRF_init_work_area(&wa);
    return TRF_open(&wa, "F.TRF", nullptr) == 0;
}
} // namespace

KELVANE_FUZZ_TARGET(TrfTrim, data, size)
{
    MDB_host_hooks_type hooks = MDB_get_host_hooks();
    hooks.standard_fopen = FuzzTrimOpen;
    MDB_set_host_hooks(&hooks);
    std::filesystem::remove(FuzzTrimOutput());
    TRF_wa_type wa;
    bool written = false;
    if (FuzzTrimOpenBytes(data, size, wa))
    {
        try
        {
            trf::Trimmer_t trimmer(wa);
            std::vector<std::uint32_t> ids;
            trimmer.GetMapIds(ids);
            std::vector<std::uint32_t> chosen;
            for (std::size_t i = 0; i < ids.size(); i += 2)
                chosen.push_back(ids[i]);
            trimmer.EstimateSize(chosen);
            trimmer.TrimTrf(win::WidePath(FuzzTrimOutput()), chosen, nullptr, nullptr);
            written = !trimmer.NothingWritten();
        }
        catch (const trf::Assert_t&)
        {
        }
    }
    TRF_close(&wa);
    if (!written)
        return 0;

    std::ifstream in(FuzzTrimOutput(), std::ios::binary);
    const std::vector<std::uint8_t> trimmed((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
    if (!FuzzTrimOpenBytes(trimmed.data(), trimmed.size(), wa))
        std::abort();
    trfw::ReadFile_t file;
    trfw::ReadAll(wa, file);
    TRF_close(&wa);
    return 0;
}
