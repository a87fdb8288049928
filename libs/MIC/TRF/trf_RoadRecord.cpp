/*
 * Reads a road's location id and info offset from the country's road sub-table and answers where
 * its info record went in the new file.
 */
#include "MIC/TRF/trf_RoadRecord.h"

#include "MIC/TRF/trf_Assert.h"
#include "MIC/TRF/trf_InfoTableRoadRecord.h"

namespace trf
{
std::uint32_t RoadRecord_t::GetNewInfoOff() const
{
    if (!info)
        throw Assert_t("NULL info pointer used in RoadRecord", __FILE__, __LINE__);
    return info->GetRecordLoc();
}

void RoadRecord_t::Init(const TRF_wa_type& workArea, const trf_cntry_tbl_rec_type& country,
                        std::uint32_t index)
{
    mdb_fbitbuf_tag_type reader;
    // Bits 2 and 3 of byte7 hold the offset width less one: code 2 means 3 bytes.
    ReadIdAndOffset(workArea,
                    {country.road_offset, country.road_count, country.road_rec_size,
                     (country.byte7 >> 2 & 3u) + 1, "Offset out of range while reading road record",
                     "Failed to initialize bit buffer while reading area loc record"},
                    index, reader);
}
} // namespace trf
