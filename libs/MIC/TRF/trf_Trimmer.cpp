/*
 * Checks that the source is open, prepares the map ids and leaves the trimming to a back end made
 * anew for each call. The size estimate needs only the map table and the file length, so it can be
 * asked for before any trim.
 */
#include "MIC/TRF/trf_Trimmer.h"

#include "MIC/TRF/trf_Assert.h"
#include "MIC/TRF/trf_Reader.h"
#include "UNT/MDB/core/mdb_Hooks.h"

#include <algorithm>

namespace trf
{
Trimmer_t::Trimmer_t(TRF_wa_type& workArea) : mWorkArea(workArea)
{
    if (!MDB_fopen_chk(mWorkArea.trf_file))
        throw Assert_t("TRF file pointer is NULL in trf::Trimmer_t constructor", __FILE__,
                       __LINE__);
}

std::uint32_t Trimmer_t::ScaleEstimate(std::uint32_t fileSize, std::uint32_t infoBytes,
                                       std::uint32_t infoSize)
{
    // 0 ÷ 0 would be NaN, whose conversion to an integer is undefined.
    if (infoSize == 0)
        return 0;
    // For a file of 1,000 bytes with 250 of 1,000 info bytes wanted, scaled is 250 and the result
    // 275.
    const double scaled = double(fileSize) * (double(infoBytes) / double(infoSize));
    const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(scaled));
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(float(low) * 1.1f));
}

std::uint32_t Trimmer_t::EstimateSize(const std::vector<std::uint32_t>& mapIds)
{
    const std::uint32_t infoBytes = TRF_Reader_t::GetInfoBytesForMapId(mWorkArea, mapIds);
    // Origin 2 counts from the end of the file, so the position told next is its length.
    mdb_fseek(mWorkArea.trf_file, 0, 2);
    const std::uint32_t fileSize = mdb_ftell(mWorkArea.trf_file);
    return ScaleEstimate(fileSize, infoBytes, mWorkArea.info_tbl_size);
}

void Trimmer_t::TrimTrf(const std::wstring& path, const std::vector<std::uint32_t>& mapIds,
                        ProgressCallback_t callback, void* context)
{
    std::vector<std::uint32_t> sorted = mapIds;
    // The back end looks ids up by binary search and writes its map table in this order, so the
    // list must ascend.
    std::sort(sorted.begin(), sorted.end());
    // A map named twice is kept once.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    TRF_TrimmerBackEnd_t backEnd(mWorkArea);
    backEnd.Trim(path, sorted, callback, context);
    mNothingWritten = backEnd.NothingWritten();
}

void Trimmer_t::GetMapIds(std::vector<std::uint32_t>& ids) const
{
    TRF_Reader_t::GetMapIdList(mWorkArea, ids);
}
} // namespace trf
