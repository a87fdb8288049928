#pragma once
// Entry-point blocks and the exit-services table for the tests and the fuzzer.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <vector>

namespace mdbw
{
struct EntrySub_t
{
    std::uint32_t label;
    std::uint8_t kind;
    std::uint8_t code;
};

struct Entry_t
{
    // 24-bit longitude and 23-bit latitude units (the reader multiplies them by 256).
    std::int32_t lon = 0, lat = 0;
    // Latitude bit 23.
    bool lat_flag = false;
    std::uint32_t label = 0;
    std::uint8_t label_kind = 0;
    std::uint8_t code = 0;
    bool has_value16 = false;
    std::uint16_t value16 = 0;
    bool has_options = false;
    bool has_value8 = false, has_value32 = false;
    std::uint8_t value8 = 0;
    std::uint32_t value32 = 0;
    // Extra precision bits (k of each, when the blocks are written with k).
    std::uint32_t lon_extra = 0, lat_extra = 0;
    std::vector<EntrySub_t> subs;
};

struct EntryBlock_t
{
    bool labels = false;
    bool variable = false;
    std::vector<Entry_t> entries;
};

// The flags byte of a block (bit 6 when another follows).
std::uint8_t EntryBlockFlags(const EntryBlock_t& block, bool more);
// The blocks one after the other, each but the first preceded by its flags byte; k extra
// precision bits per coordinate in the variable parts.
Bytes_t EntryBlocks(const std::vector<EntryBlock_t>& blocks, unsigned k);

// Exit services (LBL 142): reference, class, type, extra byte and the last mark; 4-byte
// records (flags bit 1) leave the extra byte out.
struct ExitService_t
{
    std::uint32_t reference;
    std::uint8_t service_class;
    std::uint8_t service_type;
    std::uint8_t extra = 0;
    bool last = false;
};
void PutExitServices(Subfile_t& lbl, const std::vector<ExitService_t>& services, bool four_bytes);
} // namespace mdbw
