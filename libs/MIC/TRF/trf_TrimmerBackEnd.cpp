/*
 * Builds a smaller TRF file holding what a set of map ids needs from the source. A scan keeps the
 * points lying on a kept map and follows their references through mPending until nothing new turns
 * up. Writing starts only then, because record numbers and field widths depend on the final
 * counts. The tables go out in a fixed order, later ones using offsets and widths the earlier ones
 * recorded. Each KeptCountry_t owns its records; the pointers between records, in mPending and in
 * mLocationInfos are borrowed.
 */
#include "MIC/TRF/trf_TrimmerBackEnd.h"

#include "MIC/TRF/trf_AreaRecord.h"
#include "MIC/TRF/trf_Assert.h"
#include "MIC/TRF/trf_InfoTableAreaRecord.h"
#include "MIC/TRF/trf_InfoTableRecord.h"
#include "MIC/TRF/trf_InfoTableRoadRecord.h"
#include "MIC/TRF/trf_LocationRecord.h"
#include "MIC/TRF/trf_Reader.h"
#include "MIC/TRF/trf_RoadRecord.h"
#include "MIC/TRF/trf_Writer.h"

#include <algorithm>
#include <new>

namespace trf
{
namespace
{
// The info offset size n of an offset d, and the country's record size and size code (two
// bits at shift) moved from the code's width to n bytes.
void TrimmerSetOffsetWidth(std::uint32_t d, std::uint8_t shift, std::uint8_t& sizes,
                           std::uint16_t& recordSize)
{
    // With d = 70,000, n is 3; a code of 0 (1 byte) and a record size of 5 become code 2 and size
    // 7.
    const std::uint32_t n = TRF_Reader_t::GetRequiredBytes(d);
    const std::uint32_t code = sizes >> shift & 3u;
    recordSize = static_cast<std::uint16_t>(recordSize + n - (code + 1));
    // Only the two bits at shift change, since the same byte holds the width codes of the other
    // sub-tables.
    sizes = static_cast<std::uint8_t>((sizes & ~(3u << shift)) | (n - 1) << shift);
}

template <typename Record_t>
Record_t* TrimmerFindKept(const std::set<Record_t*, LocLessThan_t>& kept, std::uint16_t id)
{
    // The set compares what its pointers point to, so a local record carrying just the id finds
    // the kept record with that id.
    Record_t probe;
    probe.locationId = id;
    const auto found = kept.find(&probe);
    return found == kept.end() ? nullptr : *found;
}
} // namespace

TRF_TrimmerBackEnd_t::TRF_TrimmerBackEnd_t(const TRF_wa_type& workArea) : mWorkArea(workArea) {}

TRF_TrimmerBackEnd_t::~TRF_TrimmerBackEnd_t() = default;

void TRF_TrimmerBackEnd_t::Trim(const std::wstring& path, std::vector<std::uint32_t>& keptMapIds,
                                ProgressCallback_t callback, void* context)
{
    mCallback = callback;
    mContext = context;
    // Set before anything can fail, so an exception or an early return leaves it true.
    mNothingWritten = true;
    try
    {
        InitProgressMeter();
        CleanUpTrimMapList(keptMapIds);
        if (!keptMapIds.empty())
            GetAllNeededRecords();
        // Countries are added only for a point that is needed, so this covers both an empty map
        // list and a scan that kept nothing. WriteFile is not reached and no file is made.
        if (mCountries.empty())
        {
            FreeTrimMemory();
            UpdateProgress(0xFFFFFFFF);
            return;
        }
        TRF_Writer_t::WriteFile(path,
                                [this](TRF_Writer_t& writer)
                                {
                                    // The header is written twice. Table offsets are taken from
                                    // the writer's current size, so the header must take up its
                                    // space before the first table; the second write carries the
                                    // offsets and sizes that WriteTables filled in.
                                    trf_pckd_trf_hdr_type header;
                                    TRF_Reader_t::ReadHeader(mWorkArea, header);
                                    writer.WriteHeader(header);
                                    WriteTables(writer, header);
                                    // Changed only after the tables are done, so WriteTables still
                                    // works with a header holding the source's flags and length.
                                    header.Set(gcHdrFlags, 4,
                                               (header.Flags() & gcFlagsWxMask) | gcWrittenFlags);
                                    header.Set(gcHdrLength, 2, gcHeaderSize);
                                    writer.WriteHeader(header);
                                    // Before the file replaces anything: a false answer
                                    // here still leaves no file.
                                    FreeTrimMemory();
                                    UpdateProgress(0xFFFFFFFF);
                                });
        // Reached only once WriteFile has returned; a failure or a cancellation inside it leaves
        // the flag true.
        mNothingWritten = false;
    }
    catch (const std::bad_alloc&)
    {
        // Freeing first gives memory back before the new exception is built. Callers see running
        // out of memory as the same exception type as other failures.
        FreeTrimMemory();
        throw Assert_t("Out of memory", __FILE__, __LINE__);
    }
    catch (...)
    {
        // Assert_t, Abort_t and an exception of the callback's own pass on unchanged once the kept
        // records are gone.
        FreeTrimMemory();
        throw;
    }
}

void TRF_TrimmerBackEnd_t::InitProgressMeter()
{
    mProgressDone = 0;
    mProgressTotal = 0;
    // Sub-tables of one file do not overlap: more records than the location table holds
    // would have the scan read the same bytes again and again.
    std::uint64_t bytes = 0;
    for (std::uint16_t k = 0; k < mWorkArea.cntry_count; ++k)
    {
        trf_cntry_tbl_rec_type country;
        TRF_Reader_t::ReadCountryRec(mWorkArea, k, country);
        // Progress counts points alone, one step for each in the scan. Roads, areas and writing
        // add no steps, so the meter stands at 100 when the scan ends.
        mProgressTotal += country.loc_count;
        // A count times a record size can exceed 32 bits: 1,000,000 records of 5,000 bytes make
        // 5,000,000,000. Hence the products are taken in 64 bits.
        bytes += std::uint64_t{country.loc_count} * country.loc_rec_size +
                 std::uint64_t{country.road_count} * country.road_rec_size +
                 std::uint64_t{country.area_count} * country.area_rec_size;
        if (bytes > mWorkArea.loc_tbl_size)
            throw Assert_t("Country sub-tables overlap in the location table", __FILE__, __LINE__);
    }
}

void TRF_TrimmerBackEnd_t::CleanUpTrimMapList(std::vector<std::uint32_t>& keptMapIds)
{
    // mSourceMapIds must stay in table order because the mapIndex of a map info indexes it; the
    // search below uses a sorted copy.
    TRF_Reader_t::GetMapIdList(mWorkArea, mSourceMapIds);
    std::vector<std::uint32_t> present = mSourceMapIds;
    std::sort(present.begin(), present.end());
    // Id 0 is dropped because its group is made from points that are reached only by reference.
    // With source ids 5, 0, 3 and wanted ids 0, 3, 4, only 3 remains. The caller's list is changed
    // too, and its ascending order is kept.
    std::erase_if(keptMapIds, [&present](std::uint32_t id)
                  { return id == 0 || !std::binary_search(present.begin(), present.end(), id); });
    mKeptMapIds = keptMapIds;
}

void TRF_TrimmerBackEnd_t::GetAllNeededRecords()
{
    // One slot for each source country, null until a point of that country is kept.
    mCountryBySource.assign(mWorkArea.cntry_count, nullptr);
    for (std::uint16_t k = 0; k < mWorkArea.cntry_count; ++k)
    {
        trf_cntry_tbl_rec_type country;
        TRF_Reader_t::ReadCountryRec(mWorkArea, k, country);
        for (std::uint32_t i = 0; i < country.loc_count; ++i)
        {
            GetNeededRecords(country, i);
            // A pending reference holds a record number but not its country, so the queue is
            // emptied here, before a point of another country can add to it. A null slot means
            // that nothing of this country was kept and nothing is pending.
            if (mCountryBySource[k])
                ResolvePending(*mCountryBySource[k]);
            UpdateProgress(1);
        }
    }
}

// Answers the kept entry of a source country, making it on first use. mCountryBySource stores the
// address of the map's element, so elements must not move when further countries are added.
TRF_TrimmerBackEnd_t::KeptCountry_t&
TRF_TrimmerBackEnd_t::CountryFor(const trf_cntry_tbl_rec_type& country)
{
    if (KeptCountry_t* kept = mCountryBySource[country.index])
        return *kept;
    const auto [at, added] = mCountries.try_emplace(country);
    // The slot was null, so an entry already present came from another source index. Merging the
    // two would mix record numbers that count in different sub-tables.
    if (!added)
        throw Assert_t("Two countries of the TRF file have the same codes", __FILE__, __LINE__);
    at->second.source = country;
    mCountryBySource[country.index] = &at->second;
    return at->second;
}

// Decides about one scanned point: reads it and its info record, and keeps both only if the point
// lies on a kept map. Its references are queued by KeepLocation, not followed here.
void TRF_TrimmerBackEnd_t::GetNeededRecords(const trf_cntry_tbl_rec_type& country,
                                            std::uint32_t index)
{
    LocationRecord_t point;
    point.Init(mWorkArea, country, index);
    // A location id kept already keeps its first record; this one is not even read.
    KeptCountry_t* kept = mCountryBySource[country.index];
    if (kept && TrimmerFindKept(kept->points, point.locationId))
        return;
    // Read first with labels of its own, so that a point left out adds none to the file.
    mScratchLabels.clear();
    // A record left over from a rejected point is reset and used again, which saves an allocation
    // for each point that is not needed.
    std::unique_ptr<InfoTableRecord_t> info = std::move(mSpareInfo);
    if (info)
        *info = InfoTableRecord_t();
    else
        info = std::make_unique<InfoTableRecord_t>();
    info->Init(mWorkArea, country, point, mScratchLabels);
    CountInfoBytes(*info);
    if (!NeedLocation(*info))
    {
        mSpareInfo = std::move(info);
        return;
    }
    // The labels still point into mScratchLabels, which the next point clears. Each is exchanged
    // for the element of mLabels with the same language and source label, new or already there;
    // without this the kept record would hold dangling pointers.
    for (InfoRecordBase_t::LabelLang_t*& label : info->labels)
    {
        label = mLabels
                    .insert(std::make_unique<InfoRecordBase_t::LabelLang_t>(label->languageId,
                                                                            label->sourceLabelId))
                    .first;
        InfoTableRoadRecord_t::RoadMainLabelLang_t::NotePlainUse(*label);
    }
    KeptCountry_t& keeping = CountryFor(country);
    auto added = std::make_unique<LocationRecord_t>(point);
    LocationRecord_t& record = *added;
    keeping.ownedRecords.push_back(std::move(added));
    // Inserted before any reference is resolved, so a neighbour that points back finds this record
    // and the traversal ends.
    keeping.points.insert(&record);
    KeepLocation(keeping, record, std::move(info), true);
}

// Takes over the info record, links it to its point, files it under one map group and queues its
// references. needed tells whether the point lies on a kept map or was only reached from another
// record.
void TRF_TrimmerBackEnd_t::KeepLocation(KeptCountry_t& kept, LocationRecord_t& point,
                                        std::unique_ptr<InfoTableRecord_t> info, bool needed)
{
    InfoTableRecord_t& record = *info;
    kept.ownedInfos.push_back(std::move(info));
    record.StripUnneededMapLocs(mSourceMapIds, mKeptMapIds);
    point.info = &record;
    std::uint32_t group = 0;
    if (needed)
    {
        // A needed point goes to the lowest id among its remaining maps and is written once: on
        // kept maps 12 and 7 it lands in group 7. Kept ids exclude 0, so group 0 holds just the
        // points reached by reference.
        group = 0xFFFFFFFF;
        for (const InfoRecordBase_t::MapInfo_t& map : record.mapInfos)
            group = std::min(group, mSourceMapIds[map.mapIndex]);
    }
    mLocationInfos[group].push_back(&record);
    // References are stored as record number + 1, so 8 stands for record 7. The kind tells
    // ResolvePending which link to fill; 0 and 1 are used for road infos too, and the pointer that
    // is set tells the two apart.
    const auto push = [this, &record](std::uint32_t reference, std::uint8_t kind)
    {
        if (reference != gcNone)
            mPending.push({reference - 1, kind, &record, nullptr});
    };
    push(record.areaRef, 3);
    push(record.roadRef, 2);
    push(record.posLocRef, 0);
    push(record.negLocRef, 1);
}

// Works through the queue until it is empty, while the Get calls add the references of each newly
// kept record. A loop is used because a chain of neighbours can be as long as the country's table,
// and recursion would go equally deep.
void TRF_TrimmerBackEnd_t::ResolvePending(KeptCountry_t& kept)
{
    while (!mPending.empty())
    {
        // Copied and removed before it is handled, since the Get calls below push onto the same
        // container.
        const DelayedOffsetTraversal pending = mPending.top();
        mPending.pop();
        // Exactly one of the two pointers must be set; both or neither leaves no single record to
        // link.
        if ((pending.locationInfo == nullptr) == (pending.roadInfo == nullptr))
            throw Assert_t("Location offset record invalid while traversing offsets", __FILE__,
                           __LINE__);
        const std::uint32_t n = pending.recordNumber;
        if (InfoTableRecord_t* info = pending.locationInfo)
        {
            switch (pending.kind)
            {
            case 0:
                info->posLoc = GetLocationRecord(kept, n);
                break;
            case 1:
                info->negLoc = GetLocationRecord(kept, n);
                break;
            case 2:
                info->road = GetRoadRecord(kept, n);
                break;
            case 3:
                info->area = GetAreaRecord(kept, n);
                break;
            default:
                throw Assert_t("Location offset record invalid while traversing offsets", __FILE__,
                               __LINE__);
            }
            continue;
        }
        InfoTableRoadRecord_t* info = pending.roadInfo;
        switch (pending.kind)
        {
        case 0:
            info->posRoad = GetRoadRecord(kept, n);
            break;
        case 1:
            info->negRoad = GetRoadRecord(kept, n);
            break;
        case 4:
            info->location = GetLocationRecord(kept, n);
            break;
        case 5:
            info->parentRoad = GetRoadRecord(kept, n);
            break;
        default:
            throw Assert_t("Location offset record invalid while traversing offsets", __FILE__,
                           __LINE__);
        }
    }
}

// Keeps the point with this source number, or answers the one already kept under its location id.
// The record has to be read first, because the set is searched by id and not by source number.
LocationRecord_t* TRF_TrimmerBackEnd_t::GetLocationRecord(KeptCountry_t& kept, std::uint32_t index)
{
    auto point = std::make_unique<LocationRecord_t>();
    point->Init(mWorkArea, kept.source, index);
    if (LocationRecord_t* found = TrimmerFindKept(kept.points, point->locationId))
        return found;
    auto info = std::make_unique<InfoTableRecord_t>();
    info->Init(mWorkArea, kept.source, *point, mLabels);
    CountInfoBytes(*info);
    // May be true for a point further on in the table that the scan has not reached; it then gets
    // its proper map group now, and the scan skips it later.
    const bool needed = NeedLocation(*info);
    LocationRecord_t& added = *point;
    kept.ownedRecords.push_back(std::move(point));
    kept.points.insert(&added);
    KeepLocation(kept, added, std::move(info), needed);
    return &added;
}

// Like GetLocationRecord, but a road needs no map test: being referenced is enough to keep it.
// roads is searched by id, while roadInfos keeps the order of discovery, in which the infos are
// written.
RoadRecord_t* TRF_TrimmerBackEnd_t::GetRoadRecord(KeptCountry_t& kept, std::uint32_t index)
{
    auto road = std::make_unique<RoadRecord_t>();
    road->Init(mWorkArea, kept.source, index);
    if (RoadRecord_t* found = TrimmerFindKept(kept.roads, road->locationId))
        return found;
    auto info = std::make_unique<InfoTableRoadRecord_t>();
    info->Init(mWorkArea, kept.source, *road, mLabels);
    CountInfoBytes(*info);
    RoadRecord_t& added = *road;
    InfoTableRoadRecord_t& record = *info;
    kept.ownedRecords.push_back(std::move(road));
    kept.roads.insert(&added);
    kept.ownedInfos.push_back(std::move(info));
    kept.roadInfos.push_back(&record);
    added.info = &record;
    const auto push = [this, &record](std::uint32_t number, std::uint8_t kind) {
        mPending.push({number, kind, nullptr, &record});
    };
    if (record.posRoadRef != gcNone)
        push(record.posRoadRef - 1, 0);
    if (record.negRoadRef != gcNone)
        push(record.negRoadRef - 1, 1);
    if (record.locRef != gcNone)
        push(record.locRef - 1, 4);
    // The parent field counts only with both flags set. Unlike the three references above, it is a
    // plain record number, so nothing is subtracted.
    if ((record.flags & InfoTableRoadRecord_t::gcExtension) &&
        (record.extFlags & InfoTableRoadRecord_t::gcParentRoad))
        push(record.parentIndex, 5);
    return &added;
}

// Areas are looked up by source number first, because every area of a kept country is asked for in
// the end and parents are named by source position. Areas queue no references of their own.
AreaRecord_t* TRF_TrimmerBackEnd_t::GetAreaRecord(KeptCountry_t& kept, std::uint32_t index)
{
    // The table is sized on first use. For a country without areas it stays empty, and any index
    // fails the range test below.
    if (kept.areaBySource.empty())
        kept.areaBySource.assign(kept.source.area_count, nullptr);
    if (index >= kept.areaBySource.size())
        throw Assert_t("Country record offset is out of range", __FILE__, __LINE__);
    if (AreaRecord_t* fetched = kept.areaBySource[index])
        return fetched;
    auto area = std::make_unique<AreaRecord_t>();
    area->Init(mWorkArea, kept.source, index);
    // Two source records with the same location id share the one kept first; both source positions
    // then lead to it.
    if (AreaRecord_t* found = TrimmerFindKept(kept.areas, area->locationId))
        return kept.areaBySource[index] = found;
    auto info = std::make_unique<InfoTableAreaRecord_t>();
    info->Init(mWorkArea, kept.source, *area, mLabels);
    CountInfoBytes(*info);
    AreaRecord_t& added = *area;
    InfoTableAreaRecord_t& record = *info;
    kept.ownedRecords.push_back(std::move(area));
    kept.areas.insert(&added);
    kept.ownedInfos.push_back(std::move(info));
    kept.areaInfos.push_back(&record);
    added.info = &record;
    return kept.areaBySource[index] = &added;
}

// True if at least one map info names a kept map, so a point without map infos is not needed. The
// index is tested before it is used, and the binary search relies on mKeptMapIds ascending.
bool TRF_TrimmerBackEnd_t::NeedLocation(const InfoTableRecord_t& info) const
{
    return std::any_of(info.mapInfos.begin(), info.mapInfos.end(),
                       [this](const InfoRecordBase_t::MapInfo_t& map)
                       {
                           return map.mapIndex < mSourceMapIds.size() &&
                                  std::binary_search(mKeptMapIds.begin(), mKeptMapIds.end(),
                                                     mSourceMapIds[map.mapIndex]);
                       });
}

void TRF_TrimmerBackEnd_t::CountInfoBytes(const InfoRecordBase_t& info)
{
    // Each record is read at most twice (a point left out by the scan may be reached later
    // as a reference). More than that means records share their bytes, and a file of many
    // records on one long record would cost memory and time as the square of its size.
    mInfoBytesRead += info.readBytes;
    if (mInfoBytesRead > 2 * std::uint64_t{mWorkArea.info_tbl_size})
        throw Assert_t("Info records of the TRF file share their bytes", __FILE__, __LINE__);
}

void TRF_TrimmerBackEnd_t::WriteTables(TRF_Writer_t& writer, trf_pckd_trf_hdr_type& header)
{
    // The order matters: counts and numbers must be final before records are written. The info
    // table settles the offset widths used by the location table and the group offsets used by the
    // map table. The country table comes last because its records carry offsets and sizes set
    // along the way.
    CreateCountryTableList();
    SetLocationIndices();
    WriteLabelTable(writer, header);
    WriteInfoTable(writer, header);
    WriteLocationTable(writer, header);
    WriteMapTable(writer, header);
    WriteCountryTable(writer, header);
}

void TRF_TrimmerBackEnd_t::CreateCountryTableList()
{
    for (auto& [key, kept] : mCountries)
    {
        // All areas of a kept country are kept, whether or not a kept record refers to them.
        for (std::uint32_t i = 0; i < kept.source.area_count; ++i)
            GetAreaRecord(kept, i);
        // Parents by source position, now that every area of the country is kept.
        for (InfoTableAreaRecord_t* info : kept.areaInfos)
            if (info->parentIndex != gcNone)
                info->parentArea = kept.areaBySource.at(info->parentIndex);
        // Starts as a copy of the source record. The counts are replaced here, the offsets and
        // width codes while the info and location tables are written.
        kept.written = kept.source;
        kept.written.loc_count = static_cast<std::uint32_t>(kept.points.size());
        kept.written.road_count = static_cast<std::uint32_t>(kept.roads.size());
        kept.written.area_count = static_cast<std::uint32_t>(kept.areas.size());
    }
}

void TRF_TrimmerBackEnd_t::SetLocationIndices()
{
    // Numbers follow the order of the sets, in which WriteLocationTable later writes the records,
    // so newIndex is the position in the new sub-table. Adding a record after this would shift the
    // numbers.
    const auto number = [](auto& records)
    {
        std::uint32_t i = 0;
        for (LocationBase_t* record : records)
            record->newIndex = i++;
    };
    for (auto& [key, kept] : mCountries)
    {
        number(kept.points);
        number(kept.roads);
        number(kept.areas);
    }
}

void TRF_TrimmerBackEnd_t::WriteLabelTable(TRF_Writer_t& writer, trf_pckd_trf_hdr_type& header)
{
    // The header gets positions from the start of the file; offsets within a table are made
    // relative by subtracting this value.
    const std::uint32_t offset = writer.GetCurrentSize();
    header.Set(gcHdrLblTblOffset, 4, offset);
    for (InfoRecordBase_t::LabelLang_t* label : mLabels)
        label->CopyLabelTo(mWorkArea, header, writer);
    header.Set(gcHdrLblTblSize, 4, writer.GetCurrentSize() - offset);
}

void TRF_TrimmerBackEnd_t::WriteInfoTable(TRF_Writer_t& writer, trf_pckd_trf_hdr_type& header)
{
    const std::uint32_t offset = writer.GetCurrentSize();
    header.Set(gcHdrInfoTblOffset, 4, offset);
    // Cleared so that a country without kept roads or areas does not carry over the source's
    // offset.
    for (auto& [key, kept] : mCountries)
        kept.written.info_offsets[0] = kept.written.info_offsets[1] = kept.written.info_offsets[2] =
            0;
    std::vector<bool> started(mCountryBySource.size(), false);
    // The groups are ordered by map id, so group 0 can only be the first.
    const bool mapZero = !mLocationInfos.empty() && mLocationInfos.begin()->first == 0;
    // The number of records the map table will have: 3 kept maps and a group 0 make 4.
    const auto mapCount = static_cast<std::uint32_t>(mKeptMapIds.size() + (mapZero ? 1 : 0));
    mGroupOffsets.clear();
    for (auto& [mapId, infos] : mLocationInfos)
    {
        mGroupOffsets.emplace_back(writer.GetCurrentSize() - offset, mapId);
        for (InfoTableRecord_t* info : infos)
        {
            KeptCountry_t& kept = FindNewCountryRec(info->countryIndex);
            trf_cntry_tbl_rec_type& c = kept.written;
            const std::uint32_t here = writer.GetCurrentSize() - offset;
            // Location infos are grouped by map, so those of several countries may alternate. A
            // country's base offset is that of its first info written here. That info has offset
            // 0, so the width restarts at 1 byte: code 2 with record size 9 becomes code 0 with
            // size 7.
            if (!started[info->countryIndex])
            {
                started[info->countryIndex] = true;
                c.info_offsets[0] = here;
                c.loc_rec_size = static_cast<std::uint16_t>(c.loc_rec_size - (c.byte7 & 3u));
                c.byte7 &= static_cast<std::uint8_t>(~3u);
            }
            else
                TrimmerSetOffsetWidth(here - c.info_offsets[0], 0, c.byte7, c.loc_rec_size);
            // Offsets from the country's base only grow, so the last call leaves the width its
            // largest offset needs: 300 takes 2 bytes.
            writer.WriteLocInfoRecord(*info, header, c.loc_count, c.road_count, c.area_count,
                                      mapCount, mapZero);
        }
    }
    // Road and area infos: their offsets are recomputed as well, since kept records are
    // written in the order they were found and may lie further apart than in the source.
    for (auto& [key, kept] : mCountries)
    {
        trf_cntry_tbl_rec_type& c = kept.written;
        if (kept.roadInfos.empty())
            continue;
        c.info_offsets[1] = writer.GetCurrentSize() - offset;
        std::uint32_t last = c.info_offsets[1];
        for (InfoTableRoadRecord_t* info : kept.roadInfos)
        {
            // Ends up as the start of the last record, the largest offset a road has to store. The
            // width is set once after the loop, since a country's road infos lie together.
            last = writer.GetCurrentSize() - offset;
            writer.WriteRoadInfoRecord(*info, c.loc_count, c.road_count, header);
        }
        TrimmerSetOffsetWidth(last - c.info_offsets[1], 2, c.byte7, c.road_rec_size);
    }
    for (auto& [key, kept] : mCountries)
    {
        trf_cntry_tbl_rec_type& c = kept.written;
        if (kept.areaInfos.empty())
            continue;
        c.info_offsets[2] = writer.GetCurrentSize() - offset;
        std::uint32_t last = c.info_offsets[2];
        for (InfoTableAreaRecord_t* info : kept.areaInfos)
        {
            last = writer.GetCurrentSize() - offset;
            writer.WriteAreaInfoRecord(*info, header, c);
        }
        TrimmerSetOffsetWidth(last - c.info_offsets[2], 4, c.byte7, c.area_rec_size);
    }
    header.Set(gcHdrInfoTblSize, 4, writer.GetCurrentSize() - offset);
}

void TRF_TrimmerBackEnd_t::WriteLocationTable(TRF_Writer_t& writer, trf_pckd_trf_hdr_type& header)
{
    const std::uint32_t offset = writer.GetCurrentSize();
    header.Set(gcHdrLocTblOffset, 4, offset);
    // Record sizes and width codes are final by now. The sets are walked in the order
    // SetLocationIndices numbered them, which makes each record's place agree with its newIndex.
    for (auto& [key, kept] : mCountries)
    {
        trf_cntry_tbl_rec_type& c = kept.written;
        c.loc_offset = writer.GetCurrentSize() - offset;
        for (LocationRecord_t* point : kept.points)
            writer.WriteLocationRecord(*point, c, header);
        c.road_offset = writer.GetCurrentSize() - offset;
        for (RoadRecord_t* road : kept.roads)
            writer.WriteRoadRecord(*road, c, header);
        c.area_offset = writer.GetCurrentSize() - offset;
        for (AreaRecord_t* area : kept.areas)
            writer.WriteAreaRecord(*area, c, header);
    }
    header.Set(gcHdrLocTblSize, 4, writer.GetCurrentSize() - offset);
}

void TRF_TrimmerBackEnd_t::WriteMapTable(TRF_Writer_t& writer, trf_pckd_trf_hdr_type& header)
{
    const std::uint32_t infoSize = header.InfoTableSize();
    // A start can equal the table size itself, so the width is taken from that. An info table of
    // 70,000 bytes needs 3 bytes, which with the 4 bytes of the map id makes a record of 7.
    const std::uint8_t offsetBytes = TRF_Reader_t::GetRequiredBytes(infoSize);
    const std::uint32_t offset = writer.GetCurrentSize();
    header.Set(gcHdrMapTblOffset, 4, offset);
    header.Set(gcHdrMapRecSize, 2, offsetBytes + 4u);
    auto pair = mGroupOffsets.begin();
    if (pair != mGroupOffsets.end() && pair->second == 0)
    {
        writer.WriteMapLocationRecord(0, pair->first, offsetBytes);
        ++pair;
    }
    for (std::uint32_t mapId : mKeptMapIds)
    {
        // A kept map without a group of its own gets the start of the next group, hence an empty
        // range, or the table's end if none follows. With groups 7 at 100 and 12 at 400, kept map
        // 9 is written with 400, and 12 with 400 as well.
        const std::uint32_t start = pair != mGroupOffsets.end() ? pair->first : infoSize;
        if (pair != mGroupOffsets.end() && pair->second == mapId)
            ++pair;
        writer.WriteMapLocationRecord(mapId, start, offsetBytes);
    }
    // A group left over has an id that was not met in the ascending list, so its infos would
    // belong to no map.
    if (pair != mGroupOffsets.end())
        throw Assert_t("Failed to write all map table records", __FILE__, __LINE__);
    header.Set(gcHdrMapTblSize, 4, writer.GetCurrentSize() - offset);
}

void TRF_TrimmerBackEnd_t::WriteCountryTable(TRF_Writer_t& writer, trf_pckd_trf_hdr_type& header)
{
    const std::uint32_t offset = writer.GetCurrentSize();
    header.Set(gcHdrCntryTblOffset, 4, offset);
    std::uint32_t recordSize = 0;
    for (auto& [key, kept] : mCountries)
    {
        const std::uint32_t size = writer.WriteCountryRecord(kept.written, header);
        // The header has room for one country record size, so all records must come out equally
        // long.
        if (recordSize != 0 && size != recordSize)
            throw Assert_t("Country/Table record written with wrong size", __FILE__, __LINE__);
        recordSize = size;
    }
    header.Set(gcHdrCntryRecSize, 2, recordSize);
    header.Set(gcHdrCntryTblSize, 4, writer.GetCurrentSize() - offset);
}

// Looks up the kept entry for an info record's source country; a null slot marks a country of
// which nothing was kept.
TRF_TrimmerBackEnd_t::KeptCountry_t&
TRF_TrimmerBackEnd_t::FindNewCountryRec(std::uint16_t sourceIndex)
{
    if (sourceIndex >= mCountryBySource.size() || !mCountryBySource[sourceIndex])
        throw Assert_t("Can't find country for loc info record in new country table", __FILE__,
                       __LINE__);
    return *mCountryBySource[sourceIndex];
}

// Drops the borrowed pointers along with the records they point to. It can run twice in one trim,
// when the last progress call cancels after the records are already freed; clearing empty
// containers does nothing.
void TRF_TrimmerBackEnd_t::FreeTrimMemory()
{
    while (!mPending.empty())
        mPending.pop();
    mLocationInfos.clear();
    mCountryBySource.clear();
    mCountries.clear();
    mGroupOffsets.clear();
}

void TRF_TrimmerBackEnd_t::UpdateProgress(std::uint32_t n)
{
    if (!mCallback)
        return;
    // 0xFFFFFFFF is not a count but means that everything is done.
    if (n == 0xFFFFFFFF)
        mProgressDone = mProgressTotal;
    else
        mProgressDone += n;
    // 50 of 200 points give 25. A source without points reports 0, even at the end, which avoids
    // dividing by zero.
    const auto percent = static_cast<std::uint8_t>(
        mProgressTotal == 0
            ? 0
            : static_cast<std::uint32_t>(double(mProgressDone) / mProgressTotal * 100.0));
    // A false answer cancels: Trim catches the exception, frees the kept records and passes it on.
    // Without a callback a trim cannot be cancelled.
    if (!mCallback(percent, mContext))
        throw Abort_t();
}
} // namespace trf
