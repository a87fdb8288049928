#pragma once
// The MD2 index beside a trimmed search index: the map ids of the index's maps; for cities,
// states and countries where their street-location records start and where a new street name
// begins among them (body-change bits); three-byte name-prefix accelerators for the streets of
// big cities, of states and of countries and for city names; and an index from feature names
// to feature records. Devices read it; nothing here reads it back. Layout: docs/md2.md.
//
// A builder is made on the engine's work area of the open, trimmed index (copied; the caller
// keeps it open until the builder is gone), and build() is called once. The file replaces its
// target only once it is complete: a failed or cancelled build leaves whatever was there.
// Failures are mdr::Exception_t: a damaged index names what could not be read, a false answer
// of the progress callback is "User Cancellation", a failed write has no text; an output that
// cannot be made and a local time that cannot be had are mdr::Assert_t.

#include "MIC/MDR/mdr_Exception.h"
#include "UNT/MDB/index/mdb_Mdr.h"
#include "UNT/MDB/index/mdb_MdrLloc.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace md2
{
// The header's size in bytes.
constexpr std::uint32_t gcMd2HeaderSize = 236;
// Records of a city's streets from which it gets a street accelerator.
constexpr std::uint32_t gcMd2BigCity = 2500;
// A missing table index or bit position.
constexpr std::uint32_t gcMd2None = 0xFFFFFFFF;

// A city's first street accelerator entry and the position of its first body-change bit (the
// file writes the bit position first).
struct MDB_md2_city_type
{
    std::uint32_t accel = gcMd2None;
    std::uint32_t first_bit = gcMd2None;
};
// A state's (country's) first street accelerator entry.
struct MDB_md2_state_type
{
    std::uint32_t accel = gcMd2None;
};
using MDB_md2_cntry_type = MDB_md2_state_type;

// An accelerator entry: a name prefix (at most three bytes) and a 0-based record index.
struct md2_accel_type
{
    std::string prefix;
    std::uint32_t index = 0;
};

// Called with the whole percentage each time it changes; false stops the build.
using Progress_t = bool (*)(std::uint8_t percent, void* context);
// Fills in the local time now; false when it cannot be had.
using LocalTime_t = bool (*)(std::tm* now);

class builder_t
{
public:
    explicit builder_t(const MDB_mdr_work_area_type& wa);
    builder_t(const builder_t&) = delete;
    builder_t& operator=(const builder_t&) = delete;

    // The clock of the header's creation time (the system's local time by default).
    void set_clock(LocalTime_t clock) { m_clock = clock; }
    // The progress units a build counts against: the streets and the street-location records of
    // every level, and in the block form three per state record (five per country record when
    // there are no state records) for the blocks' references.
    std::uint32_t progress_total() const { return m_progress_total; }

    // Writes the file at path (progress may be null).
    void build(const std::wstring& path, Progress_t progress, void* context);

private:
    // The city, state and country walks (md2_BodyBits.cpp).
    struct City_t;
    City_t reach_city(std::uint32_t number, const char* error);
    void pack_city_lloc_body_ndx_tbl();
    void pack_area_lloc_body_ndx_tbl(bool country);
    std::uint32_t area_start(bool country, std::uint32_t spell, const char* error);
    // The street name of a street-location record into m_name; false when it cannot be read.
    bool read_street_name(const MDB_mdr_ustreet_type& street);
    // The first three bytes of a name once stripped of blanks and punctuation (empty when
    // nothing is left).
    static std::string name_prefix(const char* name);
    // Whether m_name begins a new body against m_body (primary weights of the sort table).
    bool begins_body() const;

    void init_hdr();
    void pack_map_id_tbl();
    void pack_city_tbl();
    void pack_area_tbl(bool country);
    void pack_accel_tbl(std::vector<md2_accel_type>& list, std::uint32_t at);
    void pack_bit_tbl(std::vector<std::uint8_t>& bytes, std::uint32_t at);
    void pack_feat_ndx_tbl();

    // Output: bytes go through a buffer to the file; positions count everything written.
    void write(const void* bytes, std::size_t count);
    void write_u32(std::uint32_t value);
    void flush();
    void rewrite_header();
    void put_descriptor(std::uint32_t at, std::uint32_t size, std::uint32_t rec_size,
                        std::uint32_t flags);
    void put_u32(std::uint32_t at, std::uint32_t value);

    // Counts a unit and reports the percentage when it changes.
    void add_progress();
    void report(std::uint8_t percent);

    std::vector<md2_accel_type> m_city_accel_list;
    std::vector<md2_accel_type> m_city_lloc_accel_list;
    std::vector<MDB_md2_city_type> m_city_list;
    std::vector<md2_accel_type> m_cntry_lloc_accel_list;
    std::vector<MDB_md2_cntry_type> m_cntry_list;
    std::array<std::uint8_t, gcMd2HeaderSize> m_header{};
    bool m_no_label_section = false;
    MDB_mdr_work_area_type m_wa;
    std::uint32_t m_progress_count = 0;
    Progress_t m_progress = nullptr;
    void* m_context = nullptr;
    std::vector<md2_accel_type> m_state_lloc_accel_list;
    std::vector<MDB_md2_state_type> m_state_list;
    std::uint32_t m_progress_total = 0;

    LocalTime_t m_clock;
    std::uint8_t m_last_percent = 0;
    // The city walk has met the first city with street-location records of its own.
    bool m_city_records_seen = false;
    int m_fd = -1;
    std::uint64_t m_position = 0;
    std::vector<std::uint8_t> m_pending;
    // The name that began the current street body and the name just read (151 bytes each,
    // swapping roles).
    std::array<char, 151> m_body{};
    std::array<char, 151> m_name{};
};
} // namespace md2
