/*
 * Decodes the parts of a TRF file that the record classes share: header, country records, map
 * table, label lists and map info sections. Table bounds are checked against the file size before
 * tables are used, since later code indexes the in-memory map table directly. The list readers
 * take a bit reader already placed by the caller and leave it behind what they consumed. Labels go
 * through a LabelSet_t, so records naming the same label get the same object, and map info without
 * an explicit index finds its map by searching the map table for its own file position.
 */
#include "MIC/TRF/trf_Reader.h"

#include "MIC/TRF/trf_Assert.h"
#include "MIC/TRF/trf_BitReader.h"
#include "MIC/TRF/trf_InfoTableRoadRecord.h"
#include "MIC/TRF/trf_LabelSet.h"
#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace trf
{
namespace
{
// The map table is searched in memory and its info offsets read from its records: every
// record must hold bytes(info table size) bytes of offset and a 4-byte map id.
void TrfCheckMapTable(const TRF_wa_type& wa)
{
    if (wa.map_count == 0)
        return;
    // A record is an offset of 1 to 4 bytes followed by the 4-byte id, hence 5 to 8 bytes. Other
    // functions subtract 4 from this size without checking again.
    if (wa.map_rec_size < 5 || wa.map_rec_size > 8)
        throw Assert_t("Invalid map record size in TRF file", __FILE__, __LINE__);
    if (!wa.map_tbl)
        throw Assert_t("Failed to get lock on map location cache buffer", __FILE__, __LINE__);
}

// Every table the header names lies inside the file, and no count derived from it wraps.
void TrfCheckTables(const TRF_wa_type& wa)
{
    // Seeking to the end yields the file size.
    const std::uint32_t end = mdb_fseek(wa.trf_file, 0, 2);
    if (end == 0xFFFFFFFF)
        throw Assert_t("Can't get the size of the TRF file", __FILE__, __LINE__);
    // The 64-bit sum keeps a large offset plus size from wrapping round to a small value that
    // would pass.
    const auto inside = [end](std::uint64_t offset, std::uint64_t size)
    { return offset + size <= end; };
    if (!inside(wa.loc_tbl_offset, wa.loc_tbl_size) ||
        !inside(wa.lbl_tbl_offset, wa.lbl_tbl_size) ||
        !inside(wa.info_tbl_offset, wa.info_tbl_size))
        throw Assert_t("TRF table lies outside the file", __FILE__, __LINE__);
    // Fields of these widths are read into 32-bit variables.
    if (wa.coord_bits > 32 || wa.held_byte22 > 32)
        throw Assert_t("Field width above 32 bits in TRF header", __FILE__, __LINE__);
    // Country and map numbers are handled as 16-bit values, so a table with more than 65535
    // records could not be counted correctly.
    if ((wa.cntry_rec_size != 0 && wa.cntry_tbl_size / wa.cntry_rec_size > 0xFFFF) ||
        (wa.map_rec_size != 0 && wa.map_tbl_size / wa.map_rec_size > 0xFFFF))
        throw Assert_t("Too many records in TRF table", __FILE__, __LINE__);
    if (!inside(wa.cntry_tbl_offset, std::uint64_t{wa.cntry_count} * wa.cntry_rec_size) ||
        !inside(wa.map_tbl_offset, std::uint64_t{wa.map_count} * wa.map_rec_size))
        throw Assert_t("TRF table lies outside the file", __FILE__, __LINE__);
    TrfCheckMapTable(wa);
}

// The map table record whose range holds the file position.
std::uint32_t TrfFindMapIndex(const TRF_wa_type& wa, std::uint64_t position)
{
    TrfCheckMapTable(wa);
    TRF_Reader_t::MapSearchContext_t context{static_cast<std::int32_t>(position), &wa};
    std::int32_t found = 0;
    // The map ranges do not overlap in an ordered table, so anything but exactly one match means
    // the position belongs to no map or the table is unusable.
    const std::uint32_t matches = mdb_binary_search(TRF_Reader_t::FindMapBscf, &context, 0,
                                                    std::int32_t{wa.map_count} - 1, &found);
    if (matches != 1)
        throw Assert_t("Problem locating map id by binary search", __FILE__, __LINE__);
    return static_cast<std::uint32_t>(found);
}
} // namespace

void TRF_Reader_t::ReadHeader(const TRF_wa_type& workArea, trf_pckd_trf_hdr_type& header)
{
    std::uint8_t length[2] = {};
    if (mdb_fread(workArea.trf_file, 0, length, 2, nullptr) != MDB_STATUS_SUCCESS)
        throw Assert_t("Failed to get header size from TRF file", __FILE__, __LINE__);
    // The file starts with its own header length. A shorter header leaves the remaining bytes zero
    // and a longer one is cut at gcHeaderSize; the second read starts at 0 again, so the length
    // bytes are part of the result.
    const std::uint32_t count = std::min<std::uint32_t>(mdb_le(length, 2), gcHeaderSize);
    std::memset(header.bytes, 0, sizeof header.bytes);
    if (count > 0 &&
        mdb_fread(workArea.trf_file, 0, header.bytes, count, nullptr) != MDB_STATUS_SUCCESS)
        throw Assert_t("Can't get TRF header from TRF file", __FILE__, __LINE__);
    TrfCheckTables(workArea);
}

void TRF_Reader_t::ReadCountryRec(const TRF_wa_type& workArea, std::uint16_t index,
                                  trf_cntry_tbl_rec_type& country)
{
    TrfCheckTables(workArea);
    country = {};
    country.index = index;
    // The engine only reads the work area.
    if (trf_get_cntry_rec(const_cast<TRF_wa_type*>(&workArea), &country) != 0)
        throw Assert_t("Failed to get country record from TRF file", __FILE__, __LINE__);
    // From here on the offsets are relative to the location table, and ReadIdAndOffset adds the
    // table's start back. With the table at 1000, a sub-table at 1240 becomes 240.
    country.loc_offset -= workArea.loc_tbl_offset;
    country.road_offset -= workArea.loc_tbl_offset;
    country.area_offset -= workArea.loc_tbl_offset;
    const auto within = [&workArea](std::uint32_t offset, std::uint32_t count, std::uint16_t size)
    { return std::uint64_t{offset} + std::uint64_t{count} * size <= workArea.loc_tbl_size; };
    if (!within(country.loc_offset, country.loc_count, country.loc_rec_size) ||
        !within(country.road_offset, country.road_count, country.road_rec_size) ||
        !within(country.area_offset, country.area_count, country.area_rec_size))
        throw Assert_t("Country record sub-table lies outside the location table", __FILE__,
                       __LINE__);
}

void TRF_Reader_t::GetMapIdList(const TRF_wa_type& workArea, std::vector<std::uint32_t>& ids)
{
    TrfCheckTables(workArea);
    ids.assign(workArea.map_count, 0);
    // The id is the last 4 bytes of a record, found by stepping back from the start of the next
    // one: with 7-byte records, record 2 covers bytes 14 to 20 and its id starts at 3 * 7 - 4 =
    // 17.
    for (std::uint32_t i = 0; i < workArea.map_count; ++i)
        ids[i] = mdb_le(workArea.map_tbl + std::size_t{i + 1} * workArea.map_rec_size - 4, 4);
}

std::uint32_t TRF_Reader_t::GetInfoBytesForMapId(const TRF_wa_type& workArea,
                                                 const std::vector<std::uint32_t>& mapIds)
{
    TrfCheckTables(workArea);
    const std::uint32_t size = workArea.info_tbl_size;
    const std::uint32_t offsetBytes = workArea.map_rec_size - 4u;
    // A map's info runs up to the start of the next map's, and the last one's up to the table end,
    // which is why an index past the last record yields the table size. Offsets beyond the table
    // are clamped to it.
    const auto offsetOf = [&workArea, offsetBytes, size](std::uint32_t i)
    {
        return i < workArea.map_count
                   ? std::min(mdb_le(workArea.map_tbl + std::size_t{i} * workArea.map_rec_size,
                                     offsetBytes),
                              size)
                   : size;
    };
    // Sorted once, so that a table of many maps is not searched once per map.
    std::vector<std::uint32_t> wanted = mapIds;
    std::sort(wanted.begin(), wanted.end());
    std::uint64_t total = 0;
    for (std::uint32_t i = 0; i < workArea.map_count; ++i)
    {
        const std::uint8_t* record = workArea.map_tbl + std::size_t{i} * workArea.map_rec_size;
        const std::uint32_t id = mdb_le(record + offsetBytes, 4);
        // The record with id 0 is counted whether or not the caller asked for it.
        if (id != 0 && !std::binary_search(wanted.begin(), wanted.end(), id))
            continue;
        // An unsorted table gives a record whose next one starts below it no bytes.
        const std::uint32_t from = offsetOf(i);
        const std::uint32_t to = offsetOf(i + 1);
        // With starts 0, 100 and 250 in a table of 400 bytes, wanting the second and third map
        // adds 150 + 150 = 300.
        if (to > from)
            total += to - from;
    }
    // In an unsorted table the ranges can overlap and add up to more than the table, so the sum is
    // capped at its size.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(total, size));
}

void TRF_Reader_t::ReadLabelLangRecords(const TRF_wa_type& workArea, mdb_fbitbuf_tag_type& reader,
                                        std::uint8_t& widthCode,
                                        std::vector<InfoRecordBase_t::LabelLang_t*>& labels,
                                        LabelSet_t& set, bool pad, LabelTypeEnum_t type)
{
    // Checked before anything is read, so the else branch further down can only mean a road main
    // label.
    if (type != ePlainLabel && type != eRoadMainLabel)
        throw Assert_t("Unrecognized label type", __FILE__, __LINE__);
    std::uint32_t code = 0;
    if (!FetchBits(reader, 2, code))
        throw Assert_t("Failed to read in labels for location info record", __FILE__, __LINE__);
    widthCode = static_cast<std::uint8_t>(code);
    // The id width follows from the size of the source's label table, as ids are positions inside
    // it.
    const std::uint32_t idBits = GetRequiredBits(workArea.lbl_tbl_size);
    const std::uint64_t infoEnd =
        (std::uint64_t{workArea.info_tbl_offset} + workArea.info_tbl_size) * 8;
    for (std::uint32_t last = 0; last == 0;)
    {
        std::uint32_t language = 0;
        std::uint32_t id = 0;
        // The language takes twice the code in bits, so code 2 means 4 bits and code 0 leaves no
        // language field. The bit after the id ends the list.
        if (!FetchBits(reader, 2 * code, language) || !FetchBits(reader, idBits, id) ||
            !FetchBits(reader, 1, last))
            throw Assert_t("Failed to read in labels for location info record", __FILE__, __LINE__);
        if (id >= workArea.lbl_tbl_size)
            throw Assert_t("Label ID beyond the label table", __FILE__, __LINE__);
        // The list has no count, so this keeps a missing end bit from carrying the loop into
        // whatever follows the info table.
        if (BitPosition(reader) > infoEnd)
            throw Assert_t("Label list runs past the info table", __FILE__, __LINE__);
        const auto lang = static_cast<std::uint8_t>(language);
        std::unique_ptr<InfoRecordBase_t::LabelLang_t> label;
        if (type == ePlainLabel)
            label = std::make_unique<InfoRecordBase_t::LabelLang_t>(lang, id);
        else
            label = std::make_unique<InfoTableRoadRecord_t::RoadMainLabelLang_t>(lang, id);
        // For a known key the set returns the element it already has, which may have been created
        // for the other label type.
        labels.push_back(set.insert(std::move(label)).first);
        // Must look at the element the set returned, not the new one, because that may be a road
        // main label that a plain list now names too.
        if (type == ePlainLabel)
            InfoTableRoadRecord_t::RoadMainLabelLang_t::NotePlainUse(*labels.back());
    }
    // Lists inside a road's extension are read with pad false, as their next field follows at the
    // next bit.
    if (pad)
        SkipToByteBoundary(reader);
}

void TRF_Reader_t::ReadMapInfoRecords(const TRF_wa_type& workArea, mdb_fbitbuf_tag_type& reader,
                                      std::uint16_t& mapInfoFlags, std::uint8_t& extraSize,
                                      std::uint32_t& recordSize,
                                      std::vector<InfoRecordBase_t::MapInfo_t>& mapInfos)
{
    std::uint32_t m = 0;
    if (!FetchBits(reader, 16, m))
        throw Assert_t("Can't read map info flags in location info record", __FILE__, __LINE__);
    mapInfoFlags = static_cast<std::uint16_t>(m);
    extraSize = 0;
    // With this coding the record size sits in bits 11 to 14: 8 means 9 bytes, and 15 means that a
    // further byte follows, where 4 stands for 20 bytes. Otherwise the size has to be worked out
    // by ReadOldMapInfoSz.
    if (workArea.held_word69 & gcFlagMapInfoSizeCoding)
    {
        recordSize = (m >> 11 & 0xF) + 1;
        if (recordSize == 16)
        {
            std::uint32_t extra = 0;
            if (!FetchBits(reader, 8, extra))
                throw Assert_t("Can't read extra map info size byte in location info record",
                               __FILE__, __LINE__);
            extraSize = static_cast<std::uint8_t>(extra);
            recordSize = extra + 16;
        }
    }
    else
        recordSize = InfoRecordBase_t::MapInfo_t::ReadOldMapInfoSz(workArea, reader, mapInfoFlags);

    // Both widths are stored less one in five bits and so range from 1 to 32. Flags of 0x0147 give
    // 4 bits per aseg value, 6 bits per bounding value and, through bit 0, an explicit map index.
    const std::uint32_t asegBits = (m >> 1 & 0x1F) + 1;
    const std::uint32_t boundsBits = (m >> 6 & 0x1F) + 1;
    const std::uint32_t indexBits = GetRequiredBits(workArea.map_count);
    const std::uint64_t infoEnd = std::uint64_t{workArea.info_tbl_offset} + workArea.info_tbl_size;
    std::uint32_t sectionMap = 0;
    for (bool first = true;; first = false)
    {
        const std::uint64_t start = BitPosition(reader) / 8;
        // The whole record is checked up front, so a bad size is caught before its fields are
        // read.
        if (start + recordSize > infoEnd)
            throw Assert_t("Map info record runs past the info table", __FILE__, __LINE__);
        InfoRecordBase_t::MapInfo_t info;
        std::uint32_t last = 0;
        if (!FetchBits(reader, 1, last))
            throw Assert_t("Can't read termination bit for map info record", __FILE__, __LINE__);
        if (m & 1)
        {
            if (!FetchBits(reader, indexBits, info.mapIndex))
                throw Assert_t("Can't read map index in map info record", __FILE__, __LINE__);
        }
        else
        {
            // Without explicit indexes the whole section belongs to the map whose info range
            // contains it, so the search is made once, for the first record.
            if (first)
                sectionMap = TrfFindMapIndex(workArea, start);
            info.mapIndex = sectionMap;
        }
        std::uint32_t direction = 0;
        if (!FetchBits(reader, 1, direction))
            throw Assert_t("Can't read direction bit in map info record", __FILE__, __LINE__);
        info.direction = static_cast<std::uint8_t>(direction);
        if (!FetchBits(reader, workArea.held_byte22, info.linkId))
            throw Assert_t("Can't read link id in map info record", __FILE__, __LINE__);
        if (!FetchBits(reader, asegBits, info.startAseg))
            throw Assert_t("Can't get starting aseg idx for map info record", __FILE__, __LINE__);
        if (!FetchBits(reader, asegBits, info.endAseg))
            throw Assert_t("Can't get ending aseg for map info record", __FILE__, __LINE__);
        for (std::uint32_t& value : info.bounds)
            if (!FetchBits(reader, boundsBits, value))
                throw Assert_t("Can't get bounding box value for map info", __FILE__, __LINE__);
        mapInfos.push_back(info);
        if (last)
            break;
        // The next record is reached from the start and size of this one, not from where its
        // fields ended, which skips any bits left over.
        if (!MoveToByte(reader, static_cast<std::uint32_t>(start + recordSize)))
            throw Assert_t("Can't move to next map info record", __FILE__, __LINE__);
    }
}

void TRF_Reader_t::ReadVariableLengthRecordNum(mdb_fbitbuf_tag_type& reader, std::uint32_t count,
                                               std::uint32_t& number)
{
    std::uint32_t value = 0;
    // The number is stored 0-based in as many whole bytes as the record count needs. It is
    // returned plus one, so a stored 0 becomes 1.
    if (!FetchBits(reader, 8u * GetRequiredBytes(count), value))
        throw Assert_t("Failed to read in variable sized index", __FILE__, __LINE__);
    // + 1 would wrap to 0.
    if (value == 0xFFFFFFFF)
        throw Assert_t("Record number out of range", __FILE__, __LINE__);
    number = value + 1;
}

void TRF_Reader_t::ReadFileString(mdb_fbitbuf_tag_type& reader, std::string& text,
                                  std::uint32_t maxLength)
{
    for (std::uint32_t i = 0;; ++i)
    {
        // The limit includes the terminator: with 4 bytes, three characters and a zero fit, while
        // a fourth character raises the error. Characters are appended, so the caller passes an
        // empty string.
        if (i == maxLength)
            throw Assert_t("Label runs past the end of the label table", __FILE__, __LINE__);
        std::uint32_t byte = 0;
        if (!FetchBits(reader, 8, byte))
            throw Assert_t("Can't get character for label from old trf", __FILE__, __LINE__);
        if (byte == 0)
            return;
        text.push_back(static_cast<char>(byte));
    }
}

mdb_bscf_rslt_type TRF_Reader_t::FindMapBscf(void* context, std::int32_t index)
{
    const auto& search = *static_cast<const MapSearchContext_t*>(context);
    const TRF_wa_type& wa = *search.workArea;
    if (index < 0 || index >= wa.map_count)
        throw Assert_t("Index out of range in map table", __FILE__, __LINE__);
    // Must agree with the offset part of the record size, or the id bytes would be read as part of
    // the offset.
    const std::uint32_t offsetBytes = GetRequiredBytes(wa.info_tbl_size);
    const auto startOf = [&wa, offsetBytes](std::int32_t i)
    {
        return static_cast<std::int32_t>(
            mdb_le(wa.map_tbl + std::size_t(i) * wa.map_rec_size, offsetBytes) +
            wa.info_tbl_offset);
    };
    // Starts are file positions here, as is the searched one. With maps starting at 1000, 1500 and
    // 2200, position 1700 matches index 1, and 900 matches nothing.
    if (search.position < startOf(index))
        return MDB_BSCF_BEFORE;
    // The last map has no upper bound of its own. A map with the same start as its successor holds
    // no bytes and does not match, so the search moves on to the later one.
    if (index == wa.map_count - 1 || search.position < startOf(index + 1))
        return MDB_BSCF_MATCH;
    return MDB_BSCF_AFTER;
}
} // namespace trf
