// The version-2 city and city location tables.
#include "MIC/MDR/mdr_Trimmer.h"

namespace mdr
{
// The grouped city records, their bit-packed location blocks and the city Bloom filter are
// not written yet: a version-2 trim stops here with an internal error rather than write a
// file without cities.
std::uint32_t Trimmer_t::pack_v2_city_and_city_lloc_tbls(std::uint32_t /*pos*/,
                                                         std::uint32_t& city_size)
{
    city_size = 0;
    throw Assert_t(__FILE__, __LINE__);
}
} // namespace mdr
