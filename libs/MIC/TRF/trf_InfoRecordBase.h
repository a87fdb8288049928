#pragma once
// The base of the info records, with the two parts they share: a map info record of a point
// and one label entry of a label list.

#include "MIC/TRF/trf_Header.h"
#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/sidefiles/mdb_Trf.h"
#include "UTL/utl_bit_buffer.h"

#include <cstdint>

namespace trf
{
class TRF_Writer_t;

// Marks a reference, a record location or a label id not (yet) known.
constexpr std::uint32_t gcNone = 0xFFFFFFFF;

class InfoRecordBase_t
{
public:
    // One map info record of a location info record.
    class MapInfo_t
    {
    public:
        virtual ~MapInfo_t() = default;

        // Appends the record after its last bit: the map index when M bit 0 is set (the new
        // map index, + 1 when the new map table starts with the map-0 record; it must be
        // below mapCount), then the fields in the widths of M and the header, then pad.
        void Write(utl::bit_buffer& bits, std::uint16_t mapInfoFlags, std::uint32_t mapCount,
                   bool mapZero, const trf_pckd_trf_hdr_type& header) const;

        // The bytes of one record of a section with these flags, link id width and map count.
        static std::uint32_t GetMapInfoSize(std::uint16_t mapInfoFlags,
                                            const trf_pckd_trf_hdr_type& header,
                                            std::uint32_t mapCount);
        static std::uint32_t MapInfoSize(std::uint16_t mapInfoFlags, std::uint32_t linkIdBits,
                                         std::uint32_t mapCount);
        // The record size of the older coding, read after M: it must equal the size of the
        // widths (code 15 of a size other than 16 is followed by the extra byte).
        static std::uint32_t ReadOldMapInfoSz(const TRF_wa_type& workArea,
                                              mdb_fbitbuf_tag_type& reader,
                                              std::uint16_t mapInfoFlags);

        // Position in the source map table.
        std::uint32_t mapIndex = 0;
        std::uint8_t direction = 0;
        std::uint32_t linkId = 0;
        std::uint32_t startAseg = 0;
        std::uint32_t endAseg = 0;
        std::uint32_t bounds[4] = {};
        // Position among the kept maps.
        std::uint32_t newMapIndex = 0;
    };

    // One entry of a label list: a label of the source label table in one language.
    class LabelLang_t
    {
    public:
        LabelLang_t(std::uint8_t languageId, std::uint32_t sourceLabelId)
            : languageId(languageId), sourceLabelId(sourceLabelId)
        {
        }
        virtual ~LabelLang_t() = default;

        // Copies the label's string from the source label table to the writer's position,
        // which becomes its new label id (relative to the new header's label table offset).
        virtual void CopyLabelTo(const TRF_wa_type& workArea, const trf_pckd_trf_hdr_type& header,
                                 TRF_Writer_t& writer);
        // Appends the language id in languageBits (none when 0) and the new label id in
        // bits(label table size) of the header; without the entry's last bit.
        void Write(utl::bit_buffer& bits, std::uint32_t languageBits,
                   const trf_pckd_trf_hdr_type& header) const;

        std::uint8_t languageId;
        std::uint32_t sourceLabelId;
        std::uint32_t newLabelId = gcNone;

    protected:
        // Sets the new label id, places a reader on the source string and returns the bytes
        // the label table holds from there.
        std::uint32_t StartCopy(const TRF_wa_type& workArea, const trf_pckd_trf_hdr_type& header,
                                TRF_Writer_t& writer, mdb_fbitbuf_tag_type& reader,
                                const char* failure);
    };

    virtual ~InfoRecordBase_t() = default;
    // The file position at which Write was called; gcNone until then.
    virtual std::uint32_t GetRecordLoc() const { return recordLoc; }

    std::uint8_t flags = 0;
    // The bytes Init read, from the record's first byte to the last one it took bits from.
    // Info records of one file do not overlap, so a trim sums these to notice records that
    // share their bytes.
    std::uint32_t readBytes = 0;

protected:
    // Places the reader on the info record at the country's info offset of its kind plus
    // the record's own offset, which must lie inside the info table.
    void OpenInfoReader(const TRF_wa_type& workArea, std::uint32_t countryInfoOffset,
                        std::uint32_t recordInfoOffset, const char* outOfRange,
                        mdb_fbitbuf_tag_type& reader);
    // Sets readBytes from where the reader stands.
    void EndRead(const mdb_fbitbuf_tag_type& reader);
    // A record number of a kind with count records when present (number + 1), else gcNone;
    // older files store road info references + 2 (plainNumbers false).
    static std::uint32_t ReadReference(mdb_fbitbuf_tag_type& reader, bool present,
                                       std::uint32_t count, bool plainNumbers = true);
    // Appends the new index of a flagged reference in bytes(count) bytes; a flagged
    // reference without a linked target raises, since leaving it out would shift every
    // later field.
    template <typename Record_t>
    static void WriteReference(utl::bit_buffer& bits, bool flagged, const Record_t* target,
                               std::uint32_t count, const char* outOfRange)
    {
        if (flagged)
            WriteIndex(bits, target ? target->newIndex : gcNone, target != nullptr, count,
                       outOfRange);
    }
    static void WriteIndex(utl::bit_buffer& bits, std::uint32_t index, bool linked,
                           std::uint32_t count, const char* outOfRange);
    std::uint32_t recordLoc = gcNone;

private:
    std::uint32_t mReadStart = 0;
};
} // namespace trf
