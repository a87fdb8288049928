#pragma once
// Labels: a label id turned into text. The label's bytes lie in the LBL label data (or, for
// ids with bit 31, in RGN) and are decoded in the map's label encoding (6-bit, 7-bit, 8-bit,
// 8-bit with double-byte code pages, huffman with the label token table), with the extra data
// a label may carry, its phonetic form, and the caller's label options. Texts are NUL-
// terminated in the caller's buffer and never pass its capacity. Statuses: 0 success, 1 a read
// failure or malformed data, 2 a resource limit (capacity, memory, too many extra-data
// markers), 3 an invalid or out-of-range id; host read statuses pass through. Nothing here
// throws.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

// Label options.
enum MDB_lbl_option_type : std::uint32_t
{
    MDB_LBL_KEEP_PARTS = 0x1,
    MDB_LBL_SHIELD_SPACE = 0x2,
    MDB_LBL_SHIELD_TEXT = 0x4,
    MDB_LBL_GENERIC = 0x8,
    MDB_LBL_SECOND_PART = 0x10,
    MDB_LBL_LOCAL_NAME = 0x20,
    MDB_LBL_GENERIC_0809 = 0x40,
    MDB_LBL_ONLY_SECOND = 0x80,
    MDB_LBL_ELEVATION = 0x100,
    MDB_LBL_MARKED_ELEVATION = 0x200,
    MDB_LBL_NO_ABBREVIATION = 0x400,
    MDB_LBL_TITLE_CASE = 0x800,
    MDB_LBL_DEPTH = 0x1000,
    MDB_LBL_MARKED_DEPTH = 0x2000,
    MDB_LBL_DIRECTION = 0x8000,
    MDB_LBL_LANGUAGE = 0x10000,
    MDB_LBL_SHIELD_MARK = 0x20000,
    MDB_LBL_AFTER_MARK = 0x40000,
    MDB_LBL_LONG_SHIELDS = 0x80000,
    MDB_LBL_BASE_CHARS = 0x100000,
    MDB_LBL_PHONETIC = 0x200000,
    MDB_LBL_MAP_CODE_PAGE = 0x800000,
};

// The extra data of a label: its first two markers (kind, length, file and offset of the
// data) and the number of entries filled.
struct MDB_lbl_extra_data_list_type
{
    struct Entry_t
    {
        std::uint8_t kind;
        std::uint8_t length;
        MDB_file_hndl_type file;
        std::uint32_t offset;
    } entries[2];
    std::uint8_t count;
};

// The 6-bit decoder's state over one buffer of input.
struct mdb_lbl_6b_ws_type
{
    std::uint32_t start;
    const std::uint8_t* input;
    std::uint32_t input_count;
    char* output;
    // Bytes left in the output, its NUL included.
    std::uint32_t room;
    std::uint32_t pending;
    std::uint8_t pending_bits;
    // Codes consumed.
    std::uint32_t codes;
    // 0 table 0; 1 or 2 the table of the next code.
    std::uint8_t shift;
};

// Decodes the state's input; 1 when the label is complete, 0 when more input is needed.
int mdb_unpack_6bit_lbl(mdb_lbl_6b_ws_type* state);
// 1 for a code above 63; else 0 with the table-0 byte of the code (0 for the shift and end
// codes).
int mdb_lbl_get_6bit_prim(std::uint32_t code, char* byte);

// Decodes the label into text (capacity bytes, NUL-terminated, in the map code page) and
// applies the options; *next_offset (optional) gets the offset just past the label and its
// extra data, extra (optional) the label's extra data. Id 0 is an empty text, all ones 3.
[[nodiscard]] int mdb_get_lbl_offset(MDB_work_area_tag_type* work_area, std::uint32_t label,
                                     char* text, std::uint32_t capacity, std::uint32_t options,
                                     std::uint32_t* next_offset,
                                     MDB_lbl_extra_data_list_type* extra);
// Applies the label options to a decoded text in place; returns 0.
int mdb_lbl_apply_options(MDB_srt_wa_tag_type* srt, char* text, std::uint32_t capacity,
                          std::uint32_t options);

// Clears an empty result in system text: 2 system characters, at most capacity bytes.
void mdb_lbl_clear_sys_text(char* text, std::uint32_t capacity);

// Whether a label byte is a highway shield code.
inline bool mdb_lbl_is_shield(char byte)
{
    return byte >= 0x01 && byte <= 0x06;
}
