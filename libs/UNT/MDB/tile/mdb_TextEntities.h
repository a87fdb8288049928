#pragma once
// The text entities and text lists of the LBL subfile: longer texts (descriptions and the
// like) stored plain or huffman-coded in the text table (LBL header offset 222). Sizes and
// counts come from the map file: each is checked against the text table before anything is
// read or allocated. Statuses: 0 success, 1 failure (missing argument, malformed data, a
// text beyond its table), 2 a resource limit (no memory, a buffer too small for one
// character), 3 nothing more; a host read status is passed on. Nothing here throws.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

// The caller's iteration state over the entities of one text list. The caller sets
// list_index, buffer and capacity; the engine keeps the rest.
struct MDB_txt_unpck_ws_type
{
    std::uint32_t list_index;
    char* buffer;
    std::uint16_t capacity;
    // The file position of the next bytes to read.
    std::uint32_t position;
    std::uint32_t entity_count;
    // Bytes of the current entity after its header: its text bytes.
    std::uint32_t remaining;
    // The entity's header word: bits 10-12 its coding (0 plain), bit 15 a table id follows.
    std::uint16_t type;
    std::uint8_t coding;
    std::uint8_t table_id;
    // The decoded length of a coded entity.
    std::uint32_t decoded_length;
    // Bytes of the current entity delivered so far.
    std::uint32_t delivered;
    std::uint32_t entities_read;
    // Set while part of the current entity has not been delivered.
    std::uint8_t pending;
};

// Reads the head of the list and delivers the first entity, or its first part: at most
// capacity - 1 bytes, NUL-terminated. Without a buffer (or with capacity 0) the entity is
// skipped.
[[nodiscard]] int MDB_get_1st_txt_entity(MDB_work_area_tag_type* work_area,
                                         MDB_txt_unpck_ws_type* state);
// Delivers the next part of the current entity while pending is set, else the next entity;
// 3 when every entity was read.
[[nodiscard]] int MDB_get_nxt_txt_entity(MDB_work_area_tag_type* work_area,
                                         MDB_txt_unpck_ws_type* state);

// Reads the text-list record at the file offset (a var-size length, a count of 0-7, a flags
// word, then the entries) and gives the entry of the language, or the first entry when none
// has it; with count 0 the outputs are 0. An empty or unreadable record, or a count above 7,
// is 1 with the outputs unset.
[[nodiscard]] int MDB_get_txtlist_sz(MDB_work_area_tag_type* work_area, std::uint32_t offset,
                                     std::uint8_t language, std::uint16_t* value,
                                     std::uint16_t* coded_length, std::uint32_t* text_index);
// The text of a text index, NUL-terminated in capacity bytes: coded length 0 reads plain
// bytes (up to capacity - 1, and not beyond the text table); otherwise coded_length bytes
// decoded with huffman table 0 (capacity - 1 bytes at most).
[[nodiscard]] int MDB_get_txtlist_text(MDB_work_area_tag_type* work_area, std::uint32_t text_index,
                                       char* text, std::uint32_t capacity,
                                       std::uint16_t coded_length);
