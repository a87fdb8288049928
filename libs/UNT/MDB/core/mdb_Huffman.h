#pragma once
// Huffman tables of the RGN subfile and canonical huffman decoding. The records lie in the
// area that the RGN header names, each a var-size length and that many bytes; records 0 to 3
// stay in the work area once loaded, higher ones are loaded for each use and freed by their
// holder (free). A table record is checked against its buffer when it is made ready, and
// decoding never reads outside the table or the input.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

// Adds the sizes (two bits a field, lowest first) of the table's global fields to *size.
int mdb_get_gbl_flds(MDB_work_area_tag_type* work_area, const MDB_aux_table_type* table,
                     std::uint32_t* size);
// Size (length field included) and file offset of record k; 3 when the records end before it.
[[nodiscard]] int mdb_get_huffman_rec_info(MDB_work_area_tag_type* work_area, std::uint32_t record,
                                           std::uint32_t* size, std::uint32_t* offset);
// Allocates and reads record k into *buffer (its size in *size when asked).
[[nodiscard]] int get_huff_buff(MDB_work_area_tag_type* work_area, std::uint32_t record,
                                std::uint8_t** buffer, std::uint32_t* size);
// Record k in memory: *cached 1 for records 0-3 (the work area's), else 0 (the caller frees).
[[nodiscard]] int mdb_get_huffman_buffer(MDB_work_area_tag_type* work_area, std::uint32_t record,
                                         std::uint8_t* cached, std::uint8_t** buffer,
                                         std::uint32_t* size);
// Makes the table of record k ready; 1 for a null argument or a malformed record.
[[nodiscard]] int mdb_get_huffman_tbl(MDB_work_area_tag_type* work_area, std::uint32_t record,
                                      MDB_huffman_tbl_type* table);
// Makes a table ready from a record already in memory (the table does not own it).
[[nodiscard]] int mdb_huffman_tbl_from_buffer(std::uint8_t* buffer, std::uint32_t size,
                                              MDB_huffman_tbl_type* table);
// Frees the buffer of a table that owns it and clears the table.
void mdb_release_huffman_tbl(MDB_huffman_tbl_type* table);
// Decodes one symbol from a window whose top bits are the next code bits; 1 when the code
// leads outside the table.
[[nodiscard]] int mdb_get_huffman_sym(const MDB_huffman_tbl_type* table, std::uint32_t window,
                                      std::uint32_t* symbol, std::uint8_t* code_length);
// Decodes symbols from input (length bytes, codes most significant bit first) into output.
// output_size > 0: stop when that many bytes are written; < 0: stop after the first zero byte
// or |output_size| bytes. With pending_bits and pending_count (both or neither) the call starts
// from the bits they hold and, when fewer bits than the longest code remain, stores them
// there for the next call; without them the input is padded with zero bits. Returns the bytes
// written; *bits_used (when given) gets the input bits consumed by this call.
std::int32_t mdb_unpack_huffman(std::uint8_t* output, std::int32_t output_size,
                                const MDB_huffman_tbl_type* table, const std::uint8_t* input,
                                std::uint32_t input_length, std::uint32_t* pending_bits,
                                std::uint8_t* pending_count, std::uint32_t* bits_used);
// Sets *repeats when a symbol value occurs twice; 1 when both arguments are null, else 0.
int mdb_check_huffman_duplicates(const MDB_huffman_tbl_type* table, bool* repeats);
// 1 when value is already among the table's first entries; else records it at *next (which
// wraps from 256 to 0). used counts the filled slots.
int check_duplicate(std::uint32_t values[256], std::uint32_t value, std::uint32_t* next,
                    std::uint32_t* used);
