/*
 * Reads an area's info record and writes it again in the same field order: flags, four corners,
 * then the label list and the parent if flagged. Init keeps the parent only as a source index.
 * Before Write, parentArea must be linked, the written areas must have their new indexes and the
 * labels their new ids.
 */
#include "MIC/TRF/trf_InfoTableAreaRecord.h"

#include "MIC/TRF/trf_AreaRecord.h"
#include "MIC/TRF/trf_Assert.h"
#include "MIC/TRF/trf_BitReader.h"
#include "MIC/TRF/trf_Reader.h"
#include "MIC/TRF/trf_Writer.h"

namespace trf
{
void InfoTableAreaRecord_t::Init(const TRF_wa_type& workArea, const trf_cntry_tbl_rec_type& country,
                                 const AreaRecord_t& area, LabelSet_t& labelSet)
{
    mdb_fbitbuf_tag_type reader;
    OpenInfoReader(workArea, country.info_offsets[2], area.infoOffset,
                   "Invalid offset while reading in area info record", reader);
    std::uint32_t value = 0;
    if (!FetchBits(reader, 8, value))
        throw Assert_t("Can't read flags for area info record", __FILE__, __LINE__);
    flags = static_cast<std::uint8_t>(value);
    static const char* const cornerFailures[4] = {"Can't get NEC latitude for area info record",
                                                  "Can't get NEC longitude for area info record",
                                                  "Can't get SEC latitude for area info record",
                                                  "Can't get SEC longitude for area info record"};
    // Nothing is scaled: the values are kept as read in country.count bits, and Write appends them
    // in newCountry.count bits.
    for (int i = 0; i < 4; ++i)
        if (!FetchBits(reader, country.count, corners[i]))
            throw Assert_t(cornerFailures[i], __FILE__, __LINE__);
    // The four corners may end inside a byte, and what follows starts on a fresh one. Write pads
    // at the same point.
    SkipToByteBoundary(reader);
    if (flags & gcLabels)
        TRF_Reader_t::ReadLabelLangRecords(workArea, reader, labelWidthCode, labels, labelSet, true,
                                           TRF_Reader_t::ePlainLabel);
    if (flags & gcParentArea)
    {
        // The width is that of the highest index, not of the count. Five areas have 4 as their
        // highest index, which takes 3 bits.
        if (!FetchBits(reader, TRF_Reader_t::GetRequiredBits(country.area_count - 1), value))
            throw Assert_t("Can't get parent reference for area info record", __FILE__, __LINE__);
        // Needed because the field can hold more than the valid indexes: 3 bits reach 7 where only
        // 0 to 4 exist.
        if (value >= country.area_count)
            throw Assert_t("Record reference out of range", __FILE__, __LINE__);
        parentIndex = value;
    }
    EndRead(reader);
}

void InfoTableAreaRecord_t::Write(utl::bit_buffer& bits, std::uint32_t recordLocation,
                                  const trf_pckd_trf_hdr_type& header,
                                  const trf_cntry_tbl_rec_type& newCountry)
{
    // AreaRecord_t::GetNewInfoOff returns this value, so the info record has to be written before
    // its area's offset is asked for.
    recordLoc = recordLocation;
    bits.append_value(flags, 8);
    for (std::uint32_t corner : corners)
        bits.append_value(corner, newCountry.count);
    bits.pad_to_byte();
    if (flags & gcLabels)
        TRF_Writer_t::WriteLabelLangRecs(bits, labelWidthCode, labels, header, true);
    if (flags & gcParentArea)
    {
        // The parent's position among the written areas, which need not be its source one.
        if (!parentArea)
            throw Assert_t("Reference flagged but its record is not linked", __FILE__, __LINE__);
        // Also keeps the width below sound: with an area count of 0 every index is rejected before
        // the count less one could wrap.
        if (parentArea->newIndex >= newCountry.area_count)
            throw Assert_t("Parent area index out of range!", __FILE__, __LINE__);
        bits.append_value(parentArea->newIndex,
                          TRF_Reader_t::GetRequiredBits(newCountry.area_count - 1));
    }
    bits.pad_to_byte();
}
} // namespace trf
