#pragma once
// The runtime's CRCs over a running value. CRC-16: MSB-first, polynomial 0x1021. CRC-32: the
// reflected IEEE 802.3 table; the sonar files seed it with 0, not 0xFFFFFFFF.

#include <cstdint>

std::uint16_t UTL_accumulate_crc16(const void* data, std::uint32_t length, std::uint16_t crc);
std::uint32_t UTL_accumulate_crc32(const void* data, std::uint32_t length, std::uint32_t crc);
std::uint16_t UTL_complete_crc16(std::uint16_t crc);
std::uint32_t UTL_complete_crc32(std::uint32_t crc);
// complete(accumulate(data, length, seed)).
std::uint16_t UTL_calc_crc16(const void* data, std::uint32_t length, std::uint16_t seed);
std::uint32_t UTL_calc_crc32(const void* data, std::uint32_t length, std::uint32_t seed);
