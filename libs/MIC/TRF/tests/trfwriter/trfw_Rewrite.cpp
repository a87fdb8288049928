/*
 * Reads a whole TRF file into records and writes it out again through the production reader and
 * writer. ReadAll loads each country and turns record references into pointers. WriteAll then
 * writes labels, info records, location, map and country tables in that order. Both must be given
 * the same wa, because WriteAll still takes labels and map ranges from the source. Offsets found
 * while writing go into the country records and the header, which is why country records come last
 * and the header is written a second time at the end.
 */
#include "trfwriter/trfw_Rewrite.h"

#include "MIC/TRF/trf_Reader.h"

#include <algorithm>
#include <tuple>

namespace trfw
{
namespace
{
// References count from 1, so reference 1 is records[0], and gcNone gives a null pointer. A
// reference past the end throws std::out_of_range. The result doesn't own the record; the vector
// does.
template <typename Record_t>
Record_t* RewriteTarget(std::vector<std::unique_ptr<Record_t>>& records, std::uint32_t reference)
{
    return reference == trf::gcNone ? nullptr : records.at(reference - 1).get();
}

// One info record of any kind, by its source position.
struct RewriteInfo_t
{
    // Offset in the source info table, the main sort key.
    std::uint32_t source;
    std::size_t country;
    // 0 for points, 1 for roads, 2 for areas; also the index into info_offsets.
    int kind;
    std::size_t index;
};
} // namespace

// Works in two passes per country: first all records and their info records, then the links
// between them, as a record may refer to one that is read later. Records are held by unique_ptr,
// so the pointers stay valid while the vectors grow.
void ReadAll(const TRF_wa_type& wa, ReadFile_t& file)
{
    trf::TRF_Reader_t::ReadHeader(wa, file.header);
    trf::TRF_Reader_t::GetMapIdList(wa, file.mapIds);
    file.countries.resize(wa.cntry_count);
    for (std::uint16_t k = 0; k < wa.cntry_count; ++k)
    {
        ReadCountry_t& c = file.countries[k];
        trf::TRF_Reader_t::ReadCountryRec(wa, k, c.record);
        c.points.reserve(c.record.loc_count);
        c.pointInfos.reserve(c.record.loc_count);
        for (std::uint32_t i = 0; i < c.record.loc_count; ++i)
        {
            c.points.push_back(std::make_unique<trf::LocationRecord_t>());
            c.points.back()->Init(wa, c.record, i);
            // New numbers equal the old ones, since no record is dropped or moved here.
            c.points.back()->newIndex = i;
            c.pointInfos.push_back(std::make_unique<trf::InfoTableRecord_t>());
            // Needs the location record already read, since that holds the offset of its info
            // record.
            c.pointInfos.back()->Init(wa, c.record, *c.points.back(), file.labels);
            c.points.back()->info = c.pointInfos.back().get();
        }
        for (std::uint32_t i = 0; i < c.record.road_count; ++i)
        {
            c.roads.push_back(std::make_unique<trf::RoadRecord_t>());
            c.roads.back()->Init(wa, c.record, i);
            c.roads.back()->newIndex = i;
            c.roadInfos.push_back(std::make_unique<trf::InfoTableRoadRecord_t>());
            c.roadInfos.back()->Init(wa, c.record, *c.roads.back(), file.labels);
            c.roads.back()->info = c.roadInfos.back().get();
        }
        for (std::uint32_t i = 0; i < c.record.area_count; ++i)
        {
            c.areas.push_back(std::make_unique<trf::AreaRecord_t>());
            c.areas.back()->Init(wa, c.record, i);
            c.areas.back()->newIndex = i;
            c.areaInfos.push_back(std::make_unique<trf::InfoTableAreaRecord_t>());
            c.areaInfos.back()->Init(wa, c.record, *c.areas.back(), file.labels);
            c.areas.back()->info = c.areaInfos.back().get();
        }
        for (auto& info : c.pointInfos)
        {
            info->area = RewriteTarget(c.areas, info->areaRef);
            info->road = RewriteTarget(c.roads, info->roadRef);
            info->posLoc = RewriteTarget(c.points, info->posLocRef);
            info->negLoc = RewriteTarget(c.points, info->negLocRef);
            // The map list is kept whole and in order, so indices carry over unchanged.
            for (auto& map : info->mapInfos)
                map.newMapIndex = map.mapIndex;
        }
        for (auto& info : c.roadInfos)
        {
            info->posRoad = RewriteTarget(c.roads, info->posRoadRef);
            info->negRoad = RewriteTarget(c.roads, info->negRoadRef);
            info->location = RewriteTarget(c.points, info->locRef);
            // Parent indices count from 0, unlike the references above, so they are used without
            // subtracting 1.
            if (info->parentIndex != trf::gcNone)
                info->parentRoad = c.roads.at(info->parentIndex).get();
        }
        for (auto& info : c.areaInfos)
            if (info->parentIndex != trf::gcNone)
                info->parentArea = c.areas.at(info->parentIndex).get();
    }
}

// Changes the file it is given: the header and the offsets in each country record are replaced by
// those of the output. The writer must start empty, as header offsets are taken from its current
// size.
void WriteAll(const TRF_wa_type& wa, ReadFile_t& file, trf::TRF_Writer_t& writer)
{
    trf_pckd_trf_hdr_type& h = file.header;
    // Takes up the header's space so that the first table starts behind it; the real values are
    // known only at the end.
    writer.WriteHeader(h);

    h.Set(trf::gcHdrLblTblOffset, 4, writer.GetCurrentSize());
    for (trf::InfoRecordBase_t::LabelLang_t* label : file.labels)
        label->CopyLabelTo(wa, h, writer);
    h.Set(trf::gcHdrLblTblSize, 4, writer.GetCurrentSize() - h.LabelTableOffset());

    // Info records in their source order; each map table range starts where its first
    // source record went.
    std::vector<RewriteInfo_t> infos;
    std::size_t records = 0;
    for (const ReadCountry_t& c : file.countries)
        records += c.points.size() + c.roads.size() + c.areas.size();
    infos.reserve(records);
    for (std::size_t k = 0; k < file.countries.size(); ++k)
    {
        const ReadCountry_t& c = file.countries[k];
        // Must be worked out before the writing loop, which overwrites info_offsets with the new
        // bases.
        for (std::size_t i = 0; i < c.points.size(); ++i)
            infos.push_back({c.record.info_offsets[0] + c.points[i]->infoOffset, k, 0, i});
        for (std::size_t i = 0; i < c.roads.size(); ++i)
            infos.push_back({c.record.info_offsets[1] + c.roads[i]->infoOffset, k, 1, i});
        for (std::size_t i = 0; i < c.areas.size(); ++i)
            infos.push_back({c.record.info_offsets[2] + c.areas[i]->infoOffset, k, 2, i});
    }
    // Country, kind and index break ties between records with the same source offset, so the
    // output order is fully determined.
    const auto before = [](const RewriteInfo_t& a, const RewriteInfo_t& b)
    {
        return std::tie(a.source, a.country, a.kind, a.index) <
               std::tie(b.source, b.country, b.kind, b.index);
    };
    if (!std::is_sorted(infos.begin(), infos.end(), before))
        std::sort(infos.begin(), infos.end(), before);
    const std::uint32_t infoOffset = writer.GetCurrentSize();
    h.Set(trf::gcHdrInfoTblOffset, 4, infoOffset);
    const auto mapCount = static_cast<std::uint32_t>(file.mapIds.size());
    std::vector<std::uint32_t> mapStarts;
    // A map record is the range start followed by a 4-byte map id, so what is left after 4 is the
    // width of the start.
    const std::uint32_t sourceMapBytes = wa.map_rec_size - 4u;
    // Reads the start lowest byte first by going from the top byte down: bytes 34 12 in hex give
    // 0x1234.
    const auto sourceMapStart = [&wa, sourceMapBytes](std::size_t m)
    {
        std::uint32_t v = 0;
        for (std::uint32_t i = sourceMapBytes; i-- > 0;)
            v = v << 8 | wa.map_tbl[m * wa.map_rec_size + i];
        return v;
    };
    // One flag per country and kind, set once the first info record of that kind is reached.
    std::vector<bool> started(3 * file.countries.size(), false);
    for (const RewriteInfo_t& info : infos)
    {
        const std::uint32_t here = writer.GetCurrentSize() - infoOffset;
        // Several ranges can start at one record. With source starts 0, 40, 40 and records at 0
        // and 40, the first record opens one range and the second opens two, both at the same new
        // offset. This relies on the starts being in ascending order.
        while (mapStarts.size() < mapCount && sourceMapStart(mapStarts.size()) <= info.source)
            mapStarts.push_back(here);
        ReadCountry_t& c = file.countries[info.country];
        // Records come in ascending source order, so the first of a kind is also the lowest in the
        // output and serves as the base for the offsets of the others.
        if (!started[3 * info.country + info.kind])
        {
            started[3 * info.country + info.kind] = true;
            c.record.info_offsets[info.kind] = here;
        }
        const auto points = static_cast<std::uint32_t>(c.points.size());
        const auto roads = static_cast<std::uint32_t>(c.roads.size());
        if (info.kind == 0)
            writer.WriteLocInfoRecord(*c.pointInfos[info.index], h, points, roads,
                                      static_cast<std::uint32_t>(c.areas.size()), mapCount, false);
        else if (info.kind == 1)
            writer.WriteRoadInfoRecord(*c.roadInfos[info.index], points, roads, h);
        else
            writer.WriteAreaInfoRecord(*c.areaInfos[info.index], h, c.record);
    }
    const std::uint32_t infoSize = writer.GetCurrentSize() - infoOffset;
    // Ranges that start beyond the last record become empty ones at the end of the table.
    mapStarts.resize(mapCount, infoSize);
    h.Set(trf::gcHdrInfoTblSize, 4, infoSize);

    const std::uint32_t locOffset = writer.GetCurrentSize();
    h.Set(trf::gcHdrLocTblOffset, 4, locOffset);
    for (ReadCountry_t& c : file.countries)
    {
        // Sub-table offsets count from the start of the location table, not of the file.
        c.record.loc_offset = writer.GetCurrentSize() - locOffset;
        for (const auto& point : c.points)
            writer.WriteLocationRecord(*point, c.record, h);
        c.record.road_offset = writer.GetCurrentSize() - locOffset;
        for (const auto& road : c.roads)
            writer.WriteRoadRecord(*road, c.record, h);
        c.record.area_offset = writer.GetCurrentSize() - locOffset;
        for (const auto& area : c.areas)
            writer.WriteAreaRecord(*area, c.record, h);
    }
    h.Set(trf::gcHdrLocTblSize, 4, writer.GetCurrentSize() - locOffset);

    const std::uint32_t mapOffset = writer.GetCurrentSize();
    // The width follows the size of the new info table, so it can differ from the source's.
    const std::uint8_t infoBytes = trf::TRF_Reader_t::GetRequiredBytes(infoSize);
    for (std::uint32_t m = 0; m < mapCount; ++m)
        writer.WriteMapLocationRecord(file.mapIds[m], mapStarts[m], infoBytes);
    h.Set(trf::gcHdrMapTblOffset, 4, mapOffset);
    h.Set(trf::gcHdrMapRecSize, 2, infoBytes + 4u);
    h.Set(trf::gcHdrMapTblSize, 4, writer.GetCurrentSize() - mapOffset);

    const std::uint32_t countryOffset = writer.GetCurrentSize();
    std::uint32_t recordSize = 0;
    // Written once the info and location offsets in each record are final. The size kept is that
    // of the last record, or 0 without countries.
    for (const ReadCountry_t& c : file.countries)
        recordSize = writer.WriteCountryRecord(c.record, h);
    h.Set(trf::gcHdrCntryTblOffset, 4, countryOffset);
    h.Set(trf::gcHdrCntryRecSize, 2, recordSize);
    h.Set(trf::gcHdrCntryTblSize, 4, writer.GetCurrentSize() - countryOffset);
    // Keeps only the source bits under gcFlagsWxMask and takes the rest from gcWrittenFlags, so
    // the flags describe the coding used for writing, not that of the source.
    h.Set(trf::gcHdrFlags, 4, (h.Flags() & trf::gcFlagsWxMask) | trf::gcWrittenFlags);
    h.Set(trf::gcHdrLength, 2, trf::gcHeaderSize);
    // Replaces the placeholder at the start, now that every offset and size is set.
    writer.WriteHeader(h);
}
} // namespace trfw
