// Opens arbitrary bytes as a map set's search index (MDR) through the map engine, estimates
// its trimmed size, reads every kind of record number of the kept maps and trims it to its first
// and third maps (read from its map table; odd-length inputs with a trim option, which writes a
// version-2 index's feature file beside it), then opens the trimmed file with the engine again.
// Only mdr:: exceptions may leave the trimmer; nothing may crash, read outside its input, hang or
// leak.
#include "fuzz_Target.h"

#include "MIC/MDR/mdr_Trimmer.h"
#include "WIN/win_FsPath.h"

#include "mapwriter/mdbw_Mdr.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace
{
// The output, in a folder of this process's own that goes when the process ends.
struct FuzzMdrTrimFolder_t
{
    FuzzMdrTrimFolder_t()
        : folder(std::filesystem::temp_directory_path() /
                 ("fuzz_MdrTrim_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(folder);
    }
    ~FuzzMdrTrimFolder_t()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

std::filesystem::path FuzzMdrTrimOutput()
{
    static const FuzzMdrTrimFolder_t output;
    return output.folder / "trim.mdr";
}

// The ids of map records 1 and 3 that lie inside the file.
std::vector<unsigned> FuzzMdrTrimIds(const MDB_mdr_work_area_type& wa, const mdbw::Bytes_t& bytes)
{
    std::vector<unsigned> ids;
    for (const std::uint32_t n : {1u, 3u})
    {
        const std::uint64_t at = wa.map_tbl.offset + std::uint64_t{n - 1} * wa.map_tbl.rec_size;
        if (n <= wa.map_tbl.count && at + 4 <= bytes.size())
            ids.push_back(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                          std::uint32_t{bytes[at + 3]} << 24);
    }
    return ids;
}
} // namespace

KELVANE_FUZZ_TARGET(MdrTrim, data, size)
{
    const mdbw::Bytes_t bytes(data, data + size);
    mdbw::MdrOpened_t source({{"FAMILY.MDR", bytes}});
    if (source.Open() != 0)
        return 0;
    const std::vector<unsigned> ids = FuzzMdrTrimIds(*source.Wa(), bytes);
    const std::filesystem::path output = FuzzMdrTrimOutput();
    std::error_code ignored;
    std::filesystem::remove(output, ignored);
    try
    {
        mdr::Trimmer_t trimmer(*source.Wa());
        // Inputs of odd length are trimmed with an option: a version-2 index then gets its
        // feature file beside the output.
        if (size % 2 == 1)
            trimmer.SetTrimOptions(1);
        trimmer.EstimateSize(ids);
        // Every kind's record numbers of the kept maps (the table packers' input).
        std::vector<std::uint32_t> rnums;
        for (std::uint8_t kind = 0; kind < 9; ++kind)
            trimmer.fetch_rnums(rnums, kind, 0);
        trimmer.TrimMdr(win::WidePath(output), ids, nullptr, nullptr);
    }
    catch (const mdr::Exception_t&)
    {
        return 0;
    }
    std::ifstream in(output, std::ios::binary);
    const mdbw::Bytes_t trimmed{std::istreambuf_iterator<char>(in), {}};
    mdbw::MdrOpened_t reopened({{"FAMILY.MDR", trimmed}});
    (void)reopened.Open();
    return 0;
}
