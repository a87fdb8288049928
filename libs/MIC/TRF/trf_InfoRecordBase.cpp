/*
 * Holds the steps the info records share: opening a reader inside the info table, checking
 * references both ways, and coding map info entries and label entries. Reading starts with
 * OpenInfoReader, which notes the start byte, and ends with EndRead, which turns it into
 * readBytes. On the writing side a label is first copied to the new label table, which gives it
 * its new id, and only then can its entry be written. The entry widths come from the header and
 * the counts passed in, so these must be final before any record is written.
 */
#include "MIC/TRF/trf_InfoRecordBase.h"

#include "MIC/TRF/trf_Assert.h"
#include "MIC/TRF/trf_BitReader.h"
#include "MIC/TRF/trf_Reader.h"
#include "MIC/TRF/trf_Writer.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <string>

namespace trf
{
void InfoRecordBase_t::OpenInfoReader(const TRF_wa_type& workArea, std::uint32_t countryInfoOffset,
                                      std::uint32_t recordInfoOffset, const char* outOfRange,
                                      mdb_fbitbuf_tag_type& reader)
{
    // Added in 64 bits, so two large offsets cannot wrap round to a small value that passes the
    // check.
    const std::uint64_t relative = std::uint64_t{countryInfoOffset} + recordInfoOffset;
    if (relative >= workArea.info_tbl_size)
        throw Assert_t(outOfRange, __FILE__, __LINE__);
    mReadStart = static_cast<std::uint32_t>(workArea.info_tbl_offset + relative);
    if (mdb_fbitbuf_init(workArea.trf_file, mReadStart, 0, &reader) != MDB_STATUS_SUCCESS)
        throw Assert_t("Failed to initialize bit buffer while reading location info record",
                       __FILE__, __LINE__);
}

void InfoRecordBase_t::EndRead(const mdb_fbitbuf_tag_type& reader)
{
    // Rounds up, so a byte of which only some bits were read counts as whole.
    readBytes = static_cast<std::uint32_t>((BitPosition(reader) + 7) / 8 - mReadStart);
}

std::uint32_t InfoRecordBase_t::ReadReference(mdb_fbitbuf_tag_type& reader, bool present,
                                              std::uint32_t count, bool plainNumbers)
{
    if (!present)
        return gcNone;
    std::uint32_t number = 0;
    TRF_Reader_t::ReadVariableLengthRecordNum(reader, count, number);
    if (!plainNumbers)
    {
        // Stored as record number + 2: 0 and 1 name no record.
        if (number < 3)
            throw Assert_t("Record reference out of range", __FILE__, __LINE__);
        number -= 2;
    }
    // Accepts 1 to count. A number of 0 wraps to 0xFFFFFFFF here and fails as well. With count 5,
    // the + 2 coding stores the last record as 7, which becomes 5.
    if (number - 1 >= count)
        throw Assert_t("Record reference out of range", __FILE__, __LINE__);
    return number;
}

void InfoRecordBase_t::WriteIndex(utl::bit_buffer& bits, std::uint32_t index, bool linked,
                                  std::uint32_t count, const char* outOfRange)
{
    // Tested before the range so that a missing link, whose index is gcNone, gets its own message.
    if (!linked)
        throw Assert_t("Reference flagged but its record is not linked", __FILE__, __LINE__);
    // The index written is 0-based, unlike the 1-based number ReadReference returns. A count of 0
    // rejects every index.
    if (index >= count)
        throw Assert_t(outOfRange, __FILE__, __LINE__);
    bits.append_value(index, 8u * TRF_Reader_t::GetRequiredBytes(count));
}

void InfoRecordBase_t::MapInfo_t::Write(utl::bit_buffer& bits, std::uint16_t mapInfoFlags,
                                        std::uint32_t mapCount, bool mapZero,
                                        const trf_pckd_trf_hdr_type& header) const
{
    if (mapInfoFlags & 1)
    {
        // A map-0 record at the front of the new map table moves each kept map up by one place.
        const std::uint32_t index = mapZero ? newMapIndex + 1 : newMapIndex;
        if (index >= mapCount)
            throw Assert_t("Map index too large!", __FILE__, __LINE__);
        bits.append_value(index, TRF_Reader_t::GetRequiredBits(mapCount));
    }
    // M stores both widths less one, in bits 1-5 and 6-10, so each is 1 to 32. M = 0xC6 gives 4
    // and 4.
    const std::uint32_t asegBits = (mapInfoFlags >> 1 & 0x1F) + 1u;
    const std::uint32_t boundsBits = (mapInfoFlags >> 6 & 0x1F) + 1u;
    bits.append_value(direction, 1);
    bits.append_value(linkId, header.LinkIdBits());
    bits.append_value(startAseg, asegBits);
    bits.append_value(endAseg, asegBits);
    for (std::uint32_t value : bounds)
        bits.append_value(value, boundsBits);
    bits.pad_to_byte();
}

std::uint32_t InfoRecordBase_t::MapInfo_t::MapInfoSize(std::uint16_t mapInfoFlags,
                                                       std::uint32_t linkIdBits,
                                                       std::uint32_t mapCount)
{
    // The 2 stands for the record's last bit, which the caller appends ahead of Write, and the
    // direction bit.
    const std::uint32_t indexBits =
        (mapInfoFlags & 1) ? TRF_Reader_t::GetRequiredBits(mapCount) + 2u : 2u;
    // Masking with 0x3E without shifting gives twice the stored aseg width, so adding 2 makes two
    // full fields; the bounds part makes four in the same way. M = 0xC6 with 32 link id bits gives
    // 8 + 16 + 32 + 2 = 58 bits, rounded up to 8 bytes. A field added to Write must be added here
    // too.
    return ((mapInfoFlags & 0x3Eu) + 2 + 4 * (mapInfoFlags >> 6 & 0x1Fu) + 4 + linkIdBits +
            indexBits + 7) /
           8;
}

std::uint32_t InfoRecordBase_t::MapInfo_t::GetMapInfoSize(std::uint16_t mapInfoFlags,
                                                          const trf_pckd_trf_hdr_type& header,
                                                          std::uint32_t mapCount)
{
    return MapInfoSize(mapInfoFlags, header.LinkIdBits(), mapCount);
}

std::uint32_t InfoRecordBase_t::MapInfo_t::ReadOldMapInfoSz(const TRF_wa_type& workArea,
                                                            mdb_fbitbuf_tag_type& reader,
                                                            std::uint16_t mapInfoFlags)
{
    const std::uint32_t computed =
        MapInfoSize(mapInfoFlags, workArea.held_byte22, workArea.map_count);
    // Bits 11-14 hold the size less one, which covers 1 to 16.
    std::uint32_t coded = (mapInfoFlags >> 11 & 0xFu) + 1;
    // Code 15 is ambiguous, and the computed size settles it: a size of 16 has no extra byte, and
    // reading one would take the first byte of what follows. A size of 20 is stored as code 15 and
    // an extra byte of 4.
    if (coded == 16 && computed != 16)
    {
        std::uint32_t extra = 0;
        if (!FetchBits(reader, 8, extra))
            throw Assert_t("Failed to read map info size", __FILE__, __LINE__);
        coded = extra + 16;
    }
    if (coded != computed)
        throw Assert_t("Invalid map info size in source TRF file", __FILE__, __LINE__);
    return computed;
}

std::uint32_t InfoRecordBase_t::LabelLang_t::StartCopy(const TRF_wa_type& workArea,
                                                       const trf_pckd_trf_hdr_type& header,
                                                       TRF_Writer_t& writer,
                                                       mdb_fbitbuf_tag_type& reader,
                                                       const char* failure)
{
    // Has to be taken before the string is written, since writing moves the writer's position on.
    newLabelId = writer.GetCurrentSize() - header.LabelTableOffset();
    if (sourceLabelId >= workArea.lbl_tbl_size ||
        mdb_fbitbuf_init(workArea.trf_file, workArea.lbl_tbl_offset + sourceLabelId, 0, &reader) !=
            0)
        throw Assert_t(failure, __FILE__, __LINE__);
    // Cannot wrap, because the check above keeps the id below the table size. CopyLabelTo passes
    // it on as the limit for the string.
    return workArea.lbl_tbl_size - sourceLabelId;
}

void InfoRecordBase_t::LabelLang_t::CopyLabelTo(const TRF_wa_type& workArea,
                                                const trf_pckd_trf_hdr_type& header,
                                                TRF_Writer_t& writer)
{
    mdb_fbitbuf_tag_type reader;
    const std::uint32_t left = StartCopy(workArea, header, writer, reader,
                                         "Failed to initialize bit buffer while copying label");
    std::string text;
    TRF_Reader_t::ReadFileString(reader, text, left);
    writer.WriteString(text);
}

void InfoRecordBase_t::LabelLang_t::Write(utl::bit_buffer& bits, std::uint32_t languageBits,
                                          const trf_pckd_trf_hdr_type& header) const
{
    if (languageBits != 0)
    {
        if (TRF_Reader_t::GetRequiredBits(languageId) > languageBits)
            throw Assert_t("Lang ID too large!", __FILE__, __LINE__);
        bits.append_value(languageId, languageBits);
    }
    // Also catches a label that was never copied: its id is still gcNone, which is not below any
    // table size.
    if (newLabelId >= header.LabelTableSize())
        throw Assert_t("Label ID too large!", __FILE__, __LINE__);
    bits.append_value(newLabelId, TRF_Reader_t::GetRequiredBits(header.LabelTableSize()));
}
} // namespace trf
