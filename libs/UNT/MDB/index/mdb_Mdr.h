#pragma once
// The search index of a map set (the MDR file): its header and table directory, the work area
// that holds an open index, opening and closing it, its huffman table and sort file, and the
// borrowing of member maps through the host. The caller owns the work area; one thread uses
// it at a time. Records are numbered from 1 (0: none).
//
// Statuses: 0 success; 1 a file not open, a failed read, a wrong signature or version, a
// header whose tables do not lie inside the file, a bad name, a record number out of range, a
// member map the host cannot lend; 2 out of memory; 3 not found; 4 stopped by the progress
// callback. Statuses of the host's hooks and of the sort services pass through. Nothing here
// throws. Layout choices are written in docs/map-engine.md ("The MDR search index").

#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/index/mdb_Bloom.h"

#include <cstdint>

// A table of fixed-size records: where it lies, its size in bytes (bits for the bit-packed
// tables), its record size (bits for the bit-packed tables), its flags and its record count.
struct MDB_mdr_tbl_type
{
    std::uint32_t offset;
    std::uint32_t size;
    std::uint16_t rec_size;
    std::uint32_t flags;
    std::uint32_t count;
};

// One of the five legacy tables: kept, never read.
struct MDB_mdr_legacy_tbl_type
{
    std::uint32_t offset;
    std::uint16_t count;
    std::uint16_t rec_size;
};

// The string table: encoding 0 plain, 1 huffman.
struct MDB_mdr_str_tbl_type
{
    std::uint32_t offset;
    std::uint32_t size;
    std::uint8_t encoding;
};

// An area of the file (accelerators, the Japanese address-to-POI table, the continuations).
struct MDB_mdr_area_type
{
    std::uint32_t offset;
    std::uint32_t size;
    std::uint32_t extra;
};

// The tables of the phone descriptor layout (u32 offset, size, record size, flags).
struct MDB_mdr_phone_tbl_type
{
    std::uint32_t offset;
    std::uint32_t size;
    std::uint32_t rec_size;
    std::uint32_t flags;
    std::uint32_t count;
};

// The prefix and suffix token tables: a table and two words kept as read.
struct MDB_mdr_token_tbl_type
{
    MDB_mdr_tbl_type tbl;
    std::uint32_t extra[2];
};

// A companion feature index (FBN) that may carry the feature tables and a spell-find area in
// place of the index's own. Nothing in this program attaches one; the readers take a null
// pointer as its absence.
struct MDB_mdr_fbn_type
{
    MDB_file_hndl_type file;
    MDB_mdr_tbl_type feat_hdr_tbl;
    MDB_mdr_tbl_type feat_grp_tbl;
    MDB_mdr_tbl_type feat_tbl;
    MDB_mdr_tbl_type feat_lbl_tbl;
    MDB_mdr_area_type splfnd_area;
};

// The PLS tables in their order: states, townships, ranges, sections, objects.
enum MDB_mdr_pls_kind_type : std::uint8_t
{
    MDB_MDR_PLS_STATES = 0,
    MDB_MDR_PLS_TOWNSHIPS = 1,
    MDB_MDR_PLS_RANGES = 2,
    MDB_MDR_PLS_SECTIONS = 3,
    MDB_MDR_PLS_OBJECTS = 4,
};

// The one-entry cache of a type-ahead's narrowing pass: the text (and its length in collation
// elements) it was run with, and the run of records it found. Kept per work area, so that
// another index or another thread never reuses a range of a different table.
struct MDB_mdr_splfnd_cache_type
{
    char text[152];
    std::uint8_t length;
    std::uint8_t valid;
    std::uint32_t table_count;
    std::int32_t first;
    std::int32_t count;
};

// The one-entry cache of a feature category's sub-list: the entries of a group list (or a
// sub-class list) whose features lie in a range of the feature table. Keyed by the list (its
// group, or its type code), the range and the feature count; kept per work area.
struct MDB_mdr_feat_list_cache_type
{
    std::uint8_t valid;
    std::int32_t list;
    std::int32_t range_first;
    std::int32_t range_last;
    std::uint32_t table_count;
    std::int32_t first;
    std::int32_t count;
};

// The state of one open index. MDB_init_mdr_work_area zeroes it; MDB_mdr_open fills it.
// The host owns huff_buffer (count x record size bytes of the huffman table) and the sort
// image (srt_wa.image, srt_wa.image_size), and frees them after MDB_mdr_close.
struct MDB_mdr_work_area_type
{
    char base_name[11];
    char srt_base_name[11];
    MDB_user_hndl_type_struct* user;
    MDB_file_hndl_type mdr_file;
    // The file's size, taken at open; every table lies inside it.
    std::uint32_t file_size;
    std::uint16_t code_page;
    std::uint16_t sort_id;
    // Bit 15 included; the sort table is chosen by the low 15 bits.
    std::uint16_t sort_version;
    MDB_mdr_legacy_tbl_type legacy[5];
    MDB_mdr_tbl_type map_tbl, city_tbl, pcode_tbl, street_tbl, lloc_ndx_tbl, feat_hdr_tbl;
    // Its record size is derived at open; flags holds the descriptor's extra word.
    MDB_mdr_tbl_type feat_grp_tbl;
    MDB_mdr_tbl_type feat_tbl, feat_ndx_tbl, state_tbl, cntry_tbl;
    MDB_mdr_str_tbl_type str_tbl;
    MDB_mdr_tbl_type huff_tbl;
    MDB_mdr_area_type acc_area;
    MDB_mdr_tbl_type feat_flist_tbl, feat_frecs_tbl;
    MDB_mdr_tbl_type city_lloc_tbl, state_lloc_tbl, cntry_lloc_tbl;
    MDB_mdr_tbl_type state_alpha_tbl, cntry_alpha_tbl;
    MDB_mdr_tbl_type cntry_city_tbl, cntry_state_tbl, state_city_tbl;
    MDB_mdr_tbl_type state_spell_tbl, cntry_spell_tbl;
    MDB_mdr_token_tbl_type prefix_tbl, suffix_tbl;
    MDB_mdr_tbl_type feat_lbl_tbl;
    // Bit-packed: sizes and record sizes in bits.
    MDB_mdr_tbl_type pcode_fndr_tbl, pcode_fndr_blk_tbl, state_pcode_fndr_tbl, cntry_pcode_fndr_tbl;
    // The phone number table's record size is in bits.
    MDB_mdr_phone_tbl_type phone_tbl, phone_list_tbl, japan_addr_tbl;
    std::uint32_t value_616;
    MDB_mdr_area_type phone_cont, phone_list_cont, japan_addr_to_poi;
    MDB_mdr_phone_tbl_type phone_area_tbl;
    // The index's own feature-type lists (header 772-803): basic and extended points, basic
    // and extended areas.
    MDB_flist_info_type point_types, ext_point_types, area_types, ext_area_types;
    // File offset of the word delimiter string; 0 when there is none.
    std::uint32_t delims_offset;
    MDB_mdr_phone_tbl_type addr_frmt_tbl;
    // The record count that closes the last country's second street-location range.
    std::uint32_t cntry_range_end;
    MDB_mdr_phone_tbl_type cntry_zone_tbl;
    // Bit-packed: sizes and record sizes in bits.
    MDB_mdr_tbl_type pls[5];
    // The city, state and country Bloom filters: their descriptors and loaded blocks.
    MDB_blm_tbl_type blm;
    // The Bloom delimiter string, copied at open (malloc), freed at close.
    char* blm_delims;
    std::uint8_t map_rnum_size;
    std::uint8_t str_offset_size;
    MDB_srt_wa_tag_type srt_wa;
    std::uint8_t* huff_buffer;
    // The huffman table made ready from huff_buffer by MDB_mdr_init_huff_tbl.
    MDB_huffman_tbl_type huff;
    // The member map lent by the host between MDB_mdr_load_usr_data and its release.
    MDB_work_area_tag_type* map_wa;
    const MDB_mdr_fbn_type* fbn;
    MDB_srch_prg_cb_type prg_cb;
    void* prg_user;
    // The narrowing cache of the city type-ahead.
    MDB_mdr_splfnd_cache_type city_cache;
    // The narrowing cache of the feature type-ahead, and the sub-list caches of its categories
    // (group lists, sub-class lists).
    MDB_mdr_splfnd_cache_type feat_cache;
    MDB_mdr_feat_list_cache_type feat_grp_cache;
    MDB_mdr_feat_list_cache_type feat_scls_cache;
    // The narrowing cache of the postcode-finder type-ahead.
    MDB_mdr_splfnd_cache_type pcode_fndr_cache;
};

// The longest header read, and the size of the header buffer.
constexpr std::uint32_t gcMdrHeaderMax = 804;

// Bytes (1-4) of a field holding record numbers up to count.
std::uint8_t mdb_mdr_get_rnum_fld_sz(std::uint32_t count);
// Bits that hold the values 0 to n - 1: 0 for 0, 1 for 1 and 2, else the bit length of n - 1.
std::uint8_t mdb_mdr_get_offset_bit_sz(std::uint32_t n);

// Zeroes the whole work area.
void MDB_init_mdr_work_area(MDB_mdr_work_area_type* work_area);
// Opens base_name + ".MDR" (at most 10 characters of the name are used) and, with a sort base
// name that is not empty, its sort file (name + ".SRT"). A name that is empty (the MDR's) or
// holds "/", "\" or ".." is refused with 1. An open work area is closed first; a failure
// leaves it closed.
[[nodiscard]] int MDB_mdr_open(MDB_mdr_work_area_type* work_area, const char* base_name,
                               const char* srt_base_name, MDB_user_hndl_type_struct* user);
// Closes both files and frees what the engine allocated; harmless on a closed work area.
void MDB_mdr_close(MDB_mdr_work_area_type* work_area);
// Reads the huffman table (count x record size bytes) into huff_buffer and makes it ready;
// 0 without reading when the count is 0; 1 without a buffer or for a malformed table.
[[nodiscard]] int MDB_mdr_init_huff_tbl(MDB_mdr_work_area_type* work_area);
// Opens the sort file and chooses the table of the index's sort id and version.
[[nodiscard]] int mdr_open_srt_file(MDB_mdr_work_area_type* work_area, const char* name);
// The progress callback of the index's searches (null: none).
int MDB_mdr_set_srch_prg_cb(MDB_mdr_work_area_type* work_area, MDB_srch_prg_cb_type callback,
                            void* user);

// Borrows member map `map_rnum` from the host into work_area->map_wa; release it with
// mdb_mdr_release_map on every path.
[[nodiscard]] int mdb_mdr_borrow_map(MDB_mdr_work_area_type* work_area, std::uint32_t map_rnum);
void mdb_mdr_release_map(MDB_mdr_work_area_type* work_area);

// Reads count bytes at a file offset of the index; 1 when they do not lie inside the file.
[[nodiscard]] int mdb_mdr_read(const MDB_mdr_work_area_type* work_area, MDB_file_hndl_type file,
                               std::uint32_t offset, void* destination, std::uint32_t count);
