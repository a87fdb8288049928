#pragma once
// Single records of an open transit data file (docs/transit.md): maps, stops, access points,
// strands, lines, companies, systems, labels, the file's identification and its fprs block.
// Each read starts a fresh reader at the record. Statuses: 0 success; 1 no file, a file-layer
// failure, a read past the end of the file or of the record's section, an id of 0, a stop in
// no map's range, an access point without a stop; 2 a count beyond a fixed capacity (nothing
// written beyond it); 3 not found, out of range, empty section. Output records may be partly
// filled on failure. Nothing here allocates or throws.

#include "UNT/MDB/sidefiles/mdb_Mmr.h"

#include <cstdint>

constexpr std::uint32_t gcMdbMultiNone = 0xFFFFFFFFu;
constexpr std::uint32_t gcMdbMultiMaxStrandStops = 256;
constexpr std::uint32_t gcMdbMultiMaxNames = 4;

struct _MDB_multi_stop_node_type
{
    // Section-relative, 1-based; 0 when the stop lies in no map's range.
    std::uint32_t stop_id;
    std::uint32_t map_id;
    std::int32_t lat, lon;
    std::uint32_t poi_key;
    // Byte offsets of the first forward and reverse segment in their sections; none: -1.
    std::uint32_t fwd_seg;
    std::uint32_t rev_seg;
};

struct _RTE_multi_access_node_type
{
    // 1-based within its map.
    std::uint32_t access_id;
    std::uint32_t map_id;
    std::uint16_t access_flags;
    std::int32_t lat, lon;
    // Metres between the access point and its stop.
    std::uint32_t access_walk;
    // Byte offset of the served stop in the stop section.
    std::uint32_t stop_ofs;
    std::uint32_t poi_key;
};

struct MDB_multi_strand_type
{
    std::uint32_t strand_ofs;
    std::uint32_t line_ref;
    std::uint16_t stop_count;
    // Stop section byte offsets in travel order.
    std::uint32_t stop_ofs[gcMdbMultiMaxStrandStops];
};

struct MDB_multi_name_type
{
    // Label reference; -1: no entry.
    std::uint32_t lbl;
    std::uint8_t code;
};

struct MDB_multi_line_info_type
{
    std::uint32_t line_ref;
    std::uint8_t kind;
    std::uint8_t flags;
    std::uint8_t extra[3];
    MDB_multi_name_type names[gcMdbMultiMaxNames];
    MDB_multi_name_type extra_name;
    std::uint32_t company_ref;
    std::uint32_t system_ref;
};

struct MDB_multi_company_info_type
{
    std::uint8_t flags;
    std::uint8_t codes[gcMdbMultiMaxNames];
    std::uint32_t lbls[gcMdbMultiMaxNames];
    std::uint8_t codes2[gcMdbMultiMaxNames];
    std::uint32_t lbls2[gcMdbMultiMaxNames];
};

struct MDB_multi_system_info_type
{
    std::uint8_t flags;
    std::uint8_t codes[gcMdbMultiMaxNames];
    std::uint32_t lbls[gcMdbMultiMaxNames];
    std::uint32_t company_ref;
};

struct MDB_multi_link_stop_type
{
    std::uint32_t stop_id;
    std::uint32_t map_id;
};

// A strand with its line and its stops.
struct MDB_multi_link_info_type
{
    std::uint32_t strand_ofs;
    std::uint32_t line_ref;
    std::uint16_t stop_count;
    std::uint8_t kind, flags;
    std::uint8_t extra[3];
    MDB_multi_link_stop_type stops[gcMdbMultiMaxStrandStops];
    MDB_multi_name_type names[gcMdbMultiMaxNames];
    MDB_multi_name_type extra_name;
    std::uint32_t company_ref, system_ref;
};

struct MDB_multi_stamp_type
{
    std::uint16_t word;
    std::uint8_t bytes[5];
};

struct MDB_multi_part_num_type
{
    char ident[10];
    std::uint16_t version;
    MDB_multi_stamp_type stamp;
    // Terminated.
    char part_num[13];
    std::uint8_t part_ext[2];
};

// Map records, from the table read at open; index >= count: 3.
[[nodiscard]] int MDB_get_multimodal_map_info(const _MDB_multi_nod_wa_type* wa,
                                              _MDB_multi_map_table_type* record,
                                              std::uint32_t index);
// *flag 1 when the file lists the map.
[[nodiscard]] int MDB_is_multi_rte_map(const _MDB_multi_nod_wa_type* wa, std::uint32_t map_id,
                                       std::uint8_t* flag);
[[nodiscard]] int MDB_get_multimodal_part_num(MDB_file_hndl_type file,
                                              MDB_multi_part_num_type* record);
// The fprs block, descrambled (obfuscation only, docs/transit.md), into a buffer of at least
// fprs_size bytes. 1 when the first map's id is 0.
[[nodiscard]] int MDB_get_mmr_fprs_info(const _MDB_multi_nod_wa_type* wa, std::uint8_t* buffer);
// The descrambling of the fprs block; applying it twice gives the bytes back.
void mdb_mmr_descramble(std::uint8_t* buffer, std::uint32_t size, std::uint32_t key,
                        std::uint32_t variant);

[[nodiscard]] int RTE_get_stop_info(const _MDB_multi_nod_wa_type* wa, std::uint32_t stop_id,
                                    std::uint32_t map_id, _MDB_multi_stop_node_type* stop);
[[nodiscard]] int RTE_get_stop_info_by_offset(const _MDB_multi_nod_wa_type* wa,
                                              std::uint32_t offset,
                                              _MDB_multi_stop_node_type* stop);
// The stop at a stop section offset without looking for its map (stop_id and map_id 0), for
// callers that know the map.
[[nodiscard]] int mdb_mmr_read_stop(const _MDB_multi_nod_wa_type* wa, std::uint32_t offset,
                                    _MDB_multi_stop_node_type* stop);
// The stored fields of one stop (indexes as stored, not yet offsets).
[[nodiscard]] int read_mmr_stop_record(mdb_fbitbuf_tag_type* reader, std::uint16_t stop_codes,
                                       _MDB_multi_stop_node_type* stop);

[[nodiscard]] int RTE_get_access_info(const _MDB_multi_nod_wa_type* wa, std::uint32_t access_id,
                                      std::uint32_t map_id, _RTE_multi_access_node_type* access);
[[nodiscard]] int rte_get_access_info_by_offset(const _MDB_multi_nod_wa_type* wa,
                                                std::uint32_t offset,
                                                _RTE_multi_access_node_type* access);
// The stored fields of one access record (stop_ofs holds the stored stop index).
[[nodiscard]] int read_mmr_access_record(mdb_fbitbuf_tag_type* reader, std::uint16_t access_codes,
                                         _RTE_multi_access_node_type* access);

// next (may be null) receives the offset of the following strand.
[[nodiscard]] int RTE_get_strand_info(std::uint32_t strand_ofs, const _MDB_multi_nod_wa_type* wa,
                                      MDB_multi_strand_type* strand, std::uint32_t* next);
[[nodiscard]] int MDB_get_multi_line_info(std::uint32_t line_ref, const _MDB_multi_nod_wa_type* wa,
                                          MDB_multi_line_info_type* line);
[[nodiscard]] int MDB_get_multi_company_info(std::uint32_t company_ref,
                                             const _MDB_multi_nod_wa_type* wa,
                                             MDB_multi_company_info_type* company);
[[nodiscard]] int MDB_get_multi_system_info(std::uint32_t system_ref,
                                            const _MDB_multi_nod_wa_type* wa,
                                            MDB_multi_system_info_type* system);
// The label's text, descrambled, in a zeroed buffer; a text as long as the buffer is not
// terminated; longer: 2 with the buffer all zero.
[[nodiscard]] int MDB_get_multi_lbl(std::uint32_t lbl_ref, const _MDB_multi_nod_wa_type* wa,
                                    char* buffer, std::uint32_t length);

// The strand at *strand_ofs with its line and stops; *strand_ofs moves to the next strand.
[[nodiscard]] int MDB_get_next_strand(const _MDB_multi_nod_wa_type* wa, std::uint32_t* strand_ofs,
                                      MDB_multi_link_info_type* link);
[[nodiscard]] int MDB_get_first_strand(const _MDB_multi_nod_wa_type* wa, std::uint32_t* strand_ofs,
                                       MDB_multi_link_info_type* link);
[[nodiscard]] int MDB_get_multi_link_info(std::uint32_t strand_ofs,
                                          const _MDB_multi_nod_wa_type* wa,
                                          MDB_multi_link_info_type* link);

// POI keys (point index bits 0-11, subdivision 12-27, flag 31) and the engine's point
// references (index 0-11, flag 15, subdivision 16-31).
constexpr std::uint32_t mdb_mmr_poi_key_from_ref(std::uint32_t ref)
{
    return (ref & 0xFFFu) | (ref >> 16) << 12 | (ref >> 15 & 1u) << 31;
}
constexpr std::uint32_t mdb_mmr_ref_from_poi_key(std::uint32_t key)
{
    return (key & 0xFFFu) | (key >> 12 & 0xFFFFu) << 16 | (key >> 31) << 15;
}
