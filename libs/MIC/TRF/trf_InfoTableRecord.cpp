/*
 * Reads a point's info record bit by bit, trims its map info to the kept maps and writes the
 * record out again in the same field order. Init leaves the references as record numbers, while
 * Write takes them from the linked pointers, so the linking has to happen between the two.
 * StripUnneededMapLocs also belongs before Write, because it assigns the new map indexes and may
 * clear flag bits that decide what Write emits.
 */
#include "MIC/TRF/trf_InfoTableRecord.h"

#include "MIC/TRF/trf_AreaRecord.h"
#include "MIC/TRF/trf_Assert.h"
#include "MIC/TRF/trf_BitReader.h"
#include "MIC/TRF/trf_LocationRecord.h"
#include "MIC/TRF/trf_Reader.h"
#include "MIC/TRF/trf_RoadRecord.h"
#include "MIC/TRF/trf_Writer.h"

#include <algorithm>

namespace trf
{
void InfoTableRecord_t::Init(const TRF_wa_type& workArea, const trf_cntry_tbl_rec_type& country,
                             const LocationRecord_t& point, LabelSet_t& labelSet)
{
    mdb_fbitbuf_tag_type reader;
    OpenInfoReader(workArea, country.info_offsets[0], point.infoOffset,
                   "Offset out of range while reading info table record", reader);
    std::uint32_t value = 0;
    if (!FetchBits(reader, 8, value))
        throw Assert_t("Can't read flags for location info record", __FILE__, __LINE__);
    flags = static_cast<std::uint8_t>(value);
    // The fields carry no tags: the flags byte alone tells which are present, so this sequence
    // must stay the same as in Write.
    areaRef = ReadReference(reader, flags & gcAreaRef, country.area_count);
    roadRef = ReadReference(reader, flags & gcRoadRef, country.road_count);
    posLocRef = ReadReference(reader, flags & gcPosLocRef, country.loc_count);
    negLocRef = ReadReference(reader, flags & gcNegLocRef, country.loc_count);
    if (flags & gcLabels)
        TRF_Reader_t::ReadLabelLangRecords(workArea, reader, labelWidthCode, labels, labelSet, true,
                                           TRF_Reader_t::ePlainLabel);
    if (flags & gcMapInfo)
    {
        std::uint32_t recordSize = 0;
        TRF_Reader_t::ReadMapInfoRecords(workArea, reader, mapInfoFlags, extraSize, recordSize,
                                         mapInfos);
    }
    EndRead(reader);
    countryIndex = country.index;
}

void InfoTableRecord_t::Write(utl::bit_buffer& bits, std::uint32_t recordLocation,
                              const trf_pckd_trf_hdr_type& header, std::uint32_t pointCount,
                              std::uint32_t roadCount, std::uint32_t areaCount,
                              std::uint32_t mapCount, bool mapZero)
{
    recordLoc = recordLocation;
    bits.append_value(flags, 8);
    WriteReference(bits, flags & gcAreaRef, area, areaCount, "Area index is out of range!");
    WriteReference(bits, flags & gcRoadRef, road, roadCount, "Road index is out of range!");
    WriteReference(bits, flags & gcPosLocRef, posLoc, pointCount,
                   "Positive location ref record index is out of range!");
    WriteReference(bits, flags & gcNegLocRef, negLoc, pointCount,
                   "Negative location ref record index is out of range!");
    if (flags & gcLabels)
        TRF_Writer_t::WriteLabelLangRecs(bits, labelWidthCode, labels, header, true);
    if (!(flags & gcMapInfo))
        return;
    const std::uint32_t size = MapInfo_t::GetMapInfoSize(mapInfoFlags, header, mapCount);
    constexpr std::uint16_t sizeCodeMask = 0x7800;
    // Sizes 1 to 15 fit the four bits at 11 to 14 as size - 1: a size of 9 stores 8, which is
    // 0x4000 in the flags word.
    if (size >= 1 && size <= 15)
    {
        mapInfoFlags =
            static_cast<std::uint16_t>((mapInfoFlags & ~sizeCodeMask) | (size - 1) << 11);
        bits.append_value(mapInfoFlags, 16);
    }
    else
    {
        // All four size bits set announce an extra byte holding size - 16, so a size of 20 writes
        // 4 there and the reader adds the 16 back.
        mapInfoFlags = static_cast<std::uint16_t>(mapInfoFlags | sizeCodeMask);
        extraSize = static_cast<std::uint8_t>(size - 16);
        bits.append_value(mapInfoFlags, 16);
        bits.append_value(extraSize, 8);
    }
    for (std::size_t i = 0; i < mapInfos.size(); ++i)
    {
        // The leading bit is 1 on the last entry alone; the reader has no entry count and stops on
        // it.
        bits.append_value(i + 1 == mapInfos.size() ? 1 : 0, 1);
        mapInfos[i].Write(bits, mapInfoFlags, mapCount, mapZero, header);
    }
}

void InfoTableRecord_t::StripUnneededMapLocs(const std::vector<std::uint32_t>& sourceMapIds,
                                             const std::vector<std::uint32_t>& keptMapIds)
{
    std::vector<MapInfo_t> kept;
    for (MapInfo_t& info : mapInfos)
    {
        if (info.mapIndex >= sourceMapIds.size())
            continue;
        // The binary search relies on keptMapIds ascending. With source ids 10, 20, 30 and kept
        // ids 10, 30, an entry with mapIndex 2 gets newMapIndex 1, and one with mapIndex 1 is
        // dropped.
        const auto found =
            std::lower_bound(keptMapIds.begin(), keptMapIds.end(), sourceMapIds[info.mapIndex]);
        if (found == keptMapIds.end() || *found != sourceMapIds[info.mapIndex])
            continue;
        info.newMapIndex = static_cast<std::uint32_t>(found - keptMapIds.begin());
        kept.push_back(info);
    }
    mapInfos = std::move(kept);
    // With the flag left on, Write would emit a map info header with no entry after it to carry
    // the termination bit.
    if ((flags & gcMapInfo) && mapInfos.empty())
        flags &= static_cast<std::uint8_t>(~gcMapInfo);
    // An empty list also counts as one map; the predicate is then not run, so front() is not
    // reached.
    const bool oneMap = std::all_of(mapInfos.begin(), mapInfos.end(),
                                    [this](const MapInfo_t& info)
                                    { return info.newMapIndex == mapInfos.front().newMapIndex; });
    if (oneMap)
        mapInfoFlags &= static_cast<std::uint16_t>(~1u);
}
} // namespace trf
