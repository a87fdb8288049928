#include "UNT/MDB/mdb_Bloom.h"

#include <cstdlib>

namespace
{
constexpr std::uint8_t gcBloomKinds = 3;
} // namespace

void MDB_blm_close_filter(MDB_blm_tbl_type* table, std::uint8_t kind)
{
    if (kind >= gcBloomKinds)
        return;
    std::free(table->filter[kind]);
    table->filter[kind] = nullptr;
}

std::uint32_t MDB_blm_get_hash_code(const char* text)
{
    std::uint32_t hash = 5381;
    for (const char* c = text; *c != '\0'; ++c)
        hash = hash * 33 + static_cast<unsigned char>(*c);
    return hash;
}
