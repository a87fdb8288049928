#pragma once
// The records of the location table: points, roads and areas of one country, each a location
// id and the offset of its info record.

#include "MIC/TRF/trf_Header.h"
#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/sidefiles/mdb_Trf.h"
#include "UTL/utl_bit_buffer.h"

#include <cstdint>

namespace trf
{
class LocationBase_t
{
public:
    virtual ~LocationBase_t() = default;
    // The file position of the record's written info record; none here.
    virtual std::uint32_t GetNewInfoOff() const;

    // Appends a road or area record: location id, the info offset relative to the country's
    // info offset of its kind in offsetBytes bytes, pad.
    void Write(utl::bit_buffer& bits, std::uint32_t countryInfoOffset, std::uint32_t offsetBytes,
               const trf_pckd_trf_hdr_type& header) const;

    std::uint16_t locationId = 0;
    // As read: relative to the country's info offset of this kind.
    std::uint32_t infoOffset = 0;
    // Position in the written country sub-table.
    std::uint32_t newIndex = 0;

protected:
    // Places the reader on record index of a sub-table and reads the location id and the
    // info offset.
    struct SubTable_t
    {
        std::uint32_t offset;
        std::uint32_t count;
        std::uint16_t recordSize;
        std::uint32_t offsetBytes;
        const char* outOfRange;
        const char* noReader;
    };
    void ReadIdAndOffset(const TRF_wa_type& workArea, const SubTable_t& table, std::uint32_t index,
                         mdb_fbitbuf_tag_type& reader);
};

// Records of one kind and country by location id.
struct LocLessThan_t
{
    bool operator()(const LocationBase_t* a, const LocationBase_t* b) const
    {
        return a->locationId < b->locationId;
    }
};
} // namespace trf
