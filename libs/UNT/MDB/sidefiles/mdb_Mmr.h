#pragma once
// The transit data file (MMR, docs/transit.md): its work area, opening and closing it, and
// the buffered reader through which every transit record is read. The caller opens the file
// through the host's file hooks and sets `file` before opening; once open the work area owns
// the handle until it is closed. Statuses: 0 success; 1 no file, a file-layer failure, a
// read past the end of the file or of the record's section, or a header the reader rejects. Nothing
// here allocates or throws.

#include "GEO/geo_MapEngineTypes.h"
#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <cstdint>

constexpr std::uint32_t gcMdbMmrHeaderSize = 182;
constexpr std::uint32_t gcMdbMmrMapRecordSize = 20;
// Map indexes are 8 bits wide.
constexpr std::uint32_t gcMdbMmrMaxMaps = 255;
constexpr std::uint32_t gcMdbMmrBufferSize = 256;
// Headers of this length or less move the second and fourth bound by this much.
constexpr std::uint32_t gcMdbMmrShortHeader = 150;
constexpr std::uint32_t gcMdbMmrBoundsShift = 1070000;

// One map of the file; its stop and access ranges are byte ranges of those sections.
struct _MDB_multi_map_table_type
{
    std::uint32_t map_id;
    std::uint32_t stop_start;
    std::uint32_t stop_bytes;
    std::uint32_t access_start;
    std::uint32_t access_bytes;
};

// An open MMR file: section offsets (file offsets) and sizes, record sizes and width codes.
struct _MDB_multi_nod_wa_type
{
    MDB_file_hndl_type file;
    std::uint32_t file_len;
    std::uint32_t access_off, access_size;
    std::uint32_t fwd_seg_off, fwd_seg_size;
    std::uint32_t rev_seg_off, rev_seg_size;
    std::uint32_t lbl_off, lbl_size;
    std::uint32_t line_off, line_size;
    std::uint32_t sched_off, sched_size;
    std::uint32_t stop_off, stop_size;
    std::uint32_t strand_off, strand_size;
    std::uint32_t fprs_off, fprs_size;
    std::uint32_t aux_value;
    std::uint32_t map_tbl_off;
    std::uint32_t map_count;
    std::uint32_t bounds[4];
    std::uint16_t lbl_aux, access_rec_size, fwd_seg_stride, rev_seg_stride, line_codes,
        map_rec_size, stop_rec_size, access_codes, seg_codes, rev_seg_codes, lbl_codes, stop_codes,
        strand_codes;
    // Every map record, read once at open (map_count of them).
    _MDB_multi_map_table_type map_cache[gcMdbMmrMaxMaps];
    std::uint8_t lbl_mask;
    std::uint32_t company_off, company_size;
    std::uint16_t company_codes;
    std::uint32_t system_off, system_size;
    std::uint16_t system_codes;
};

// The host opens the transit data of a map (the origin's position and map) into transit and
// sets *opened; 0 success, 3 none.
struct MDB_rte_nod_wa_type;
using RTE_multimodal_open_transit_cb = int (*)(const scposn_type* origin,
                                               const MDB_rte_nod_wa_type* map,
                                               _MDB_multi_nod_wa_type* transit, std::uint8_t one,
                                               std::uint8_t* opened, void* user);

// The refill state of one record read: the file, where the read must stop (the end of the
// record's section, or of the file) and a 256-byte window of the file.
struct _mdb_mmr_bitbuf_user_hndl_type
{
    MDB_file_hndl_type file;
    std::uint32_t file_len;
    std::uint8_t buffer[gcMdbMmrBufferSize];
};

// Reads the header and the map records into the work area (`file` set by the caller).
// On failure the work area is left as it was (the caller still owns the file).
[[nodiscard]] int MDB_open_multimodal_wa(_MDB_multi_nod_wa_type* wa);
// Closes the file and zeroes the work area; does nothing on a closed one. Always 0.
int MDB_close_multimodal_wa(_MDB_multi_nod_wa_type* wa);

// min(length, 182) header bytes at offset 0 into header.
[[nodiscard]] int mdb_mmr_read_pckd_hdr(MDB_file_hndl_type file, std::uint8_t* header,
                                        std::uint32_t length);
// min(record_size, 20) bytes of one map record at offset; the rest of record stays 0.
[[nodiscard]] int mdb_mmr_read_pckd_map_table(MDB_file_hndl_type file, std::uint32_t offset,
                                              std::uint32_t record_size,
                                              _MDB_multi_map_table_type* record);
// Sets map_tbl_off, map_rec_size and map_count from the header and reads every map record
// into map_cache (map_count at most 255, checked before).
[[nodiscard]] int mdb_mmr_read_map_tables(MDB_file_hndl_type file, const std::uint8_t* header,
                                          _MDB_multi_nod_wa_type* wa);
int mdb_mmr_init_bitbuf_user_hndl(const _MDB_multi_nod_wa_type* wa,
                                  _mdb_mmr_bitbuf_user_hndl_type* handle);
// The refill of transit readers: the next 256 bytes (fewer before the handle's end); nothing
// at its end, so that the next fetch fails.
int mdb_mmr_rebuffer(mdb_fbitbuf_tag_type* reader);
// Byte-order hooks of the packed header and map record: nothing to do on this host.
void ltoh_pckd_mmr_hdr(void* record, std::uint32_t user);
void ltoh_pckd_mmr_map(void* record, std::uint32_t user);

// A reader at ref bytes into the section at file offset section_off of section_size bytes
// (handle on the caller's stack); every read past the section's end fails with 1. 1 also when
// ref lies at or beyond that end.
[[nodiscard]] int mdb_mmr_open_reader(const _MDB_multi_nod_wa_type* wa, std::uint32_t section_off,
                                      std::uint32_t section_size, std::uint32_t ref,
                                      _mdb_mmr_bitbuf_user_hndl_type* handle,
                                      mdb_fbitbuf_tag_type* reader);
// The file offset of a transit reader's next byte.
inline std::uint32_t mdb_mmr_tell(const mdb_fbitbuf_tag_type* reader)
{
    return reader->position - reader->bit_count / 8;
}
// Whether n more bytes lie before the reader's end (the bit reader itself would hand out the
// zeros that fill its last word).
inline bool mdb_mmr_holds(const mdb_fbitbuf_tag_type* reader, std::uint32_t n)
{
    const auto* handle = static_cast<const _mdb_mmr_bitbuf_user_hndl_type*>(reader->user);
    return std::uint64_t{mdb_mmr_tell(reader)} + n <= handle->file_len;
}
// A little-endian field of n (1-4) bytes.
[[nodiscard]] inline int mdb_mmr_get_bytes(mdb_fbitbuf_tag_type* reader, std::uint32_t n,
                                           std::uint32_t* value)
{
    return mdb_mmr_holds(reader, n) ? mdb_fbitbuf_get_bits(reader, value, 8 * n)
                                    : MDB_STATUS_FAILURE;
}
// A field whose width is the 2-bit code at bit `shift` of codes.
[[nodiscard]] inline int mdb_mmr_get_coded(mdb_fbitbuf_tag_type* reader, std::uint32_t codes,
                                           unsigned shift, std::uint32_t* value)
{
    return mdb_mmr_get_bytes(reader, (codes >> shift & 3) + 1, value);
}
// A var-size field (1 to 4 bytes); the reader stands after it.
[[nodiscard]] inline int mdb_mmr_get_var_sz(mdb_fbitbuf_tag_type* reader, std::uint32_t* value)
{
    if (!mdb_mmr_holds(reader, 1))
        return MDB_STATUS_FAILURE;
    const int status = mdb_fbitbuf_get_var_sz(reader, value);
    return status != MDB_STATUS_SUCCESS || mdb_mmr_holds(reader, 0) ? status : MDB_STATUS_FAILURE;
}
