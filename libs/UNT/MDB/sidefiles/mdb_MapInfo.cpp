/*
 * Builds a summary record of an open map from two sources: the TRE header, read again from the
 * file, and the values already parsed into the work area. MDB_get_map_info zeroes the record and
 * then lets helpers add flag bits, levels, date and series, with the elevation word collecting
 * both a step and flag bits along the way. The shorter query uses the same helpers for family,
 * levels and series only. The nearest-search test borrows the work area's point filter, and the
 * date and time functions pass through the shared conversion table.
 */
#include "UNT/MDB/sidefiles/mdb_MapInfo.h"

#include "UNT/MDB/core/mdb_Conversions.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/sidefiles/mdb_Mar.h"
#include "UNT/MDB/tile/mdb_ClassFields.h"
#include "UNT/MDB/tile/mdb_FeatureTypes.h"
#include "UNT/MDB/tile/mdb_Headers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr std::uint16_t gcMapInfoCityTypes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                                0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x114};
constexpr std::uint16_t gcMapInfoPoiTypes[] = {
    0x2A,  0x2B,  0x2C,  0x2D,  0x2E,  0x2F,  0x30,  0x10B, 0x10C, 0x10D, 0x10E,
    0x10F, 0x110, 0x111, 0x135, 0x136, 0x137, 0x13E, 0x13F, 0x141, 0x142, 0x143};
constexpr std::uint16_t gcMapInfoMarineFamily = 18;
constexpr std::uint16_t gcMapInfoNoRoutingFamily = 42;
constexpr std::uint32_t gcMapInfoSeriesBytes = 5;
// Also the largest value the low 24 bits can hold, so the first smaller step replaces it.
constexpr std::uint32_t gcMapInfoNoDemStep = 0xFFFFFF;

// The TRE header again: min(length, 273) bytes into a zeroed buffer.
int MapInfoReadTre(const MDB_work_area_tag_type* wa, std::uint8_t header[gcMdbTreHdrSize])
{
    // Fields beyond the end of a shorter header read as 0 thanks to this, and several callers rely
    // on it instead of testing the length.
    std::memset(header, 0, gcMdbTreHdrSize);
    int status = mdb_fread_at(wa->tre.tre_file, wa->tre.tre_base, header, 2);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_fread_at(wa->tre.tre_file, wa->tre.tre_base, header,
                              std::min<std::uint32_t>(mdb_hdr_u16(header, 0), gcMdbTreHdrSize));
    return status;
}

// The third byte of the word at 67: 0x00120301 gives 0x12, which is 18. The word ends at byte 71,
// hence the length test.
std::uint16_t MapInfoFamily(const std::uint8_t* header)
{
    return mdb_hdr_u16(header, 0) >= 71 ? mdb_hdr_u32(header, 67) >> 16 & 0xFF : 0;
}

// The listed levels and the resolution of the first; with dem, the smallest latitude step of
// their type-0 DEM layers in the elevation word.
void MapInfoLevels(const MDB_work_area_tag_type* wa, const std::uint8_t* header, bool dem,
                   MDB_map_info_tag_type* info)
{
    const MDB_tre_block_type& tre = wa->tre;
    for (unsigned level = 0; level <= tre.max_level && level < gcMdbLevelCount; ++level)
    {
        // Only levels with subdivisions of their own are listed, so an index into
        // level_display_bits is not a level number.
        if (tre.level_subdiv_count[level] == 0 || (tre.inherited_levels >> level & 1))
            continue;
        if (info->level_count == 0)
            info->resolution = static_cast<std::uint8_t>(tre.level_bits[level] +
                                                         (mdb_hdr_u32(header, 134) >> 11 & 7));
        info->level_display_bits[info->level_count++] = tre.level_display_bits[level];
        const MDB_dem_layer_info_t& layer = wa->dem_wa.layers[0][level];
        // Needs the low 24 bits preset to 0xFFFFFF. Steps of 0x300 and then 0x180 leave 0x180, and
        // the flag bits above are kept.
        if (dem && layer.rec_size != 0 &&
            static_cast<std::uint32_t>(layer.lat_step) < (info->elevation & 0xFFFFFF))
            info->elevation =
                (info->elevation & 0xFF000000) | static_cast<std::uint32_t>(layer.lat_step);
    }
}

// The series code from the per-level records. Maps open only when their level data is plain
// (TRE 170 is 0), and their per-level records are then plain too: there is nothing to
// descramble.
int MapInfoSeries(const MDB_work_area_tag_type* wa, const std::uint8_t* header,
                  MDB_map_info_tag_type* info)
{
    // An older, shorter header is no error: the series code stays 0.
    if (mdb_hdr_u16(header, 0) < 188)
        return MDB_STATUS_SUCCESS;
    if (mdb_hdr_u32(header, 170) != 0)
        return MDB_STATUS_FAILURE;
    const std::uint32_t offset = mdb_hdr_u32(header, 188);
    const std::uint32_t size = mdb_hdr_u32(header, 192);
    const std::uint16_t rec_size = mdb_hdr_u16(header, 196);
    // A header of just 188 bytes has zeros in these fields, so the count is 0 and nothing is read.
    const std::uint32_t count = rec_size == 0 ? 0 : size / rec_size;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // Cleared for each record, so that one shorter than two bytes does not pick up a byte of
        // the record before.
        std::uint8_t bytes[gcMapInfoSeriesBytes] = {};
        const int status =
            mdb_fread_at(wa->tre.tre_file, offset + std::uint64_t{i} * rec_size, bytes,
                         std::min<std::uint32_t>(rec_size, gcMapInfoSeriesBytes));
        if (status != MDB_STATUS_SUCCESS)
            return status;
        info->series_code = static_cast<std::int16_t>(mdb_hdr_u16(bytes, 0));
        // The first record with a code other than 0 decides.
        if (info->series_code != 0)
            break;
    }
    return MDB_STATUS_SUCCESS;
}

std::uint16_t MapInfoDate(MDB_work_area_tag_type* wa, std::uint16_t family)
{
    if (family == gcMapInfoMarineFamily)
    {
        MDB_chart_meta_tag_type chart{};
        chart.number = 1;
        if (MDB_get_chart_metadata(wa, &chart) == MDB_STATUS_SUCCESS)
        {
            // 30400 is 1900 * 16, so March 2005 gives 105 * 16 + 3 = 1683. An empty second date
            // comes out negative and loses to the first, which is held at 1900 or later.
            const int first =
                std::max<int>(chart.first_date.year, 1900) * 16 + chart.first_date.month - 30400;
            const int second = chart.second_date.year * 16 + chart.second_date.month - 30400;
            return static_cast<std::uint16_t>(std::max(first, second));
        }
    }
    const MDB_tre_block_type& tre = wa->tre;
    // An earlier year would make the difference negative, so the month stands alone.
    if (tre.creation_year < 1900)
        return tre.creation_month;
    return static_cast<std::uint16_t>((tre.creation_year - 1900) * 16 + tre.creation_month);
}

// The capability bits that depend on the LBL, NET and TRE values (steps 2 of the summary).
std::uint32_t MapInfoCapabilities(MDB_work_area_tag_type* wa, const std::uint8_t* header)
{
    const MDB_lbl_block_type& lbl = wa->lbl;
    const MDB_net_block_type& net = wa->net;
    const std::uint16_t length = mdb_hdr_u16(header, 0);
    std::uint32_t flags = 0;
    // Bit 0 tells of a city index, bit 17 that cities can be found at all. The index implies both
    // and spares the search; bits 4 and 18 work alike for points.
    if ((lbl.lbl_flags & 2) && lbl.city_tbl.count > 0)
        flags |= 1u | 1u << 17;
    else if (is_nrst_srch_pssbl(wa, gcMapInfoCityTypes, std::size(gcMapInfoCityTypes)))
        flags |= 1u << 17;
    if (net.road_size != 0 || net.value67_size != 0)
        flags |= 1u << 1;
    if (net.road_index_count > 0)
        flags |= 1u << 2;
    if (net.table2_size != 0)
        flags |= 1u << 3;
    if (lbl.point_index_tbl.count > 0)
        flags |= 1u << 4 | 1u << 18;
    else if (is_nrst_srch_pssbl(wa, gcMapInfoPoiTypes, std::size(gcMapInfoPoiTypes)))
        flags |= 1u << 18;
    if (lbl.highway_tbl.count > 0)
        flags |= 1u << 8;
    if (lbl.postcode_tbl.count > 0)
        flags |= 1u << 9;
    if (length >= 67)
    {
        const std::uint32_t props = mdb_hdr_u32(header, 63);
        // Moves single property bits to their places in the flags: 0x44, with bits 2 and 6 set,
        // becomes bits 12 and 22.
        flags |= (props & 3) << 5 | (props >> 2 & 1) << 12 | (props >> 3 & 1) << 13 |
                 (props >> 4 & 1) << 15 | (props >> 6 & 1) << 22 | (props >> 30 & 1) << 23;
        if (props >> 18 & 0xFF)
            flags |= 1u << 19;
    }
    if (length >= 71 && (mdb_hdr_u32(header, 67) & 1))
        flags |= 1u << 7;
    return flags;
}
} // namespace

bool is_nrst_srch_pssbl(MDB_work_area_tag_type* wa, const std::uint16_t* types, std::uint32_t count)
{
    const MDB_tre_block_type& tre = wa->tre;
    const bool lists = (tre.point_types.offset != 0 && tre.point_types.count != 0) ||
                       (tre.ext_point_types.offset != 0 && tre.ext_point_types.count != 0);
    if (!lists)
        return false;
    // The caller's filter is replaced for the search and put back after it. Any new return in
    // between must restore it too, and nothing else may use this work area's filter meanwhile.
    const mpl::Filter_t saved = wa->point_filter;
    wa->point_filter.clear();
    wa->point_filter.make_inclusive();
    for (std::uint32_t i = 0; i < count; ++i)
        wa->point_filter.insert(types[i]);
    std::uint16_t found[1] = {};
    std::uint16_t n = 0;
    const int status = MDB_get_pnt_flist(wa, found, 1, &n, nullptr, nullptr, 0, nullptr);
    wa->point_filter = saved;
    // There is room for one result only, so a full list, reported as MDB_STATUS_LIMIT, still means
    // that a point was found.
    return (status == MDB_STATUS_SUCCESS || status == MDB_STATUS_LIMIT) && n > 0;
}

int MDB_get_map_info(MDB_work_area_tag_type* wa, MDB_map_info_tag_type* info,
                     std::uint32_t capacity, std::uint32_t* copyrights)
{
    if (!wa || !info || (capacity > 0 && !copyrights))
        return MDB_STATUS_FAILURE;
    *info = {};
    std::uint8_t header[gcMdbTreHdrSize];
    const int read = MapInfoReadTre(wa, header);
    info->tre_value207 = wa->tre.value207;
    if (read == MDB_STATUS_SUCCESS)
    {
        info->flags = MapInfoCapabilities(wa, header);
        const std::uint16_t length = mdb_hdr_u16(header, 0);
        if (length >= 67)
        {
            const std::uint32_t props = mdb_hdr_u32(header, 63);
            info->flags_a = static_cast<std::uint8_t>((props >> 8 & 0x1F) | (props >> 1 & 1) << 5);
        }
        if (length >= 71)
        {
            info->series = static_cast<std::uint8_t>(mdb_hdr_u32(header, 67) >> 8);
            info->family = MapInfoFamily(header);
        }
        const std::uint32_t scale = mdb_hdr_u32(header, 120);
        // Packs the scale logarithmically: 100000 gives 255 - 20 * 5 = 155. Zero has no logarithm
        // and leaves the field 0.
        if (length >= 124 && scale != 0)
            info->scale = static_cast<std::uint8_t>(
                std::floor(std::log10(static_cast<double>(scale)) * -20 + 255));
    }
    const bool nod = MDB_fopen_chk(wa->nod_wa.nod_file);
    if ((wa->lbl.sort_version & 0x8000) && wa->lbl.label_encoding != 6 &&
        wa->lbl.label_encoding != 7)
        info->flags |= 1u << 11;
    if (nod && info->family != gcMapInfoNoRoutingFamily)
        info->flags |= 1u << 14;
    if (nod && (wa->nod_wa.flags >> 22 & 1))
        info->elevation |= 1u << 25;
    if (wa->tre.tre_props >> 28 & 1)
        info->flags |= 1u << 21;
    // The bits taken from the work area alone are set before this return, so they are filled in
    // even when the header could not be read.
    if (read != MDB_STATUS_SUCCESS)
        return read;

    info->map_id = wa->id.map_id;
    info->bbox = wa->id.bbox;
    const MDB_tre_block_type& tre = wa->tre;
    if (mdb_hdr_u16(header, 0) >= 63 && tre.copyright_rec_size != 0)
    {
        // Entries beyond the records present are left untouched, and their number is not reported.
        // With capacity 0 the null pointer allowed above is never used.
        const std::uint32_t records =
            std::min(tre.copyright_size / tre.copyright_rec_size, capacity);
        for (std::uint32_t i = 0; i < records; ++i)
        {
            std::uint8_t bytes[3];
            const int status = mdb_fread_at(
                tre.tre_file, tre.copyright_offset + std::uint64_t{i} * tre.copyright_rec_size,
                bytes, 3);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            copyrights[i] = (copyrights[i] & 0xFF000000) | mdb_hdr_u24(bytes, 0);
        }
    }

    if (tre.tre_props >> 29 & 1)
        info->elevation |= 1u << 26;
    const bool dem = MDB_fopen_chk(wa->dem_wa.dem_file);
    // Has to come before MapInfoLevels, which only ever lowers the step. Without a DEM the low 24
    // bits stay 0.
    if (dem)
        info->elevation |= gcMapInfoNoDemStep | (wa->dem_wa.flags2 >> 1 & 1) << 27;
    MapInfoLevels(wa, header, dem, info);

    if (wa->rgn.ext_values48[0] != 0)
        info->elevation |= 1u << 28;
    if (nod && (wa->nod_wa.flags >> 28 & 1))
        info->elevation |= 1u << 29;
    if (wa->lbl.tbl582.size != 0)
        info->elevation |= 1u << 30;
    // Starts zeroed because mdb_mar_read_header first tests the handle in it for an open file.
    mdb_mar_wa_t mar{};
    if (mdb_mar_read_header(&mar, wa->id.map_name, wa->id.user_hndl, wa->id.map_id) ==
        MDB_STATUS_SUCCESS)
        info->elevation |= 1u << 24;
    // The file can be open even after a failed header read, so the handle decides, not the status.
    if (MDB_fopen_chk(mar.mar_file))
        mdb_fclose(&mar.mar_file);

    if (mdb_is_fhs_map(header))
        info->flags |= 1u << 19;
    // Uses info->family, which must be set by now, to choose between chart and TRE dates.
    info->date = MapInfoDate(wa, info->family);
    // Comes last, so a failure here still leaves the rest of the record filled.
    return MapInfoSeries(wa, header, info);
}

int MDB_get_map_fam_ser_rsltn(MDB_work_area_tag_type* wa, MDB_map_info_tag_type* info)
{
    if (!wa || !info)
        return MDB_STATUS_FAILURE;
    *info = {};
    std::uint8_t header[gcMdbTreHdrSize];
    const int status = MapInfoReadTre(wa, header);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    info->family = MapInfoFamily(header);
    // Passing false keeps the elevation word at 0 here, with or without a DEM.
    MapInfoLevels(wa, header, false, info);
    return MapInfoSeries(wa, header, info);
}

bool MDB_premium_3d_mdl_supported()
{
    return false;
}

bool MDB_phonetics_royalty_supported()
{
    return false;
}

void mdb_cnvt_date_from_internal(std::uint32_t internal, date_type* date)
{
    (void)UTL_cnvt_tbl[2].cnvt(date, &internal, 0, 1);
}

void mdb_cnvt_date_to_internal(const date_type* date, std::uint32_t* internal)
{
    // The converter takes a pointer to data it may change, so it gets a copy. Its last argument is
    // the direction: 0 towards the internal value, 1 from it.
    date_type copy = *date;
    (void)UTL_cnvt_tbl[2].cnvt(&copy, internal, 0, 0);
}

void mdb_cnvt_time_from_internal(std::uint32_t internal, time_type* time)
{
    (void)UTL_cnvt_tbl[1].cnvt(time, &internal, 1, 1);
}
