#pragma once
// Reading operations on a source TRF file opened by the map engine (TRF_open): the header,
// country records, the map table, label lists, map info sections, record numbers and label
// strings. Every failure raises trf::Assert_t; the reader keeps no state of its own. The file
// is outside input: table extents, counts and positions are checked against the file and
// its tables before anything is read or allocated (docs/trf.md).

#include "MIC/TRF/trf_InfoRecordBase.h"
#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/sidefiles/mdb_Trf.h"

#include <cstdint>
#include <string>
#include <vector>

namespace trf
{
class LabelSet_t;

class TRF_Reader_t
{
public:
    // The kind of label a label list creates.
    enum LabelTypeEnum_t : std::uint8_t
    {
        ePlainLabel = 0,
        eRoadMainLabel = 1,
    };

    // Context of FindMapBscf: a file position and the work area.
    struct MapSearchContext_t
    {
        std::int32_t position;
        const TRF_wa_type* workArea;
    };

    virtual ~TRF_Reader_t() = default;

    // min(header length, 73) bytes, the rest 0. Also checks that the tables the header
    // names lie inside the file.
    static void ReadHeader(const TRF_wa_type& workArea, trf_pckd_trf_hdr_type& header);
    // A country record, its location offsets relative to the location table; its sub-tables
    // must lie inside the location table and its info offsets inside the info table.
    static void ReadCountryRec(const TRF_wa_type& workArea, std::uint16_t index,
                               trf_cntry_tbl_rec_type& country);
    // The map id of every map table record, in table order.
    static void GetMapIdList(const TRF_wa_type& workArea, std::vector<std::uint32_t>& ids);
    // The bytes of the info table in the ranges of the map table records of map id 0 and of
    // the given ids.
    static std::uint32_t GetInfoBytesForMapId(const TRF_wa_type& workArea,
                                              const std::vector<std::uint32_t>& mapIds);
    // One label list: the width code, then its entries appended to labels (elements of the
    // set); pad skips to the next byte boundary after it.
    static void ReadLabelLangRecords(const TRF_wa_type& workArea, mdb_fbitbuf_tag_type& reader,
                                     std::uint8_t& widthCode,
                                     std::vector<InfoRecordBase_t::LabelLang_t*>& labels,
                                     LabelSet_t& set, bool pad, LabelTypeEnum_t type);
    // One map info section: its flags M, extra size byte and record size, the records
    // appended to mapInfos. Records without an explicit map index take the map whose map
    // table range holds the section's first record.
    static void ReadMapInfoRecords(const TRF_wa_type& workArea, mdb_fbitbuf_tag_type& reader,
                                   std::uint16_t& mapInfoFlags, std::uint8_t& extraSize,
                                   std::uint32_t& recordSize,
                                   std::vector<InfoRecordBase_t::MapInfo_t>& mapInfos);
    // A byte-aligned record number of bytes(count) bytes; number is the value + 1.
    static void ReadVariableLengthRecordNum(mdb_fbitbuf_tag_type& reader, std::uint32_t count,
                                            std::uint32_t& number);
    // Appends the bytes of a NUL-terminated string (not its NUL), which must end within
    // maxLength bytes.
    static void ReadFileString(mdb_fbitbuf_tag_type& reader, std::string& text,
                               std::uint32_t maxLength);

    // bits(v): binary digits of v, at least 1. bytes(v): 1 below 256, 2 below 65,536, 3 up to
    // 16,777,215, else 4.
    static constexpr std::uint8_t GetRequiredBits(std::uint32_t value)
    {
        std::uint8_t bits = 1;
        while (value >>= 1)
            ++bits;
        return bits;
    }
    static constexpr std::uint8_t GetRequiredBytes(std::uint32_t value)
    {
        return value < 0x100 ? 1 : value < 0x10000 ? 2 : value <= 0xFFFFFF ? 3 : 4;
    }

    // Compare callback of mdb_binary_search over the map table: 0 when the position lies in
    // the range of record index, 1 before it, 2 after it.
    static mdb_bscf_rslt_type FindMapBscf(void* context, std::int32_t index);
};
} // namespace trf
