#pragma once
// Small helpers of the serializer's runtime.

#include <cstdint>

// The serializer's non-fatal check hook; it has no effect.
void UTL_assert_continue_ex(std::uint8_t condition, std::int64_t value);

// The index of the last entry whose first length bytes equal key (searching from the last
// entry backwards), or default_index when none does.
std::uint32_t UTL_get_indx_d(const void* key, std::uint32_t length, const void* table,
                             std::uint32_t entry_size, std::uint32_t count,
                             std::uint32_t default_index);
