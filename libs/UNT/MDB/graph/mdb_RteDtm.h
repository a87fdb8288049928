#pragma once
// Date/time modifier lists of routing-graph restrictions: the stored bit-packed list decoded
// into MDB_dtm_type entries, and the test whether a date and a time window fall under a list;
// the speed limits of the routing graph's speed categories and a link's speed-limit report;
// one fixed-point rotation of an offset into a position. Statuses: 0 success; 1 bad data
// (a range type above 10, an end value of type 0, an extension longer than its stated length);
// 2 (list reader) the caller's array is full and entries remain; any other value is the file
// layer's, passed on. Nothing here allocates.

#include "UNT/MDB/core/mdb_Calendar.h"
#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_WorkArea.h"

#include "GEO/geo_MapEngineTypes.h"

#include <algorithm>
#include <cstdint>

// Window ends that stand for the sun's times.
constexpr std::uint16_t gcMdbDtmSunrise = 1500;
constexpr std::uint16_t gcMdbDtmSunset = 1501;
constexpr std::uint16_t gcMdbDtmLastMinute = 1439;
// Entries a list reader decodes per call when only the list's end is wanted.
constexpr std::uint32_t gcMdbDtmBatch = 12;
// Most entries a list holds: a list whose last entry does not come among them is damaged.
constexpr std::uint32_t gcMdbDtmMaxEntries = 255;

// One decoded date/time modifier.
struct MDB_dtm_type
{
    std::uint8_t range_type;
    std::uint8_t exclusion;
    std::uint8_t from_end;
    std::uint8_t has_ext;
    std::uint32_t ext1, ext2;
    std::uint32_t range_start, range_end;
    std::uint16_t start_minute, end_minute;
};
// The layout in memory is the logged one (docs/routing.md).
static_assert(sizeof(MDB_dtm_type) == 24);

// Decodes entries from byte *pos, bit *bit_offset, until the last entry (0) or max_entries
// (2 while more follow); on 0 and 2 *pos and *bit_offset give the next unread bit.
[[nodiscard]] int mdb_get_date_time_mods_bitoff(MDB_file_hndl_type file, std::uint32_t* pos,
                                                std::uint8_t* bit_offset, MDB_dtm_type* entries,
                                                std::uint32_t max_entries, std::uint32_t* count);
// The same on the map's NOD file from a byte position.
[[nodiscard]] int MDB_get_date_time_mods(MDB_nod_wa_type* nod, std::uint32_t* pos,
                                         MDB_dtm_type* entries, std::uint32_t max_entries,
                                         std::uint32_t* count);
// Walks the list at pos, bit_offset in batches of up to batch entries (1 to gcMdbDtmBatch),
// handing each to visit(entries, count), which answers whether to go on; the walk ends after
// the list's last entry. 0 when it ended or visit stopped it; 1 for a bad batch size and when
// the list holds more than gcMdbDtmMaxEntries entries (visit has then seen that many); else
// the reader's status.
template <typename Visit>
[[nodiscard]] int mdb_for_each_dtm_batch(MDB_file_hndl_type file, std::uint32_t pos,
                                         std::uint8_t bit_offset, std::uint32_t batch,
                                         Visit&& visit)
{
    if (batch == 0 || batch > gcMdbDtmBatch)
        return MDB_STATUS_FAILURE;
    MDB_dtm_type entries[gcMdbDtmBatch];
    for (std::uint32_t seen = 0; seen < gcMdbDtmMaxEntries;)
    {
        std::uint32_t count = 0;
        const std::uint32_t room = std::min(batch, gcMdbDtmMaxEntries - seen);
        const int status =
            mdb_get_date_time_mods_bitoff(file, &pos, &bit_offset, entries, room, &count);
        if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_LIMIT)
            return status;
        seen += count;
        if (!visit(static_cast<const MDB_dtm_type*>(entries), count) ||
            status == MDB_STATUS_SUCCESS)
            return MDB_STATUS_SUCCESS;
    }
    return MDB_STATUS_FAILURE;
}

// Moves *pos past the list at *pos (the whole list, in batches, to the next whole byte); 1 when
// the list runs past end.
[[nodiscard]] int mdb_skip_date_time_mods(MDB_file_hndl_type file, std::uint32_t* pos,
                                          std::uint32_t end);

// 1 the list holds, 2 an exclusion matched, 0 nothing matched; prior carries the answer of the
// list's earlier batches (3: this is the first batch). Null times are not given.
int mdb_is_time_in_dtm_range(const date_type* date, const time_type* time_from,
                             const time_type* time_to, const time_type* sunrise,
                             const time_type* sunset, const MDB_dtm_type* entries,
                             std::uint32_t count, int prior);
// Reads the list at pos, bit_offset and tests it: 0 it holds, 3 it does not, else a read error.
[[nodiscard]] int mdb_read_time_in_dtm_range(const date_type* date, const time_type* time_from,
                                             const time_type* time_to, const time_type* sunrise,
                                             const time_type* sunset, std::uint32_t pos,
                                             std::uint8_t bit_offset, MDB_file_hndl_type file);

// Speed of category c at sub-limit 0, by unit.
inline constexpr std::uint8_t RTE_speed_base_kph[8] = {0, 10, 30, 50, 70, 90, 100, 130};
inline constexpr std::uint8_t RTE_speed_base_mph[8] = {0, 5, 20, 30, 40, 55, 65, 80};
constexpr std::uint8_t gcMdbSpeedUnknownCategory = 8;
constexpr std::uint8_t gcMdbSpeedNoSubLimit = 7;
constexpr std::uint8_t gcMdbSpeedOpen = 254;
constexpr std::uint8_t gcMdbSpeedNone = 255;

// Nonzero (speed untouched) for an unknown category, no sub-limit or a null speed.
int MDB_get_speed_lmt(std::uint8_t category, std::uint8_t sub_limit, std::uint8_t unit_mph,
                      std::uint8_t* speed);

// A link's speed-limit report; restr_speed and admin_speed 255 when none.
struct MDB_speed_lmt_info_type
{
    std::uint8_t min_speed, max_speed, unit_mph;
    std::uint8_t restr_speed, restr_unit_mph;
    std::uint8_t admin_speed, admin_unit_mph;
};

// A speed class: category (8 unknown), sub-limit (7 none) and unit.
struct MDB_speed_class_type
{
    std::uint8_t category, sub_limit, unit_mph;
};

// The report from the link's own class and the restriction and administrative classes.
[[nodiscard]] int get_speed_lmt_info(const MDB_speed_class_type* link,
                                     const MDB_speed_class_type* restriction,
                                     const MDB_speed_class_type* admin,
                                     MDB_speed_lmt_info_type* info);

// The report of a link of the map's road network from its routing information (category,
// sub-limit, unit); no restriction or administrative limits.
[[nodiscard]] int MDB_get_link_speed_lmt_info(MDB_work_area_tag_type* map, std::uint32_t link_id,
                                              MDB_speed_lmt_info_type* info);

// origin + the offset (a, b) turned by the unit vector (c, d) / scale, the longitude divided by
// the Q31 longitude factor.
void mdb_fxd_rot_to_latlon(const scposn_type* origin, std::int32_t a, std::int32_t b,
                           std::int32_t c, std::int32_t d, std::int32_t scale,
                           std::int32_t lon_factor, scposn_type* result);
