#pragma once
// Link address data for tests, in both forms: format 1 (byte fields) and format 2 (variable-size
// fields, list heads in bits written most significant first), and the point-address table of
// a side file. Layout: docs/map-engine.md, "Address data of road links".

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace mdbw
{
// Bits packed most significant first into bytes.
class AdrMsbBits_t
{
public:
    void Put(std::uint32_t value, std::uint32_t bits);
    void PutBytes(const Bytes_t& bytes);
    // Pads to the next byte boundary with zero bits.
    void Align();
    const Bytes_t& Bytes() const { return mBytes; }
    std::uint32_t BitCount() const { return mBits; }

private:
    Bytes_t mBytes;
    std::uint32_t mBits = 0;
};

// A postcode or city list of format 1: code 0 or 1 a body (with a length of code + 1 bytes),
// 2 one value for every range, 3 none.
struct AdrList1_t
{
    std::uint32_t code = 3;
    std::uint32_t value = 0;
    Bytes_t body;
};

// An extra city list as stored: the descriptor byte and what follows it.
struct AdrExtraList_t
{
    std::uint8_t descriptor;
    Bytes_t data;
};

struct AdrHeader1Spec_t
{
    bool has_data = true;
    std::uint32_t range_count = 1;
    AdrList1_t postcodes, cities;
    // Bytes of a single postcode and city value.
    std::uint32_t postcode_width = 1, city_width = 1;
    std::optional<Bytes_t> stream;
    bool long_stream_length = false;
    // The address flags byte (when the link has one): bits 0-1 and 7 are set from below.
    bool flags_byte = false;
    // Bytes skipped after the flags byte (0, or 2-4).
    std::uint32_t skipped = 0;
    std::vector<AdrExtraList_t> extras;
    // The alternate-format stream inside the variable-size field.
    std::optional<Bytes_t> alternates;
    // The label-mask list (written when the link's address byte has a zero high nibble).
    std::optional<Bytes_t> label_masks;
    std::optional<std::uint32_t> link_reference;
};

// Format-1 data. *header_length (when given) gets the bytes up to the stream's end.
Bytes_t AdrHeader1(const AdrHeader1Spec_t& spec, std::uint32_t* header_length = nullptr);

// A list item as mdb_get_nxt_list_item reads it: repeat count (1-1024), code and values.
Bytes_t AdrListItem(std::uint32_t repeat, std::uint32_t code, std::uint32_t width,
                    std::uint32_t v = 0, std::uint32_t w = 0);

// A format-2 list: the head (5 bits r, 3 bits k, escape for repeats above 32, a value for
// kind 3) and the rest of the body.
struct AdrList2_t
{
    std::uint32_t repeat = 1;
    std::uint32_t kind = 0;
    std::uint32_t value = 0;
    Bytes_t rest;
};

// The point-address part of a format-2 link.
struct AdrPoints2_t
{
    // Here (a block with var-size S) or a reference of reference_bytes bytes into the side file.
    bool here = true;
    std::uint32_t reference = 0;
    std::uint32_t reference_bytes = 2;
    std::optional<Bytes_t> stream;
    Bytes_t coordinates;
    // The label section: M (4 bits) and the label bits after it.
    std::optional<std::uint32_t> label_m;
    Bytes_t label_bits;
    std::uint32_t label_bit_count = 0;
};

struct AdrHeader2Spec_t
{
    std::optional<AdrList2_t> postcodes, cities;
    std::uint32_t postcode_width = 1, city_width = 1;
    std::optional<Bytes_t> stream, alternates;
    std::vector<AdrExtraList_t> extras;
    std::optional<AdrPoints2_t> points;
    // Added to the stated total length (to state a wrong one).
    std::int32_t length_error = 0;
};

// Format-2 data from its var-size total length on.
Bytes_t AdrHeader2(const AdrHeader2Spec_t& spec);
// A point-address block as the side file holds it (var-size size, Q, var-size S, the part).
Bytes_t AdrSideBlock(const AdrPoints2_t& points);
// The point-address part after S: R, stream, coordinates, labels.
Bytes_t AdrPointsPart(const AdrPoints2_t& points);

// The point-address table of a side file's payload.
struct AdrPointMap_t
{
    std::uint32_t map_id;
    std::uint32_t flags;
    std::uint32_t base;
    // Entry width in bytes.
    std::uint32_t width;
    std::vector<std::uint64_t> entries;
};

struct AdrPointTable_t
{
    // Sorted by map id.
    std::vector<AdrPointMap_t> maps;
    Bytes_t address_data;
    std::uint32_t header_length = 32;
};

// The payload: L, h0-h7, the map table, the link tables, the address data.
Bytes_t AdrPointPayload(const AdrPointTable_t& table);
} // namespace mdbw
