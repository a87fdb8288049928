#pragma once
// Search index (MDR) files for the tests, the fuzz target and the benchmark: the common header
// of a chosen length, the table directory and the tables, string tables (plain or huffman),
// accelerator tables, the PLS header and the delimiter strings; a host that serves an index
// from memory, and one that lends writer-made member maps by map record number. Layout
// choices: docs/map-engine.md ("The MDR search index").

#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Subfile.h"
#include "mapwriter/mdbw_TileHost.h"

#include "UNT/MDB/index/mdb_Mdr.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mdbw
{
// value as width (0-4) little-endian bytes.
Bytes_t MdrLe(std::uint32_t value, unsigned width);

// A PLS table: its bits, and its size and record size in bits.
struct MdrPlsTable_t
{
    Bytes_t bits;
    std::uint32_t size_bits = 0;
    std::uint16_t rec_bits = 0;
    std::uint32_t flags = 0;
};

// A member map of an index that can be trimmed: its id, its record numbers by kind (0
// features, 1 feature groups, 2 streets, 3 cities, 4 postal codes, 5-7 city, state and country
// locations, 8 postal-code finders; kind 1 as long as kind 0) and the second country-location
// list.
struct MdrMapRnums_t
{
    std::uint32_t id = 0;
    std::array<std::vector<std::uint32_t>, 9> lists;
    std::vector<std::uint32_t> second_cntry;
};

class MdrWriter_t
{
public:
    explicit MdrWriter_t(std::uint16_t header_length = 772);

    void SetLangInfo(std::uint16_t code_page, std::uint16_t sort_id, std::uint16_t sort_version);
    void PutTable(std::uint32_t at, const Bytes_t& records, std::uint16_t rec_size,
                  std::uint32_t flags = 0);
    void PutBitTable(std::uint32_t at, const Bytes_t& bits, std::uint32_t size_bits,
                     std::uint16_t rec_bits, std::uint32_t flags = 0);
    void PutPhoneTable(std::uint32_t at, const Bytes_t& records, std::uint32_t rec_size,
                       std::uint32_t flags = 0);
    void PutArea(std::uint32_t at, const Bytes_t& bytes, std::uint32_t extra = 0);
    void PutSpan(std::uint32_t at, const Bytes_t& bytes);
    // A feature-type list at 772, 780, 788 or 796 (u32 offset, u16 entry count, u16 entry
    // size); the header must be long enough to hold it.
    void PutTypeList(std::uint32_t at, const Bytes_t& entries, std::uint16_t entry_size);
    void PutStrings(const Bytes_t& table, std::uint8_t encoding = 0);
    void PutHuffman(const Bytes_t& record);
    void PutAccelerators(const std::vector<Bytes_t>& tables);
    void PutPls(std::uint16_t length, const std::array<MdrPlsTable_t, 5>& tables);
    void PutDelimiters(const std::string& text);
    // The map-id table at 29 with a record-number block per map: records of rec_size bytes
    // (id, block offset and, from 12 bytes on, the second block's offset), each block
    // block_length bytes long (its own length field; fields beyond it are left out) after its
    // lists, record numbers widths[kind] bytes wide. Flag bit 0 marks the blocks; bit 1 is
    // the version-2 layout.
    void PutMapIds(const std::vector<MdrMapRnums_t>& maps,
                   const std::array<std::uint8_t, 9>& widths, std::uint16_t rec_size = 12,
                   std::uint32_t flags = 1, std::uint16_t block_length = 70);
    void PutBloomDelimiters(const std::string& text);

    void Put8(std::uint32_t at, std::uint32_t value);
    void Put16(std::uint32_t at, std::uint32_t value);
    void Put32(std::uint32_t at, std::uint32_t value);

    // Appends bytes to the body; the header field at `at` (when not 0) gets their file offset.
    std::uint32_t Append(const Bytes_t& bytes, std::uint32_t at = 0);
    Bytes_t Bytes() const;

private:
    std::uint32_t HeaderBlock() const;

    std::uint16_t mLength;
    Bytes_t mHeader;
    Bytes_t mBody;
    // Header field -> body place.
    std::map<std::uint32_t, std::uint32_t> mPositions;
};

// Plain strings, each NUL-terminated.
class MdrStrings_t
{
public:
    // The string's offset in the table.
    std::uint32_t Add(const std::string& text);
    const Bytes_t& Bytes() const { return mBytes; }

private:
    Bytes_t mBytes;
};

// Strings coded with the code (each with its NUL, padded to a byte); their offsets in offsets.
Bytes_t MdrHuffStrings(const HuffmanCode_t& code, const std::vector<std::string>& texts,
                       std::vector<std::uint32_t>* offsets);

// An accelerator table: the format word then each entry (key padded with NULs to the key
// length, then the record number in the format's width).
Bytes_t MdrAccelTable(std::uint16_t format,
                      const std::vector<std::pair<std::string, std::uint32_t>>& entries);

// An index (and any other files) served from memory through the tile host, opened in the
// host's calling order. The work area is closed when the object ends.
class MdrOpened_t
{
public:
    explicit MdrOpened_t(std::map<std::string, Bytes_t> files, std::uint32_t page_size = 4096);
    ~MdrOpened_t();
    MdrOpened_t(const MdrOpened_t&) = delete;
    MdrOpened_t& operator=(const MdrOpened_t&) = delete;

    // MDB_mdr_open, then the huffman buffer and MDB_mdr_init_huff_tbl; the first failing
    // status.
    [[nodiscard]] int Open(const char* base = "FAMILY", const char* srt = nullptr);
    MDB_mdr_work_area_type* Wa() { return mWa.get(); }
    TileHost_t& Host() { return mHost; }

private:
    TileHost_t mHost;
    std::unique_ptr<MDB_mdr_work_area_type> mWa;
    std::vector<std::uint8_t> mHuffman;
};

// Lends member maps to the index's searches: tiles by map record number, each opened on first
// use and kept open. Installs the two MDR hooks while it lives (after the tile host's).
class MdrMembers_t
{
public:
    explicit MdrMembers_t(std::map<std::uint32_t, Tile_t> tiles);
    ~MdrMembers_t();
    MdrMembers_t(const MdrMembers_t&) = delete;
    MdrMembers_t& operator=(const MdrMembers_t&) = delete;

    int Loads() const { return mLoads; }
    int Releases() const { return mReleases; }

    struct Access_t;

private:
    struct Member_t;
    std::map<std::uint32_t, Tile_t> mTiles;
    std::map<std::uint32_t, std::unique_ptr<Member_t>> mOpen;
    int mLoads = 0;
    int mReleases = 0;
    MDB_host_hooks_type mSaved;
};
} // namespace mdbw
