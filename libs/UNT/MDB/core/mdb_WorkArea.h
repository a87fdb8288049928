#pragma once
// The map engine's work area: everything MDB_open reads from a map tile's subfile headers,
// the open subfiles, and the state of the readers and searches. The caller owns the work
// area (one thread at a time); MDB_create_work_area prepares it once, MDB_open fills it,
// MDB_close releases what it holds, MDB_destroy_work_area ends it. Buffers the engine
// allocates are plain heap blocks (malloc) that MDB_close frees. Positions are semicircles
// (scposn_type, MDB_bbox_type); offsets kept from headers are positions in the file that
// holds the subfile (inside an OMP container, from the container's start).
//
// Nothing here throws. Statuses: 0 success, 1 failure, 2 a resource limit, 3 nothing (more)
// or absent, or a host file hook's own status passed on.

#include "GEO/geo_MapEngineTypes.h"
#include "MPL/filter/mpl_Filter.h"
#include "UNT/MDB/core/mdb_DemTypes.h"
#include "UNT/MDB/core/mdb_Hooks.h"

#include <cstdint>
#include <memory>

struct MDB_upnt_type;
struct mdb_srt_byte_weights_type;
struct MDB_work_area_tag_type;

constexpr unsigned gcMdbLevelCount = 9;

// A list of feature types in TRE: file offset, record count, record size.
struct MDB_flist_info_type
{
    std::uint32_t offset;
    std::uint16_t count;
    std::uint16_t rec_size;
};

// An extended-feature table of the RGN header: offset, size and five further words, the
// fourth of which (gbl_flds) packs the sizes of every record's global fields.
struct MDB_aux_table_type
{
    std::uint32_t offset;
    std::uint32_t size;
    std::uint32_t words[5];

    std::uint32_t gbl_flds() const { return words[3]; }
};

// The feature-list caches of the searches: three heap buffers.
struct MDB_flist_cache_type
{
    void* buffer[3];
    std::uint32_t size[3];
    // The type table kept in the buffers (types, subtype masks, region filters): its counts,
    // and the level it was built for while built is set.
    std::uint16_t count, rgn_count;
    std::uint8_t level;
    std::uint8_t built;
};

// The point-type index walk over one subdivision's records: the current record, the last
// record of the current run, the filter element searched, its type, subtype and subtype mask.
struct MDB_pti_sws_type
{
    std::uint32_t record;
    std::uint32_t run_last;
    std::uint32_t element;
    std::uint16_t type;
    std::uint8_t subtype;
    std::uint32_t mask;
    // Set once the walk has started on the subdivision.
    std::uint8_t started;
};

// A table descriptor of a subfile header; each keeps what its header gives of these.
struct MDB_tbl_desc_type
{
    std::uint32_t offset;
    std::uint32_t size;
    std::uint32_t rec_size;
    // Size divided by record size (0 when the record size is 0).
    std::uint32_t count;
    std::uint32_t flags;
};

// One huffman table made ready for decoding (mdb_get_huffman_tbl). The pointers point into
// buffer; the table owns the buffer only when cached is 0 (its holder frees it).
struct MDB_huffman_tbl_type
{
    std::uint8_t lookup_bits;       // k: 2^k lookup entries, 0 for none
    std::uint8_t lookup_entry_size; // sb + 1
    std::uint8_t max_code_len;      // L
    std::uint8_t code_bytes;        // cb = ceil(L / 8)
    std::uint8_t* buffer;
    std::uint32_t buffer_size;
    std::uint32_t code_tbl_offset;
    std::uint8_t cached;
    const std::uint8_t* lookup_tbl;
    const std::uint8_t* code_tbl;
    const std::uint8_t* symbols;
    std::uint32_t symbols_size;   // bytes of the symbol table
    std::uint8_t code_entry_size; // cb + 1 + z
    std::uint8_t code_count;      // N
    std::uint8_t symbol_mode;     // 8 byte-aligned, 1 bit-packed
    std::uint8_t symbol_width;    // W
    std::uint8_t symbol_bytes;    // sb
    std::uint8_t index_bytes;     // z
    std::uint32_t symbol_count;   // S
};

// The sort-table state: the open sort file and the chosen table (offsets are file offsets).
// The collation functions (mdb_Srt.h) read its tables.
struct MDB_srt_wa_tag_type
{
    MDB_file_hndl_type srt_file;
    std::uint32_t srt_base;
    std::uint32_t table_offset;
    std::uint16_t code_page;
    std::uint32_t flags;
    std::uint32_t char_table, char_count, char_entry_size;
    std::uint32_t expansion_table, expansion_count, weight_size;
    std::uint32_t contraction_table, contraction_size;
    std::uint32_t dir_value_1, dir_value_2;
    std::uint32_t first_page, last_page;
    std::uint32_t page_table, page_record_size;
    std::uint32_t ext_table, ext_entry_size;
    // Table header words 40, 64, 72, 80 and 88.
    std::uint32_t copied[5];
    // Null, or the whole file in memory (image_size bytes): table reads copy from it.
    const std::uint8_t* image;
    std::uint32_t image_size;
    // The weights of the single bytes, decoded level by level when first compared: set when
    // a single-byte table without contractions is chosen, else null. Copies share it.
    std::shared_ptr<mdb_srt_byte_weights_type> byte_weights;
};

// The NOD subfile: its two handles, header values and the routing engine's search state.
struct MDB_nod_wa_type
{
    MDB_file_hndl_type nod_file;
    MDB_file_hndl_type nod_file2;
    std::uint16_t header_length;
    std::uint32_t section1_offset, section1_size;
    std::uint32_t flags;
    std::uint8_t byte33, byte34;
    std::uint16_t value35;
    std::uint32_t section2_offset, section2_size;
    std::uint16_t ext_length;
    std::uint32_t section3_offset, section3_size;
    std::uint16_t section3_rec_size;
    std::uint8_t value59;
    std::uint32_t section4_offset, section4_size;
    std::uint32_t value103, value107;
    std::uint16_t value111;
    std::uint32_t value113, value117;
    std::uint16_t value121;
    std::uint32_t value123;
    // The routing engine's search state.
    std::uint32_t search_words[16];
    std::uint8_t search_byte;
    std::uint32_t search_unset[8];
    std::uint8_t search_byte2;
    std::uint8_t search_bytes[304];
    std::uint8_t search_flag;
    // From the extension: 1023 when the extension is too short to hold it.
    std::uint16_t ext_value26;
    // Cleared before opening.
    std::uint32_t pre_open;
    std::uint32_t nod_base;
    std::uint32_t ext_value0, ext_value4;
    std::uint16_t ext_value8;
    std::uint32_t ext_value10, ext_value14, ext_value18, ext_value22;
    std::uint32_t ext_value28; // kept multiplied by 107
    std::uint32_t ext_value30;
};

// What the route set-up reads of a map's information (the host fills it): the priority, the
// series, the map id, the flags (bit 14: the map carries a routing graph), the box, the order key
// within a series and the family.
struct MDB_rte_map_summary_type
{
    std::uint8_t priority;
    std::uint16_t series;
    std::uint32_t map_id;
    std::uint32_t flags;
    MDB_bbox_type bbox;
    std::uint16_t order_key;
    std::uint16_t family;
};

// The routing engine's record of one map; it adds the map's information and sort fields.
struct MDB_rte_map_info_type
{
    std::uint8_t is_base_map;
    MDB_user_hndl_type_struct* user_hndl;
    char name[12];
    MDB_rte_map_summary_type info;
    // Set before the maps are sorted: the position whose maps come first and, for the
    // destination, the start map's series.
    const scposn_type* sort_posn;
    const std::uint16_t* pref_series;
    // The host filter's answer.
    std::uint8_t preferred;
    // Significant bits of the map's coordinates (0: all); the track conversion compares track
    // points at this precision.
    std::uint8_t coord_bits;
};

// The TRF work area: the file, its header fields and the map table (mdb_Trf.h).
struct TRF_wa_type
{
    MDB_file_hndl_type trf_file;
    std::uint16_t version;
    std::uint16_t header_length;
    // Bits of each of the four values of a country record.
    std::uint8_t coord_bits;
    std::uint8_t held_byte22;
    // The base of every per-country table offset, and the size that decides their width.
    std::uint32_t loc_tbl_offset, loc_tbl_size;
    std::uint32_t lbl_tbl_offset, lbl_tbl_size;
    std::uint16_t held_word39;
    std::uint32_t info_tbl_offset, info_tbl_size;
    std::uint32_t cntry_tbl_offset, cntry_tbl_size;
    std::uint16_t cntry_rec_size;
    std::uint32_t map_tbl_offset, map_tbl_size;
    std::uint16_t map_rec_size;
    std::uint32_t held_word69;
    // Table size divided by record size, kept to 16 bits (0 when the record size is 0).
    std::uint16_t cntry_count, map_count;
    // map_count records of map_rec_size bytes (heap; TRF_close frees it).
    std::uint8_t* map_tbl;
};

// The two-box search window: outer box and inner (excluded) box.
struct MDB_dbl_bbox_type
{
    MDB_bbox_type outer;
    MDB_bbox_type inner;
};

struct MDB_identity_type
{
    char map_name[11];
    char srt_name[11];
    MDB_user_hndl_type_struct* user_hndl;
    // 28 significant bits; 0 while the work area is closed.
    std::uint32_t map_id;
    MDB_bbox_type bbox;
};

struct MDB_tre_block_type
{
    MDB_file_hndl_type tre_file;
    std::uint16_t header_length;
    std::uint16_t creation_year;
    std::uint8_t creation_month, creation_day, creation_hour, creation_minute;
    std::uint32_t subdiv_offset;
    std::uint16_t subdiv_count;
    std::uint16_t inherited_levels;
    std::uint16_t level_first_subdiv[gcMdbLevelCount];
    std::uint16_t level_subdiv_count[gcMdbLevelCount];
    std::uint8_t level_bits[gcMdbLevelCount];
    std::uint8_t level_display_bits[gcMdbLevelCount];
    std::uint8_t min_level, max_level;
    std::uint32_t copyright_offset, copyright_size;
    std::uint16_t copyright_rec_size;
    std::uint32_t family_series;
    std::uint32_t scale;
    // Extended-type offsets table (TRE 124).
    std::uint16_t ext_ofs_rec_size;
    std::uint16_t ext_ofs_last_index;
    std::uint16_t ext_ofs_first_subdiv;
    std::uint32_t ext_ofs_offset;
    std::uint32_t ext_ofs_flags;
    std::uint16_t map_class;
    std::uint8_t map_subclass;
    std::uint32_t tre_props;
    MDB_flist_info_type line_types, area_types, point_types;
    MDB_flist_info_type ext_line_types, ext_area_types, ext_point_types;
    std::uint8_t line_types_flags, area_types_flags, point_types_flags;
    std::uint8_t value206;
    std::uint32_t value207;
    std::uint16_t value211;
    // The subdivision whose record is loaded (0 = none) and that record.
    std::uint16_t subdiv_number;
    std::uint8_t subdiv_record[16];
    std::uint32_t tre_base;
    MDB_tbl_desc_type table213, table227;
    // The third table (TRE 241) with what is kept beside it.
    MDB_tbl_desc_type table241;
    std::uint16_t table241_value16;
    std::uint32_t table241_value1, table241_value2;
    std::uint32_t table241_tre_base;
    std::uint32_t table241_header_offset;
    std::uint32_t level_tbl_offset, level_tbl_size;
    std::uint32_t value174, value178;
};

struct MDB_rgn_block_type
{
    MDB_file_hndl_type rgn_file;
    std::uint32_t rgn_data_offset, rgn_data_size;
    MDB_aux_table_type aux_areas, aux_lines, aux_points;
    std::uint32_t rgn_flags, huff_recs_offset, huff_recs_size;
    std::uint8_t* huff_cache[4];
    std::uint32_t huff_cache_size[4];
    std::uint8_t huff_stale[4];
    // The extension header, when bit 0 of the flags is set.
    std::uint16_t ext_length;
    std::uint32_t ext_values2[7];
    std::uint16_t ext_value30;
    std::uint32_t ext_values32[3];
    std::uint8_t ext_value44;
    std::uint32_t ext_values48[5];
    std::uint16_t ext_value68;
    std::uint32_t ext_value70;
    // Per-subdivision cursors of the point, line and area readers.
    std::uint32_t cursors[12];
    MDB_huffman_tbl_type huff_tbl[2];
    std::uint32_t rgn_base;
};

struct MDB_lbl_block_type
{
    MDB_file_hndl_type lbl_file;
    std::uint32_t label_offset, label_size;
    std::uint8_t label_shift, label_encoding;
    MDB_tbl_desc_type country_tbl, region_tbl, city_tbl, point_index_tbl;
    MDB_tbl_desc_type point_info_tbl;
    std::uint8_t point_info_shift;
    MDB_tbl_desc_type tbl100, postcode_tbl, highway_tbl, tbl142, exit_tbl;
    // The language block.
    std::uint16_t code_page, sort_id, sort_version;
    std::uint32_t language_words[4];
    std::uint32_t ext_flags;
    std::uint32_t tide_block[3];
    MDB_tbl_desc_type tbl208;
    MDB_tbl_desc_type text_tbl;
    // The text table's offset shift, and the byte whose bits 0-2 name its default huffman table.
    std::uint8_t text_shift, text_huffman;
    MDB_tbl_desc_type tbl236, tbl250, tbl264, phonetic_tbl, token_tbl, tbl306, tbl320;
    std::uint32_t pcf_block[3];
    MDB_tbl_desc_type tbl346, tbl360, tbl374;
    MDB_tbl_desc_type photo_tbl;
    std::uint32_t photo_words[3];
    MDB_tbl_desc_type country_info_tbl;
    // The time-zone section (LBL 422): offset, length and flags.
    MDB_tbl_desc_type tz_tbl;
    MDB_tbl_desc_type tbl434, tbl446, tbl458, tbl472, tbl486, tbl498;
    MDB_tbl_desc_type metrics3d_tbl, region_code_tbl, tbl542, tbl556, tbl570, tbl582;
    MDB_tbl_desc_type tbl596;
    std::uint32_t tbl596_words[3];
    MDB_tbl_desc_type tbl618;
    // Bit 0 city flags bit 0, bit 1 not city flags bit 31, bit 2 region flags bit 0, bits 3-4
    // country flags bits 0-1, bit 5 city flags bit 1.
    std::uint8_t lbl_flags;
    // Heap caches of the phonetic table and the label token table.
    void* phonetic_cache;
    void* token_cache;
    std::uint32_t lbl_base;
};

struct MDB_net_block_type
{
    MDB_file_hndl_type net_file, net_file2;
    std::uint16_t header_length;
    std::uint32_t road_offset, road_size;
    std::uint8_t road_shift;
    std::uint32_t table2_offset, table2_size;
    std::uint8_t table2_shift;
    std::uint32_t road_index_offset, road_index_size;
    std::uint16_t road_index_rec_size;
    std::uint32_t road_index_count;
    std::uint8_t road_index_bits; // 0 unless NET byte 53 is 1
    std::uint32_t value55;
    std::uint32_t road_class_mask;
    std::uint32_t net_flags;
    std::uint32_t value67_offset, value67_size;
    std::uint8_t value67_byte;
    // The road index as bit records (used when the table at 39 counts 0).
    std::uint32_t bit_index_offset, bit_index_size;
    std::uint16_t bit_index_rec_bits;
    MDB_tbl_desc_type table86;
    // Per level: 255 for a level without subdivisions, else 0, 1, 2 ... upwards.
    std::uint8_t level_index[gcMdbLevelCount];
    std::uint32_t net_base;
    void* road_buffer;
};

// The search state that MDB_open resets and that the searches keep.
struct MDB_search_state_type
{
    std::uint8_t rsltn_level;
    MDB_dbl_bbox_type srch_bbox;
    const mpl::Filter_t* active_filter;
    std::uint8_t walk_byte;
    std::uint32_t walk_word;
    std::uint16_t single_subdiv;
    std::uint16_t subdiv_walk[gcMdbLevelCount];
    std::uint32_t point_cursor, line_cursor, area_cursor;
    std::uint32_t region_mask;
    std::uint32_t point_index_state[8];
    MDB_pti_sws_type pti_sws;
    std::uint16_t index_type;
    std::uint8_t index_subtype;
    std::uint32_t index_range_end;
    std::uint16_t index_threshold;
    // The host's veto of points in the nearest-points search (mdb_NrstPoints.h): an answer of 0
    // skips the point; null: every point is looked at. With its user value.
    std::uint8_t (*point_filter)(MDB_work_area_tag_type* work_area, const MDB_upnt_type* point,
                                 void* user);
    void* point_filter_user;
    MDB_flist_cache_type area_flist_cache, line_flist_cache, point_flist_cache;
    std::uint32_t further[2];
    // The search progress callback, called as (0, 0, user) by the searches of one map; an
    // answer of 0 stops the search.
    std::uint8_t (*progress)(std::uint8_t done, std::uint8_t total, void* user);
    void* progress_user;
};

// Extended-section locations of a subdivision: offsets and, from the next subdivision's
// record, lengths of its extended areas, lines and points, their second streams and the extra
// sections 1-4; and its region mask.
struct MDB_aux_lctn_type
{
    std::uint8_t loaded;
    std::uint32_t offset[10];
    std::uint32_t length[10];
    std::uint32_t region_mask;
};

// One RGN section of the loaded subdivision (offsets from the subdivision's RGN data) with its
// read cursor: the next record's number (from 1) and offset.
struct MDB_rgn_section_type
{
    std::uint32_t start;
    std::uint32_t length;
    std::uint16_t next_number;
    std::uint32_t next_offset;
};

// The loaded subdivision, unpacked (tre.subdiv_number names it).
struct MDB_subdiv_type
{
    std::uint8_t level;
    std::uint8_t bits;
    std::uint32_t rgn_offset;
    std::uint32_t rgn_length;
    // Bit 0 points, 1 second points, 2 lines, 3 areas, 4 road references.
    std::uint8_t kinds;
    scposn_type centre;
    MDB_bbox_type bbox;
    std::uint16_t first_child;
    std::uint8_t last_child;
    // Class-field precision of the most detailed level (also its point refinement width).
    std::uint8_t precision;
    MDB_aux_lctn_type aux;
    // Set once a location record may have written aux; cleared with aux.
    std::uint8_t aux_written;
    // The subdivision whose sections are laid out below (0 = none).
    std::uint16_t sections_of;
    MDB_rgn_section_type sections[5];
    // Bytes of the subdivision's RGN data read ahead for the point reader: data offsets
    // [buffer_start, buffer_start + buffer_length).
    std::uint32_t buffer_start;
    std::uint16_t buffer_length;
    std::uint8_t buffer[256];
};

// Where every 16th record of a line or polygon section starts (records 1, 17, 33, ...),
// filled as the section is read, so that a read by id scans from the nearest checkpoint
// rather than from the section's start.
struct MDB_section_checkpoints_type
{
    // The subdivision whose section the offsets belong to (0 = none).
    std::uint16_t subdiv;
    std::uint16_t count;
    std::uint32_t offset[256];
    // The same for the entries of the section's extra-resolution stream (offsets from the
    // stream's start), with the stream's cursor: the next entry's number (0 = none) and offset.
    std::uint16_t extra_count;
    std::uint16_t extra_next_number;
    std::uint32_t extra_next_offset;
    std::uint32_t extra_offset[256];
};

// The road-reference cursor over the loaded subdivision's road-reference section (offsets
// from the section's start): the current block, its link-block index, where it and the next
// block start, its three entry counts and their total, the next entry and the last one read.
struct MDB_road_ref_cursor_type
{
    // The routing graph's number of link blocks (its reader sets it; 0: none).
    std::uint32_t link_blocks;
    std::uint16_t subdiv;
    std::uint16_t block;
    std::uint32_t link_block;
    std::uint32_t block_start, next_block;
    std::uint16_t counts[3];
    std::uint16_t total;
    std::uint32_t entries_start;
    std::uint32_t entry_offset;
    std::uint16_t entry_index;
    // The number (from 1, over all blocks) of the last entry read, and what it names.
    std::uint32_t number;
    std::uint8_t link_index, feature_index;
};

// A cursor over one extended section of a subdivision (or its extra-resolution stream): the
// subdivision it belongs to (0 = none), where the section starts in the RGN file and its
// length, and the next record's number (from 1) and offset from the start.
struct MDB_finfo_type
{
    std::uint16_t subdiv;
    std::uint32_t start;
    std::uint32_t length;
    std::uint32_t next_number;
    std::uint32_t next_offset;
};

// Bytes of the RGN file read ahead for the extended-feature and local-field readers: file
// positions [start, start + length) of file (whose size is noted once known, 0 before).
struct MDB_aux_window_type
{
    MDB_file_hndl_type file;
    std::uint32_t file_size;
    std::uint32_t start;
    std::uint32_t length;
    std::uint8_t bytes[1024];
};

// The traversal of an LPL point group (mdb_Lpl.h): positions are RGN file positions.
struct MDB_lpl_state_type
{
    // The group's LPL reference (line index + 1, attribute byte in bits 17-24) and end.
    std::uint32_t reference;
    std::uint32_t group_end;
    // The next name entry; the type list (0: no traversal under way) and its next byte.
    std::uint32_t next_name;
    std::uint32_t type_list;
    std::uint32_t next_type;
    // Bits of the position stream consumed from the group's end, sign codes (0, 1, -1).
    std::uint32_t consumed_bits;
    std::int8_t signs[2];
    // The current point's position and position number.
    scposn_type position;
    std::uint16_t number;
    std::uint16_t count;
    // Set when the last start began a traversal (clear: the group was skipped); the end of
    // the group's record.
    std::uint8_t started;
    std::uint32_t record_end;
};

// The extended-feature readers' cursors and read-ahead window (cleared when a map opens).
struct MDB_aux_state_type
{
    MDB_finfo_type areas, lines, points;
    MDB_finfo_type area_extra, line_extra;
    MDB_aux_window_type window;
    MDB_lpl_state_type lpl;
};

// The caller's settings of the extended-feature readers, kept from map to map.
struct MDB_aux_settings_type
{
    // Map-function switches: point type 313 needs bit 0, 314 bit 1, 320 bit 2, 317 bit 3.
    std::uint32_t map_func_switches = 0xFFFFFFFF;
    // The building-height filter of extended areas: on when not 0, and its threshold.
    std::uint8_t height_filter = 0;
    std::uint32_t height_threshold = 0;
};

// The natural-guidance preposition table of the map: the file it lies in, its index (file
// offset, size in bytes, bits per index record), the field-width word and the file offset of
// its entry area. MDB_open fills it from the LBL descriptor at 596; no file: the map has none.
struct MDB_ng_prep_tbl_type
{
    MDB_file_hndl_type file;
    std::uint32_t index_offset;
    std::uint32_t index_size;
    std::uint16_t record_bits;
    std::uint32_t widths;
    std::uint32_t entry_offset;
};

// The decoded subdivision records of the open tile (tile/mdb_Subdivision.cpp), so that a walk
// that comes back to a subdivision reads its records from the file only once.
struct MDB_subdiv_cache_type;
// The city names that the city type-ahead has read (search/mdb_SplfndCity.cpp), so that the
// probes that every search of a keystroke shares read and decode a name only once.
struct MDB_city_name_cache_type;

struct MDB_work_area_tag_type
{
    MDB_identity_type id;
    MDB_tre_block_type tre;
    MDB_rgn_block_type rgn;
    MDB_lbl_block_type lbl;
    MDB_net_block_type net;
    MDB_nod_wa_type nod_wa;
    MDB_srt_wa_tag_type srt_wa;
    MDB_dem_wa_type dem_wa;
    MDB_search_state_type search;
    MDB_subdiv_type subdiv;
    mpl::Filter_t point_filter, line_filter, area_filter;
    MDB_section_checkpoints_type line_checkpoints, area_checkpoints;
    MDB_road_ref_cursor_type road_ref;
    MDB_aux_state_type aux;
    MDB_aux_settings_type aux_settings;
    MDB_ng_prep_tbl_type ng_prep;
    // Made on the first subdivision read; released by MDB_close and never shared by a copy.
    std::shared_ptr<MDB_subdiv_cache_type> subdiv_cache;
    // Made on the first city search; released by MDB_close and never shared by a copy.
    std::shared_ptr<MDB_city_name_cache_type> city_names;
};

// Constructs the work area in the caller's storage (raw, or a work area already destroyed):
// everything cleared, the filters exclusive and empty. Null stays null.
MDB_work_area_tag_type* MDB_create_work_area(MDB_work_area_tag_type* work_area);
// Resets without releasing anything but the subdivision and city name caches (call MDB_close
// first when the map is open).
void MDB_init_work_area(MDB_work_area_tag_type* work_area);
// A shallow copy: the copy shares the source's files and buffers (not the subdivision and city
// name caches, which it makes afresh) and is never closed.
void MDB_copy_work_area(MDB_work_area_tag_type* destination, const MDB_work_area_tag_type* source);
// Ends the work area's filters; does not close the map.
void MDB_destroy_work_area(MDB_work_area_tag_type* work_area);

// Opens the map base_name (at most 10 characters) with an optional sort table (null or
// empty for none) through the host handle; on failure the work area is left closed.
[[nodiscard]] int MDB_open(MDB_work_area_tag_type* work_area, const char* base_name,
                           const char* srt_name, MDB_user_hndl_type_struct* host);
// Closes every subfile and frees the engine's buffers; the status of closing TRE (1 when it
// was not open).
int MDB_close(MDB_work_area_tag_type* work_area);
// Opens and reads the NOD header; words (n of them, or null) receive header bytes 71 on.
[[nodiscard]] int MDB_open_nod_file(MDB_nod_wa_type* nod_wa, const char* base_name,
                                    MDB_user_hndl_type_struct* host, std::uint32_t* words,
                                    std::uint32_t n);
// Opens one subfile (".TRE", ".RGN", ...) separately or from its OMP slot; *start is where
// the subfile begins in the opened file.
[[nodiscard]] int mdb_open_db_file(MDB_file_hndl_type* file, const char* base_name,
                                   const char* extension, MDB_user_hndl_type_struct* host,
                                   std::uint32_t* start);

void mdb_cleanup_flist_cache(MDB_flist_cache_type* cache);
// Clears the search cursors (walk state and the point, line and area cursors); returns 0.
int mdb_reset_srch_wa(MDB_work_area_tag_type* work_area);
// The one shared invalid box (no point lies inside).
const MDB_bbox_type* MDB_get_invalid_bbox();
// The 25 line types that are roads.
const std::uint16_t* MDB_get_rd_line_typs();

void MDB_init_rte_map_info(MDB_rte_map_info_type* info);
void MDB_create_rte_map_info(MDB_rte_map_info_type* info);
void MDB_copy_rte_map_info(MDB_rte_map_info_type* destination, const MDB_rte_map_info_type* source);
void MDB_destroy_rte_map_info(MDB_rte_map_info_type* info);
void MDB_init_node_work_area(MDB_nod_wa_type* nod_wa);
void MDB_copy_node_work_area(MDB_nod_wa_type* destination, const MDB_nod_wa_type* source);
void MDB_init_dem_work_area(MDB_dem_wa_type* dem_wa);
void MDB_init_srt_work_area(MDB_srt_wa_tag_type* srt_wa);
void MDB_init_flist_cache(MDB_flist_cache_type* cache);
void TRF_init_work_area(TRF_wa_type* trf_wa);
