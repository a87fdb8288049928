#include "SNR/impl/RSD/utl_util.h"

#include <cstring>

void UTL_assert_continue_ex(std::uint8_t, std::int64_t) {}

std::uint32_t UTL_get_indx_d(const void* key, std::uint32_t length, const void* table,
                             std::uint32_t entry_size, std::uint32_t count,
                             std::uint32_t default_index)
{
    const auto* entries = static_cast<const unsigned char*>(table);
    for (std::uint32_t i = count; i-- > 0;)
        if (std::memcmp(entries + std::uint64_t{i} * entry_size, key, length) == 0)
            return i;
    return default_index;
}
