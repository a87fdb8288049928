// Opening a TYP file, its indexes, the area, line and point records, symbols, label texts,
// the draw order and the iteration.

#include "UNT/MDB/sidefiles/mdb_Typ.h"

#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_VarSize.h"

#include <algorithm>
#include <cstring>

namespace
{
// The 91 bytes end with the draw order size at 87 to 90. A header must reach that far, while the
// brand and extended line fields behind it may be absent.
constexpr std::uint32_t kTypHeaderMin = 91;
// The extended line index takes the ten bytes at 164 to 173, the last ones decoded.
constexpr std::uint32_t kTypHeaderMax = 174;
constexpr char kTypSignature[] = "ORVELT TYP";

// Reads count bytes at a file offset; offsets beyond the host's signed 32-bit range fail.
int TypReadAt(MDB_file_hndl_type file, std::uint64_t offset, void* destination, std::uint32_t count)
{
    if (count == 0)
        return 0;
    // The sum is formed in 64 bits, so an offset near 4 GB fails here instead of wrapping to a
    // small one.
    if (offset + count > 0x7FFFFFFFu)
        return 1;
    return mdb_fread(file, static_cast<std::int32_t>(offset), destination, count, nullptr);
}

// Whether every section, index and table the header names lies inside the file's size bytes
// (an empty one anywhere): their counts and sizes bound every later walk.
bool TypSectionsInFile(const MDB_typ_wa_type& wa, std::uint64_t size)
{
    const auto inside = [size](std::uint64_t offset, std::uint64_t bytes)
    { return bytes == 0 || offset + bytes <= size; };
    const auto index = [&inside](const mdb_typ_ndx_type& ndx)
    { return inside(ndx.offset, std::uint64_t{ndx.count} * ndx.record_size); };
    return inside(wa.point_data_offset, wa.point_data_size) &&
           inside(wa.line_data_offset, wa.line_data_size) &&
           inside(wa.area_data_offset, wa.area_data_size) &&
           inside(wa.draw_order_offset, wa.draw_order_size) &&
           inside(wa.brand_data_offset, wa.brand_data_size) &&
           inside(wa.brand_label_offset, wa.brand_label_size) &&
           inside(wa.brand_name_offset,
                  std::uint64_t{wa.brand_name_count} * wa.brand_name_record_size) &&
           inside(wa.brand_id_offset, std::uint64_t{wa.brand_id_count} * wa.brand_id_record_size) &&
           index(wa.point_ndx) && index(wa.line_ndx) && index(wa.area_ndx) && index(wa.brand_ndx) &&
           index(wa.ext_line_ndx);
}

// A cursor over the bytes [position, end) of the file.
struct TypCursor_t
{
    MDB_file_hndl_type file;
    // Both are absolute file offsets, and end is the first byte not allowed. For records it is the
    // end of the data section, so a wrong length inside a record cannot lead into the next
    // section.
    std::uint64_t position;
    std::uint64_t end;
};

int TypTake(TypCursor_t& cursor, void* destination, std::uint32_t count)
{
    if (cursor.position + count > cursor.end)
        return 1;
    const int status = TypReadAt(cursor.file, cursor.position, destination, count);
    cursor.position += count;
    return status;
}

int TypTakeNumber(TypCursor_t& cursor, std::uint32_t bytes, std::uint32_t* value)
{
    std::uint8_t raw[4] = {};
    const int status = TypTake(cursor, raw, bytes);
    *value = mdb_le(raw, bytes);
    return status;
}

int TypSkip(TypCursor_t& cursor, std::uint64_t count)
{
    if (cursor.position + count > cursor.end)
        return 1;
    cursor.position += count;
    return 0;
}

// Bits least significant first from [next, end) of the file, read in small blocks.
struct TypBits_t
{
    MDB_file_hndl_type file;
    std::uint64_t next;
    std::uint64_t end;
    std::uint8_t block[64];
    std::uint32_t have = 0;
    std::uint32_t at = 0;
    std::uint64_t bits = 0;
    std::uint32_t bitCount = 0;
};

// Tops up the buffer a byte at a time until n bits are there, then takes them from the low end. n
// may be 32: at most 31 bits are left before a byte is added, and those 39 fit the 64-bit buffer.
// Two 28-bit colours use 7 bytes: the first takes 4 and leaves 4 bits over, the second adds 3.
int TypBitsGet(TypBits_t& reader, std::uint32_t n, std::uint32_t* value)
{
    while (reader.bitCount < n)
    {
        if (reader.at == reader.have)
        {
            const std::uint64_t left = reader.end - reader.next;
            if (reader.next >= reader.end)
                return 1;
            const auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(left, 64));
            if (const int status = TypReadAt(reader.file, reader.next, reader.block, count))
                return status;
            reader.next += count;
            reader.have = count;
            reader.at = 0;
        }
        reader.bits |= std::uint64_t{reader.block[reader.at++]} << reader.bitCount;
        reader.bitCount += 8;
    }
    *value = static_cast<std::uint32_t>(reader.bits & ((std::uint64_t{1} << n) - 1));
    reader.bits >>= n;
    reader.bitCount -= n;
    return 0;
}

// Turns a stored colour into 32 bits. At 28 bits the top nibble widens to a byte by times 16, with
// 15 mapped to 255 rather than 240: 0x8123456 becomes 0x80123456 and 0xF123456 becomes 0xFF123456.
// At 24 bits the top byte is 0, at 32 the value stays as stored.
std::uint32_t TypColourOf(std::uint32_t raw, std::uint32_t bits)
{
    if (bits == 28)
    {
        const std::uint32_t nibble = (raw >> 24) & 0xF;
        return (raw & 0xFFFFFF) | ((nibble == 15 ? 0xFFu : nibble * 16) << 24);
    }
    return bits == 24 ? raw & 0xFFFFFF : raw;
}

// Reads count colours of bits each at offset into colours.
int TypReadColours(MDB_file_hndl_type file, std::uint64_t offset, std::uint32_t count,
                   std::uint32_t bits, std::uint32_t* colours)
{
    TypBits_t reader{file, offset, offset + (std::uint64_t{count} * bits + 7) / 8, {}};
    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::uint32_t raw = 0;
        if (const int status = TypBitsGet(reader, bits, &raw))
            return status;
        colours[i] = TypColourOf(raw, bits);
    }
    return 0;
}

std::uint8_t TypColourBits(std::uint32_t mode)
{
    constexpr std::uint8_t bits[4] = {24, 24, 28, 32};
    return bits[mode & 3];
}

// The count includes the transparent entry. At least the highest index of each width stays unused:
// 3 colours take 2 bits, 4 already take 4.
std::uint8_t TypBitsPerPixel(std::uint32_t colours)
{
    return colours <= 1 ? 1 : colours <= 3 ? 2 : colours <= 15 ? 4 : colours <= 255 ? 8 : 16;
}

std::uint64_t TypRowBytes(std::uint32_t width, std::uint32_t bits)
{
    return (std::uint64_t{width} * bits + 7) / 8;
}

// Bytes of the pixels of one part: paletted rows, or true colours (with the key in mode 1).
std::uint64_t TypPixelBytes(std::uint32_t width, std::uint32_t height, std::uint32_t stored,
                            std::uint32_t bpp, bool key)
{
    // Paletted rows each start on a byte; true colours run on without row padding and may have one
    // more value, the key, in front. 5 by 3 pixels at 2 bits take 2 bytes a row, 6 in all; at 24
    // bits with a key, 16 values make 48 bytes.
    if (stored != 0)
        return TypRowBytes(width, bpp) * height;
    return (std::uint64_t{bpp} * (std::uint64_t{width} * height + (key ? 1 : 0)) + 7) / 8;
}

// The stored colours of a part (without the transparent entry).
std::uint32_t TypStoredColours(std::uint16_t count, bool transparent)
{
    // The transparent entry counts as a colour but has no bytes in the file, so table sizes must
    // be taken from this number.
    return transparent && count > 0 ? count - 1u : count;
}

struct TypPart_t
{
    std::uint16_t count; // with the transparent entry
    std::uint8_t colourBits;
    std::uint8_t bpp;
    bool transparent;
};

// Decodes a colour word.
TypPart_t TypPartOf(std::uint16_t word)
{
    // Bits 0-11 hold the stored colours, bits 12-13 the mode. 0x1003 means 3 stored colours in
    // mode 1: with the transparent one 4 colours, 24 bits each in the table and 4 bits a pixel.
    const std::uint32_t stored = word & 0xFFF;
    const std::uint32_t mode = (word >> 12) & 3;
    TypPart_t part{};
    part.transparent = mode == 1;
    // With no stored colours mode 1 adds no entry: the count stays 0, which marks true colours,
    // and the transparent key comes with the pixels.
    part.count = static_cast<std::uint16_t>(stored + (part.transparent && stored > 0 ? 1 : 0));
    part.colourBits = TypColourBits(mode);
    part.bpp = stored == 0 ? part.colourBits : TypBitsPerPixel(part.count);
    return part;
}

// Label colour byte: font size code into *font, the colours when present.
int TypLabelColours(TypCursor_t& cursor, std::uint8_t* font, std::uint32_t* day,
                    std::uint32_t* night)
{
    // Bits 0-2 are the font code, with 5 to 7 read as 0; bit 3 says a day colour follows, bit 4 a
    // night colour. 0x1A gives font 2 and both colours. A colour not stored leaves the caller's
    // value, which the record readers set to transparent beforehand.
    std::uint32_t byte = 0;
    if (const int status = TypTakeNumber(cursor, 1, &byte))
        return status;
    *font = (byte & 7) > 4 ? 0 : static_cast<std::uint8_t>(byte & 7);
    if ((byte & 0x08) != 0)
        if (const int status = TypTakeNumber(cursor, 3, day))
            return status;
    if ((byte & 0x10) != 0)
        if (const int status = TypTakeNumber(cursor, 3, night))
            return status;
    return 0;
}

// Records the label block's offset and skips it.
int TypSkipLabelBlock(TypCursor_t& cursor, std::int32_t* label_offset)
{
    *label_offset = static_cast<std::int32_t>(cursor.position);
    // The recorded offset is that of the length, not of the text, because MDB_typ_get_desc reads
    // the length again from there.
    std::uint32_t length = 0;
    if (const int status =
            mdb_typ_detail::ReadVarSize(cursor.file, &cursor.position, cursor.end, &length))
        return status;
    return TypSkip(cursor, length);
}

// Colours 1 and 2 for day and night by the flag bits 0-2.
int TypReadColourPair(TypCursor_t& cursor, std::uint32_t flags, std::uint32_t colours[4])
{
    // Bit 0 says the night has colours of its own, bit 1 that day colour 2 is missing, bit 2 that
    // night colour 2 is missing; a missing one is transparent. The stored order is day 1, day 2,
    // night 1, night 2. Flags 0 store two colours, which the night copies; flags 7 store colour 1
    // of day and of night.
    colours[1] = MDB_TYP_TRANSPARENT;
    int status = TypTakeNumber(cursor, 3, &colours[0]);
    if (status == 0 && (flags & 2) == 0)
        status = TypTakeNumber(cursor, 3, &colours[1]);
    colours[2] = colours[0];
    colours[3] = colours[1];
    if (status == 0 && (flags & 1) != 0)
    {
        colours[3] = MDB_TYP_TRANSPARENT;
        status = TypTakeNumber(cursor, 3, &colours[2]);
        if (status == 0 && (flags & 4) == 0)
            status = TypTakeNumber(cursor, 3, &colours[3]);
    }
    return status;
}

const mdb_typ_ndx_type* TypIndexOf(const MDB_typ_wa_type* wa, std::uint8_t kind)
{
    switch (kind)
    {
    case MDB_TYP_KIND_AREA:
        return &wa->area_ndx;
    case MDB_TYP_KIND_LINE:
        return &wa->line_ndx;
    case MDB_TYP_KIND_POINT:
        return &wa->point_ndx;
    case MDB_TYP_KIND_BRAND:
        return &wa->brand_ndx;
    case MDB_TYP_KIND_EXT_LINE:
        return &wa->ext_line_ndx;
    default:
        return nullptr;
    }
}

// Extended line records lie in the line data section, so they fall under the default together with
// the plain lines.
std::uint32_t TypDataSize(const MDB_typ_wa_type* wa, std::uint8_t kind)
{
    switch (kind)
    {
    case MDB_TYP_KIND_AREA:
        return wa->area_data_size;
    case MDB_TYP_KIND_POINT:
        return wa->point_data_size;
    case MDB_TYP_KIND_BRAND:
        return wa->brand_data_size;
    default:
        return wa->line_data_size;
    }
}

// Brand keys are as wide as the header's bit count needs, at least one byte: 12 bits take 2. That
// count is a 5-bit field, so a key has at most 31 bits and fits 4 bytes. An extended line key is
// the 2-byte type key followed by key1 and key2.
std::uint32_t TypKeyBytes(const MDB_typ_wa_type* wa, std::uint8_t kind)
{
    if (kind == MDB_TYP_KIND_BRAND)
        return std::max<std::uint32_t>(1, (wa->brand_id_bits + 7u) / 8u);
    return kind == MDB_TYP_KIND_EXT_LINE ? 4 : 2;
}

// The key and offset of index record i.
int TypIndexRecord(const MDB_typ_wa_type* wa, std::uint8_t kind, std::uint32_t i,
                   std::uint32_t* key, std::uint32_t* offset)
{
    const mdb_typ_ndx_type* index = TypIndexOf(wa, kind);
    const std::uint32_t keyBytes = TypKeyBytes(wa, kind);
    const std::uint32_t offsetBytes = mdb_typ_detail::OffsetBytes(TypDataSize(wa, kind));
    if (keyBytes + offsetBytes > index->record_size || offsetBytes > 4)
        return 1;
    const std::uint64_t at = index->offset + std::uint64_t{i} * index->record_size;
    int status = mdb_typ_detail::ReadNumber(wa->file, at, keyBytes, key);
    if (status == 0 && offset)
        status = mdb_typ_detail::ReadNumber(wa->file, at + keyBytes, offsetBytes, offset);
    return status;
}

int TypReadArea(const MDB_typ_wa_type* wa, std::uint32_t offset, MDB_typ_carea_tag_type* area)
{
    *area = {};
    // The defaults go in before the record is parsed, because the optional parts below may be
    // missing. -1 means no label, and MDB_typ_get_desc answers 3 for it.
    area->label_offset = -1;
    area->label_day_colour = area->label_night_colour = MDB_TYP_TRANSPARENT;
    TypCursor_t cursor{wa->file, std::uint64_t{wa->area_data_offset} + offset,
                       std::uint64_t{wa->area_data_offset} + wa->area_data_size};
    std::uint32_t flags = 0;
    std::uint32_t colours[4] = {};
    int status = TypTakeNumber(cursor, 1, &flags);
    if (status == 0)
        status = TypReadColourPair(cursor, flags, colours);
    if (status != 0)
        return status;
    area->day_colour1 = colours[0];
    area->day_colour2 = colours[1];
    area->night_colour1 = colours[2];
    area->night_colour2 = colours[3];
    // Bits 0-1 of the result's flags are 1 for a plain fill and 2 for a pattern, which
    // MDB_typ_expand_carea_info tests; the font code goes above them. A pattern with font 3 gives
    // 2 + 12 = 14.
    area->flags = 1;
    if ((flags & 0x08) != 0)
    {
        area->flags = 2;
        if ((status = TypTake(cursor, area->pattern, sizeof area->pattern)) != 0)
            return status;
    }
    // The optional parts have no offsets of their own, so they must be taken in stored order:
    // pattern, label block, label colours.
    if ((flags & 0x10) != 0 && (status = TypSkipLabelBlock(cursor, &area->label_offset)) != 0)
        return status;
    if ((flags & 0x20) != 0)
    {
        std::uint8_t font = 0;
        if ((status = TypLabelColours(cursor, &font, &area->label_day_colour,
                                      &area->label_night_colour)) != 0)
            return status;
        area->flags |= static_cast<std::uint8_t>(font << 2);
    }
    return 0;
}

int TypReadLine(const MDB_typ_wa_type* wa, std::uint32_t offset, MDB_typ_cline_tag_type* line)
{
    *line = {};
    line->label_offset = -1;
    line->label_day_colour = line->label_night_colour = MDB_TYP_TRANSPARENT;
    TypCursor_t cursor{wa->file, std::uint64_t{wa->line_data_offset} + offset,
                       std::uint64_t{wa->line_data_offset} + wa->line_data_size};
    std::uint32_t flags = 0;
    std::uint32_t colours[4] = {};
    // Two flag bytes: bits 0-2 steer the colours, 3-7 give the pattern rows, 8 announces a label
    // block and 10 label colours. Bit 9, with a pattern, and bit 11 pass into the result's flags.
    int status = TypTakeNumber(cursor, 2, &flags);
    if (status == 0)
        status = TypReadColourPair(cursor, flags, colours);
    if (status != 0)
        return status;
    line->day_colour1 = colours[0];
    line->day_colour2 = colours[1];
    line->night_colour1 = colours[2];
    line->night_colour2 = colours[3];
    line->pattern_rows = static_cast<std::uint8_t>((flags >> 3) & 0x1F);
    if (line->pattern_rows != 0)
    {
        if ((flags & 0x200) != 0)
            line->flags |= 1;
        status = TypTake(cursor, line->pattern, line->pattern_rows * 4u);
    }
    else
    {
        std::uint32_t width = 0;
        std::uint32_t border = 0;
        status = TypTakeNumber(cursor, 1, &width);
        // The border width is missing when bits 1 and 2, the marks for a missing second colour by
        // day and by night, are both set; it then stays 0.
        if (status == 0 && (flags & 6) != 6)
            status = TypTakeNumber(cursor, 1, &border);
        line->line_width = static_cast<std::uint8_t>(width);
        line->border_width = static_cast<std::uint8_t>(border);
    }
    if ((flags & 0x800) != 0)
        line->flags |= 0x10;
    if (status == 0 && (flags & 0x100) != 0)
        status = TypSkipLabelBlock(cursor, &line->label_offset);
    if (status == 0 && (flags & 0x400) != 0)
    {
        std::uint8_t font = 0;
        status = TypLabelColours(cursor, &font, &line->label_day_colour, &line->label_night_colour);
        // The font sits in bits 1-3 here, not from bit 2 on as in areas and points. Being at most
        // 4 it adds at most 8, clear of bit 0 and of bit 4.
        line->flags |= static_cast<std::uint8_t>(font << 1);
    }
    return status;
}

int TypReadPoint(const MDB_typ_wa_type* wa, std::uint32_t offset, MDB_typ_cpnt_info_type* point)
{
    *point = {};
    // -1 marks parts the record does not have: without a bitmap GetSymbol finds this table offset
    // negative and answers 3.
    point->image.colour_table_offset = -1;
    point->image.day_vector_offset = point->image.night_vector_offset = -1;
    point->label_offset = -1;
    point->label_day_colour = point->label_night_colour = MDB_TYP_TRANSPARENT;
    TypCursor_t cursor{wa->file, std::uint64_t{wa->point_data_offset} + offset,
                       std::uint64_t{wa->point_data_offset} + wa->point_data_size};
    std::uint32_t flags = 0;
    int status = TypTakeNumber(cursor, 1, &flags);
    if (status == 0 && (flags & 3) != 0)
    {
        std::uint32_t size = 0;
        status = TypTakeNumber(cursor, 2, &size);
        // One 16-bit number holds both sizes, the width in the low byte. They must be set before
        // ReadBitmap, which works out the pixel bytes from them.
        point->image.width = static_cast<std::uint8_t>(size);
        point->image.height = static_cast<std::uint8_t>(size >> 8);
        if (status == 0)
            status =
                mdb_typ_detail::ReadBitmap(cursor.file, &cursor.position, cursor.end,
                                           static_cast<std::uint8_t>(flags & 3), &point->image);
    }
    if (status == 0 && (flags & 4) != 0)
        status = TypSkipLabelBlock(cursor, &point->label_offset);
    if (status == 0 && (flags & 8) != 0)
    {
        std::uint8_t font = 0;
        status =
            TypLabelColours(cursor, &font, &point->label_day_colour, &point->label_night_colour);
        point->image.flags |= static_cast<std::uint8_t>(font << 2);
    }
    return status;
}

// The record offset of a type, or 3.
int TypLocate(const MDB_typ_wa_type* wa, const mdb_typ_loc_wa_type& key, std::uint32_t* offset)
{
    // mdb_typ_find_feature reports an unknown key as success with -1; here it becomes 3, as does
    // an offset behind the data section. MDB_typ_get_cline_info_ex relies on the 3 to try the
    // plain lines.
    std::int32_t found = -1;
    if (const int status = mdb_typ_find_feature(wa, &key, &found))
        return status;
    if (found < 0 || static_cast<std::uint32_t>(found) >= TypDataSize(wa, key.kind))
        return 3;
    *offset = static_cast<std::uint32_t>(found);
    return 0;
}

// Expands 1-bit rows, 32 pixels wide: bit 1 colour 1, bit 0 colour 2.
void TypExpandRows(const std::uint8_t* pattern, std::uint32_t rows, std::uint32_t one,
                   std::uint32_t zero, std::uint32_t* out)
{
    // Rows are 4 bytes, the first pixel in the lowest bit: pixel 33, the second of row 1, is bit 1
    // of byte 4.
    for (std::uint32_t i = 0; i < rows * 32; ++i)
        out[i] = ((pattern[i / 8] >> (i % 8)) & 1) != 0 ? one : zero;
}
} // namespace

namespace mdb_typ_detail
{
// Bytes needed to write the section's size as a number: 0xFF takes 1, 0x100 takes 2, and an empty
// section still 1. Offsets in index records have this width, so it must be asked with the size of
// the section they point into. The bound of 32 keeps the shift within the type.
std::uint32_t OffsetBytes(std::uint32_t section_size)
{
    std::uint32_t bits = 1;
    while (bits < 32 && (section_size >> bits) != 0)
        ++bits;
    return (bits + 7) / 8;
}

int ReadNumber(MDB_file_hndl_type file, std::uint64_t offset, std::uint32_t bytes,
               std::uint32_t* value)
{
    std::uint8_t raw[4] = {};
    const int status = TypReadAt(file, offset, raw, bytes);
    *value = mdb_le(raw, bytes);
    return status;
}

int ReadVarSize(MDB_file_hndl_type file, std::uint64_t* offset, std::uint64_t end,
                std::uint32_t* value)
{
    std::uint8_t raw[4] = {};
    // The first byte alone tells how long the size is, so the end is tested twice, for that byte
    // and for the whole. The caller's offset moves past the size on success and stays put on
    // failure.
    if (*offset + 1 > end)
        return 1;
    if (const int status = TypReadAt(file, *offset, raw, 1))
        return status;
    const std::uint32_t length = mdb_var_sz_len(raw[0]);
    if (*offset + length > end)
        return 1;
    if (const int status = TypReadAt(file, *offset + 1, raw + 1, length - 1))
        return status;
    *value = mdb_var_sz_value(mdb_le(raw, length));
    *offset += length;
    return 0;
}

int ReadBitmap(MDB_file_hndl_type file, std::uint64_t* offset, std::uint64_t end,
               std::uint8_t bitmap_flags, MDB_typ_image_info_type* info)
{
    // Measures one bitmap without loading it: a colour word, its table and its pixels, then for
    // the night another word and table and, in some cases, pixels. GetSymbol later walks the same
    // layout from the recorded offset, so the two must change together. Width and height must be
    // set already; the caller's offset moves on success.
    TypCursor_t cursor{file, *offset, end};
    std::uint32_t word = 0;
    if (const int status = TypTakeNumber(cursor, 2, &word))
        return status;
    const TypPart_t day = TypPartOf(static_cast<std::uint16_t>(word));
    info->bitmap_flags = bitmap_flags & 3;
    info->colour_table_offset = static_cast<std::int32_t>(cursor.position);
    info->day_colour_count = day.count;
    info->day_colour_bits = day.colourBits;
    info->day_bpp = day.bpp;
    info->flags = static_cast<std::uint8_t>((info->flags & ~3u) | (day.transparent ? 1u : 0u));
    const std::uint32_t dayStored = TypStoredColours(day.count, day.transparent);
    const std::uint64_t tableBytes = (std::uint64_t{dayStored} * day.colourBits + 7) / 8;
    const std::uint64_t dayPixels =
        TypPixelBytes(info->width, info->height, dayStored, day.bpp, day.transparent);
    if (int status = TypSkip(cursor, tableBytes + dayPixels))
        return status;
    if ((bitmap_flags & 2) != 0)
    {
        if (const int status = TypTakeNumber(cursor, 2, &word))
            return status;
        const TypPart_t night = TypPartOf(static_cast<std::uint16_t>(word));
        info->night_colour_count = night.count;
        info->night_colour_bits = night.colourBits;
        info->flags |= night.transparent ? 2 : 0;
        const std::uint32_t nightStored = TypStoredColours(night.count, night.transparent);
        std::uint64_t nightBytes = (std::uint64_t{nightStored} * night.colourBits + 7) / 8;
        // The night has pixels of its own when both bitmap bits are set, or when it has no colours
        // to put over the day's. Otherwise night_bpp keeps its value, 0 from TypReadPoint, which
        // MDB_typ_expand_cpnt_info takes as a sign to use the day's width.
        if ((bitmap_flags & 3) == 3 || nightStored == 0)
        {
            info->night_bpp = night.bpp;
            nightBytes +=
                TypPixelBytes(info->width, info->height, nightStored, night.bpp, night.transparent);
        }
        if (const int status = TypSkip(cursor, nightBytes))
            return status;
    }
    if (cursor.position > 0x7FFFFFFFu)
        return 1;
    *offset = cursor.position;
    return 0;
}

// Pixels of one part: paletted into the pixel buffer, true colours into the colour array.
static int TypReadPixels(MDB_file_hndl_type file, std::uint64_t offset,
                         const MDB_typ_image_info_type* info, std::uint32_t stored,
                         std::uint32_t bpp, std::uint32_t colour_bits, bool key,
                         MDB_typ_image_type* image, int paletted_too_small)
{
    const std::uint64_t pixels = std::uint64_t{info->width} * info->height;
    if (stored != 0)
    {
        const std::uint64_t bytes = TypRowBytes(info->width, bpp) * info->height;
        if (!image->pixels || image->pixel_capacity < bytes)
            return paletted_too_small;
        return TypReadAt(file, offset, image->pixels, static_cast<std::uint32_t>(bytes));
    }
    if (!image->colours || image->colour_capacity < pixels)
        return 2;
    TypBits_t reader{
        file, offset, offset + (std::uint64_t{colour_bits} * (pixels + (key ? 1 : 0)) + 7) / 8, {}};
    // The key is the first value of the run. It is compared in stored form, before TypColourOf,
    // and pixels equal to it become transparent.
    std::uint32_t transparentKey = 0;
    if (key)
        if (const int status = TypBitsGet(reader, colour_bits, &transparentKey))
            return status;
    for (std::uint64_t i = 0; i < pixels; ++i)
    {
        std::uint32_t raw = 0;
        if (const int status = TypBitsGet(reader, colour_bits, &raw))
            return status;
        image->colours[i] =
            key && raw == transparentKey ? MDB_TYP_TRANSPARENT : TypColourOf(raw, colour_bits);
    }
    return 0;
}

static int TypReadPalette(MDB_file_hndl_type file, std::uint64_t offset, std::uint32_t count,
                          std::uint32_t bits, bool transparent, MDB_typ_image_type* image)
{
    // Room is asked for the count with the transparent entry. Of 4 colours 3 are read into places
    // 0 to 2 and place 3 becomes transparent, so index 3 in the pixels shows nothing. For true
    // colours the count is 0 and nothing is read, but the array must exist.
    if (!image->colours || image->colour_capacity < count)
        return 2;
    const std::uint32_t stored = TypStoredColours(static_cast<std::uint16_t>(count), transparent);
    if (const int status = TypReadColours(file, offset, stored, bits, image->colours))
        return status;
    if (transparent && count > 0)
        image->colours[count - 1] = MDB_TYP_TRANSPARENT;
    return 0;
}

int GetSymbol(MDB_file_hndl_type file, const MDB_typ_image_info_type* info,
              MDB_typ_image_type* image, std::uint8_t day_only)
{
    if (!info || !image || info->colour_table_offset < 0)
        return info && image ? 3 : 1;
    const bool hasNight = (info->bitmap_flags & 2) != 0;
    const bool dayTransparent = (info->flags & 1) != 0;
    const bool nightTransparent = (info->flags & 2) != 0;
    const std::uint32_t dayStored = TypStoredColours(info->day_colour_count, dayTransparent);
    const std::uint32_t nightStored = TypStoredColours(info->night_colour_count, nightTransparent);
    // Night pixels of its own, paletted or (without night colours) true colours.
    const bool nightPixels = hasNight && (info->bitmap_flags == 3 || nightStored == 0);
    const bool night = day_only == 0 && hasNight;
    std::uint64_t at = static_cast<std::uint32_t>(info->colour_table_offset);
    int status = 0;
    if (!night)
        status = TypReadPalette(file, at, info->day_colour_count, info->day_colour_bits,
                                dayTransparent, image);
    if (status != 0)
        return status;
    // The position moves on even past a table that was not read, since the place of the night part
    // follows from the sizes of the day part.
    at += (std::uint64_t{dayStored} * info->day_colour_bits + 7) / 8;
    const std::uint64_t dayBytes =
        TypPixelBytes(info->width, info->height, dayStored, info->day_bpp, dayTransparent);
    // The day pixels are wanted by day, and by night when the night brings colours but no pixels.
    // True-colour day pixels cannot serve that second case: they hold no indexes for the night
    // palette to colour.
    if (!(night && nightPixels))
    {
        // Night colours over the day pixels: the pixels are paletted only.
        if (night && dayStored == 0)
            return 1;
        status = TypReadPixels(file, at, info, dayStored, info->day_bpp, info->day_colour_bits,
                               dayTransparent, image, 2);
        if (status != 0)
            return status;
    }
    at += dayBytes;
    if (!night)
        return 0;
    at += 2; // the night colour word
    status = TypReadPalette(file, at, info->night_colour_count, info->night_colour_bits,
                            nightTransparent, image);
    if (status != 0)
        return status;
    at += (std::uint64_t{nightStored} * info->night_colour_bits + 7) / 8;
    if (nightPixels)
        status = TypReadPixels(file, at, info, nightStored, info->night_bpp,
                               info->night_colour_bits, nightTransparent, image, 2);
    return status;
}
} // namespace mdb_typ_detail

int MDB_typ_close(MDB_typ_wa_type* wa)
{
    if (!wa)
        return 1;
    int status = 0;
    if (wa->file)
        status = mdb_fclose(&wa->file);
    *wa = {};
    // Below 0 no walk is under way: on an open file MDB_typ_get_nxt answers 3 until
    // MDB_typ_get_first sets 0.
    wa->iterator = -1;
    return status;
}

int MDB_typ_open(MDB_typ_wa_type* wa, const char* name, MDB_user_hndl_type_struct* host)
{
    if (!wa || !name)
        return 1;
    // The close clears the whole work area, so this pointer is carried across it. As the close
    // looks at the file field, the area must be cleared once before its first open.
    MDB_srt_wa_tag_type* const srt = wa->srt;
    MDB_typ_close(wa);
    wa->srt = srt;
    if (const int status = standard_fopen(host, &wa->file, name))
    {
        // Nulled so that a later close does not act on a file that was not opened. A failure
        // further down keeps the file open in the work area until MDB_typ_close or the next open.
        wa->file = nullptr;
        return status;
    }
    // Zero-filled: a header of 91 bytes leaves the brand and extended line fields 0, which makes
    // those sections empty.
    std::uint8_t h[kTypHeaderMax] = {};
    if (const int status = TypReadAt(wa->file, 0, h, 2))
        return status;
    const std::uint32_t length = mdb_le(h, 2);
    if (length < kTypHeaderMin)
        return 1;
    if (const int status = TypReadAt(wa->file, 0, h, std::min(length, kTypHeaderMax)))
        return status;
    if (std::memcmp(h + 2, kTypSignature, 10) != 0 || mdb_le(h + 12, 2) != 1)
        return 1;
    const auto u16 = [&](std::uint32_t at)
    { return static_cast<std::uint16_t>(mdb_le(h + at, 2)); };
    const auto u32 = [&](std::uint32_t at) { return mdb_le(h + at, 4); };
    // An index descriptor is ten bytes: offset, 2-byte record size, size in bytes. The count is
    // the number of whole records, and a record size of 0 makes the index empty. 300 bytes in
    // records of 4 give 75.
    const auto index = [&](std::uint32_t at)
    {
        mdb_typ_ndx_type ndx{u32(at), u16(at + 4), 0};
        const std::uint32_t size = u32(at + 6);
        ndx.count = ndx.record_size == 0 ? 0 : size / ndx.record_size;
        return ndx;
    };
    wa->code_page = u16(21);
    wa->point_data_offset = u32(23);
    wa->point_data_size = u32(27);
    wa->line_data_offset = u32(31);
    wa->line_data_size = u32(35);
    wa->area_data_offset = u32(39);
    wa->area_data_size = u32(43);
    wa->id_word = u16(47);
    wa->id_byte = h[49];
    wa->point_ndx = index(51);
    wa->line_ndx = index(61);
    wa->area_ndx = index(71);
    wa->draw_order_offset = u32(81);
    wa->draw_order_record_size = u16(85);
    wa->draw_order_size = u32(87);
    wa->brand_ndx = index(91);
    wa->brand_id_bits = h[101] & 0x1F;
    wa->brand_data_offset = u32(102);
    wa->brand_data_size = u32(106);
    wa->brand_label_flags = u32(110);
    wa->brand_label_offset = u32(114);
    wa->brand_label_size = u32(118);
    wa->brand_name_record_size = u32(122);
    wa->brand_name_layout = u32(126);
    wa->brand_name_offset = u32(130);
    wa->brand_name_count =
        wa->brand_name_record_size == 0 ? 0 : u32(134) / wa->brand_name_record_size;
    wa->brand_id_record_size = u32(138);
    wa->brand_id_layout = u32(142);
    // Two places in the header can name the brand id table. A nonzero size at 150 selects the one
    // at 146; otherwise offset and size come from 156 and 160.
    wa->brand_id_table_newer = u32(150) != 0;
    wa->brand_id_offset = wa->brand_id_table_newer ? u32(146) : u32(156);
    const std::uint32_t idSize = wa->brand_id_table_newer ? u32(150) : u32(160);
    wa->brand_id_count = wa->brand_id_record_size == 0 ? 0 : idSize / wa->brand_id_record_size;
    wa->word_154 = u16(154);
    wa->ext_line_ndx = index(164);
    // Seeks to the end for the file size, with 0xFFFFFFFF taken as failure. The check comes last
    // because it needs the decoded fields.
    const std::uint32_t size = mdb_fseek(wa->file, 0, 2);
    return size != 0xFFFFFFFFu && TypSectionsInFile(*wa, size) ? 0 : 1;
}

// Packs a type into the 16-bit key stored in the indexes: subtype in bits 0-4, type in bits 5-12,
// bit 13 for types from the kind's limit on. Area type 5 gives 0xA0; area type 130 with subtype 3
// lies 2 past the limit of 128 and gives 0x2043. MDB_typ_get_nxt undoes this, so both must agree
// on the limits.
std::uint16_t mdb_typ_type_key(std::uint8_t kind, std::uint16_t type, std::uint8_t subtype)
{
    const std::uint32_t plainLimit = kind == MDB_TYP_KIND_AREA    ? 128
                                     : kind == MDB_TYP_KIND_POINT ? 256
                                                                  : 64;
    const std::uint32_t sub = subtype & 0x1Fu;
    if (type < plainLimit)
        return static_cast<std::uint16_t>((std::uint32_t{type} << 5) | sub);
    return static_cast<std::uint16_t>(0x2000u | (((type - plainLimit) & 0xFFu) << 5) | sub);
}

// Binary search over the index, whose records must ascend by key. An absent key is no error: the
// status is 0 and the offset -1. Among equal keys the one the halving meets is returned, not
// necessarily the first stored.
int mdb_typ_find_feature(const MDB_typ_wa_type* wa, const mdb_typ_loc_wa_type* key,
                         std::int32_t* offset)
{
    if (!wa || !key || !offset)
        return 1;
    *offset = -1;
    const mdb_typ_ndx_type* index = TypIndexOf(wa, key->kind);
    if (!index || !wa->file)
        return 1;
    std::uint32_t wanted = 0;
    if (key->kind == MDB_TYP_KIND_BRAND)
        wanted = key->brand_id;
    else
        wanted = mdb_typ_type_key(key->kind, key->type, key->subtype);
    if (key->kind == MDB_TYP_KIND_EXT_LINE)
        wanted |= (std::uint32_t{key->key1} << 16) | (std::uint32_t{key->key2} << 24);
    const std::uint32_t keyBytes = TypKeyBytes(wa, key->kind);
    const std::uint32_t offsetBytes = mdb_typ_detail::OffsetBytes(TypDataSize(wa, key->kind));
    const std::uint32_t recordSize = index->record_size;
    if (keyBytes + offsetBytes > recordSize)
        return 1;
    // Probes read one record each until the window fits a block, which is searched in memory.
    std::uint8_t block[256];
    std::uint32_t low = 0;
    std::uint32_t high = index->count;
    while (low < high)
    {
        // With 4-byte records 64 fit the block. From 1000 records, if the key lies low each time,
        // probes cut the window to 500, 250, 125 and 62, and one more read of 248 bytes finishes
        // the search in memory.
        const bool inBlock = std::uint64_t{high - low} * recordSize <= sizeof block;
        const std::uint32_t probe = low + (high - low) / 2;
        const std::uint32_t first = inBlock ? low : probe;
        const std::uint32_t bytes = inBlock ? (high - low) * recordSize : keyBytes + offsetBytes;
        if (const int status = TypReadAt(
                wa->file, index->offset + std::uint64_t{first} * recordSize, block, bytes))
            return status;
        std::uint32_t from = probe;
        std::uint32_t to = probe + 1;
        if (inBlock)
        {
            from = low;
            to = high;
        }
        while (from < to)
        {
            const std::uint32_t at = from + (to - from) / 2;
            const std::uint8_t* record = block + (inBlock ? (at - low) * recordSize : 0);
            const std::uint32_t probeKey = mdb_le(record, keyBytes);
            if (wanted == probeKey)
            {
                const std::uint32_t found = mdb_le(record + keyBytes, offsetBytes);
                if (found > 0x7FFFFFFFu)
                    return 1;
                *offset = static_cast<std::int32_t>(found);
                return 0;
            }
            if (wanted < probeKey)
                to = at;
            else
                from = at + 1;
        }
        if (inBlock)
            break;
        if (from > probe)
            low = probe + 1;
        else
            high = probe;
    }
    return 0;
}

int MDB_typ_get_carea_info(const MDB_typ_wa_type* wa, std::uint16_t type, std::uint8_t subtype,
                           MDB_typ_carea_tag_type* area)
{
    if (!wa || !area)
        return 1;
    std::uint32_t offset = 0;
    const mdb_typ_loc_wa_type key{MDB_TYP_KIND_AREA, type, subtype, 0, 0, 0};
    if (const int status = TypLocate(wa, key, &offset))
        return status;
    return TypReadArea(wa, offset, area);
}

int MDB_typ_get_cline_info(const MDB_typ_wa_type* wa, std::uint16_t type, std::uint8_t subtype,
                           MDB_typ_cline_tag_type* line)
{
    return MDB_typ_get_cline_info_ex(wa, type, subtype, 0xFF, 0xFF, line);
}

int MDB_typ_get_cline_info_ex(const MDB_typ_wa_type* wa, std::uint16_t type, std::uint8_t subtype,
                              std::uint8_t key1, std::uint8_t key2, MDB_typ_cline_tag_type* line)
{
    if (!wa || !line)
        return 1;
    std::uint32_t offset = 0;
    // Starts as not found, so that a call without extended keys goes straight to the plain line.
    // Another failure of the extended look-up ends the call. Both kinds of record have the same
    // layout and are read by TypReadLine.
    int status = 3;
    if (key1 != 0xFF)
        status = TypLocate(wa, {MDB_TYP_KIND_EXT_LINE, type, subtype, key1, key2, 0}, &offset);
    if (status == 3)
        status = TypLocate(wa, {MDB_TYP_KIND_LINE, type, subtype, 0, 0, 0}, &offset);
    if (status != 0)
        return status;
    return TypReadLine(wa, offset, line);
}

int MDB_typ_get_cpnt_info(const MDB_typ_wa_type* wa, std::uint16_t type, std::uint8_t subtype,
                          MDB_typ_cpnt_info_type* point)
{
    if (!wa || !point)
        return 1;
    std::uint32_t offset = 0;
    if (const int status = TypLocate(wa, {MDB_TYP_KIND_POINT, type, subtype, 0, 0, 0}, &offset))
        return status;
    return TypReadPoint(wa, offset, point);
}

// The caller's array must hold 32 by 32 = 1024 values, as no capacity is passed. An area without a
// pattern is filled with its colour 1.
int MDB_typ_expand_carea_info(const MDB_typ_carea_tag_type* area, std::uint8_t day,
                              std::uint32_t* out)
{
    if (!area || !out)
        return 1;
    const std::uint32_t one = day ? area->day_colour1 : area->night_colour1;
    const std::uint32_t zero = day ? area->day_colour2 : area->night_colour2;
    if ((area->flags & 3) == 2)
        TypExpandRows(area->pattern, 32, one, zero, out);
    else
        std::fill(out, out + 1024, one);
    return 0;
}

int MDB_typ_expand_cline_info(const MDB_typ_cline_tag_type* line, std::uint8_t day,
                              std::uint32_t* out, std::uint32_t capacity)
{
    if (!line || !out || line->pattern_rows == 0 || line->pattern_rows > 31)
        return 1;
    if (capacity < line->pattern_rows * 32u)
        return 2;
    TypExpandRows(line->pattern, line->pattern_rows, day ? line->day_colour1 : line->night_colour1,
                  day ? line->day_colour2 : line->night_colour2, out);
    return 0;
}

// Turns the palette indexes GetSymbol loaded into colours, row by row without padding. The day
// argument must match the symbol loaded into the image: night pixels may have another width than
// the day's, and the rows would then be cut at the wrong places.
int MDB_typ_expand_cpnt_info(const MDB_typ_image_info_type* info, const MDB_typ_image_type* image,
                             std::uint8_t day, std::uint32_t* out, std::uint32_t capacity)
{
    if (!info || !image || !out || !image->colours)
        return 1;
    const std::uint64_t pixels = std::uint64_t{info->width} * info->height;
    if (capacity < pixels)
        return 2;
    const std::uint32_t bits = !day && info->night_bpp != 0 ? info->night_bpp : info->day_bpp;
    // True-colour pixels were read into the colour array.
    if (!image->pixels || bits >= 24)
    {
        if (image->colour_capacity < pixels)
            return 1;
        std::copy(image->colours, image->colours + pixels, out);
        return 0;
    }
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16)
        return 1;
    const std::uint64_t rowBytes = TypRowBytes(info->width, bits);
    if (image->pixel_capacity < rowBytes * info->height)
        return 1;
    for (std::uint32_t y = 0; y < info->height; ++y)
    {
        const std::uint8_t* row = image->pixels + rowBytes * y;
        for (std::uint32_t x = 0; x < info->width; ++x)
        {
            // At 4 bits pixel 3 starts at bit 12, the upper half of byte 1; the first pixel of a
            // byte is in its low bits.
            const std::uint64_t bit = std::uint64_t{x} * bits;
            std::uint32_t index = 0;
            if (bits == 16)
                index = mdb_le(row + bit / 8, 2);
            else
                index = (row[bit / 8] >> (bit % 8)) & ((1u << bits) - 1);
            if (index >= image->colour_capacity)
                return 1;
            out[std::uint64_t{y} * info->width + x] = image->colours[index];
        }
    }
    return 0;
}

int MDB_typ_get_cpnt_sym(const MDB_typ_wa_type* wa, const MDB_typ_cpnt_info_type* point,
                         MDB_typ_image_type* image, std::uint8_t day_only)
{
    if (!wa || !point)
        return 1;
    return mdb_typ_detail::GetSymbol(wa->file, &point->image, image, day_only);
}

int MDB_typ_read_area_lyrs(const MDB_typ_wa_type* wa, std::uint32_t* position, std::uint16_t* types,
                           std::uint32_t* masks, std::uint32_t* count, std::uint32_t capacity,
                           bool backwards)
{
    if (!wa || !position || !types || !masks || !count || !wa->file)
        return 1;
    *count = 0;
    const std::uint32_t size = wa->draw_order_size;
    const std::uint32_t step = wa->draw_order_record_size;
    if (step < 5)
        return 1;
    const std::uint32_t records = size / step;
    // A position at or past the size means the walk is over; the code below sets it to the size
    // when either end is reached.
    if (*position >= size || records == 0)
        return 3;
    // Walking backwards a position is the offset just past the next record to read, so that a
    // walk that stops before the first record never hands back 0, which starts at the end.
    std::int64_t at = 0;
    if (*position != 0)
        at = *position / step - (backwards ? 1 : 0);
    else if (backwards)
        at = records - 1;
    // Backwards over 4 records of 5 bytes with a 0 type in record 2: position 0 starts at record
    // 3, the separator ends the layer with at = 1, and the position handed back is (1 + 1) * 5 =
    // 10. The next call turns 10 into record 1.
    const std::int64_t direction = backwards ? -1 : 1;
    while (at >= 0 && at < records && *count < capacity)
    {
        std::uint8_t record[5] = {};
        if (const int status =
                TypReadAt(wa->file, wa->draw_order_offset + std::uint64_t(at) * step, record, 5))
            return status;
        at += direction;
        // A type of 0 separates layers. Separators before the first type are passed over, so a
        // call gives the types of one layer, or part of it when the capacity runs out. If nothing
        // but separators is left, it gives 0 types with status 0.
        if (record[0] == 0)
        {
            if (*count != 0)
                break;
            continue;
        }
        const std::uint32_t mask = mdb_le(record + 1, 4);
        // A nonzero mask marks a type from 128 on: type 5 with mask 6 gives 133 and mask 6, type 5
        // with mask 0 gives 5 and a mask of all ones.
        types[*count] = static_cast<std::uint16_t>(record[0] + (mask != 0 ? 128 : 0));
        masks[*count] = mask != 0 ? mask : 0xFFFFFFFFu;
        ++*count;
    }
    *position = at < 0 || at >= records
                    ? size
                    : static_cast<std::uint32_t>((at + (backwards ? 1 : 0)) * step);
    return 0;
}

int MDB_typ_get_first(MDB_typ_wa_type* wa, std::uint8_t kind, MDB_typ_item_type* item)
{
    if (!wa)
        return 1;
    wa->iterator = 0;
    return MDB_typ_get_nxt(wa, kind, item);
}

// The work area has one iterator for all kinds, so it can hold one walk at a time: changing the
// kind in mid-walk goes on at the same record number in the other index.
int MDB_typ_get_nxt(MDB_typ_wa_type* wa, std::uint8_t kind, MDB_typ_item_type* item)
{
    if (!wa || !item || !wa->file)
        return 1;
    const mdb_typ_ndx_type* index = TypIndexOf(wa, kind);
    if (!index)
        return 1;
    if (wa->iterator < 0 || static_cast<std::uint32_t>(wa->iterator) >= index->count)
        return 3;
    // Advanced before the record is read, so after a failure the next call goes on with the
    // following record.
    const auto at = static_cast<std::uint32_t>(wa->iterator++);
    std::uint32_t key = 0;
    std::uint32_t offset = 0;
    if (const int status = TypIndexRecord(wa, kind, at, &key, &offset))
        return status;
    *item = {};
    if (kind == MDB_TYP_KIND_BRAND)
    {
        item->brand.brand_id = key;
        return mdb_typ_read_cbrand_info(wa, key, &item->brand);
    }
    // Here an offset behind the section is a failure, not 3, which would look like the end of the
    // walk.
    if (offset >= TypDataSize(wa, kind))
        return 1;
    // Undoes mdb_typ_type_key: 0x2043 in the area index has bit 13 set, 2 in the type bits and
    // subtype 3, so the type is 128 + 2 = 130.
    const std::uint32_t extended = (key & 0x2000) != 0 ? 1 : 0;
    const std::uint32_t plain = (key >> 5) & 0xFF;
    item->subtype = static_cast<std::uint8_t>(key & 0x1F);
    // Both are 0 for the 2-byte keys; extended line keys carry them in their upper half.
    item->key1 = static_cast<std::uint8_t>(key >> 16);
    item->key2 = static_cast<std::uint8_t>(key >> 24);
    switch (kind)
    {
    case MDB_TYP_KIND_AREA:
        item->type = static_cast<std::uint16_t>(plain + extended * 128);
        return TypReadArea(wa, offset, &item->area);
    case MDB_TYP_KIND_POINT:
        item->type = static_cast<std::uint16_t>(plain + extended * 256);
        return TypReadPoint(wa, offset, &item->point);
    default:
        item->type = static_cast<std::uint16_t>(plain + extended * 64);
        return TypReadLine(wa, offset, &item->line);
    }
}

int MDB_typ_get_desc(const MDB_typ_wa_type* wa, std::int32_t label_offset, std::uint8_t language,
                     char* buffer, std::uint32_t size)
{
    if (!wa || !buffer || size == 0)
        return 1;
    buffer[0] = 0;
    if (label_offset < 0)
        return 3;
    std::uint64_t at = static_cast<std::uint32_t>(label_offset);
    std::uint32_t length = 0;
    if (const int status = mdb_typ_detail::ReadVarSize(wa->file, &at, 0x7FFFFFFF, &length))
        return status;
    if (length == 0)
        return 3;
    const std::uint64_t end = at + length;
    bool first = true;
    while (at < end)
    {
        std::uint8_t entryLanguage = 0;
        if (const int status = TypReadAt(wa->file, at++, &entryLanguage, 1))
            return status;
        // The block is a run of entries, each a language byte and a zero-terminated text. The
        // first is taken as a fallback, one of language 0 replaces it, and a match replaces either
        // and ends the search. For language 2 the entries 1 A, 0 B, 2 C give A, then B, then C.
        const bool take = first || entryLanguage == language || entryLanguage == 0;
        std::uint32_t written = 0;
        for (;;)
        {
            if (at >= end)
                return first ? 1 : 0;
            std::uint8_t byte = 0;
            if (const int status = TypReadAt(wa->file, at++, &byte, 1))
                return status;
            if (byte == 0)
                break;
            // Text that does not fit is cut, but its bytes are still read up to the zero, because
            // the next entry starts behind it. A size of 4 keeps 3 characters.
            if (take && written + 1 < size)
                buffer[written++] = static_cast<char>(byte);
        }
        if (take)
            buffer[written] = 0;
        if (entryLanguage == language)
            break;
        first = false;
    }
    return 0;
}
