#pragma once
// The RGN extension values of the point-type index, the point refinement tables and the
// stadium flags (docs/map-engine.md), and point-type index records.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>

namespace mdbw
{
struct RgnExtension_t
{
    std::uint32_t refinement_base = 0;
    std::uint32_t pti_base = 0;
    // Bases of the line and area extra-resolution streams and their refinement mode.
    std::uint32_t line_refinement_base = 0;
    std::uint32_t area_refinement_base = 0;
    std::uint8_t refinement_mode = 0;
    std::uint32_t pti_widths = 0; // bits 0-4, 5-8, 9-12: offset, index and count widths - 1
    std::uint16_t pti_rec_size = 0;
    std::uint8_t stadium_flags = 0;
    bool pti = false;
};

// The 74-byte extension header, followed by data (which a tile of separate files holds at
// RGN position kRgnExtensionData).
Bytes_t RgnExtension(const RgnExtension_t& values, const Bytes_t& data = {});
constexpr std::uint32_t kRgnExtensionData = 125 + 74;

// A PTI record of rec_size bytes: type low byte, type bit 8 and subtype, then the offset,
// first index and count fields, most significant bit first.
Bytes_t PtiRecord(std::uint16_t type, std::uint8_t subtype, std::uint32_t offset,
                  std::uint32_t index, std::uint32_t count, std::uint32_t widths,
                  std::uint16_t rec_size);
} // namespace mdbw
