#include "UNT/MDB/tile/mdb_Marine.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_AuxSpan.h"

namespace
{
constexpr std::uint32_t gcMarineMaxOffset = 0x7FFFFFFF;
constexpr std::uint8_t gcMarineUnsupported = 1;
constexpr std::uint8_t gcMarineLight = 7;
constexpr std::uint8_t gcMarineBuoy = 8;
constexpr std::uint8_t gcMarineRange = 13;

// The span of the field's n data bytes at pos; sets the field's end.
int MarineOpen(MDB_work_area_tag_type* wa, std::uint32_t pos, std::uint32_t n,
               MDB_aux_info_tag_type* info, mdb_aux_span_type* span)
{
    if (!wa || !info || pos > gcMarineMaxOffset || n > gcMarineMaxOffset - pos)
        return MDB_STATUS_FAILURE;
    info->field_end = pos + n;
    mdb_aux_span_init(span, wa, pos, pos + n);
    return MDB_STATUS_SUCCESS;
}

std::uint32_t MarineMask(std::uint32_t bits)
{
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

int MarineByte(mdb_aux_span_type* span, std::uint32_t* value)
{
    return mdb_aux_span_le(span, 1, value);
}

// One raw sector entry: angle, colour, last flag and (with a colour) the extra byte.
int MarineRawSector(mdb_aux_span_type* span, std::uint16_t* angle, std::uint8_t* colour,
                    std::uint8_t* last, std::uint8_t* extra)
{
    std::uint32_t word = 0;
    int status = mdb_aux_span_le(span, 2, &word);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *angle = word & 0xFFF;
    *colour = word >> 12 & 7;
    *last = word >> 15 & 1;
    std::uint32_t e = 0;
    if (*colour != 0)
        status = MarineByte(span, &e);
    *extra = static_cast<std::uint8_t>(e);
    return status;
}

// One phase field of a flash run, with its repeat count.
int MarinePhase(mdb_aux_span_type* span, std::uint16_t* value, std::uint8_t* repeat)
{
    if (*repeat > 0)
    {
        --*repeat;
        return MDB_STATUS_SUCCESS;
    }
    std::uint32_t p = 0;
    int status = MarineByte(span, &p);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t v = p & 0x3F;
    if (v == 0x3F)
    {
        std::uint32_t second = 0;
        status = MarineByte(span, &second);
        v = 63 + (second & 0x7F);
    }
    *value = static_cast<std::uint16_t>(v);
    *repeat = static_cast<std::uint8_t>(p >> 6);
    return status;
}

// Moves the span past count phase fields.
int MarineSkipPhases(mdb_aux_span_type* span, std::uint32_t count)
{
    std::uint16_t value = 0;
    std::uint8_t repeat = 0;
    int status = MDB_STATUS_SUCCESS;
    for (std::uint32_t i = 0; i < count && status == MDB_STATUS_SUCCESS; ++i)
        status = MarinePhase(span, &value, &repeat);
    return status;
}

std::uint32_t MarinePos(const mdb_aux_span_type& span)
{
    return span.pos;
}
} // namespace

int mdb_get_chart_id_data(MDB_work_area_tag_type* wa, std::uint32_t pos, std::uint8_t b,
                          std::uint32_t n, MDB_aux_info_tag_type* info)
{
    mdb_aux_span_type span;
    int status = MarineOpen(wa, pos, n, info, &span);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    info->chart = {};
    if (n > 1)
    {
        info->cls = gcMarineUnsupported;
        return MDB_STATUS_SUCCESS;
    }
    std::uint32_t e = 0;
    if (n == 1)
        status = MarineByte(&span, &e);
    info->chart.value = n == 0 ? b & 0x7Fu : e | (b & 0x1Fu) << 8;
    return status;
}

int mdb_get_color_linestyle_data(MDB_work_area_tag_type* wa, std::uint32_t pos, std::uint8_t b,
                                 std::uint32_t n, MDB_aux_info_tag_type* info)
{
    mdb_aux_span_type span;
    int status = MarineOpen(wa, pos, n, info, &span);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    info->color = {};
    if (n > 1)
    {
        info->cls = gcMarineUnsupported;
        return MDB_STATUS_SUCCESS;
    }
    info->color.colour = b & 0xF;
    if (n == 0)
    {
        info->color.line_style = b >> 4 & 7;
        return MDB_STATUS_SUCCESS;
    }
    std::uint32_t e = 0;
    status = MarineByte(&span, &e);
    info->color.line_style = e & 7;
    info->color.third = e >> 3 & 3;
    return status;
}

int mdb_get_depth_height_data(MDB_work_area_tag_type* wa, std::uint32_t pos, std::uint8_t b,
                              std::uint32_t n, MDB_aux_info_tag_type* info)
{
    mdb_aux_span_type span;
    int status = MarineOpen(wa, pos, n, info, &span);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_depth_height_data_type& d = info->depth;
    d = {};
    if (n == 0)
    {
        d.unit = b & 0x40 ? 2 : 0;
        d.value = b & 0x3F;
        return MDB_STATUS_SUCCESS;
    }
    d.unit = b >> 3 & 3;
    std::uint32_t e = 0;
    if (n == 1)
    {
        status = MarineByte(&span, &e);
        d.value = static_cast<std::int32_t>(e | (b & 7u) << 8);
        return status;
    }
    if (n <= 3)
    {
        status = mdb_aux_span_le(&span, n, &e);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (b & 4)
        {
            info->cls = gcMarineRange;
            const std::uint32_t k = 4 * n;
            d.value = static_cast<std::int32_t>((e & MarineMask(k)) | (b & 1u) << k);
            d.second = (e >> k & MarineMask(k)) | (b >> 1 & 1u) << k;
            return MDB_STATUS_SUCCESS;
        }
        const std::uint32_t bits = 8 * n + 2;
        const std::uint32_t raw = e | (b & 3u) << 8 * n;
        d.value = static_cast<std::int32_t>(raw << (32 - bits)) >> (32 - bits);
        return MDB_STATUS_SUCCESS;
    }
    info->cls = gcMarineRange;
    d.range_code = b >> 1 & 3;
    const std::uint32_t w = 2 + (b & 1u);
    std::uint32_t first = 0;
    status = mdb_aux_span_le(&span, w, &first);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_aux_span_le(&span, w, &d.second);
    d.value = static_cast<std::int32_t>(first);
    return status;
}

int mdb_get_isolated_danger_data(MDB_work_area_tag_type* wa, std::uint32_t pos, std::uint8_t b,
                                 std::uint32_t n, MDB_aux_info_tag_type* info)
{
    mdb_aux_span_type span;
    int status = MarineOpen(wa, pos, n, info, &span);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_isolated_danger_data_type& d = info->danger;
    d = {};
    d.danger = b & 7;
    if (n == 0)
    {
        d.depth_kind = b >> 3 & 7;
        return MDB_STATUS_SUCCESS;
    }
    if (n > 3)
    {
        info->cls = gcMarineUnsupported;
        return MDB_STATUS_SUCCESS;
    }
    d.depth_kind = 5;
    d.unit = b >> 3 & 3;
    std::uint32_t rest = n;
    if (d.danger == 7)
    {
        std::uint32_t e = 0;
        status = MarineByte(&span, &e);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        d.danger = e & 7;
        d.second_code = e >> 3 & 3;
        --rest;
    }
    return mdb_aux_span_le(&span, rest, &d.depth);
}

int mdb_get_marine_buoy_data(MDB_work_area_tag_type* wa, std::uint32_t pos, std::uint8_t b,
                             std::uint32_t n, MDB_aux_info_tag_type* info)
{
    mdb_aux_span_type span;
    int status = MarineOpen(wa, pos, n, info, &span);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_marine_buoy_data_type& d = info->buoy;
    d = {};
    d.labels[0] = d.labels[1] = d.labels[2] = 0xFFFFFFFF;
    info->cls = gcMarineBuoy;
    d.set = b & 1;
    if (b < 0x80)
    {
        d.code = b >> 1 & 0x3F;
        return MDB_STATUS_SUCCESS;
    }
    if (b < 0xE0)
    {
        info->cls = gcMarineUnsupported;
        return MDB_STATUS_SUCCESS;
    }
    std::uint32_t w = 0;
    status = mdb_aux_span_le(&span, 2, &w);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    d.code = w & 0x3F;
    d.pattern = static_cast<std::uint8_t>(w >> 10 & 0xF ? w >> 10 & 0xF : w >> 6 & 7);
    for (unsigned i = 0; i < 3 && status == MDB_STATUS_SUCCESS; ++i)
        if (b >> (i + 1) & 1)
            status = mdb_aux_span_le(&span, 3, &d.labels[i]);
    std::uint32_t x = 0;
    if (status == MDB_STATUS_SUCCESS && d.pattern != 0)
    {
        status = MarineByte(&span, &x);
        d.colour_count = x & 0x3F;
        if (status == MDB_STATUS_SUCCESS && x >= 64)
        {
            std::uint32_t e = 0;
            status = mdb_aux_span_le(&span, x & 0x80 ? 1 : 2, &e);
            d.extra = static_cast<std::uint16_t>(x & 0x80 ? e | (x >> 6 & 1u) << 8 : e);
        }
    }
    if (status == MDB_STATUS_SUCCESS && (w >> 9 & 1))
    {
        std::uint32_t y = 0;
        status = MarineByte(&span, &y);
        d.flash_count = y & 0x7F;
        if (y & 0x80)
            d.flash_pos = MarinePos(span);
    }
    return status;
}

int mdb_get_marine_light_data(MDB_work_area_tag_type* wa, std::uint32_t pos, std::uint8_t b,
                              std::uint32_t n, MDB_aux_info_tag_type* info)
{
    mdb_aux_span_type span;
    int status = MarineOpen(wa, pos, n, info, &span);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_marine_light_data_type& d = info->light;
    d = {};
    d.period = 0xFFFF;
    d.labels[0] = d.labels[1] = d.labels[2] = 0xFFFFFFFF;
    info->cls = gcMarineLight;
    d.set = b & 1;
    std::uint32_t c = 0;
    std::uint32_t v = 0;
    status = mdb_aux_span_le(&span, 2, &c);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    d.code = c & 0x3F;
    status = MarineByte(&span, &v);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t dd = v;
    d.codes[0] = dd >> 4 & 3;
    d.codes[1] = dd & 3;
    if (dd >= 64)
        status = mdb_aux_span_le(&span, dd >> 6, &d.value1);
    if (status == MDB_STATUS_SUCCESS && (dd >> 2 & 3))
        status = mdb_aux_span_le(&span, dd >> 2 & 3, &d.value2);
    if (status == MDB_STATUS_SUCCESS && (c & 0xC0))
    {
        status = mdb_aux_span_le(&span, c & 0x80 ? 1 : 2, &v);
        d.extra = static_cast<std::uint16_t>(c & 0x80 ? v | (c >> 6 & 1u) << 8 : v);
    }
    for (unsigned i = 0; i < 3 && status == MDB_STATUS_SUCCESS; ++i)
        if (b >> (i + 1) & 1)
            status = mdb_aux_span_le(&span, 3, &d.labels[i]);
    if (status == MDB_STATUS_SUCCESS && (c >> 9 & 1))
    {
        status = mdb_aux_span_le(&span, 2, &v);
        d.period = static_cast<std::uint16_t>(v & 0xFFF);
    }
    if (status == MDB_STATUS_SUCCESS && (c >> 10 & 1))
    {
        status = MarineByte(&span, &v);
        d.cls = v & 0xF;
    }
    if (status == MDB_STATUS_SUCCESS && !(c >> 11 & 1))
    {
        status = MarineByte(&span, &v);
        d.colour = static_cast<std::uint8_t>(v >> 5);
        d.range = v & 0x1F;
        if (status == MDB_STATUS_SUCCESS && d.range == 31)
        {
            status = MarineByte(&span, &v);
            d.range = static_cast<std::uint16_t>(d.range + v);
        }
    }
    else if (status == MDB_STATUS_SUCCESS)
    {
        d.sector_pos = MarinePos(span);
        for (std::uint8_t last = 0; !last && status == MDB_STATUS_SUCCESS;)
        {
            std::uint16_t angle = 0;
            std::uint8_t colour = 0;
            std::uint8_t extra = 0;
            status = MarineRawSector(&span, &angle, &colour, &last, &extra);
        }
    }
    if (status == MDB_STATUS_SUCCESS && (c >> 8 & 1))
    {
        status = MarineByte(&span, &v);
        d.flash_count = v & 0x7F;
        if (status == MDB_STATUS_SUCCESS && (v & 0x80))
        {
            d.flash_pos = MarinePos(span);
            // The on run, then the off run, each of flash count entries.
            status = MarineSkipPhases(&span, d.flash_count);
            if (status == MDB_STATUS_SUCCESS)
                status = MarineSkipPhases(&span, d.flash_count);
        }
    }
    if (status == MDB_STATUS_SUCCESS && (c >> 15 & 1))
    {
        status = MarineByte(&span, &v);
        if (status == MDB_STATUS_SUCCESS && (v & 1))
        {
            d.colour_tbl_pos = MarinePos(span);
            if (d.sector_pos == 0)
            {
                status = MarineByte(&span, &v);
                d.colour = v & 0xF;
            }
        }
    }
    return status;
}

int mdb_get_marine_route_data(MDB_work_area_tag_type* wa, std::uint32_t pos, std::uint8_t,
                              std::uint32_t n, bool variable, MDB_aux_info_tag_type* info)
{
    mdb_aux_span_type span;
    const int status = MarineOpen(wa, pos, n, info, &span);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    info->route = {};
    if ((n >= 1 && n <= 3) || (variable && n <= 4))
        return mdb_aux_span_le(&span, n, &info->route.value);
    info->cls = gcMarineUnsupported;
    return MDB_STATUS_SUCCESS;
}

int mdb_get_rcmnd_route_data(MDB_work_area_tag_type* wa, std::uint32_t pos, std::uint8_t b,
                             std::uint32_t n, bool variable, MDB_aux_info_tag_type* info)
{
    mdb_aux_span_type span;
    int status = MarineOpen(wa, pos, n, info, &span);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_rcmnd_route_data_type& d = info->rcmnd_route;
    d = {};
    d.cls = 8;
    if (!variable && (n < 1 || n > 3))
    {
        info->cls = gcMarineUnsupported;
        return MDB_STATUS_SUCCESS;
    }
    d.kind = b & 3;
    std::uint32_t l = 0;
    status = MarineByte(&span, &l);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    d.bearing = static_cast<std::uint16_t>((b >> 2 & 3u) << 8 | l);
    const auto distance = [&span, &d]()
    {
        std::uint32_t o = 0;
        int s = MarineByte(&span, &o);
        d.distance = static_cast<std::uint16_t>(o >> 1);
        if (s == MDB_STATUS_SUCCESS && (o & 1))
        {
            std::uint32_t high = 0;
            s = MarineByte(&span, &high);
            d.distance = static_cast<std::uint16_t>(d.distance + high * 256);
        }
        d.distance_given = 1;
        return s;
    };
    const auto width = [&span, &d]()
    {
        std::uint32_t w = 0;
        const int s = mdb_aux_span_le(&span, 2, &w);
        d.width = static_cast<std::uint16_t>(w);
        d.width_given = 1;
        return s;
    };
    if (!variable)
    {
        if (l >> 1 & 7)
            return width();
        if (l >> 4 & 7)
            return distance();
        return MDB_STATUS_SUCCESS;
    }
    std::uint32_t g = 0;
    status = MarineByte(&span, &g);
    if (status == MDB_STATUS_SUCCESS && (g & 1))
        status = distance();
    if (status == MDB_STATUS_SUCCESS && (g & 2))
        status = width();
    if (status == MDB_STATUS_SUCCESS && (g & 4))
    {
        std::uint32_t t = 0;
        status = MarineByte(&span, &t);
        d.cls = t & 0xF;
        d.subclass = t >> 4 & 7;
    }
    return status;
}

int MDB_get_1st_light_sctr(MDB_work_area_tag_type* wa, const MDB_aux_info_tag_type* light,
                           MDB_light_sctr_sws_type* s, MDB_light_sctr_type* sector)
{
    if (!wa || !light || !s || !sector)
        return MDB_STATUS_FAILURE;
    *s = {};
    *sector = {};
    if (light->cls != gcMarineLight)
        return MDB_STATUS_NOTHING;
    const MDB_marine_light_data_type& d = light->light;
    s->end = light->field_end;
    s->colour_tbl_pos = d.colour_tbl_pos;
    if (d.sector_pos == 0)
    {
        *sector = {0, 3600, d.colour, static_cast<std::uint8_t>(d.range)};
        s->done = 1;
        if (d.colour_tbl_pos != 0)
        {
            mdb_aux_span_type span;
            mdb_aux_span_init(&span, wa, d.colour_tbl_pos, s->end);
            std::uint32_t t = 0;
            const int status = MarineByte(&span, &t);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            sector->colour = t & 0xF;
        }
        return MDB_STATUS_SUCCESS;
    }
    mdb_aux_span_type span;
    mdb_aux_span_init(&span, wa, d.sector_pos, s->end);
    const int status = MarineRawSector(&span, &s->first_angle, &s->pending_colour, &s->pending_last,
                                       &s->pending_extra);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    s->prev_angle = s->first_angle;
    s->prev_start = s->first_angle;
    s->pos = span.pos;
    return MDB_get_nxt_light_sctr(wa, s, sector);
}

int MDB_get_nxt_light_sctr(MDB_work_area_tag_type* wa, MDB_light_sctr_sws_type* s,
                           MDB_light_sctr_type* sector)
{
    if (!wa || !s || !sector)
        return MDB_STATUS_FAILURE;
    *sector = {};
    if (s->done)
        return MDB_STATUS_NOTHING;
    if (s->colour_tbl_pos != 0)
    {
        mdb_aux_span_type table;
        mdb_aux_span_init(&table, wa, s->colour_tbl_pos + s->counter / 2u, s->end);
        std::uint32_t t = 0;
        const int status = MarineByte(&table, &t);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        s->pending_colour = static_cast<std::uint8_t>(s->counter % 2 ? t >> 4 : t & 0xF);
    }
    if (s->pending_last)
    {
        *sector = {s->prev_angle, s->first_angle, s->pending_colour, s->pending_extra};
        s->done = 1;
        return MDB_STATUS_SUCCESS;
    }
    mdb_aux_span_type span;
    mdb_aux_span_init(&span, wa, s->pos, s->end);
    std::uint16_t angle = 0;
    std::uint8_t colour = 0;
    std::uint8_t last = 0;
    std::uint8_t extra = 0;
    const int status = MarineRawSector(&span, &angle, &colour, &last, &extra);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint16_t start = angle == s->prev_angle ? s->prev_start : s->prev_angle;
    *sector = {start, angle, s->pending_colour, s->pending_extra};
    s->prev_start = start;
    s->prev_angle = angle;
    s->pending_colour = colour;
    s->pending_extra = extra;
    s->pending_last = last;
    s->pos = span.pos;
    ++s->counter;
    return MDB_STATUS_SUCCESS;
}

int MDB_get_1st_light_flash(MDB_work_area_tag_type* wa, const MDB_aux_info_tag_type* info,
                            MDB_light_flash_sws_type* s, MDB_light_flash_type* flash)
{
    if (!wa || !info || !s || !flash)
        return MDB_STATUS_FAILURE;
    *s = {};
    *flash = {};
    std::uint32_t at = 0;
    std::uint8_t count = 0;
    if (info->cls == gcMarineLight)
    {
        at = info->light.flash_pos;
        count = info->light.flash_count;
    }
    else if (info->cls == gcMarineBuoy)
    {
        at = info->buoy.flash_pos;
        count = info->buoy.flash_count;
    }
    if (at == 0 || count == 0)
        return MDB_STATUS_NOTHING;
    s->end = info->field_end;
    mdb_aux_span_type span;
    mdb_aux_span_init(&span, wa, at, s->end);
    const int status = MarineSkipPhases(&span, count);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    s->on_pos = at;
    s->off_pos = span.pos;
    s->left = count;
    return MDB_get_nxt_light_flash(wa, s, flash);
}

int MDB_get_nxt_light_flash(MDB_work_area_tag_type* wa, MDB_light_flash_sws_type* s,
                            MDB_light_flash_type* flash)
{
    if (!wa || !s || !flash)
        return MDB_STATUS_FAILURE;
    *flash = {};
    if (s->left == 0)
        return MDB_STATUS_NOTHING;
    mdb_aux_span_type on;
    mdb_aux_span_init(&on, wa, s->on_pos, s->end);
    int status = MarinePhase(&on, &s->on_value, &s->on_repeat);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    mdb_aux_span_type off;
    mdb_aux_span_init(&off, wa, s->off_pos, s->end);
    status = MarinePhase(&off, &s->off_value, &s->off_repeat);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    s->on_pos = on.pos;
    s->off_pos = off.pos;
    --s->left;
    *flash = {static_cast<std::int16_t>(s->on_value), static_cast<std::int16_t>(s->off_value)};
    return MDB_STATUS_SUCCESS;
}
