/*
 * Reads an area's entry through the area fields of its country record and gives the location of
 * its written info record, which stays gcNone until that record's Write has run.
 */
#include "MIC/TRF/trf_AreaRecord.h"

#include "MIC/TRF/trf_Assert.h"
#include "MIC/TRF/trf_InfoTableAreaRecord.h"

namespace trf
{
std::uint32_t AreaRecord_t::GetNewInfoOff() const
{
    if (!info)
        throw Assert_t("NULL info pointer used in AreaRecord", __FILE__, __LINE__);
    return info->GetRecordLoc();
}

void AreaRecord_t::Init(const TRF_wa_type& workArea, const trf_cntry_tbl_rec_type& country,
                        std::uint32_t index)
{
    mdb_fbitbuf_tag_type reader;
    // Bits 4 and 5 of byte7, plus one, give 1 to 4: 0x20 gives 3.
    ReadIdAndOffset(workArea,
                    {country.area_offset, country.area_count, country.area_rec_size,
                     (country.byte7 >> 4 & 3u) + 1, "Country record offset is out of range",
                     "Failed to initialize bit buffer while reading area loc record"},
                    index, reader);
}
} // namespace trf
