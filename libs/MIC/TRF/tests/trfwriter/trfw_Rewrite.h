#pragma once
// Reads every record of an open TRF file with the trf classes and writes all of it again
// with trf::TRF_Writer_t, in the order and layout of the source (a trim that keeps
// everything). Used by the round-trip tests, the fuzz target and the benchmark.

#include "MIC/TRF/trf_AreaRecord.h"
#include "MIC/TRF/trf_InfoTableAreaRecord.h"
#include "MIC/TRF/trf_InfoTableRecord.h"
#include "MIC/TRF/trf_InfoTableRoadRecord.h"
#include "MIC/TRF/trf_LabelSet.h"
#include "MIC/TRF/trf_LocationRecord.h"
#include "MIC/TRF/trf_RoadRecord.h"
#include "MIC/TRF/trf_Writer.h"

#include <memory>
#include <vector>

namespace trfw
{
// Everything read from one country.
struct ReadCountry_t
{
    trf_cntry_tbl_rec_type record{};
    std::vector<std::unique_ptr<trf::LocationRecord_t>> points;
    std::vector<std::unique_ptr<trf::InfoTableRecord_t>> pointInfos;
    std::vector<std::unique_ptr<trf::RoadRecord_t>> roads;
    std::vector<std::unique_ptr<trf::InfoTableRoadRecord_t>> roadInfos;
    std::vector<std::unique_ptr<trf::AreaRecord_t>> areas;
    std::vector<std::unique_ptr<trf::InfoTableAreaRecord_t>> areaInfos;
};

struct ReadFile_t
{
    trf_pckd_trf_hdr_type header{};
    std::vector<std::uint32_t> mapIds;
    std::vector<ReadCountry_t> countries;
    trf::LabelSet_t labels;
};

// Reads the header, every country with its records and info records, and links every
// reference (new index = source index).
void ReadAll(const TRF_wa_type& workArea, ReadFile_t& file);
// Writes what ReadAll read.
void WriteAll(const TRF_wa_type& workArea, ReadFile_t& file, trf::TRF_Writer_t& writer);
} // namespace trfw
