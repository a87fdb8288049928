/*
 * Reads and writes the info record of a road, including the optional extension behind its flags
 * byte, and copies main labels that consist of two strings. Init collects the label lists through
 * a shared LabelSet_t and turns to the main labels last, because the bit that makes them two-part
 * sits at the end of the record. Write repeats the field order of Init but takes the references
 * from the linked record pointers, which must be set first.
 */
#include "MIC/TRF/trf_InfoTableRoadRecord.h"

#include "MIC/TRF/trf_Assert.h"
#include "MIC/TRF/trf_BitReader.h"
#include "MIC/TRF/trf_LocationRecord.h"
#include "MIC/TRF/trf_Reader.h"
#include "MIC/TRF/trf_RoadRecord.h"
#include "MIC/TRF/trf_Writer.h"

#include <string>

namespace trf
{
void InfoTableRoadRecord_t::RoadMainLabelLang_t::CopyLabelTo(const TRF_wa_type& workArea,
                                                             const trf_pckd_trf_hdr_type& header,
                                                             TRF_Writer_t& writer)
{
    // When the masked bits are 0, a main label is stored as one string and the base class copy is
    // enough.
    if ((workArea.held_word69 & gcFlagsWxMask) == 0)
    {
        LabelLang_t::CopyLabelTo(workArea, header, writer);
        return;
    }
    mdb_fbitbuf_tag_type reader;
    const std::uint32_t left =
        StartCopy(workArea, header, writer, reader,
                  "Failed to initialize bit buffer while copying road labels");
    std::string first;
    TRF_Reader_t::ReadFileString(reader, first, left);
    std::string second;
    // The first string and its terminator are taken off the remaining length: with 20 bytes left
    // and a first string of 2 characters, 17 remain. This cannot wrap, since ReadFileString throws
    // unless the terminator lies within the limit.
    if (twoPart)
        TRF_Reader_t::ReadFileString(reader, second,
                                     left - static_cast<std::uint32_t>(first.size()) - 1);
    writer.WriteString(first);
    writer.WriteString(second);
}

void InfoTableRoadRecord_t::RoadMainLabelLang_t::NotePlainUse(LabelLang_t& label)
{
    // A plain list can be handed a main label, because the set returns the element already stored
    // under the same key. For an element created as plain the cast gives null and there is nothing
    // to note.
    auto* main = dynamic_cast<RoadMainLabelLang_t*>(&label);
    if (!main)
        return;
    // Covers a plain list that comes after the label was made two-part; the loop at the end of
    // Init covers the opposite order.
    if (main->twoPart)
        throw Assert_t("Unrecognized road label type", __FILE__, __LINE__);
    main->plainUse = true;
}

void InfoTableRoadRecord_t::Init(const TRF_wa_type& workArea, const trf_cntry_tbl_rec_type& country,
                                 const RoadRecord_t& road, LabelSet_t& labelSet)
{
    mdb_fbitbuf_tag_type reader;
    OpenInfoReader(workArea, country.info_offsets[1], road.infoOffset,
                   "Offset out of range while reading in road info record", reader);
    std::uint32_t value = 0;
    if (!FetchBits(reader, 8, value))
        throw Assert_t("Can't read flags for road info record", __FILE__, __LINE__);
    flags = static_cast<std::uint8_t>(value);
    // One bit of the source's flags applies to the three references alike, so it is evaluated once
    // and passed to each read.
    const bool plain = workArea.held_word69 & gcFlagPlainRoadRefs;
    posRoadRef = ReadReference(reader, flags & gcPosRoadRef, country.road_count, plain);
    negRoadRef = ReadReference(reader, flags & gcNegRoadRef, country.road_count, plain);
    locRef = ReadReference(reader, flags & gcLocRef, country.loc_count, plain);
    if (flags & gcMainLabels)
        TRF_Reader_t::ReadLabelLangRecords(workArea, reader, mainCode, mainLabels, labelSet, true,
                                           TRF_Reader_t::eRoadMainLabel);
    if (flags & gcSecondLabels)
        TRF_Reader_t::ReadLabelLangRecords(workArea, reader, secondCode, secondLabels, labelSet,
                                           true, TRF_Reader_t::ePlainLabel);
    if (flags & gcThirdLabels)
        TRF_Reader_t::ReadLabelLangRecords(workArea, reader, thirdCode, thirdLabels, labelSet, true,
                                           TRF_Reader_t::ePlainLabel);
    EndRead(reader);
    if (!(flags & gcExtension))
        return;
    if (!FetchBits(reader, 3, value))
        throw Assert_t("Can't read extended info flags for road info record", __FILE__, __LINE__);
    extFlags = static_cast<std::uint8_t>(value);
    if (extFlags & gcParentRoad)
    {
        // Unlike the references above, the parent is a plain 0-based index in just enough bits for
        // the highest one, 199 for 200 roads. That width can also hold values past the last road,
        // hence the range check below.
        if (!FetchBits(reader, TRF_Reader_t::GetRequiredBits(country.road_count - 1), value))
            throw Assert_t("Can't get parent reference for road info record", __FILE__, __LINE__);
        if (value >= country.road_count)
            throw Assert_t("Record reference out of range", __FILE__, __LINE__);
        parentIndex = value;
    }
    // The extension's lists are read without padding, so the next field starts at the very next
    // bit; the byte boundary is restored once, after ex2.
    if (extFlags & gcLabelsA)
        TRF_Reader_t::ReadLabelLangRecords(workArea, reader, codeA, labelsA, labelSet, false,
                                           TRF_Reader_t::ePlainLabel);
    if (extFlags & gcLabelsB)
        TRF_Reader_t::ReadLabelLangRecords(workArea, reader, codeB, labelsB, labelSet, false,
                                           TRF_Reader_t::ePlainLabel);
    // The width of ex2 comes from the source header bits, not from the record. Without gcEx2
    // nothing is read and ex2 keeps its initial 0, which ends Init below.
    if ((flags & gcEx2) && !FetchBits(reader, (workArea.held_word69 & gcFlagsWxMask) >> 2, ex2))
        throw Assert_t("Can't get ex2 flags for road info record", __FILE__, __LINE__);
    SkipToByteBoundary(reader);
    EndRead(reader);
    // Bit 0 of ex2 declares the main labels of this road two-part.
    if (!(ex2 & 1))
        return;
    for (LabelLang_t* label : mainLabels)
    {
        auto* main = dynamic_cast<RoadMainLabelLang_t*>(label);
        // The cast fails when a plain list put the label into the set first, and plainUse is set
        // when one named it later. As the element is shared, twoPart then holds for every record
        // that names the label.
        if (!main || main->plainUse)
            throw Assert_t("Unrecognized road label type", __FILE__, __LINE__);
        main->twoPart = true;
    }
}

void InfoTableRoadRecord_t::Write(utl::bit_buffer& bits, std::uint32_t recordLocation,
                                  std::uint32_t pointCount, std::uint32_t roadCount,
                                  const trf_pckd_trf_hdr_type& header)
{
    // Kept so that the offset to this record can be worked out when the records pointing to it are
    // written.
    recordLoc = recordLocation;
    bits.append_value(flags, 8);
    WriteReference(bits, flags & gcPosRoadRef, posRoad, roadCount,
                   "Positive road reference record index out of range!");
    WriteReference(bits, flags & gcNegRoadRef, negRoad, roadCount,
                   "Negative road reference record index out of range!");
    WriteReference(bits, flags & gcLocRef, location, pointCount,
                   "Location record index out of range!");
    if (flags & gcMainLabels)
        TRF_Writer_t::WriteLabelLangRecs(bits, mainCode, mainLabels, header, true);
    if (flags & gcSecondLabels)
        TRF_Writer_t::WriteLabelLangRecs(bits, secondCode, secondLabels, header, true);
    if (flags & gcThirdLabels)
        TRF_Writer_t::WriteLabelLangRecs(bits, thirdCode, thirdLabels, header, true);
    if (!(flags & gcExtension))
        return;
    bits.append_value(extFlags, 3);
    if (extFlags & gcParentRoad)
    {
        // The parent's position in the new file is written, so the pointer is needed here;
        // parentIndex still holds the source position.
        if (!parentRoad)
            throw Assert_t("Reference flagged but its record is not linked", __FILE__, __LINE__);
        bits.append_value(parentRoad->newIndex, TRF_Reader_t::GetRequiredBits(roadCount - 1));
    }
    if (extFlags & gcLabelsA)
        TRF_Writer_t::WriteLabelLangRecs(bits, codeA, labelsA, header, false);
    if (extFlags & gcLabelsB)
        TRF_Writer_t::WriteLabelLangRecs(bits, codeB, labelsB, header, false);
    // The target header sets the width here, whereas Init used the source's.
    if (flags & gcEx2)
        bits.append_value(ex2, header.Wx());
    bits.pad_to_byte();
}
} // namespace trf
