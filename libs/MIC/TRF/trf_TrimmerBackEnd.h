#pragma once
// Cuts a source TRF file down to the maps of a device image: keeps every point whose map info
// names a kept map, everything such a point refers to (directly or through other kept
// records), every area of a country that keeps a point and the labels of all of these, then
// renumbers them and writes a new file through trf::TRF_Writer_t::WriteFile. One object
// serves one Trim. Every failure raises trf::Assert_t, a false answer of the progress
// callback trf::Abort_t; either way every record is freed and no file is left (docs/trf.md).

#include "MIC/TRF/trf_CountryLessThan.h"
#include "MIC/TRF/trf_LabelSet.h"
#include "MIC/TRF/trf_LocationBase.h"
#include "UNT/MDB/sidefiles/mdb_Trf.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <stack>
#include <string>
#include <vector>

namespace trf
{
class AreaRecord_t;
class InfoTableAreaRecord_t;
class InfoTableRecord_t;
class InfoTableRoadRecord_t;
class LocationRecord_t;
class RoadRecord_t;
class TRF_Writer_t;

// Progress of a long build: the whole percentage done and the caller's context; answering
// false stops the build.
using ProgressCallback_t = bool (*)(std::uint8_t percent, void* context);

class TRF_TrimmerBackEnd_t
{
public:
    explicit TRF_TrimmerBackEnd_t(const TRF_wa_type& workArea);
    TRF_TrimmerBackEnd_t(const TRF_TrimmerBackEnd_t&) = delete;
    TRF_TrimmerBackEnd_t& operator=(const TRF_TrimmerBackEnd_t&) = delete;
    virtual ~TRF_TrimmerBackEnd_t();

    // Writes the trimmed file at path. keptMapIds arrive ascending without repeats and are
    // reduced in place to those of the source's map table (map id 0, the group of points
    // kept only by reference, is never a map to keep). The callback may be null; it hears
    // after every source point and once at the end (100, or 0 for a source without points).
    // Without a kept map or a kept point no file is made and NothingWritten() answers true.
    void Trim(const std::wstring& path, std::vector<std::uint32_t>& keptMapIds,
              ProgressCallback_t callback, void* context);
    bool NothingWritten() const { return mNothingWritten; }

    // A reference met in an info record, resolved after the record's own point.
    struct DelayedOffsetTraversal
    {
        // Kinds: of a location info record 0 positive location, 1 negative location, 2 road,
        // 3 area; of a road info record 0 positive road, 1 negative road, 4 location, 5
        // parent road.
        std::uint32_t recordNumber; // 0-based
        std::uint8_t kind;
        InfoTableRecord_t* locationInfo;
        InfoTableRoadRecord_t* roadInfo;
    };

private:
    // What one source country keeps. Owns its records and info records.
    struct KeptCountry_t
    {
        trf_cntry_tbl_rec_type source{};
        std::set<LocationRecord_t*, LocLessThan_t> points;
        std::set<RoadRecord_t*, LocLessThan_t> roads;
        std::set<AreaRecord_t*, LocLessThan_t> areas;
        std::vector<InfoTableRoadRecord_t*> roadInfos;
        std::vector<InfoTableAreaRecord_t*> areaInfos;
        // By source position: the kept area of that position's location id, once fetched.
        std::vector<AreaRecord_t*> areaBySource;
        // The record as written; counts and offsets of the new file.
        trf_cntry_tbl_rec_type written{};
        std::vector<std::unique_ptr<LocationBase_t>> ownedRecords;
        std::vector<std::unique_ptr<InfoRecordBase_t>> ownedInfos;
    };

    void InitProgressMeter();
    void CleanUpTrimMapList(std::vector<std::uint32_t>& keptMapIds);
    void GetAllNeededRecords();
    void GetNeededRecords(const trf_cntry_tbl_rec_type& country, std::uint32_t index);
    void ResolvePending(KeptCountry_t& kept);
    LocationRecord_t* GetLocationRecord(KeptCountry_t& kept, std::uint32_t index);
    RoadRecord_t* GetRoadRecord(KeptCountry_t& kept, std::uint32_t index);
    AreaRecord_t* GetAreaRecord(KeptCountry_t& kept, std::uint32_t index);
    bool NeedLocation(const InfoTableRecord_t& info) const;
    // Strips the map info of maps not kept, links the references of the point's info and
    // files it under its group (smallest kept source map id, 0 when not needed).
    void KeepLocation(KeptCountry_t& kept, LocationRecord_t& point,
                      std::unique_ptr<InfoTableRecord_t> info, bool needed);
    KeptCountry_t& CountryFor(const trf_cntry_tbl_rec_type& country);
    // Adds the bytes an info record read and refuses records that share their bytes.
    void CountInfoBytes(const InfoRecordBase_t& info);

    void WriteTables(TRF_Writer_t& writer, trf_pckd_trf_hdr_type& header);
    void CreateCountryTableList();
    void SetLocationIndices();
    void WriteLabelTable(TRF_Writer_t& writer, trf_pckd_trf_hdr_type& header);
    void WriteInfoTable(TRF_Writer_t& writer, trf_pckd_trf_hdr_type& header);
    void WriteLocationTable(TRF_Writer_t& writer, trf_pckd_trf_hdr_type& header);
    void WriteMapTable(TRF_Writer_t& writer, trf_pckd_trf_hdr_type& header);
    void WriteCountryTable(TRF_Writer_t& writer, trf_pckd_trf_hdr_type& header);
    KeptCountry_t& FindNewCountryRec(std::uint16_t sourceIndex);
    void FreeTrimMemory();
    void UpdateProgress(std::uint32_t n);

    const TRF_wa_type& mWorkArea;
    std::vector<std::uint32_t> mSourceMapIds;
    std::vector<std::uint32_t> mKeptMapIds;
    std::map<trf_cntry_tbl_rec_type, KeptCountry_t, CountryLessThan_t> mCountries;
    // By source country index; null for a country that keeps nothing.
    std::vector<KeptCountry_t*> mCountryBySource;
    // Location info records by group key (map id), in the order they were found.
    std::map<std::uint32_t, std::vector<InfoTableRecord_t*>> mLocationInfos;
    LabelSet_t mLabels;
    // The labels of the point the scan reads, until it is known to be kept.
    LabelSet_t mScratchLabels;
    // The info record of the last point the scan left out, read again for the next point in
    // its storage.
    std::unique_ptr<InfoTableRecord_t> mSpareInfo;
    std::stack<DelayedOffsetTraversal, std::deque<DelayedOffsetTraversal>> mPending;
    // (info table offset, map id) of each group as written.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> mGroupOffsets;
    std::uint64_t mInfoBytesRead = 0;

    ProgressCallback_t mCallback = nullptr;
    void* mContext = nullptr;
    std::uint32_t mProgressTotal = 0;
    std::uint32_t mProgressDone = 0;
    bool mNothingWritten = true;
};
} // namespace trf
