/*
 * Reads extended points, lines and areas by record number, walking variable-length records forward
 * because a record's end is known once its fields have been read. Both readers load the
 * subdivision, bind a cursor to its section and step until next_number matches the low 12 bits of
 * the id. Cursors persist between calls, so ascending numbers continue where the last read
 * stopped, while a lower number restarts the section. Points also share the LPL state in the work
 * area, which lets one record yield several numbered points across calls.
 */
#include "UNT/MDB/tile/mdb_Aux.h"

#include "UNT/MDB/core/mdb_Huffman.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_AuxSpan.h"
#include "UNT/MDB/tile/mdb_LocalFieldsPoints.h"
#include "UNT/MDB/tile/mdb_Lpl.h"
#include "UNT/MDB/tile/mdb_StadiumTypes.h"
#include "UNT/MDB/tile/mdb_Subdivision.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::uint32_t gcAuxMaxOffset = 0x7FFFFFFF;
// RGN flags bit 1: extended line and area geometry in the huffman (format 2) form.
constexpr std::uint32_t gcAuxHuffmanGeometry = 0x2;
// RGN extension word at 68: bits 0-2 the stadium flags, bit 5 local fields replace the type.
constexpr std::uint16_t gcAuxStadiumFlags = 0x7;
constexpr std::uint16_t gcAuxLocalTypes = 0x20;
constexpr std::uint8_t gcAuxLplGroup = 10;
constexpr std::uint16_t gcAuxStadiumType = 269;
constexpr std::uint8_t gcAuxStadiumSubtype = 22;
constexpr std::uint8_t gcAuxStadiumKind = 3;

// Point types for which mdb_aux_get_pnt replaces the label with a word from the class fields. The
// ranges have gaps: 273 and 276 belong, 274 and 275 do not.
bool AuxExtendedInfoType(std::uint16_t type)
{
    return (type >= 267 && type <= 273) || type == 276 || (type >= 309 && type <= 311) ||
           type == 313 || type == 314 || (type >= 318 && type <= 323);
}

// Scales a record's signed delta and adds it to a position. Unsigned arithmetic is used because it
// wraps in a defined way, where a signed sum that overflows does not. With delta -1 and shift 8
// the addend is 0xFFFFFF00, so the result is base - 256.
std::int32_t AuxAddShifted(std::int32_t base, std::int32_t delta, std::uint32_t shift)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(base) +
                                     (static_cast<std::uint32_t>(delta) << shift));
}

// Loads the subdivision's record with its extended-section locations.
int AuxLoad(MDB_work_area_tag_type* wa, std::uint16_t subdiv)
{
    if (subdiv == 0)
        return MDB_STATUS_FAILURE;
    // Three cases: another subdivision is loaded and the whole record is fetched; the right one
    // lacks its section locations and just those are fetched; or both are present and nothing is
    // read.
    int status = MDB_STATUS_SUCCESS;
    if (wa->tre.subdiv_number != subdiv)
        status = mdb_get_rlrec(wa, subdiv, true);
    else if (!wa->subdiv.aux.loaded)
        status = mdb_get_aux_lctn_rec(wa, subdiv);
    // A missing location record is an error here.
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_FAILURE : status;
}

// Points the cursor at slot's section of the loaded subdivision (offsets from the table's
// start), unless it already belongs to it. The section must lie inside the table.
int AuxCursor(MDB_work_area_tag_type* wa, std::uint8_t slot, const MDB_aux_table_type& table,
              MDB_finfo_type* cursor)
{
    const std::uint16_t subdiv = wa->tre.subdiv_number;
    // A cursor already on this subdivision keeps its place, which is what makes reading in
    // ascending order cheap.
    if (cursor->subdiv == subdiv && subdiv != 0)
        return MDB_STATUS_SUCCESS;
    const std::uint32_t offset = wa->subdiv.aux.offset[slot];
    const std::uint32_t length = wa->subdiv.aux.length[slot];
    // The sums are widened to 64 bits so that a large offset plus length cannot wrap to a small
    // value and pass. In a table of 100 bytes, offset 90 and length 20 give 110, and the section
    // is refused before the cursor is changed.
    if (std::uint64_t{offset} + length > table.size ||
        std::uint64_t{table.offset} + offset + length > gcAuxMaxOffset)
        return MDB_STATUS_FAILURE;
    *cursor = {subdiv, table.offset + offset, length, 1, 0};
    return MDB_STATUS_SUCCESS;
}

void AuxRestart(MDB_finfo_type* cursor)
{
    cursor->next_number = 1;
    cursor->next_offset = 0;
}

// The 6-byte header (and for lines and areas the geometry's size and position) of the record
// at the cursor.
struct AuxHeader_t
{
    std::uint8_t type_byte;
    std::uint8_t flags;
    std::int16_t dlat, dlon;
    std::uint32_t geometry_pos;
    std::uint32_t geometry_size;
    // The position after what was read.
    std::uint32_t next;
};

// Leaves the cursor alone and reports the following position in h->next, so callers commit the
// move only after the rest of the record has been read.
int AuxReadHeader(MDB_work_area_tag_type* wa, const MDB_finfo_type& c, bool with_geometry,
                  AuxHeader_t* h)
{
    mdb_aux_span_type span;
    mdb_aux_span_init(&span, wa, c.start + c.next_offset, c.start + c.length);
    std::uint8_t b[6] = {};
    int status = mdb_aux_span_bytes(&span, b, 6);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    h->type_byte = b[0];
    h->flags = b[1];
    h->dlat = static_cast<std::int16_t>(b[2] | b[3] << 8);
    h->dlon = static_cast<std::int16_t>(b[4] | b[5] << 8);
    h->geometry_pos = h->geometry_size = 0;
    if (with_geometry)
    {
        status = mdb_aux_span_var_size(&span, &h->geometry_size);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The size prefix has been read, so this is the first geometry byte. The stream is stepped
        // over undecoded, because the label and the other fields follow it and must be reached
        // even in records that are not wanted.
        h->geometry_pos = span.pos;
        status = mdb_aux_span_skip(&span, h->geometry_size);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    h->next = span.pos;
    return MDB_STATUS_SUCCESS;
}

// The 3-byte label at *at; a third byte of 64 or more gives no label (0).
int AuxLabel(MDB_work_area_tag_type* wa, std::uint32_t* at, std::uint32_t end, std::uint32_t* label)
{
    mdb_aux_span_type span;
    mdb_aux_span_init(&span, wa, *at, end);
    std::uint32_t v = 0;
    const int status = mdb_aux_span_le(&span, 3, &v);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *at = span.pos;
    *label = v >> 16 >= 64 ? 0 : v & 0x3FFFFF;
    return MDB_STATUS_SUCCESS;
}

// The global fields every record of the table carries.
int AuxGlobal(MDB_work_area_tag_type* wa, const MDB_aux_table_type& table, std::uint32_t* at)
{
    std::uint32_t size = 0;
    const int status = mdb_get_gbl_flds(wa, &table, &size);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *at += size;
    return MDB_STATUS_SUCCESS;
}

// Ending exactly at the section's end is valid, as the last record may do. The class and local
// field readers get a position but no limit, so the place they reach is checked with this
// afterwards.
int AuxInside(std::uint32_t at, const MDB_finfo_type& c)
{
    return at <= c.start + c.length ? MDB_STATUS_SUCCESS : MDB_STATUS_FAILURE;
}

// The entry of the extra-resolution stream at the extra cursor: its data position and size;
// the cursor moves past it.
int AuxExtraEntry(MDB_work_area_tag_type* wa, MDB_finfo_type* extra, std::uint32_t* at,
                  std::uint32_t* size)
{
    mdb_aux_span_type span;
    mdb_aux_span_init(&span, wa, extra->start + extra->next_offset, extra->start + extra->length);
    int status = mdb_aux_span_var_size(&span, size);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *at = span.pos;
    status = mdb_aux_span_skip(&span, *size);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    extra->next_offset = span.pos - extra->start;
    ++extra->next_number;
    return MDB_STATUS_SUCCESS;
}

// The point's refinement from the extended points' refinement table: 2m + 2 bits per point
// in record order, latitude first.
int AuxRefinePoint(MDB_work_area_tag_type* wa, std::uint32_t number, MDB_upnt_type* p)
{
    const std::uint32_t m = wa->subdiv.precision;
    const std::uint32_t length = wa->subdiv.aux.length[MDB_AUX_POINTS2];
    if (m == 0 || length == 0)
        return MDB_STATUS_SUCCESS;
    const MDB_aux_table_type& table = wa->rgn.aux_points;
    const std::uint32_t offset = wa->subdiv.aux.offset[MDB_AUX_POINTS2];
    const std::uint32_t width = m + 1;
    // Entries have a fixed width, so a point's bits are found directly from its number, which
    // starts at 1. With m = 2 each coordinate takes 3 bits, and point 4 starts at bit 3 * 2 * 3 =
    // 18, that is byte 2, bit 2.
    const std::uint64_t first_bit = std::uint64_t{number - 1} * 2 * width;
    if (first_bit + 2 * width > std::uint64_t{length} * 8 ||
        std::uint64_t{offset} + length > table.size)
        return MDB_STATUS_FAILURE;
    const std::uint32_t start = table.offset + offset;
    mdb_aux_bits_type bits;
    std::uint32_t dlat = 0;
    std::uint32_t dlon = 0;
    int status = mdb_aux_bits_init(&bits, wa, start + static_cast<std::uint32_t>(first_bit / 8),
                                   start + length, static_cast<std::uint32_t>(first_bit % 8));
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_aux_bits_take(&bits, width, &dlat);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_aux_bits_take(&bits, width, &dlon);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Sign-extends a width-bit value by moving its top bit to bit 31 and shifting back: with width
    // 3, the bits 101 become -3. With m = 2 this is then added shifted by 6, a change of -192.
    const auto take = [width](std::uint32_t value)
    { return static_cast<std::int32_t>(value << (32 - width)) >> (32 - width); };
    p->lat = AuxAddShifted(p->lat, take(dlat), 8 - m);
    p->lon = AuxAddShifted(p->lon, take(dlon), 8 - m);
    return MDB_STATUS_SUCCESS;
}

// Skips (fields null) or reads the label, class fields, local fields and global fields of a
// record from *at, leaving *at past them.
struct AuxFields_t
{
    std::uint32_t* label;
    MDB_aux_info_tag_type* aux;
    MDB_lcl_field_type* lcl;
    // The class fields' position.
    std::uint32_t class_pos;
};

// Walks the parts in their stored order: label (flag 0x20), class fields (0x80), local fields
// (0x40), then the global fields, which have no flag. Each part starts where the previous one
// ended, so an unwanted part must still be measured. Flags 0xE6 mean subtype 6 with all three
// optional parts present.
int AuxReadFields(MDB_work_area_tag_type* wa, const MDB_finfo_type& c,
                  const MDB_aux_table_type& table, std::uint8_t group, std::uint16_t type,
                  std::uint8_t subtype, std::uint8_t flags, std::uint32_t* at, AuxFields_t* f)
{
    const std::uint32_t end = c.start + c.length;
    int status = MDB_STATUS_SUCCESS;
    if (flags & 0x20)
    {
        std::uint32_t label = 0;
        status = AuxLabel(wa, at, end, &label);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (f->label)
            *f->label = label;
    }
    f->class_pos = 0;
    if (flags & 0x80)
    {
        f->class_pos = *at;
        status = mdb_get_class_flds(wa, group, type, subtype, at, f->aux);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        status = AuxInside(*at, c);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (flags & 0x40)
    {
        status = mdb_get_lcl_flds(wa, &table, at, f->lcl);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    status = AuxGlobal(wa, table, at);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return AuxInside(*at, c);
}
// The RGN position of the data of the class-field block at class_pos, or all ones when the
// block carries no data bytes (its value in its first byte, or a variable size of 0).
int AuxClassData(MDB_work_area_tag_type* wa, std::uint32_t class_pos, std::uint32_t end,
                 std::uint32_t* data)
{
    mdb_aux_span_type span;
    mdb_aux_span_init(&span, wa, class_pos, end);
    std::uint8_t b = 0;
    int status = mdb_aux_span_bytes(&span, &b, 1);
    // A first byte below 0x80 has no data after it, 0x80 to 0xDF has one byte, and from 0xE0 on a
    // variable size comes before the data. A first byte of 0x85 at position 200 therefore gives
    // data position 201.
    std::uint32_t size = b >= 0x80 ? 1 : 0;
    if (status == MDB_STATUS_SUCCESS && b >> 5 == 7)
        status = mdb_aux_span_var_size(&span, &size);
    *data = size != 0 ? span.pos : 0xFFFFFFFF;
    return status;
}

// A point of an LPL group passes the filter, its map-function switch and the closed-point
// test; one that does not loses its LPL reference (3).
int AuxLplPasses(MDB_work_area_tag_type* wa, MDB_upnt_type* p)
{
    bool passes = true;
    const int status =
        mdb_pnt_is_in_filter_with_external_info(wa, wa->search.active_filter, p, &passes);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (!passes || !mdb_map_func_is_pnt_enabled(wa, p->type) ||
        (MDB_sql_poi_is_enabled() && MDB_sql_is_poi_closed(wa->id.map_id, p->id)))
    {
        p->info_offset = 0;
        p->ext_value1 = -1;
        return MDB_STATUS_NOTHING;
    }
    return MDB_STATUS_SUCCESS;
}

// The type-10 record at the cursor: its fields are passed over and its LPL group started (the
// group's first point goes into p when it is the wanted one, and the cursor counts it) or
// skipped (the cursor moves past the record and its points).
int AuxLplGroup(MDB_work_area_tag_type* wa, MDB_finfo_type& c, const MDB_aux_table_type& table,
                const AuxHeader_t& h, MDB_upnt_type* p, MDB_aux_info_tag_type* aux)
{
    const std::uint8_t subtype = h.flags & 0x1F;
    std::uint32_t at = h.next;
    AuxFields_t fields = {nullptr, nullptr, nullptr, 0};
    // All targets are null: the fields are walked just to find class_pos, where the group starts,
    // and the end of the record.
    int status = AuxReadFields(wa, c, table, gcMdbGroupExtPoints, 256 + gcAuxLplGroup, subtype,
                               h.flags, &at, &fields);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The group is the record's class field.
    if (fields.class_pos == 0)
        return MDB_STATUS_FAILURE;
    MDB_upnt_type q = *p;
    q.type = 256 + gcAuxLplGroup;
    q.subtype = subtype;
    q.label = 0;
    mdb_init_lcl_flds(&q.lcl, gcMdbLclPoint);
    const std::uint32_t shift = 32u - wa->subdiv.bits;
    q.lat = AuxAddShifted(wa->subdiv.centre.lat, h.dlat, shift);
    q.lon = AuxAddShifted(wa->subdiv.centre.lon, h.dlon, shift);
    status = mdb_init_or_skip_lpl_traversal(wa, &q, aux, fields.class_pos);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_lpl_state_type& lpl = wa->aux.lpl;
    // A skipped group uses up one number per point at once: with next_number 5 and a count of 4,
    // the record after it is number 9.
    if (!lpl.started)
    {
        c.next_offset = at - c.start;
        c.next_number += lpl.count;
        return MDB_STATUS_SUCCESS;
    }
    // While type_list is nonzero more points remain and the cursor has to stay on this record;
    // record_end keeps the place to move to after the last one. If type_list is already 0 after
    // the first point, the record is left at once.
    lpl.record_end = at;
    if (lpl.type_list == 0)
        c.next_offset = at - c.start;
    if (c.next_number++ == (p->id & 0xFFF))
        *p = q;
    return MDB_STATUS_SUCCESS;
}
} // namespace

int mdb_aux_get_common(MDB_work_area_tag_type* wa, MDB_finfo_type* cursor, mdb_ual_type_tag* f,
                       std::uint16_t cap, MDB_aux_info_tag_type* aux, MDB_finfo_type* extra,
                       std::uint8_t lcl_mode)
{
    if (!wa || !cursor || !f || !extra)
        return MDB_STATUS_FAILURE;
    // The caller has to set lcl.kind beforehand; it alone decides between the line and area
    // tables, sections and type bases.
    const bool lines = f->lcl.kind == gcMdbLclLine;
    // The id packs the subdivision in its upper 16 bits and the record number in its low 12:
    // 0x00050003 is record 3 of subdivision 5.
    const std::uint16_t subdiv = static_cast<std::uint16_t>(f->id >> 16);
    const std::uint32_t wanted = f->id & 0xFFF;
    int status = AuxLoad(wa, subdiv);
    const MDB_aux_table_type& table = lines ? wa->rgn.aux_lines : wa->rgn.aux_areas;
    if (status == MDB_STATUS_SUCCESS)
        status = AuxCursor(wa, lines ? MDB_AUX_LINES : MDB_AUX_AREAS, table, cursor);
    if (status == MDB_STATUS_SUCCESS)
        status = AuxCursor(wa, lines ? MDB_AUX_LINES2 : MDB_AUX_AREAS2, table, extra);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (wanted == 0 || cursor->length == 0)
        return MDB_STATUS_NOTHING;
    // Records can only be walked forward, and the extra stream is read one entry per record, so
    // both cursors must stand at the same number. A lower wanted number or a mismatch sends both
    // back to the start.
    if (wanted < cursor->next_number || extra->next_number != cursor->next_number)
    {
        AuxRestart(cursor);
        AuxRestart(extra);
    }
    const bool with_extra = wa->subdiv.precision != 0 && extra->length != 0;
    const std::uint8_t group = lines ? gcMdbGroupExtLines : gcMdbGroupExtAreas;
    const std::uint16_t base = lines ? 64 : 128;
    for (;;)
    {
        if (mdb_aux_section_done(cursor))
            return MDB_STATUS_NOTHING;
        AuxHeader_t h;
        status = AuxReadHeader(wa, *cursor, true, &h);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const bool is_wanted = cursor->next_number == wanted;
        const std::uint16_t type = static_cast<std::uint16_t>(base + h.type_byte);
        const std::uint8_t subtype = h.flags & 0x1F;
        bool passes = false;
        scposn_type first = {};
        if (is_wanted)
        {
            f->points.count = 0;
            f->type = type;
            f->subtype = subtype;
            f->label = 0;
            const std::uint32_t shift = 32u - wa->subdiv.bits;
            first = {AuxAddShifted(wa->subdiv.centre.lat, h.dlat, shift),
                     AuxAddShifted(wa->subdiv.centre.lon, h.dlon, shift)};
            const mpl::Filter_t* filter = wa->search.active_filter;
            passes = !filter || filter->has(type, subtype);
        }
        std::uint32_t at = h.next;
        AuxFields_t fields = {is_wanted ? &f->label : nullptr, is_wanted && passes ? aux : nullptr,
                              is_wanted && passes ? &f->lcl : nullptr, 0};
        status = AuxReadFields(wa, *cursor, table, group, type, subtype, h.flags, &at, &fields);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        std::uint32_t extra_at = 0;
        std::uint32_t extra_size = 0;
        // A working copy: extra is updated only after the whole record succeeded, so an error
        // midway leaves the two cursors in step.
        MDB_finfo_type extra_next = *extra;
        if (with_extra)
        {
            status = AuxExtraEntry(wa, &extra_next, &extra_at, &extra_size);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        // Runs after the local fields were read, since the height test takes its field from
        // f->lcl. It can still turn a type match into a rejection.
        if (is_wanted && passes && !lines)
        {
            if (h.flags & 0x80)
            {
                status = AuxClassData(wa, fields.class_pos, at, &f->extra);
                if (status != MDB_STATUS_SUCCESS)
                    return status;
            }
            status = mdb_filter_building_by_height(wa, f, &passes);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        const std::uint16_t count = cap & 0x7FFF;
        if (is_wanted && passes && count != 0)
        {
            // The header position is the first point. For a count of 1 outside the huffman form it
            // is the whole result, and the geometry is not read.
            status = mdb_posn_list_append(&f->points, first);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            f->box = {first.lat, first.lon, first.lat, first.lon};
            const bool huffman = (wa->rgn.rgn_flags & gcAuxHuffmanGeometry) != 0;
            if (huffman && (count > 1 || wa->subdiv.precision != 0))
            {
                status = mdb_seams().fetch_aux_huff_geo_frmt2(wa, h.geometry_pos, wa->subdiv.bits,
                                                              wa->subdiv.precision, h.geometry_size,
                                                              f, count, lcl_mode);
                if (status != MDB_STATUS_SUCCESS)
                    return status;
            }
            else if (count > 1)
            {
                // The unpacker state carries a byte count but no position, so the file has to
                // stand at the geometry here; reading the fields above may have moved it.
                mdb_fseek(wa->rgn.rgn_file, static_cast<std::int32_t>(h.geometry_pos), 0);
                MDB_unpck_dlts_ws_type ws = {};
                ws.bits = wa->subdiv.bits;
                ws.flags =
                    gcMdbDltExtraDescriptor | (cap & gcMdbCapExtraInLat ? gcMdbDltExtraInLat : 0);
                ws.bytes_left = static_cast<std::int32_t>(h.geometry_size);
                ws.start_lat = first.lat;
                ws.start_lon = first.lon;
                ws.work_area = wa;
                // The start point goes in through ws, so the list is emptied of the copy appended
                // above. A count still 0 afterwards means nothing was decoded.
                f->points.count = 0;
                if (mdb_unpck_dlts(&ws, &f->points, 0, 0) == 0 || f->points.count == 0)
                    return MDB_STATUS_LIMIT;
                f->box = {ws.north, ws.east, ws.south, ws.west};
                f->extra_flag = ws.extra_flag;
                if (with_extra)
                {
                    status = extra_size == 0 || f->points.count == 0
                                 ? MDB_STATUS_SUCCESS
                                 : mdb_refine_points(wa, extra_at, extra_size, f, false);
                    if (status != MDB_STATUS_SUCCESS)
                        return status;
                }
            }
            // Decoding may yield more positions than asked for. In the delta form the box taken
            // from ws is not reduced to the positions kept.
            f->points.count = std::min<std::uint32_t>(f->points.count, count);
        }
        // Both cursors move together here, after the failing paths have returned. A record
        // rejected by a filter arrives here too and is passed over.
        cursor->next_offset = at - cursor->start;
        ++cursor->next_number;
        *extra = extra_next;
        // With no entries to read, the number is copied so that the comparison at the start of the
        // next call finds the cursors in step.
        if (with_extra == false)
            extra->next_number = cursor->next_number;
        if (is_wanted)
            return passes ? MDB_STATUS_SUCCESS : MDB_STATUS_NOTHING;
    }
}

int mdb_aux_get_pnt(MDB_work_area_tag_type* wa, MDB_upnt_type* p, MDB_aux_info_tag_type* aux)
{
    if (!wa || !p)
        return MDB_STATUS_FAILURE;
    const std::uint16_t subdiv = static_cast<std::uint16_t>(p->id >> 16);
    const std::uint32_t wanted = p->id & 0xFFF;
    MDB_finfo_type& c = wa->aux.points;
    MDB_lpl_state_type& lpl = wa->aux.lpl;
    int status = AuxLoad(wa, subdiv);
    const MDB_aux_table_type& table = wa->rgn.aux_points;
    // Remembered before AuxCursor can rebind the cursor: a change of subdivision makes the LPL
    // state stale, as it refers to a record of the previous section.
    const std::uint16_t cursor_subdiv = c.subdiv;
    if (status == MDB_STATUS_SUCCESS)
        status = AuxCursor(wa, MDB_AUX_POINTS, table, &c);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (c.subdiv != cursor_subdiv)
        lpl = {};
    if (wanted == 0)
        return MDB_STATUS_NOTHING;
    // Going back also drops a group under way; otherwise the loop would continue that group with
    // numbers counted from 1.
    if (wanted < c.next_number)
    {
        AuxRestart(&c);
        lpl = {};
    }
    const std::uint16_t map_flags = wa->rgn.ext_value68;
    for (;;)
    {
        // Each turn hands out one point. If a group of 3 starts at number 7, AuxLplGroup accounts
        // for 7 and this branch for 8 and 9; only then does the cursor move to record_end.
        if (lpl.type_list != 0)
        {
            // The next point of the group under way; the record stays the cursor's until the
            // group's last point.
            MDB_upnt_type other;
            MDB_upnt_type* q = c.next_number == wanted ? p : &other;
            if (q == &other)
                other = *p;
            status = mdb_get_nxt_lpl_pnt(wa, q);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            if (lpl.type_list == 0)
                c.next_offset = lpl.record_end - c.start;
            if (c.next_number++ == wanted)
                return AuxLplPasses(wa, p);
            continue;
        }
        if (mdb_aux_section_done(&c))
            return MDB_STATUS_NOTHING;
        AuxHeader_t h;
        status = AuxReadHeader(wa, c, false, &h);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (h.type_byte == gcAuxLplGroup)
        {
            status = AuxLplGroup(wa, c, table, h, p, aux);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            // The started test matters: after a skipped group, next_number - 1 is the number of
            // its last point, though p was not filled.
            if (lpl.started && c.next_number - 1 == wanted)
                return AuxLplPasses(wa, p);
            continue;
        }
        std::uint16_t type = static_cast<std::uint16_t>(256 + h.type_byte);
        std::uint8_t subtype = h.flags & 0x1F;
        std::uint32_t at = h.next;
        if (c.next_number != wanted)
        {
            AuxFields_t skip = {nullptr, nullptr, nullptr, 0};
            status = AuxReadFields(wa, c, table, gcMdbGroupExtPoints, type, subtype, h.flags, &at,
                                   &skip);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            c.next_offset = at - c.start;
            ++c.next_number;
            continue;
        }
        p->type = type;
        p->subtype = subtype;
        p->label = 0;
        const std::uint32_t shift = 32u - wa->subdiv.bits;
        p->lat = AuxAddShifted(wa->subdiv.centre.lat, h.dlat, shift);
        p->lon = AuxAddShifted(wa->subdiv.centre.lon, h.dlon, shift);
        const mpl::Filter_t* filter = wa->search.active_filter;
        // With local types the filter is asked once the type is known.
        const bool local_types = (map_flags & gcAuxLocalTypes) && (h.flags & 0x40);
        bool passes = !filter || local_types || filter->has(type, subtype);
        // Used when the caller passes no aux, because the class fields are needed below for the
        // extended types.
        MDB_aux_info_tag_type own = {};
        MDB_aux_info_tag_type* info = aux ? aux : &own;
        std::uint32_t label = 0;
        // p->lcl is a target even for a type the filter rejects, since the external information
        // check further down reads it.
        AuxFields_t fields = {&label, passes ? info : nullptr, &p->lcl, 0};
        status =
            AuxReadFields(wa, c, table, gcMdbGroupExtPoints, type, subtype, h.flags, &at, &fields);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        p->label = static_cast<std::int32_t>(label);
        const std::uint16_t override = p->lcl.type_override;
        if (local_types)
        {
            // 0 and 0xFFFF leave the stored type in place. Otherwise the low byte gives the type
            // and bits 8-12 the subtype: 0x1634 becomes type 308, subtype 22, and the stored pair
            // is kept in saved_type and saved_subtype.
            if (override != 0 && override != 0xFFFF)
            {
                p->saved_type = type;
                p->saved_subtype = subtype;
                type = p->type = static_cast<std::uint16_t>(256 + (override & 0xFF));
                subtype = p->subtype = override >> 8 & 0x1F;
            }
            passes = !filter || filter->has(type, subtype);
        }
        if (passes && AuxExtendedInfoType(type))
        {
            // The label becomes the first four bytes of the class block when the class is 14, and
            // -1 otherwise. class_pos is tested first because info may be the caller's struct,
            // still holding content from before this call.
            std::uint32_t word = 0xFFFFFFFF;
            if (fields.class_pos != 0 && info->cls == 14)
                std::memcpy(&word, info->block, 4);
            p->ext_word = fields.class_pos;
            p->label = static_cast<std::int32_t>(word);
        }
        // A rejected stadium point gets a second chance through its external record, whose bits
        // may select a type the filter holds.
        if (!passes && mdb_pnt_needs_external_info_check(wa, p))
        {
            status = mdb_pnt_is_in_filter_with_external_info(wa, filter, p, &passes);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        // The move comes before the last tests, so a rejected point is passed over and still uses
        // up its number.
        c.next_offset = at - c.start;
        ++c.next_number;
        if (!passes || !mdb_map_func_is_pnt_enabled(wa, type) ||
            (MDB_sql_poi_is_enabled() && MDB_sql_is_poi_closed(wa->id.map_id, p->id)))
            return MDB_STATUS_NOTHING;
        return AuxRefinePoint(wa, wanted, p);
    }
}

int mdb_filter_building_by_height(MDB_work_area_tag_type* wa, const mdb_ual_type_tag* area,
                                  bool* passes)
{
    if (!wa || !area || !passes)
        return MDB_STATUS_FAILURE;
    *passes = true;
    const std::int32_t field = mdb_lcl_hgtdepth(&area->lcl);
    if (!wa->aux_settings.height_filter || field == -1 || mdb_lcl_external_info(&area->lcl) != -1)
        return MDB_STATUS_SUCCESS;
    MDB_lcl_hgtdepth_type height;
    const int status = MDB_get_lcl_hgtdepth(wa, field, &height);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (height.height)
    {
        // Each unit has its own factor to bring values to the threshold's scale: value 10 in unit
        // 1 gives 30. The mask keeps the index inside the four entries, and the 64-bit product
        // keeps a large value from wrapping below the threshold.
        constexpr std::uint64_t factors[4] = {33, 3, 107, 11};
        *passes = std::uint64_t{height.value} * factors[height.unit & 3] >=
                  wa->aux_settings.height_threshold;
    }
    return MDB_STATUS_SUCCESS;
}

// Four types have a switch bit each and the rest stay enabled. With switches 0x5, types 313 and
// 320 are on while 314 and 317 are off.
int mdb_map_func_is_pnt_enabled(const MDB_work_area_tag_type* wa, std::uint16_t type)
{
    const std::uint32_t switches = wa->aux_settings.map_func_switches;
    switch (type)
    {
    case 313:
        return switches & 1;
    case 314:
        return switches >> 1 & 1;
    case 320:
        return switches >> 2 & 1;
    case 317:
        return switches >> 3 & 1;
    default:
        return 1;
    }
}

bool mdb_pnt_needs_external_info_check(const MDB_work_area_tag_type* wa, const MDB_upnt_type* p)
{
    return p->type == gcAuxStadiumType && p->subtype == gcAuxStadiumSubtype &&
           (wa->rgn.ext_value68 & gcAuxStadiumFlags) != 0;
}

int mdb_pnt_is_in_filter_with_external_info(MDB_work_area_tag_type* wa, const mpl::Filter_t* filter,
                                            const MDB_upnt_type* p, bool* passes)
{
    if (!wa || !p || !passes)
        return MDB_STATUS_FAILURE;
    *passes = !filter || filter->has(p->type, p->subtype);
    // Past this test the filter is known to be non-null, because a null filter has already passed;
    // the loop below relies on that.
    if (*passes || !mdb_pnt_needs_external_info_check(wa, p))
        return MDB_STATUS_SUCCESS;
    // A stadium point without external information fails the filter.
    const std::int32_t field = mdb_lcl_external_info(&p->lcl);
    if (field == -1)
        return MDB_STATUS_SUCCESS;
    MDB_external_info_sws_type state = {};
    int status = MDB_get_lcl_pnt_extrnal_info(wa, field, &state.info);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The first record of kind 3 decides, and later ones are not read. Its low three bits select
    // mapping entries: a value of 5 tests entries 0 and 2, and one match is enough.
    for (status = MDB_get_1st_external_record(wa, &state); status == MDB_STATUS_SUCCESS;
         status = MDB_get_nxt_external_record(wa, &state))
    {
        if (state.kind != gcAuxStadiumKind)
            continue;
        for (unsigned bit = 0; bit < 3; ++bit)
        {
            const mdb_stadium_mapping_type& m = mdb_stadium_poi_flags_type_mappings[bit];
            if ((state.value >> bit & 1) && filter->has(m.type, m.subtype))
                *passes = true;
        }
        return MDB_STATUS_SUCCESS;
    }
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}

// Being false, it short-circuits the tests in both point paths, so MDB_sql_is_poi_closed is not
// reached from them and no point is dropped as closed.
bool MDB_sql_poi_is_enabled()
{
    return false;
}

bool MDB_sql_is_poi_closed(std::uint32_t, std::uint32_t)
{
    return false;
}
