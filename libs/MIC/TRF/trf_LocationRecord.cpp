/*
 * Reads and writes point records, which add two position values to the common id and offset. Write
 * takes the offset from the linked info record, so that record has to be linked and written before
 * the point.
 */
#include "MIC/TRF/trf_LocationRecord.h"

#include "MIC/TRF/trf_Assert.h"
#include "MIC/TRF/trf_BitReader.h"
#include "MIC/TRF/trf_InfoTableRecord.h"
#include "MIC/TRF/trf_Reader.h"

namespace trf
{
void LocationRecord_t::Init(const TRF_wa_type& workArea, const trf_cntry_tbl_rec_type& country,
                            std::uint32_t index)
{
    mdb_fbitbuf_tag_type reader;
    // The low two bits of byte7 hold the offset width less one, so 2 means 3 bytes.
    ReadIdAndOffset(workArea,
                    {country.loc_offset, country.loc_count, country.loc_rec_size,
                     (country.byte7 & 3u) + 1,
                     "Offset out of range while reading point location record",
                     "Failed to initialize bit buffer while reading location record"},
                    index, reader);
    // Reading goes on where ReadIdAndOffset left the reader; country.count serves here as the bit
    // width of one value.
    if (!FetchBits(reader, country.count, position1) ||
        !FetchBits(reader, country.count, position2))
        throw Assert_t("Can't get position for location record", __FILE__, __LINE__);
}

void LocationRecord_t::Write(utl::bit_buffer& bits, const trf_cntry_tbl_rec_type& newCountry,
                             const trf_pckd_trf_hdr_type& header) const
{
    // Without a written info record there is no position to derive the offset from.
    if (!info || info->GetRecordLoc() == gcNone)
        throw Assert_t("Location record has no written info record", __FILE__, __LINE__);
    const std::uint32_t offset =
        info->GetRecordLoc() - newCountry.info_offsets[0] - header.InfoTableOffset();
    const std::uint32_t offsetBytes = (newCountry.byte7 & 3u) + 1;
    if (TRF_Reader_t::GetRequiredBytes(offset) > offsetBytes)
        throw Assert_t("Location record info offset does not fit into calculated offset size!",
                       __FILE__, __LINE__);
    bits.append_value(locationId, 16);
    bits.append_value(offset, 8 * offsetBytes);
    bits.append_value(position1, newCountry.count);
    bits.append_value(position2, newCountry.count);
    // The position values may end within a byte, while records are addressed by whole bytes.
    bits.pad_to_byte();
}
} // namespace trf
