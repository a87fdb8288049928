#pragma once
// Custom draw types (TYP files): area, line and point styles with their colours, patterns and
// symbols for day and night, label texts, the draw order of area types and brand records
// (labels and images). The file is read on demand: only the header is held in the work area.
// Statuses: 0 success, 1 failure or bad argument, 2 buffer too small or capacity exceeded,
// 3 not found or end of data. Nothing here throws or allocates.

#include "UNT/MDB/core/mdb_Hooks.h"

#include <cstdint>

struct MDB_srt_wa_tag_type;

// Colour value that stands for "no colour".
constexpr std::uint32_t MDB_TYP_TRANSPARENT = 0xFF000000u;

// Kinds of index (mdb_typ_loc_wa_type::kind and the iteration functions).
enum : std::uint8_t
{
    MDB_TYP_KIND_AREA = 0,
    MDB_TYP_KIND_LINE = 2,
    MDB_TYP_KIND_POINT = 4,
    MDB_TYP_KIND_BRAND = 8,
    MDB_TYP_KIND_EXT_LINE = 9,
};

struct mdb_typ_ndx_type
{
    std::uint32_t offset;
    std::uint16_t record_size;
    std::uint32_t count;
};

struct MDB_typ_wa_type
{
    MDB_file_hndl_type file;
    std::uint16_t id_word;
    std::uint8_t id_byte;
    std::uint16_t code_page;
    mdb_typ_ndx_type point_ndx, line_ndx, area_ndx, ext_line_ndx;
    std::uint32_t point_data_offset, point_data_size;
    std::uint32_t line_data_offset, line_data_size;
    std::uint32_t area_data_offset, area_data_size;
    std::uint32_t draw_order_offset, draw_order_size;
    std::uint16_t draw_order_record_size;
    mdb_typ_ndx_type brand_ndx;
    std::uint8_t brand_id_bits;
    std::uint32_t brand_data_offset, brand_data_size;
    std::uint32_t brand_label_flags, brand_label_offset, brand_label_size;
    // The caller's sort table, used only by the brand search.
    MDB_srt_wa_tag_type* srt;
    std::uint32_t brand_name_record_size, brand_name_layout, brand_name_count, brand_name_offset;
    std::uint32_t brand_id_record_size, brand_id_layout, brand_id_count, brand_id_offset;
    bool brand_id_table_newer;
    std::uint16_t word_154;
    // Index of the next iterated record; -1 after opening.
    std::int32_t iterator;
};

struct MDB_typ_carea_tag_type
{
    std::int32_t label_offset; // file offset of the label block, -1 when none
    std::uint32_t day_colour1, day_colour2, night_colour1, night_colour2;
    // Bits 0-1 fill kind (1 solid, 2 pattern), bits 2-4 font size code.
    std::uint8_t flags;
    std::uint32_t label_day_colour, label_night_colour;
    std::uint8_t pattern[128];
};

struct MDB_typ_cline_tag_type
{
    std::int32_t label_offset;
    std::uint32_t day_colour1, day_colour2, night_colour1, night_colour2;
    // Bit 0 pattern option, bits 1-3 font size code, bit 4 line option.
    std::uint8_t flags;
    std::uint8_t line_width, border_width, pattern_rows;
    std::uint32_t label_day_colour, label_night_colour;
    std::uint8_t pattern[31 * 4];
};

// A bitmap's description (point symbols and brand images).
struct MDB_typ_image_info_type
{
    std::int32_t colour_table_offset; // file offset of the day colour table, -1 when none
    std::uint16_t day_colour_count, night_colour_count; // with the transparent entry
    std::uint8_t day_colour_bits, night_colour_bits;
    std::uint8_t day_bpp, night_bpp; // night 0 when the night uses the day pixels
    // Bit 0 day transparent entry, bit 1 night transparent entry; points: bits 2-4 font size.
    std::uint8_t flags;
    // The record's bitmap bits: bit 1 night part, bits 0 and 1 night pixels.
    std::uint8_t bitmap_flags;
    std::uint8_t width, height;
    // Brand images only.
    std::uint8_t vector;
    std::uint8_t day;
    std::int32_t day_vector_offset, night_vector_offset;
    std::uint32_t day_vector_length, night_vector_length;
};

struct MDB_typ_cpnt_info_type
{
    MDB_typ_image_info_type image;
    std::int32_t label_offset;
    std::uint32_t label_day_colour, label_night_colour;
};

// The caller's buffers for a symbol.
struct MDB_typ_image_type
{
    std::uint32_t* colours;
    std::uint32_t colour_capacity; // in colours
    std::uint8_t* pixels;
    std::uint32_t pixel_capacity; // in bytes
};

struct MDB_typ_cbrand_info_type
{
    std::uint32_t brand_id;
    std::uint8_t image_count;
    std::uint32_t offset; // file offset of the brand data record
};

struct MDB_typ_cbrand_image_options_type
{
    std::uint8_t day;
    std::uint8_t accept_vector;
    std::uint8_t width, height;
};

// An item of the iteration: the decoded key and the record of its kind.
struct MDB_typ_item_type
{
    std::uint16_t type;
    std::uint8_t subtype;
    std::uint8_t key1, key2;
    union
    {
        MDB_typ_carea_tag_type area;
        MDB_typ_cline_tag_type line;
        MDB_typ_cpnt_info_type point;
        MDB_typ_cbrand_info_type brand;
    };
};

struct mdb_typ_loc_wa_type
{
    std::uint8_t kind;
    std::uint16_t type;
    std::uint8_t subtype;
    std::uint8_t key1, key2;
    std::uint32_t brand_id;
};

[[nodiscard]] int MDB_typ_open(MDB_typ_wa_type* wa, const char* name,
                               MDB_user_hndl_type_struct* host);
int MDB_typ_close(MDB_typ_wa_type* wa);

// The record offset of a key in its kind's data section (-1 with status 0 when absent).
[[nodiscard]] int mdb_typ_find_feature(const MDB_typ_wa_type* wa, const mdb_typ_loc_wa_type* key,
                                       std::int32_t* offset);
// The index key of a type and subtype of a kind (0, 2, 4 or 9; kind 9 without its two bytes).
std::uint16_t mdb_typ_type_key(std::uint8_t kind, std::uint16_t type, std::uint8_t subtype);

[[nodiscard]] int MDB_typ_get_carea_info(const MDB_typ_wa_type* wa, std::uint16_t type,
                                         std::uint8_t subtype, MDB_typ_carea_tag_type* area);
[[nodiscard]] int MDB_typ_get_cline_info(const MDB_typ_wa_type* wa, std::uint16_t type,
                                         std::uint8_t subtype, MDB_typ_cline_tag_type* line);
[[nodiscard]] int MDB_typ_get_cline_info_ex(const MDB_typ_wa_type* wa, std::uint16_t type,
                                            std::uint8_t subtype, std::uint8_t key1,
                                            std::uint8_t key2, MDB_typ_cline_tag_type* line);
[[nodiscard]] int MDB_typ_get_cpnt_info(const MDB_typ_wa_type* wa, std::uint16_t type,
                                        std::uint8_t subtype, MDB_typ_cpnt_info_type* point);

// The 32 x 32 fill of an area (out: 1,024 colours).
[[nodiscard]] int MDB_typ_expand_carea_info(const MDB_typ_carea_tag_type* area, std::uint8_t day,
                                            std::uint32_t* out);
// 32 x rows colours of a line's pattern (1 without a pattern).
[[nodiscard]] int MDB_typ_expand_cline_info(const MDB_typ_cline_tag_type* line, std::uint8_t day,
                                            std::uint32_t* out, std::uint32_t capacity);
// Width x height colours of a symbol whose buffers MDB_typ_get_cpnt_sym filled.
[[nodiscard]] int MDB_typ_expand_cpnt_info(const MDB_typ_image_info_type* info,
                                           const MDB_typ_image_type* image, std::uint8_t day,
                                           std::uint32_t* out, std::uint32_t capacity);
[[nodiscard]] int MDB_typ_get_cpnt_sym(const MDB_typ_wa_type* wa,
                                       const MDB_typ_cpnt_info_type* point,
                                       MDB_typ_image_type* image, std::uint8_t day_only);

// Draw order: the next level of area types from *position (0 for the first call).
[[nodiscard]] int MDB_typ_read_area_lyrs(const MDB_typ_wa_type* wa, std::uint32_t* position,
                                         std::uint16_t* types, std::uint32_t* masks,
                                         std::uint32_t* count, std::uint32_t capacity,
                                         bool backwards);

[[nodiscard]] int MDB_typ_get_first(MDB_typ_wa_type* wa, std::uint8_t kind,
                                    MDB_typ_item_type* item);
[[nodiscard]] int MDB_typ_get_nxt(MDB_typ_wa_type* wa, std::uint8_t kind, MDB_typ_item_type* item);

// The text of a label block in a language (the default text when it has none).
[[nodiscard]] int MDB_typ_get_desc(const MDB_typ_wa_type* wa, std::int32_t label_offset,
                                   std::uint8_t language, char* buffer, std::uint32_t size);

// Brands (mdb_TypBrand.cpp).
void MDB_typ_init_cbrand_options(MDB_typ_cbrand_image_options_type* options);
[[nodiscard]] int MDB_typ_get_cbrand_image_info(std::uint32_t brand_id, const MDB_typ_wa_type* wa,
                                                MDB_typ_image_info_type* info, std::uint8_t day,
                                                std::uint8_t width, std::uint8_t height);
[[nodiscard]] int
MDB_typ_get_cbrand_image_info_ex(std::uint32_t brand_id, const MDB_typ_wa_type* wa,
                                 MDB_typ_image_info_type* info,
                                 const MDB_typ_cbrand_image_options_type* options);
[[nodiscard]] int MDB_typ_get_cbrand_image(const MDB_typ_wa_type* wa,
                                           const MDB_typ_image_info_type* info,
                                           MDB_typ_image_type* image, std::uint8_t day_only);
// Copies the chosen vector image; capacity is the destination's size in bytes.
[[nodiscard]] int MDB_typ_get_cbrand_svgz_image(MDB_file_hndl_type file,
                                                const MDB_typ_image_info_type* info,
                                                std::uint8_t* destination, std::uint32_t capacity);
[[nodiscard]] int mdb_typ_read_cbrand_info(const MDB_typ_wa_type* wa, std::uint32_t brand_id,
                                           MDB_typ_cbrand_info_type* brand);

[[nodiscard]] int MDB_typ_find_brand_label_id(const MDB_typ_wa_type* wa, std::uint32_t brand_id,
                                              std::uint32_t* label_offset, bool require_newer);
[[nodiscard]] int MDB_typ_find_brand_label_id_ex(const MDB_typ_wa_type* wa, std::uint32_t brand_id,
                                                 std::uint32_t* label_offset, bool require_newer,
                                                 std::uint8_t language);
[[nodiscard]] int MDB_typ_find_brand_label(const MDB_typ_wa_type* wa, std::uint32_t brand_id,
                                           char* buffer, std::uint32_t size);
[[nodiscard]] int MDB_typ_find_brand_label_ex(const MDB_typ_wa_type* wa, std::uint32_t brand_id,
                                              char* buffer, std::uint32_t size, bool require_newer);
[[nodiscard]] int MDB_typ_find_brand_label_ex2(const MDB_typ_wa_type* wa, std::uint32_t brand_id,
                                               char* buffer, std::uint32_t size, bool require_newer,
                                               std::uint8_t language);
// The text at an offset of the brand label section.
[[nodiscard]] int MDB_typ_get_lbl(const MDB_typ_wa_type* wa, std::uint32_t label_offset,
                                  char* buffer, std::uint32_t size);
[[nodiscard]] int MDB_typ_find_brand_ids(const MDB_typ_wa_type* wa, const char* pattern, bool exact,
                                         std::uint32_t capacity, std::uint32_t* ids,
                                         std::uint32_t* count);
int MDB_typ_is_brand_in_array(std::uint32_t brand_id, const std::uint32_t* ids,
                              std::uint32_t count);

// Shared by the two sources of the reader.
namespace mdb_typ_detail
{
// Bytes of an offset field for a section of this size: whole bytes of its bit length.
std::uint32_t OffsetBytes(std::uint32_t section_size);
// The little-endian number of 1-4 bytes at a file offset.
[[nodiscard]] int ReadNumber(MDB_file_hndl_type file, std::uint64_t offset, std::uint32_t bytes,
                             std::uint32_t* value);
// Decodes a bitmap from its colour word at *offset, inside [.., end); advances *offset past
// the pixels and the night part.
[[nodiscard]] int ReadBitmap(MDB_file_hndl_type file, std::uint64_t* offset, std::uint64_t end,
                             std::uint8_t bitmap_flags, MDB_typ_image_info_type* info);
// The symbol buffers of a described bitmap.
[[nodiscard]] int GetSymbol(MDB_file_hndl_type file, const MDB_typ_image_info_type* info,
                            MDB_typ_image_type* image, std::uint8_t day_only);
// A var-size number at *offset (inside end), *offset advanced past it.
[[nodiscard]] int ReadVarSize(MDB_file_hndl_type file, std::uint64_t* offset, std::uint64_t end,
                              std::uint32_t* value);
} // namespace mdb_typ_detail
