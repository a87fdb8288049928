#pragma once
// Sort tables (SRT files) and collation: choosing a table of a sort file, and comparing,
// measuring, searching and stepping through strings in a table's encoding with its weights.
// Every table read copies the few bytes it needs from the file (or from the in-memory image
// attached to the work area) at an offset checked against its table first. With no table open
// every function works on plain bytes (strlen, strncmp, strstr, byte steps).
//
// Statuses: 0 success, 1 failure (no file, a read failed, a wrong signature or version, a
// malformed table, a null argument), 2 out of memory, 3 not found.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

// A looked-up character entry: its flags byte, the file offset of its contraction run (0 when
// none) and the file offset of its weight record.
struct mdb_srt_ndx_tbl_entry_type
{
    std::uint8_t flags;
    std::int32_t contraction_offset;
    std::int32_t weights_offset;
};

// One table of a sort file: its sort id and sort version.
struct mdb_srt_info_type
{
    std::uint16_t sort_id;
    std::uint16_t sort_version;
};

// The weights of one string at one level: weights[i] belongs to character char_index[i]
// (counting from 0, modulo 256). Both arrays live in buffer.
struct MDB_chr_weights_str_type
{
    void* buffer;
    std::uint32_t capacity;
    std::uint32_t count;
    std::uint8_t reversed;
    std::uint16_t* weights;
    std::uint8_t* char_index;
};

// Chooses the first table of the first directory with the sort id and a sort version at
// least the one asked for (code page 0 read as 1252), else of the second directory (code page
// as stored); 3 when none matches. The file must be open in srt_file; clears the image.
[[nodiscard]] int MDB_open_srt_work_area(MDB_srt_wa_tag_type* srt, std::uint16_t sort_id,
                                         std::uint16_t sort_version);
// Opens the sort file `name` through the map's host into the map's sort work area and chooses
// the table of the map's sort id and version; closes the file again on failure.
[[nodiscard]] int mdb_open_srt_file(MDB_work_area_tag_type* work_area, const char* name);
// The map opening's sort-table step: opens srt_name + ".SRT".
[[nodiscard]] int mdb_open_map_srt(MDB_work_area_tag_type* work_area, const char* srt_name);
// Fills the work area (file set) from table `index` of directory 0 (first) or 1 (second),
// code page as stored; 3 when the index is beyond the directory.
[[nodiscard]] int mdb_open_srt_wa_by_ndx(MDB_srt_wa_tag_type* srt, std::uint32_t index,
                                         std::uint8_t directory);
// Lists (sort id, version) of the first directory's tables, then the second's, at most
// capacity of them; *count gets the number listed.
[[nodiscard]] int mdb_get_srt_file_info(MDB_file_hndl_type file, mdb_srt_info_type* info,
                                        std::uint32_t capacity, std::uint32_t* count);

// Whether a table is open (a file or an image).
bool mdb_srt_is_open(const MDB_srt_wa_tag_type* srt);

// One byte's weights at one level as a comparison steps over it: the lookup's status and, on
// success, its non-zero weights.
struct mdb_srt_byte_weight_type
{
    int status;
    std::uint32_t count;
    std::uint16_t weights[8];
};

// The primary weights of every byte (256 entries by byte value) of an open single-byte table
// without contractions whose primary level runs forward, as mdb_chr_strncmp_lvls weighs them;
// null for any other table.
const mdb_srt_byte_weight_type* mdb_srt_primary_byte_weights(const MDB_srt_wa_tag_type* srt);
// The character entry of byte value index + 1.
[[nodiscard]] int mdb_chr_get_ndx_info(const MDB_srt_wa_tag_type* srt,
                                       mdb_srt_ndx_tbl_entry_type* entry, std::uint32_t index);
// The extended entry of a code point above 254; *implicit is set (and the entry left alone)
// for a Han ideograph, whose weights are computed.
[[nodiscard]] int mdb_chr_get_ext_ndx_info(const MDB_srt_wa_tag_type* srt,
                                           mdb_srt_ndx_tbl_entry_type* entry,
                                           std::uint32_t code_point, bool* implicit);
// Decodes the UTF-8 sequence at text: its code point and length (1 for a bad first byte).
[[nodiscard]] int mdb_chr_get_unicode_val(const MDB_srt_wa_tag_type* srt, const char* text,
                                          std::uint32_t* code_point, std::uint32_t* length);
// The weight at `level` of the weight record at a file offset; 0 when it cannot be read.
std::uint16_t mdb_chr_get_lvl_weight(const MDB_srt_wa_tag_type* srt, std::uint8_t level,
                                     std::uint32_t offset);

// Characters of text; *elements (when given) gets the sum of their collation elements.
std::uint32_t mdb_chr_strlen(const MDB_srt_wa_tag_type* srt, const char* text,
                             std::uint32_t* elements);
std::uint32_t MDB_chr_coll_elem_cnt(const MDB_srt_wa_tag_type* srt, const char* text);
// The position after the first n characters (at most up to the terminator).
const char* mdb_skip_chars(const MDB_srt_wa_tag_type* srt, const char* text, std::uint32_t n);
// The bytes of the first n characters.
std::uint32_t mdb_chr_strbytes(const MDB_srt_wa_tag_type* srt, const char* text, std::uint32_t n);
// The start of the character before position (position - 1 at or before start).
const char* mdb_move_prev_char(const MDB_srt_wa_tag_type* srt, const char* position,
                               const char* start);

// Compares two strings level by level up to highest_level: -1, 0 or 1. n bounds the weights
// compared per level (and the characters of a backward level); a null right string is empty.
int mdb_chr_strncmp_lvls(const MDB_srt_wa_tag_type* srt, const char* left, const char* right,
                         std::uint32_t n, std::uint8_t highest_level);
// The first place where pattern matches text at the primary level, or null; *position gets
// the characters before it and *length (when given) the characters matched.
const char* mdb_chr_strstr(const MDB_srt_wa_tag_type* srt, const char* text, const char* pattern,
                           std::uint32_t* position, std::uint32_t* length);
// Primary and secondary comparison of two texts of the same code page; -1 when they differ.
int mdb_chr_strncmp_cp(const MDB_srt_wa_tag_type* srt, const char* text1, std::uint16_t code_page1,
                       const char* text2, std::uint16_t code_page2, std::uint32_t count);
// Moves count characters (and the byte after them) from position source to position target
// inside buffer, when target lies before source; characters of the table when its code page is
// code_page, else bytes.
void mdb_move_chrs(const MDB_srt_wa_tag_type* srt, char* buffer, std::uint32_t target,
                   std::uint32_t source, std::uint32_t count, std::uint16_t code_page);

// The smallest byte that weighs as `byte` at the primary level (the byte itself when none).
std::uint8_t MDB_chr_get_base_char(const MDB_srt_wa_tag_type* srt, std::uint8_t byte);
// The base string of source in destination (size bytes, zero-terminated); returns destination.
char* MDB_chr_get_base_str(const MDB_srt_wa_tag_type* srt, const char* source, char* destination,
                           std::uint32_t size);

// The non-zero weights at `level` of the character at text (not the terminator), at most 8
// of them, and its length in bytes: a double-byte character weighs through its lead byte's
// sub-table where the lead byte names one; contractions with the characters after it count.
[[nodiscard]] int mdb_chr_get_char_weights(const MDB_srt_wa_tag_type* srt, const char* text,
                                           std::uint8_t level, std::uint16_t weights[8],
                                           std::uint32_t* count, std::uint32_t* length);

[[nodiscard]] int MDB_chr_weights_init(MDB_chr_weights_str_type* weights, std::uint32_t capacity);
void MDB_chr_weights_destroy(MDB_chr_weights_str_type* weights);
// The weights of text at level (grown to the text's element count).
[[nodiscard]] int MDB_chr_weights_fetch(const MDB_srt_wa_tag_type* srt, const char* text,
                                        std::uint8_t level, MDB_chr_weights_str_type* weights);
