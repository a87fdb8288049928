/*
 * Turns stored date/time lists into entries, judges a date and time window against them, and works
 * out speed limits and one rotated position. A reader tracks its own bit position while entries
 * are decoded one by one, so a list longer than the caller's array can be resumed where the last
 * call stopped. The judging runs batch by batch too: the answer of one batch goes into the next as
 * prior, so batches must be taken in list order and an exclusion ends the walk. The speed
 * functions go from a category and sub-limit to a number, and from there to a link's report.
 */
#include "UNT/MDB/graph/mdb_RteDtm.h"

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_Math.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"

namespace
{
// Bits each of range_start and range_end takes, by range type.
constexpr std::uint8_t kDtmRangeWidth[11] = {0, 24, 16, 8, 8, 16, 8, 8, 8, 16, 8};
constexpr std::uint32_t kDtmMaxType = 10;

// A forward reader that knows the bit it stands on.
struct DtmReader_t
{
    MDB_file_hndl_type file;
    mdb_fbitbuf_tag_type bits;
    // Counted in bits from the start of the file. It needs 64 bits because a 32-bit byte position
    // times 8 no longer fits in 32.
    std::uint64_t at;
};

int DtmSeek(DtmReader_t* r, std::uint64_t bit)
{
    if (bit / 8 > 0xFFFFFFFFu)
        return MDB_STATUS_FAILURE;
    r->at = bit;
    return mdb_fbitbuf_init(r->file, static_cast<std::uint32_t>(bit / 8),
                            static_cast<std::uint32_t>(bit % 8), &r->bits);
}

int DtmBits(DtmReader_t* r, std::uint32_t n, std::uint32_t* value)
{
    *value = 0;
    if (n == 0)
        return MDB_STATUS_SUCCESS;
    r->at += n;
    return mdb_fbitbuf_get_bits(&r->bits, value, n);
}

// A stored time; sun_codes: the start time of an entry without an end time.
int DtmTime(DtmReader_t* r, bool sun_codes, MDB_dtm_type* e, std::uint16_t* minutes)
{
    std::uint32_t t = 0;
    int status = DtmBits(r, 8, &t);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The top bit announces a second byte with the minutes: 0x88 0x1E gives 8 x 60 + 30 = 510.
    // Without it the time is a full hour, or a sun code where those are allowed.
    if (t & 0x80)
    {
        std::uint32_t m = 0;
        if ((status = DtmBits(r, 8, &m)) != MDB_STATUS_SUCCESS)
            return status;
        *minutes = static_cast<std::uint16_t>((t & 0x1F) * 60 + (m & 0x3F));
        return MDB_STATUS_SUCCESS;
    }
    // A sun code fills both ends of the window, which is why it is accepted only when no end time
    // follows. Code 3 writes nothing, so the entry keeps its whole-day default of 0 to 1439.
    switch (sun_codes ? t >> 5 & 3 : 0)
    {
    case 1:
        e->start_minute = gcMdbDtmSunrise;
        e->end_minute = gcMdbDtmSunset;
        break;
    case 2:
        e->start_minute = gcMdbDtmSunset;
        e->end_minute = gcMdbDtmSunrise;
        break;
    case 3:
        break;
    default:
        *minutes = static_cast<std::uint16_t>((t & 0x1F) * 60);
    }
    return MDB_STATUS_SUCCESS;
}

int DtmExtension(DtmReader_t* r, std::uint32_t length, MDB_dtm_type* e)
{
    // The stated length includes the flag byte, so the end is fixed before that byte is read.
    const std::uint64_t end = r->at + std::uint64_t{length} * 8;
    std::uint32_t f = 0;
    int status = DtmBits(r, 8, &f);
    // The first value takes one byte more than its two-bit count and the second exactly its count.
    // Flags 0x05 mean 2 bytes and 1 byte, so with the flag byte the length must be at least 4.
    if (status == MDB_STATUS_SUCCESS && (f & 3) != 0)
    {
        e->has_ext = 1;
        status = DtmBits(r, (f & 3) * 8 + 8, &e->ext1);
    }
    if (status == MDB_STATUS_SUCCESS && (f >> 2 & 3) != 0)
        status = DtmBits(r, (f >> 2 & 3) * 8, &e->ext2);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The values may not run past the stated length.
    if (r->at > end)
        return MDB_STATUS_FAILURE;
    // Seeking to the stated end steps over bytes that the two values did not use, so the next
    // entry is read from its proper start.
    return DtmSeek(r, end);
}

int DtmEntry(DtmReader_t* r, MDB_dtm_type* e, bool* last)
{
    *e = {};
    // An entry without times covers the whole day: the start stays 0 from the clearing above and
    // the end is the last minute.
    e->end_minute = gcMdbDtmLastMinute;
    std::uint32_t h = 0;
    int status = DtmBits(r, 16, &h);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Header layout from the low bit: 5 bits extension length, 4 bits range type, then single
    // flags. 0x8460, for example, is type 3 with a start time, no extension, and the last entry of
    // its list.
    const std::uint32_t ext_len = h & 0x1F;
    const std::uint32_t type = h >> 5 & 0xF;
    const bool has_end = h >> 9 & 1, has_start_time = h >> 10 & 1, has_end_time = h >> 11 & 1;
    e->exclusion = h >> 12 & 1;
    e->from_end = h >> 13 & 1;
    *last = h >> 15 & 1;
    // This must come before the width table is indexed, since the four type bits can hold up to 15
    // and the table ends at 10.
    if (type > kDtmMaxType || (type == 0 && has_end))
        return MDB_STATUS_FAILURE;
    e->range_type = static_cast<std::uint8_t>(type);
    if (type != 0 && (status = DtmBits(r, kDtmRangeWidth[type], &e->range_start)) != 0)
        return status;
    if (has_end && (status = DtmBits(r, kDtmRangeWidth[type], &e->range_end)) != 0)
        return status;
    if (has_start_time &&
        (status = DtmTime(r, !has_end_time, e, &e->start_minute)) != MDB_STATUS_SUCCESS)
        return status;
    if (has_end_time && (status = DtmTime(r, false, e, &e->end_minute)) != MDB_STATUS_SUCCESS)
        return status;
    return ext_len > 0 ? DtmExtension(r, ext_len, e) : MDB_STATUS_SUCCESS;
}

// v within [s, e] (e 0: s), or counted from the end of n when from_end.
bool DtmIn(std::int64_t v, std::int64_t s, std::int64_t e, bool from_end, std::int64_t n)
{
    if (e == 0)
        e = s;
    // Counting from the end makes the larger number the earlier day. In a month of 31 days, start
    // 3 and end 1 accept 29 to 31; start 1 without an end accepts only the 31st.
    if (from_end)
        return n + 1 - s <= v && v <= n + 1 - e;
    return s <= v && v <= e;
}

bool DtmDateOk(const MDB_dtm_type* e, const date_type* d, bool has_window)
{
    const std::uint32_t s = e->range_start, t = e->range_end;
    const bool fe = e->from_end;
    switch (e->range_type)
    {
    case 0:
        return true;
    case 1:
    {
        // Day in the low 8 bits, month in the next 4, year in the 12 above: 0x7E5C19 is 25
        // December 2021.
        date_type from{static_cast<std::uint8_t>(s >> 8 & 0xF), static_cast<std::uint8_t>(s & 0xFF),
                       static_cast<std::uint16_t>(s >> 12 & 0xFFF)};
        date_type to{static_cast<std::uint8_t>(t >> 8 & 0xF), static_cast<std::uint8_t>(t & 0xFF),
                     static_cast<std::uint16_t>(t >> 12 & 0xFFF)};
        // Parts of the end date that are zero are taken from the start, so an entry with no end
        // value covers just its start date.
        if (to.year == 0)
            to.year = from.year;
        if (to.month == 0)
            to.month = from.month;
        if (to.day == 0)
            to.day = from.day;
        const std::uint32_t day = mdb_date_to_ad_days(d);
        return mdb_date_to_ad_days(&from) <= day && day <= mdb_date_to_ad_days(&to);
    }
    case 2:
        return DtmIn(mdb_get_day_of_year(d), s & 0xFFF, t & 0xFFF, fe, mdb_get_days_in_year(d));
    case 3:
        return DtmIn(d->day, s & 0xFF, t & 0xFF, fe, mdb_get_days_in_month(d));
    case 4:
        // The weekday sits in the high four bits and the week in the low four. Only the week is
        // counted from the end; the weekday range is always read forwards.
        return DtmIn(mdb_get_day_of_week(d), s >> 4 & 0xF, t >> 4 & 0xF, false, 0) &&
               DtmIn(mdb_get_week_of_month(d), s & 0xF, t & 0xF, fe, mdb_get_weeks_in_month(d));
    case 5:
        return DtmIn(mdb_get_day_of_week(d), s >> 8 & 0xF, t >> 8 & 0xF, false, 0) &&
               DtmIn(mdb_get_week_of_year(d), s & 0xFF, t & 0xFF, fe, mdb_get_weeks_in_year(d));
    case 6:
        return DtmIn(mdb_get_week_of_month(d), s & 0xF, t & 0xF, fe, mdb_get_weeks_in_month(d));
    case 7:
        return DtmIn(mdb_get_week_of_year(d), s & 0xFF, t & 0xFF, fe, mdb_get_weeks_in_year(d));
    case 8:
        // From the end of the year's twelve months.
        return DtmIn(d->month, s & 0xF, t & 0xF, fe, 12);
    case 9:
        // Month and day are tested separately, so this is not one continuous span: months 3 to 5
        // with days 10 to 20 accept 15 April but not 25 April.
        return DtmIn(d->month, s & 0xF, t & 0xF, false, 0) &&
               DtmIn(d->day, s >> 4 & 0xFF, t >> 4 & 0xFF, fe, mdb_get_days_in_month(d));
    case 10:
    {
        const std::uint8_t dow = mdb_get_day_of_week(d);
        if (dow == 0)
            return false;
        if (s >> mdb_dow_t8_to_day_bitmask_bit_num(dow) & 1)
            return true;
        // When no time was given, a date also matches if the day after it is in the mask.
        return !has_window && (s >> mdb_dow_t8_to_day_bitmask_bit_num(mdb_get_next_day(dow)) & 1);
    }
    default:
        return false;
    }
}

std::int32_t DtmMinutes(const time_type* t)
{
    return t->hours * 60 + t->minutes;
}
} // namespace

int mdb_get_date_time_mods_bitoff(MDB_file_hndl_type file, std::uint32_t* pos,
                                  std::uint8_t* bit_offset, MDB_dtm_type* entries,
                                  std::uint32_t max_entries, std::uint32_t* count)
{
    *count = 0;
    if (!entries || max_entries == 0 || *bit_offset > 7)
        return MDB_STATUS_FAILURE;
    DtmReader_t r{file, {}, 0};
    int status = DtmSeek(&r, std::uint64_t{*pos} * 8 + *bit_offset);
    while (status == MDB_STATUS_SUCCESS)
    {
        bool last = false;
        if ((status = DtmEntry(&r, &entries[*count], &last)) != MDB_STATUS_SUCCESS)
            return status;
        ++*count;
        // The last flag is tested before the full array, so a list that exactly fills the array
        // reports success and not the limit status. Position and offset are written only here; a
        // read error leaves the caller's values as they were.
        if (last || *count == max_entries)
        {
            if (r.at / 8 > 0xFFFFFFFFu)
                return MDB_STATUS_FAILURE;
            *pos = static_cast<std::uint32_t>(r.at / 8);
            *bit_offset = static_cast<std::uint8_t>(r.at % 8);
            return last ? MDB_STATUS_SUCCESS : MDB_STATUS_LIMIT;
        }
    }
    return status;
}

int MDB_get_date_time_mods(MDB_nod_wa_type* nod, std::uint32_t* pos, MDB_dtm_type* entries,
                           std::uint32_t max_entries, std::uint32_t* count)
{
    // Each part of an entry is a whole number of bytes, so a list begun at bit 0 also ends at bit
    // 0 and dropping the offset loses nothing.
    std::uint8_t bit = 0;
    return mdb_get_date_time_mods_bitoff(nod->nod_file, pos, &bit, entries, max_entries, count);
}

int mdb_skip_date_time_mods(MDB_file_hndl_type file, std::uint32_t* pos, std::uint32_t end)
{
    MDB_dtm_type batch[gcMdbDtmBatch];
    std::uint8_t bit = 0;
    std::uint32_t count = 0;
    int status = MDB_STATUS_LIMIT;
    while (status == MDB_STATUS_LIMIT)
    {
        status = mdb_get_date_time_mods_bitoff(file, pos, &bit, batch, gcMdbDtmBatch, &count);
        // Tested after each batch, so a list with no last entry is given up soon after it passes
        // end. Every entry takes at least two bytes, so each full batch moves the position on.
        if (*pos > end)
            return MDB_STATUS_FAILURE;
    }
    // A list ends inside a byte; what follows starts at the next whole byte.
    if (status == MDB_STATUS_SUCCESS && bit != 0)
    {
        if (*pos == 0xFFFFFFFFu)
            return MDB_STATUS_FAILURE;
        ++*pos;
    }
    return status;
}

int mdb_is_time_in_dtm_range(const date_type* date, const time_type* time_from,
                             const time_type* time_to, const time_type* sunrise,
                             const time_type* sunset, const MDB_dtm_type* entries,
                             std::uint32_t count, int prior)
{
    if (count > 0 && !date)
        return 1;
    const std::int32_t t1 = time_from ? DtmMinutes(time_from) : 0;
    const std::int32_t t2 = time_to ? DtmMinutes(time_to) : t1;
    // 3 only marks the first batch; from here on the running answer is 0, 1 or 2, and 2 is final.
    int result = prior == 3 ? 0 : prior;
    if (count == 0 || result == 2)
        return result;
    for (std::uint32_t i = 0; i < count && result != 2; ++i)
    {
        const MDB_dtm_type& e = entries[i];
        const bool date_ok = DtmDateOk(&e, date, time_from != nullptr);
        std::int32_t start = e.start_minute, end = e.end_minute;
        bool x = e.exclusion;
        const bool sun = start == gcMdbDtmSunrise && end == gcMdbDtmSunset;
        const bool moon = start == gcMdbDtmSunset && end == gcMdbDtmSunrise;
        if (sun || moon)
        {
            if (sunrise)
                start = DtmMinutes(sunrise);
            if (sunset)
                end = DtmMinutes(sunset);
            // Night is handled as daylight with the exclusion flag reversed. With sunrise 360 and
            // sunset 1200, a night entry that opens the list gives 2 at noon, as an excluded
            // match, and 1 at 22:00 through the first-entry rule below.
            if (moon)
                x = !x;
        }
        // Windows are compared as they stand: one that runs past midnight is not wrapped.
        const bool matched =
            date_ok && (start == end || !time_from || (x && t1 >= start && t2 <= end) ||
                        (!x && t2 >= start && t1 <= end));
        if (matched)
            result = x ? 2 : 1;
        else if (i == 0 && prior == 3 && x)
            result = 1;
    }
    return result;
}

int mdb_read_time_in_dtm_range(const date_type* date, const time_type* time_from,
                               const time_type* time_to, const time_type* sunrise,
                               const time_type* sunset, std::uint32_t pos, std::uint8_t bit_offset,
                               MDB_file_hndl_type file)
{
    int prior = 3;
    const int status = mdb_for_each_dtm_batch(file, pos, bit_offset, gcMdbDtmBatch,
                                              [&](const MDB_dtm_type* batch, std::uint32_t count)
                                              {
                                                  prior = mdb_is_time_in_dtm_range(
                                                      date, time_from, time_to, sunrise, sunset,
                                                      batch, count, prior);
                                                  // An exclusion cannot be overturned by later
                                                  // entries, so reading stops there.
                                                  return prior != 2;
                                              });
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return prior == 1 ? MDB_STATUS_SUCCESS : MDB_STATUS_NOTHING;
}

int MDB_get_speed_lmt(std::uint8_t category, std::uint8_t sub_limit, std::uint8_t unit_mph,
                      std::uint8_t* speed)
{
    // Categories above 7 have no base.
    if (!speed || category >= gcMdbSpeedUnknownCategory || sub_limit >= gcMdbSpeedNoSubLimit)
        return 1;
    // The highest step stands for no upper limit and not for base + 30. Other steps add 5 each:
    // category 3, sub-limit 2 is 60 km/h or 40 mph.
    if (category == 7 && sub_limit == 6)
        *speed = gcMdbSpeedOpen;
    else
        *speed = static_cast<std::uint8_t>(
            (unit_mph ? RTE_speed_base_mph : RTE_speed_base_kph)[category] + 5 * sub_limit);
    return 0;
}

int get_speed_lmt_info(const MDB_speed_class_type* link, const MDB_speed_class_type* restriction,
                       const MDB_speed_class_type* admin, MDB_speed_lmt_info_type* info)
{
    const std::uint8_t c = link->category;
    info->unit_mph = link->unit_mph;
    if (c > gcMdbSpeedUnknownCategory)
        return MDB_STATUS_FAILURE;
    if (c == gcMdbSpeedUnknownCategory)
    {
        info->min_speed = 0;
        info->max_speed = gcMdbSpeedNone;
    }
    else if (link->sub_limit >= gcMdbSpeedNoSubLimit)
    {
        const std::uint8_t* base = link->unit_mph ? RTE_speed_base_mph : RTE_speed_base_kph;
        info->min_speed = base[c];
        // Without a sub-limit the report is the category's whole range, up to the next base.
        // Category 7 has no next base, so it takes the open value.
        info->max_speed = c == 7 ? gcMdbSpeedOpen : base[c + 1];
        if (c >= 1)
        {
            // These shifts keep neighbouring mph ranges from overlapping: categories 4, 5 and 6
            // become 41 to 54, 55 to 64 and 65 to 80. In km/h the lower end always moves up by 1,
            // so category 3 is 51 to 70.
            static constexpr std::uint8_t kMphUp[7] = {1, 1, 1, 1, 0, 0, 1};
            static constexpr std::uint8_t kMphDown[7] = {0, 0, 0, 1, 1, 0, 0};
            info->min_speed =
                static_cast<std::uint8_t>(info->min_speed + (link->unit_mph ? kMphUp[c - 1] : 1));
            if (link->unit_mph)
                info->max_speed = static_cast<std::uint8_t>(info->max_speed - kMphDown[c - 1]);
        }
    }
    else
    {
        if (MDB_get_speed_lmt(c, link->sub_limit, link->unit_mph, &info->max_speed) != 0)
            return MDB_STATUS_FAILURE;
        // A known sub-limit gives one exact speed, so both ends are equal, except that an open
        // maximum gets a minimum of 0.
        info->min_speed = info->max_speed >= gcMdbSpeedOpen ? 0 : info->max_speed;
    }
    const auto other = [](const MDB_speed_class_type* k, std::uint8_t* speed, std::uint8_t* unit)
    {
        // With no limit the unit field is left as the caller had it, so it means something only
        // when the speed is not 255.
        if (k->sub_limit == gcMdbSpeedNoSubLimit)
        {
            *speed = gcMdbSpeedNone;
            return MDB_STATUS_SUCCESS;
        }
        *unit = k->unit_mph;
        return MDB_get_speed_lmt(k->category, k->sub_limit, k->unit_mph, speed) == 0
                   ? MDB_STATUS_SUCCESS
                   : MDB_STATUS_FAILURE;
    };
    const int status = other(restriction, &info->restr_speed, &info->restr_unit_mph);
    return status != MDB_STATUS_SUCCESS ? status
                                        : other(admin, &info->admin_speed, &info->admin_unit_mph);
}

int MDB_get_link_speed_lmt_info(MDB_work_area_tag_type* map, std::uint32_t link_id,
                                MDB_speed_lmt_info_type* info)
{
    MDB_ulnk_hdr_type h{};
    h.link_id = link_id;
    int status = MDB_get_lnk_hdr(map, &h, 0);
    MDB_lnk_rte_info_ex_wa_t a{};
    if (status == MDB_STATUS_SUCCESS)
        status = MDB_get_lnk_rte_info_ex(map, &h, &a);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const MDB_speed_class_type link{a.speed_class, a.value_w8, a.flag_w11};
    const MDB_speed_class_type none{gcMdbSpeedUnknownCategory, gcMdbSpeedNoSubLimit, 0};
    return get_speed_lmt_info(&link, &none, &none, info);
}

void mdb_fxd_rot_to_latlon(const scposn_type* origin, std::int32_t a, std::int32_t b,
                           std::int32_t c, std::int32_t d, std::int32_t scale,
                           std::int32_t lon_factor, scposn_type* result)
{
    // With c = 0 and d = scale the offset is not turned: a goes north and positive b goes west.
    // The sums are 64-bit so that they cannot overflow before being wrapped.
    const std::int64_t lat =
        std::int64_t{origin->lat} + MDB_scale_s32(a, d, scale) + MDB_scale_s32(b, c, scale);
    const std::int64_t east = std::int64_t{MDB_scale_s32(a, c, scale)} - MDB_scale_s32(b, d, scale);
    const std::int32_t lon = mdb_fxd_div_s32(static_cast<std::int32_t>(east), lon_factor);
    // Positions wrap as semicircles do.
    result->lat = static_cast<std::int32_t>(static_cast<std::uint32_t>(lat));
    // The addition is unsigned because crossing the 180 degree meridian would overflow a signed
    // sum, which the language leaves undefined.
    result->lon = static_cast<std::int32_t>(static_cast<std::uint32_t>(origin->lon) +
                                            static_cast<std::uint32_t>(lon));
}
