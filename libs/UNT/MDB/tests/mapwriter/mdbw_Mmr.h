#pragma once
// The tests' writer of transit data (MMR) files, laid out as docs/transit.md gives them:
// records are added section by section (each Add returns the record's 1-based number or its
// byte offset in the section) and Build writes the header, the map table and the sections.
// Segment, schedule and fprs sections are taken as raw bytes. It shares nothing with the
// engine's readers.

#include "mapwriter/mdbw_Subfile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mdbw
{
struct MmrMap_t
{
    std::uint32_t map_id = 0;
    std::uint32_t stop_start = 0;
    std::uint32_t stop_bytes = 0;
    std::uint32_t access_start = 0;
    std::uint32_t access_bytes = 0;
};

struct MmrStop_t
{
    // Semicircles; the low 8 bits are not stored.
    std::int32_t lat = 0;
    std::int32_t lon = 0;
    std::uint32_t fwd_index = 0;
    std::uint32_t poi_key = 0;
    std::uint32_t rev_index = 0;
};

struct MmrAccess_t
{
    std::uint16_t flags = 0;
    std::uint32_t stop_index = 0;
    std::uint32_t walk = 0;
    std::uint32_t poi_key = 0;
    std::int32_t lat = 0;
    std::int32_t lon = 0;
};

struct MmrName_t
{
    std::uint8_t code = 0;
    std::uint32_t lbl = 0;
};

struct MmrLine_t
{
    std::uint8_t kind = 0;
    std::vector<MmrName_t> names;
    std::optional<MmrName_t> extra_name;
    std::optional<std::array<std::uint8_t, 3>> extra;
    std::optional<std::uint32_t> company_ref;
    std::optional<std::uint32_t> system_ref;
};

// A var-size number of the map files (1 to 4 bytes).
Bytes_t MmrVarSize(std::uint32_t value);

class MmrBuilder_t
{
public:
    // Header values; the codes give the field widths (code k: k + 1 bytes).
    std::uint16_t hdr_len = 182;
    std::uint16_t version = 1;
    std::uint8_t lbl_mask = 0;
    std::array<std::uint32_t, 4> bounds{};
    std::string part_num = "006D12345600";
    std::uint16_t map_rec_size = 20;
    std::uint16_t stop_codes = 0x05;
    std::uint16_t access_codes = 0x15;
    std::uint16_t strand_codes = 0x05;
    std::uint16_t lbl_codes = 0x05;
    std::uint16_t company_codes = 1;
    std::uint16_t system_codes = 1;
    std::uint16_t seg_codes = 0;
    std::uint16_t fwd_seg_stride = 1;
    std::uint16_t rev_seg_stride = 1;
    // Record sizes; 0: the natural size of the codes.
    std::uint16_t stop_rec_size = 0;
    std::uint16_t access_rec_size = 0;
    Bytes_t fwd_segs, rev_segs, scheds, fprs;

    void AddMap(const MmrMap_t& map) { mMaps.push_back(map); }
    std::uint32_t AddStop(const MmrStop_t& stop);
    std::uint32_t AddAccess(const MmrAccess_t& access);
    std::uint32_t AddStrand(std::uint32_t line_ref, const std::vector<std::uint32_t>& stops);
    std::uint32_t AddLine(const MmrLine_t& line);
    std::uint32_t AddCompany(const std::vector<MmrName_t>& names,
                             const std::optional<std::vector<MmrName_t>>& names2);
    std::uint32_t AddSystem(const std::vector<MmrName_t>& names,
                            std::optional<std::uint32_t> company_ref);
    // The text stored XORed with lbl_mask (set the mask first).
    std::uint32_t AddLabel(const std::string& text);
    // Raw bytes appended to the strand or line section (for damaged records).
    std::uint32_t AddRawStrand(const Bytes_t& bytes);
    std::uint32_t AddRawLine(const Bytes_t& bytes);

    std::uint16_t StopRecSize() const;
    std::uint16_t AccessRecSize() const;
    // The header's field offsets, for tests that damage one of them.
    static constexpr std::uint32_t gcMapTblSizeAt = 132;
    static constexpr std::uint32_t gcStopRecSizeAt = 84;
    static constexpr std::uint32_t gcStopSizeAt = 80;

    Bytes_t Build() const;

private:
    Bytes_t NameList(const std::vector<MmrName_t>& names) const;

    std::vector<MmrMap_t> mMaps;
    Bytes_t mStops, mAccess, mStrands, mLines, mCompanies, mSystems, mLabels;
};
} // namespace mdbw

namespace mdbw
{
// One segment record with one-byte fields (segment codes 0).
struct MmrSegment_t
{
    std::uint8_t flags = 0;
    std::uint8_t target = 0;
    std::uint8_t strand = 0;
    std::uint8_t mode = 0;
    std::uint8_t time = 0;
    std::uint8_t sched = 0;
};
Bytes_t MmrSegments(const std::vector<MmrSegment_t>& segments);

// A schedule record: intervals (day mask, first minute, count, headway) and timetable groups
// (day mask, minutes; an odd count stores the last minute as 16 bits).
struct MmrInterval_t
{
    std::uint8_t days = 0;
    std::uint32_t first = 0, count = 0, headway = 0;
};
struct MmrTimes_t
{
    std::uint8_t days = 0;
    std::vector<std::uint16_t> minutes;
};
Bytes_t MmrSchedule(std::uint8_t days, const std::vector<MmrInterval_t>& intervals,
                    const std::vector<MmrTimes_t>& groups);
} // namespace mdbw
