#pragma once
// JCV files: junction views for the road links of a set of maps. For a link, one or two lists
// of paths through the routing graph, each naming the junction's entry node and the adjacencies
// the manoeuvre takes, and a list of image levels from which one image (with optional point
// lists) is chosen by day or night, language and the display's aspect ratio.
//
// A JCV work area holds one open file; the caller's file callback opens the files of a map
// set one after the other. Link, path, step and image readers keep their own bit reader and
// stay valid while the work area's file stays open. Routing data comes from the routing graph
// (mdb_seams()). Image and resource bytes may be stored XOR-ed with the file's mask byte: that
// is an obfuscation of the stored bytes, not a protection of them.
//
// Nothing throws. Statuses: 0 success, 1 a format error or an index out of range, 2 no memory
// or a caller's buffer too small, 3 not found or no further item, or a host read status.
// Only MDB_jcv_get_svg_external_resource_data allocates; the caller frees its buffer with free.

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"

#include <cstdint>

constexpr std::uint32_t gcMdbJcvHeaderSize = 108;
// Adjacencies asked of the routing graph for one node.
constexpr std::uint32_t gcMdbJcvAdjCapacity = 30;
// No point list, no node, no link.
constexpr std::uint32_t gcMdbJcvNone = 0xFFFFFFFFu;

struct MDB_jcv_img_cfg_tag_struct;
struct mdb_jcv_img_cand_type;
// Scores a candidate for the wanted configuration; lower (unsigned) is better.
using MDB_jcv_img_cmp_type = std::uint32_t (*)(const MDB_jcv_img_cfg_tag_struct* wanted,
                                               const mdb_jcv_img_cand_type* candidate);

// The packed header, field by field.
struct mdb_pckd_jcv_hdr_tag_type
{
    std::uint16_t length;
    char signature[10];
    std::uint16_t version;
    std::uint8_t identity[12];
    std::uint32_t map_tbl_pos;
    std::uint16_t map_rec_size;
    std::uint32_t map_tbl_size;
    std::uint32_t flags;
    std::uint32_t rsrc_base;
    std::uint8_t rsrc_shift;
    std::uint32_t rsrc_count;
    std::uint8_t mask;
    std::uint32_t lnk_loc_pos, lnk_loc_size;
    std::uint32_t path_pos, path_size;
    std::uint32_t flags2;
    std::uint8_t kept80, kept81;
    std::uint32_t pnt_tbl_pos, pnt_tbl_size;
    std::uint32_t pnt_layout;
    std::uint32_t dim_tbl_pos;
    std::uint16_t dim_rec_size;
    std::uint32_t dim_tbl_size;
};

// The best score of a file's image dimension records for one configuration, kept so that a
// search for a map's file scores each file once per configuration.
constexpr std::uint32_t gcMdbJcvScoreCache = 16;
struct mdb_jcv_file_score_type
{
    std::uint8_t identity[12];
    std::uint8_t day_night, language;
    std::uint32_t stretch_x, stretch_y;
    MDB_jcv_img_cmp_type compare;
    void* user;
    // Above 32 bits: the file has no dimension records.
    std::uint64_t score;
};

// One open JCV file.
struct MDB_jcv_wa_type
{
    // Set by the caller's file callback before MDB_jcv_open_wa; null while closed.
    MDB_file_hndl_type file;
    std::uint32_t file_size;
    // Compared whole to tell files apart.
    std::uint8_t identity[12];
    std::uint32_t map_tbl_pos, map_tbl_size, map_count;
    std::uint16_t map_rec_size;
    // Width in bytes (1-4) of the link-id-bits field of a map record.
    std::uint8_t link_id_bits_width;
    std::uint32_t rsrc_base, rsrc_count;
    std::uint8_t rsrc_shift, rsrc_bits;
    std::uint8_t mask;
    std::uint32_t lnk_loc_pos, lnk_loc_size;
    std::uint32_t path_pos, path_size;
    // Bits 0-1: width in bytes - 1 of a link's flag field; bits 2-6: point-list reference bits.
    std::uint32_t flags2;
    std::uint8_t kept80, kept81;
    std::uint32_t pnt_tbl_pos, pnt_tbl_size;
    std::uint32_t pnt_layout;
    std::uint32_t dim_tbl_pos, dim_count;
    std::uint16_t dim_rec_size;
    std::uint8_t dim_bits;
    // The display stretch the file was last chosen for (0, 0 after opening).
    std::uint32_t stretch_x, stretch_y;
    // Set by the caller: second path lists are read.
    std::uint8_t admit_second;
    // Scores of the files met (kept across opens; the oldest is replaced).
    mdb_jcv_file_score_type scores[gcMdbJcvScoreCache];
    std::uint8_t score_count, score_next;
};

// One map within a JCV file.
struct MDB_jcv_map_wa_type
{
    std::uint32_t map_id;
    std::uint32_t link_id_base;
    std::uint16_t link_rec_bits;
    std::uint32_t link_count;
    std::uint8_t link_id_bits, path_offset_bits;
    std::uint32_t link_pos;
    std::uint8_t link_bit;
    std::uint32_t path_base;
};

// A map record as stored (mdb_jcv_read_map_rec).
struct mdb_jcv_map_rec_type
{
    std::uint32_t map_id;
    std::uint32_t link_id_base;
    std::uint8_t link_id_bits;
    std::uint16_t link_rec_bits;
    std::uint32_t link_bit_offset;
    std::uint32_t path_offset;
};

// A link record with its base added (mdb_jcv_read_lnk_loc_rec).
struct mdb_jcv_lnk_loc_rec_type
{
    std::uint32_t link_id;
    // File position of the link's path lists.
    std::uint32_t path_list_pos;
};

// A bit reader with its 16-byte read buffer; it points into itself, so it lives on the stack of
// one reading function and is never copied. Records keep positions instead.
struct mdb_jcv_reader_type
{
    mdb_fbitbuf_tag_type bits;
    mdb_mbitbuf_multi_read_user_type user;
    // The position in bits from the start of the file; no bit at or past the file's end is
    // read.
    std::uint64_t bit;
};

// A link's path lists and the iteration over them.
struct mdb_jcv_lnk_info_type
{
    MDB_file_hndl_type file;
    std::uint32_t file_size;
    std::uint32_t link_id;
    std::uint32_t path_list_pos;
    std::uint32_t flags;
    // Path header width in bytes (1-4).
    std::uint8_t path_hdr_width;
    std::uint8_t first_present, second_present;
    // Position of the first path, and the end of the path data.
    std::uint32_t paths_pos, path_data_end;
    // 0 first list, 1 second list, 2 done.
    std::uint8_t list;
    std::uint32_t next_path_pos;
    std::uint32_t path_counter;
};

// One path of a link. Positions inside the record are kept in bits from the start of the file
// (byte position × 8 + bit phase).
struct mdb_jcv_path_info_type
{
    MDB_file_hndl_type file;
    std::uint32_t file_size;
    // 0 first list, 1 second list.
    std::uint8_t list;
    std::uint8_t step_count;
    std::uint8_t extra_width;
    std::uint32_t header;
    std::uint32_t entry_node;
    std::uint8_t direction;
    std::uint8_t has_position;
    scposn_type position;
    std::uint64_t steps_bit, steps_end_bit;
    std::uint64_t levels_bit, levels_end_bit;
    // Secondary data: its entries, their end and the descriptor.
    std::uint8_t has_secondary;
    std::uint64_t secondary_bit, secondary_end_bit;
    std::uint16_t secondary_desc;
    std::uint32_t record_end;
};

// One step of a path: the map and node reached, the link taken and its direction. Node and
// link are gcMdbJcvNone when the step does not give them.
struct mdb_jcv_adj_type
{
    std::uint32_t map_id;
    std::uint32_t node;
    std::uint32_t link;
    std::uint8_t direction;
};

// Gives the routing graph of a map (status 0, or the caller's failure).
using mdb_jcv_rte_data_cb_type = int (*)(std::uint32_t map_id, void* user,
                                         MDB_rte_nod_wa_type** graph);

// The walk over a path's steps.
struct mdb_jcv_adj_read_state_type
{
    MDB_file_hndl_type file;
    std::uint32_t file_size;
    // The next step's position and the step data's end, in bits.
    std::uint64_t bit, end_bit;
    std::uint8_t steps_left;
    std::uint8_t last_by_index;
    std::uint8_t continuation;
    std::uint32_t map_id;
    MDB_rte_nod_wa_type* graph;
    MDB_rte_node_info_type node;
    MDB_rte_node_block_type block;
    MDB_adj_node_info_type adjacencies[gcMdbJcvAdjCapacity];
    std::uint32_t adj_count;
    mdb_jcv_rte_data_cb_type rte_data;
    void* user;
};

// An image candidate: day or night (0 day), language, variant, width and height.
struct mdb_jcv_img_cand_type
{
    std::uint8_t day_night;
    std::uint8_t language;
    std::uint8_t variant;
    std::uint32_t width, height;
};

// What the caller wants: day or night, language (0: the host's), display stretch x and y (0:
// none), a comparison (null: by day or night and language) and its user pointer.
struct MDB_jcv_img_cfg_tag_struct
{
    std::uint8_t day_night;
    std::uint8_t language;
    std::uint32_t stretch_x, stretch_y;
    MDB_jcv_img_cmp_type compare;
    void* user;
};

// One image point.
struct mdb_jcv_point_type
{
    std::uint16_t x, y;
    std::uint8_t flag;
};

// The chosen image of a group of image levels, the caller's buffers, and the iteration.
struct mdb_jcv_img_lvl_info_tag_type
{
    mdb_jcv_img_cand_type candidate;
    std::uint32_t data_pos, data_size;
    // gcMdbJcvNone: no point list.
    std::uint32_t point_pos, point_count;
    // The caller's buffers: data_capacity bytes and point_capacity points.
    std::uint8_t* data;
    std::uint32_t data_capacity;
    mdb_jcv_point_type* points;
    std::uint32_t point_capacity;
    // The iteration (set by mdb_jcv_get_first_img_lvl_info).
    MDB_jcv_img_cfg_tag_struct cfg;
    std::uint8_t active;
    std::uint8_t use_secondary;
    std::uint64_t next_bit, next_secondary_bit;
};

// Opens the next JCV file into the work area (first: 1 for the first file of the set): sets
// the file handle, calls MDB_jcv_open_wa and closes the file before; 3 when there is no
// further file.
using mdb_jcv_file_cb_type = int (*)(MDB_jcv_wa_type* work_area, std::uint8_t first, void* user);

// The route around a node, for mdb_jcv_get_path_for_rte_node. node_info gives the node's map,
// the link that enters it, the node and the direction; first_link and next_link give the
// route's links after the node, each with its direction (0xFF: not given), 3 after the last.
struct mdb_jcv_route_cbs_type
{
    int (*node_info)(const void* route_node, void* user, std::uint32_t* map_id,
                     std::uint32_t* link_id, std::uint32_t* node, std::uint8_t* direction);
    int (*first_link)(const void* route_node, void* user, std::uint32_t* link_id,
                      std::uint8_t* direction);
    int (*next_link)(const void* route_node, void* user, std::uint32_t* link_id,
                     std::uint8_t* direction);
    void* user;
};

struct mdb_jcv_rte_req_type
{
    // The work area searched; on success it holds the file of the path.
    MDB_jcv_wa_type* jcv;
    // Out: the best path.
    mdb_jcv_path_info_type* path;
    const void* route_node;
    mdb_jcv_route_cbs_type route;
    mdb_jcv_file_cb_type file_cb;
    void* file_user;
    mdb_jcv_rte_data_cb_type rte_data;
    void* rte_user;
    // May be null.
    const MDB_jcv_img_cfg_tag_struct* cfg;
};

// Files.
[[nodiscard]] int mdb_jcv_read_pckd_hdr(MDB_file_hndl_type file, mdb_pckd_jcv_hdr_tag_type* header);
void ltoh_pckd_jcv_hdr(void* record, std::uint32_t user);
[[nodiscard]] int MDB_jcv_open_wa(MDB_jcv_wa_type* work_area);
int MDB_jcv_close_wa(MDB_jcv_wa_type* work_area);

// Maps and links.
[[nodiscard]] int MDB_jcv_find_jcv_map_wa(std::uint32_t map_id, MDB_jcv_wa_type* work_area,
                                          MDB_jcv_map_wa_type* map, mdb_jcv_file_cb_type file_cb,
                                          void* user);
// The same with an image configuration (null: none).
[[nodiscard]] int find_jcv_map_wa(std::uint32_t map_id, MDB_jcv_wa_type* work_area,
                                  MDB_jcv_map_wa_type* map, mdb_jcv_file_cb_type file_cb,
                                  void* user, const MDB_jcv_img_cfg_tag_struct* cfg);
[[nodiscard]] int find_map_rec(MDB_jcv_wa_type* work_area, std::uint32_t map_id,
                               MDB_jcv_map_wa_type* map);
// Reads record index (only the id when id_only); with counts fills map from it and the next.
[[nodiscard]] int mdb_jcv_read_map_rec(MDB_jcv_wa_type* work_area, std::uint32_t index,
                                       bool id_only, mdb_jcv_map_rec_type* record,
                                       MDB_jcv_map_wa_type* map);
[[nodiscard]] int mdb_jcv_read_lnk_loc_rec(MDB_jcv_wa_type* work_area,
                                           const MDB_jcv_map_wa_type* map, std::uint32_t index,
                                           mdb_jcv_lnk_loc_rec_type* record);
[[nodiscard]] int mdb_jcv_find_info_for_link(MDB_jcv_wa_type* work_area,
                                             const MDB_jcv_map_wa_type* map, std::uint32_t link_id,
                                             mdb_jcv_lnk_info_type* link);

// Paths.
[[nodiscard]] int mdb_jcv_get_first_path_for_link(mdb_jcv_lnk_info_type* link,
                                                  mdb_jcv_path_info_type* path);
[[nodiscard]] int mdb_jcv_get_next_path_for_link(mdb_jcv_lnk_info_type* link,
                                                 mdb_jcv_path_info_type* path);
[[nodiscard]] int mdb_jcv_path_adj_read_init(MDB_jcv_wa_type* work_area,
                                             const MDB_jcv_map_wa_type* map,
                                             const mdb_jcv_path_info_type* path,
                                             mdb_jcv_rte_data_cb_type rte_data, void* user,
                                             mdb_jcv_adj_read_state_type* state);
[[nodiscard]] int mdb_jcv_path_adj_read_next(mdb_jcv_adj_read_state_type* state,
                                             mdb_jcv_adj_type* adjacency);
[[nodiscard]] int mdb_jcv_get_path_for_rte_node(mdb_jcv_rte_req_type* request);

// Images.
void MDB_jcv_init_img_cfg(MDB_jcv_img_cfg_tag_struct* cfg);
std::uint32_t compare_day_night_lang(const MDB_jcv_img_cfg_tag_struct* wanted,
                                     const mdb_jcv_img_cand_type* candidate);
std::uint32_t MDB_jcv_img_cfg_compare_xaxis_stretch(const MDB_jcv_img_cfg_tag_struct* wanted,
                                                    const mdb_jcv_img_cand_type* candidate);
std::uint32_t MDB_jcv_img_cfg_compare_yaxis_stretch(const MDB_jcv_img_cfg_tag_struct* wanted,
                                                    const mdb_jcv_img_cand_type* candidate);
[[nodiscard]] int mdb_jcv_read_img_dim(MDB_jcv_wa_type* work_area, std::uint32_t index,
                                       std::uint32_t* width, std::uint32_t* height);
// The best image level of the path's first group (first) or of its next group (next). The
// caller's buffers in image are kept.
[[nodiscard]] int mdb_jcv_get_first_img_lvl_info(MDB_jcv_wa_type* work_area,
                                                 const mdb_jcv_path_info_type* path,
                                                 const MDB_jcv_img_cfg_tag_struct* cfg,
                                                 mdb_jcv_img_lvl_info_tag_type* image);
[[nodiscard]] int mdb_jcv_get_next_img_lvl_info(MDB_jcv_wa_type* work_area,
                                                const mdb_jcv_path_info_type* path,
                                                const MDB_jcv_img_cfg_tag_struct* cfg,
                                                mdb_jcv_img_lvl_info_tag_type* image);
// Reads the image data (unmasked) and the points into the caller's buffers. 2, with nothing
// written, when the data exceeds data_capacity or the points point_capacity; 3 after the data
// when there is a point list but no point buffer or no point.
[[nodiscard]] int mdb_jcv_get_img_lvl(MDB_jcv_wa_type* work_area,
                                      mdb_jcv_img_lvl_info_tag_type* image);
// A resource, unmasked, in a buffer allocated with malloc (the caller frees it); *data is null
// on failure. The flag is not read. data must not be null.
[[nodiscard]] int MDB_jcv_get_svg_external_resource_data(MDB_jcv_wa_type* work_area,
                                                         std::uint32_t index, std::uint8_t** data,
                                                         std::uint32_t* size, std::uint8_t flag);

// Shared by the readers (the JCV sources only).
// bits(n): the binary digits of n, at least 1.
std::uint8_t mdb_jcv_bits(std::uint32_t n);
// Starts the reader at a position in bits from the start of the file.
[[nodiscard]] int mdb_jcv_reader_init(mdb_jcv_reader_type* reader, MDB_file_hndl_type file,
                                      std::uint32_t file_size, std::uint64_t bit);
[[nodiscard]] int mdb_jcv_reader_get(mdb_jcv_reader_type* reader, std::uint32_t* value,
                                     std::uint32_t n);
[[nodiscard]] int mdb_jcv_reader_skip(mdb_jcv_reader_type* reader, std::uint64_t n);
[[nodiscard]] int mdb_jcv_reader_var_sz(mdb_jcv_reader_type* reader, std::uint32_t* value);
