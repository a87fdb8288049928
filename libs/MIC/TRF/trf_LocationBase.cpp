/*
 * Holds what the records of the location table have in common: reading the location id and info
 * offset, and writing them back with an offset recomputed for the new file. Write asks the virtual
 * GetNewInfoOff for the info record's position, so that record must have been placed first.
 */
#include "MIC/TRF/trf_LocationBase.h"

#include "MIC/TRF/trf_Assert.h"
#include "MIC/TRF/trf_BitReader.h"
#include "MIC/TRF/trf_InfoRecordBase.h"
#include "MIC/TRF/trf_Reader.h"
#include "UNT/MDB/core/mdb_Status.h"

namespace trf
{
std::uint32_t LocationBase_t::GetNewInfoOff() const
{
    // A class that does not override this cannot use Write, which throws on gcNone.
    return gcNone;
}

void LocationBase_t::Write(utl::bit_buffer& bits, std::uint32_t countryInfoOffset,
                           std::uint32_t offsetBytes, const trf_pckd_trf_hdr_type& header) const
{
    const std::uint32_t written = GetNewInfoOff();
    if (written == gcNone)
        throw Assert_t("Invalid location returned by GetNewInfoOff in location base", __FILE__,
                       __LINE__);
    // An info record written at 5000, with the info table at 1000 and the country's part 600 into
    // it, is stored as 3400.
    const std::uint32_t offset = written - countryInfoOffset - header.InfoTableOffset();
    if (TRF_Reader_t::GetRequiredBytes(offset) > offsetBytes)
        throw Assert_t("Location info offset does not fit in required byte size!", __FILE__,
                       __LINE__);
    bits.append_value(locationId, 16);
    bits.append_value(offset, 8 * offsetBytes);
    bits.pad_to_byte();
}

void LocationBase_t::ReadIdAndOffset(const TRF_wa_type& workArea, const SubTable_t& table,
                                     std::uint32_t index, mdb_fbitbuf_tag_type& reader)
{
    // Computed in 64 bits so that a large index cannot wrap to a valid position before the check
    // below.
    const std::uint64_t position = std::uint64_t{workArea.loc_tbl_offset} + table.offset +
                                   std::uint64_t{index} * table.recordSize;
    if (index >= table.count || position > 0xFFFFFFFFu)
        throw Assert_t(table.outOfRange, __FILE__, __LINE__);
    if (mdb_fbitbuf_init(workArea.trf_file, static_cast<std::uint32_t>(position), 0, &reader) !=
        MDB_STATUS_SUCCESS)
        throw Assert_t(table.noReader, __FILE__, __LINE__);
    std::uint32_t id = 0;
    if (!FetchBits(reader, 16, id))
        throw Assert_t("Can't get location id for location record", __FILE__, __LINE__);
    locationId = static_cast<std::uint16_t>(id);
    if (!FetchBits(reader, 8 * table.offsetBytes, infoOffset))
        throw Assert_t("Can't get info_offset for location record", __FILE__, __LINE__);
}
} // namespace trf
