#include "mapwriter/mdbw_AdrPointGeo.h"

namespace mdbw
{
HuffmanCode_t AdrFixedHuffman(std::uint32_t bits)
{
    HuffmanSpec_t spec;
    for (std::uint32_t s = 0; s < (1u << bits); ++s)
        spec.codes.push_back({s, static_cast<std::uint8_t>(bits)});
    spec.width = 8;
    return HuffmanCode_t(spec);
}

Bytes_t AdrPointGeo(const std::vector<AdrPointGeo_t>& records, std::uint32_t symbol_bits)
{
    AdrMsbBits_t bits;
    std::uint32_t width = 0;
    for (const AdrPointGeo_t& r : records)
    {
        bits.Put(r.width_code ? 1 : 0, 1);
        if (r.width_code)
        {
            bits.Put(*r.width_code, 3);
            width = *r.width_code ? 2 * *r.width_code + 5 : 0;
        }
        bits.Put(r.place, width);
        for (const AdrPointOffset_t* o : {&r.first, &r.second})
        {
            bits.Put(o->present ? 1 : 0, 1);
            if (!o->present)
                continue;
            bits.Put(o->negative ? 1 : 0, 1);
            bits.Put(o->heading ? 1 : 0, 1);
            if (o->heading)
                bits.Put(*o->heading, 8);
            bits.Put(o->latitude, symbol_bits);
            bits.Put(o->longitude ? 1 : 0, 1);
            if (o->longitude)
                bits.Put(*o->longitude, symbol_bits);
        }
    }
    Bytes_t out = VarSize(static_cast<std::uint32_t>(bits.Bytes().size()));
    out.insert(out.end(), bits.Bytes().begin(), bits.Bytes().end());
    return out;
}
} // namespace mdbw
