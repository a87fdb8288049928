#pragma once
// What the map image builder sees of traffic-table trimming: the trimmed file of a product's
// TRF file for the maps of a device image, and an estimate of its size before anything is
// written. The source is opened by the caller into a work area (TRF_open), which the trimmer
// borrows and never closes. Failures pass on as trf::Assert_t, a cancelled trim as
// trf::Abort_t (or the callback's own exception).

#include "MIC/TRF/trf_TrimmerBackEnd.h"
#include "UNT/MDB/sidefiles/mdb_Trf.h"

#include <cstdint>
#include <string>
#include <vector>

namespace trf
{
class Trimmer_t
{
public:
    // The work area's file must be open.
    explicit Trimmer_t(TRF_wa_type& workArea);
    virtual ~Trimmer_t() = default;

    // Bytes of the trimmed file for these maps: the source file scaled by the share of its
    // info table that belongs to them (and to map id 0), plus 10 %. Leaves the file position
    // at the end of the file.
    std::uint32_t EstimateSize(const std::vector<std::uint32_t>& mapIds);
    // Writes the trimmed file for the maps, given in any order; NothingWritten() tells
    // whether a file was made (none when no map is in the source or no point is kept).
    void TrimTrf(const std::wstring& path, const std::vector<std::uint32_t>& mapIds,
                 ProgressCallback_t callback, void* context);
    // The map ids of the source's map table, in table order.
    void GetMapIds(std::vector<std::uint32_t>& ids) const;
    bool NothingWritten() const { return mNothingWritten; }

    // The estimate's arithmetic: fileSize × infoBytes ÷ infoSize in double precision,
    // truncated to 32 bits, times 1.1 in single precision, truncated; 0 without an info
    // table.
    static std::uint32_t ScaleEstimate(std::uint32_t fileSize, std::uint32_t infoBytes,
                                       std::uint32_t infoSize);

private:
    TRF_wa_type& mWorkArea;
    bool mNothingWritten = false;
};
} // namespace trf
