#pragma once
// The label decoders shared by the label reader and its phonetic form: reading a label's
// bytes from the host's pages, the 8-bit and huffman codings, and the label tables the work
// area keeps (token and phonetic tables). Statuses as in mdb_Label.h.

#include "UNT/MDB/tile/mdb_Label.h"

#include <cstdint>

// The extra-data markers of one label, in order (at most four).
struct mdb_lbl_markers_type
{
    std::uint8_t count;
    std::uint8_t kind[4];
    std::uint8_t length[4];
};

// Decodes an 8-bit label at offset of file into text: raw keeps control bytes; code_page names
// the double-byte code page of encoding 10 (0: none). *next gets the offset past its NUL.
[[nodiscard]] int mdb_lbl_decode_8bit(MDB_file_hndl_type file, std::uint32_t offset, char* text,
                                      std::uint32_t capacity, bool raw, std::uint16_t code_page,
                                      mdb_lbl_markers_type* markers, std::uint32_t* next);
// Huffman-decodes input (length bytes) with the table into text, up to its end symbol; 1 when
// nothing decodes, 2 when the text with its NUL needs more than capacity bytes. *bits gets the
// input bits used.
[[nodiscard]] int mdb_lbl_decode_huffman_mem(const MDB_huffman_tbl_type* table,
                                             const std::uint8_t* input, std::uint32_t length,
                                             char* text, std::uint32_t capacity,
                                             std::uint32_t* bits);
// The same for a label at offset of file; *next gets the offset past its last code byte.
[[nodiscard]] int mdb_lbl_decode_huffman(const MDB_huffman_tbl_type* table, MDB_file_hndl_type file,
                                         std::uint32_t offset, char* text, std::uint32_t capacity,
                                         std::uint32_t* next);
// Huffman table 0 of the map, made ready once and kept in the work area.
[[nodiscard]] int mdb_lbl_huffman_tbl0(MDB_work_area_tag_type* work_area,
                                       const MDB_huffman_tbl_type** table);
// The file offset of an LBL label id; 3 when it lies beyond the label data.
[[nodiscard]] int mdb_lbl_data_offset(const MDB_work_area_tag_type* work_area, std::uint32_t label,
                                      std::uint32_t* offset);
// Reads count bytes of the LBL table at offset into a new heap block (the caller frees it),
// after `before` bytes left for the caller, when the table lies inside the file.
[[nodiscard]] int mdb_lbl_load_table(MDB_file_hndl_type file, std::uint32_t offset,
                                     std::uint32_t count, std::uint32_t before,
                                     std::uint8_t** table);
// The phonetic form of the label whose data ends at next (the phonetic field follows).
[[nodiscard]] int mdb_lbl_phonetic(MDB_work_area_tag_type* work_area, MDB_file_hndl_type file,
                                   std::uint32_t next, char* text, std::uint32_t capacity,
                                   std::uint32_t options);
