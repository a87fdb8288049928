#include "mapwriter/mdbw_AdrHeader.h"

#include "mapwriter/mdbw_Huffman.h"

namespace mdbw
{
namespace
{
Bytes_t AdrLe(std::uint64_t value, std::uint32_t bytes)
{
    Bytes_t out;
    for (std::uint32_t i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return out;
}

void AdrAppend(Bytes_t* out, const Bytes_t& more)
{
    out->insert(out->end(), more.begin(), more.end());
}
} // namespace

void AdrMsbBits_t::Put(std::uint32_t value, std::uint32_t bits)
{
    for (std::uint32_t i = bits; i-- > 0; ++mBits)
    {
        if (mBits % 8 == 0)
            mBytes.push_back(0);
        if (value >> i & 1)
            mBytes.back() = static_cast<std::uint8_t>(mBytes.back() | 0x80u >> (mBits % 8));
    }
}

void AdrMsbBits_t::PutBytes(const Bytes_t& bytes)
{
    for (std::uint8_t b : bytes)
        Put(b, 8);
}

void AdrMsbBits_t::Align()
{
    mBits = (mBits + 7) / 8 * 8;
}

Bytes_t AdrHeader1(const AdrHeader1Spec_t& spec, std::uint32_t* header_length)
{
    Bytes_t out;
    if (spec.has_data)
    {
        std::uint32_t w = (spec.range_count - 1) & 0x3FF;
        w |= (spec.postcodes.code & 3) << 10 | (spec.cities.code & 3) << 12;
        if (!spec.stream)
            w |= 0x8000;
        else if (spec.long_stream_length)
            w |= 0x4000;
        AdrAppend(&out, AdrLe(w, 2));
        for (const auto& [list, width] : {std::pair{&spec.postcodes, spec.postcode_width},
                                          std::pair{&spec.cities, spec.city_width}})
        {
            if (list->code <= 1)
            {
                AdrAppend(&out, AdrLe(list->body.size(), list->code + 1));
                AdrAppend(&out, list->body);
            }
            else if (list->code == 2)
                AdrAppend(&out, AdrLe(list->value, width));
        }
        if (spec.stream)
        {
            AdrAppend(&out, AdrLe(spec.stream->size(), spec.long_stream_length ? 2 : 1));
            AdrAppend(&out, *spec.stream);
        }
    }
    if (header_length)
        *header_length = static_cast<std::uint32_t>(out.size());
    if (spec.flags_byte)
    {
        std::uint32_t a = spec.skipped ? spec.skipped - 1 : 0;
        a |= static_cast<std::uint32_t>(spec.extras.size() & 3) << 5;
        if (spec.alternates)
            a |= 0x80;
        out.push_back(static_cast<std::uint8_t>(a));
        AdrAppend(&out, Bytes_t(spec.skipped, 0xAA));
        for (const AdrExtraList_t& e : spec.extras)
        {
            out.push_back(e.descriptor);
            AdrAppend(&out, e.data);
        }
        if (spec.alternates)
        {
            const bool wide = spec.alternates->size() > 255;
            Bytes_t field{static_cast<std::uint8_t>(wide ? 3 : 1)};
            AdrAppend(&field, AdrLe(spec.alternates->size(), wide ? 2 : 1));
            AdrAppend(&field, *spec.alternates);
            AdrAppend(&out, VarSize(static_cast<std::uint32_t>(field.size())));
            AdrAppend(&out, field);
        }
    }
    if (spec.label_masks)
    {
        AdrAppend(&out, VarSize(static_cast<std::uint32_t>(spec.label_masks->size())));
        AdrAppend(&out, *spec.label_masks);
    }
    if (spec.link_reference)
        AdrAppend(&out, AdrLe(*spec.link_reference, 3));
    return out;
}

Bytes_t AdrListItem(std::uint32_t repeat, std::uint32_t code, std::uint32_t width, std::uint32_t v,
                    std::uint32_t w)
{
    Bytes_t out;
    const std::uint32_t r = repeat - 1;
    if (r < 32 && code != 7)
        out.push_back(static_cast<std::uint8_t>(r | code << 5));
    else
    {
        out.push_back(static_cast<std::uint8_t>((r & 31) | 7 << 5));
        out.push_back(static_cast<std::uint8_t>((r >> 5 & 31) | code << 5));
    }
    if (code <= 3)
        AdrAppend(&out, AdrLe(v, width));
    if (code == 3)
        AdrAppend(&out, AdrLe(w, width));
    return out;
}

namespace
{
Bytes_t AdrList2Bytes(const AdrList2_t& list, std::uint32_t width)
{
    AdrMsbBits_t bits;
    const std::uint32_t r = list.repeat - 1;
    if (r < 32 && list.kind != 7)
        bits.Put(r << 3 | list.kind, 8);
    else
    {
        bits.Put((r & 31) << 3 | 7, 8);
        bits.Put((r >> 5 & 31) << 3 | list.kind, 8);
    }
    if (list.kind == 3)
        bits.Put(list.value, width * 8);
    bits.Align();
    Bytes_t body = bits.Bytes();
    AdrAppend(&body, list.rest);
    return body;
}
} // namespace

Bytes_t AdrPointsPart(const AdrPoints2_t& points)
{
    Bytes_t out{static_cast<std::uint8_t>((points.stream ? 1 : 0) | (points.label_m ? 2 : 0))};
    if (points.stream)
    {
        AdrAppend(&out, VarSize(static_cast<std::uint32_t>(points.stream->size())));
        AdrAppend(&out, *points.stream);
        AdrAppend(&out, VarSize(static_cast<std::uint32_t>(points.coordinates.size())));
        AdrAppend(&out, points.coordinates);
    }
    if (points.label_m)
    {
        AdrMsbBits_t bits;
        bits.Put(*points.label_m, 4);
        for (std::uint32_t i = 0; i < points.label_bit_count; ++i)
            bits.Put(points.label_bits[i / 8] >> (7 - i % 8) & 1, 1);
        AdrAppend(&out, VarSize(static_cast<std::uint32_t>(bits.Bytes().size())));
        AdrAppend(&out, bits.Bytes());
    }
    return out;
}

Bytes_t AdrSideBlock(const AdrPoints2_t& points)
{
    const Bytes_t part = AdrPointsPart(points);
    Bytes_t inner{1};
    AdrAppend(&inner, VarSize(static_cast<std::uint32_t>(part.size())));
    AdrAppend(&inner, part);
    Bytes_t out = VarSize(static_cast<std::uint32_t>(inner.size()));
    AdrAppend(&out, inner);
    return out;
}

Bytes_t AdrHeader2(const AdrHeader2Spec_t& spec)
{
    std::uint32_t f = (spec.postcodes ? 1u : 0u) | (spec.cities ? 2u : 0u) |
                      (spec.stream ? 4u : 0u) | (spec.alternates ? 8u : 0u) |
                      static_cast<std::uint32_t>(spec.extras.size() & 7) << 4 |
                      (spec.points ? 0x80u : 0u);
    Bytes_t body{static_cast<std::uint8_t>(f)};
    for (const auto& [list, width] : {std::pair{&spec.postcodes, spec.postcode_width},
                                      std::pair{&spec.cities, spec.city_width}})
        if (*list)
        {
            const Bytes_t bytes = AdrList2Bytes(**list, width);
            AdrAppend(&body, VarSize(static_cast<std::uint32_t>(bytes.size())));
            AdrAppend(&body, bytes);
        }
    for (const auto* stream : {&spec.stream, &spec.alternates})
        if (*stream)
        {
            AdrAppend(&body, VarSize(static_cast<std::uint32_t>((*stream)->size())));
            AdrAppend(&body, **stream);
        }
    for (const AdrExtraList_t& e : spec.extras)
    {
        body.push_back(e.descriptor);
        AdrAppend(&body, e.data);
    }
    if (spec.points)
    {
        const AdrPoints2_t& p = *spec.points;
        if (p.here)
        {
            const Bytes_t part = AdrPointsPart(p);
            body.push_back(1);
            AdrAppend(&body, VarSize(static_cast<std::uint32_t>(part.size())));
            AdrAppend(&body, part);
        }
        else
        {
            body.push_back(static_cast<std::uint8_t>(p.reference_bytes << 1));
            AdrAppend(&body, AdrLe(p.reference, p.reference_bytes));
        }
    }
    Bytes_t out = VarSize(
        static_cast<std::uint32_t>(static_cast<std::int64_t>(body.size()) + spec.length_error));
    AdrAppend(&out, body);
    return out;
}

Bytes_t AdrPointPayload(const AdrPointTable_t& table)
{
    const std::uint32_t header_end = 4 + table.header_length;
    const auto map_table = header_end;
    const auto links = static_cast<std::uint32_t>(map_table + 12 * table.maps.size());
    Bytes_t link_tables;
    Bytes_t records;
    for (const AdrPointMap_t& map : table.maps)
    {
        AdrAppend(&records, AdrLe(map.map_id, 4));
        AdrAppend(&records, AdrLe(link_tables.size(), 4));
        AdrAppend(&records, AdrLe(0, 4));
        AdrAppend(&link_tables, AdrLe(12, 4));
        AdrAppend(&link_tables, AdrLe(map.flags, 4));
        AdrAppend(&link_tables, AdrLe(0, 4));
        AdrAppend(&link_tables, AdrLe(map.base, 4));
        for (std::uint64_t e : map.entries)
            AdrAppend(&link_tables, AdrLe(e, map.width));
    }
    const auto data = static_cast<std::uint32_t>(links + link_tables.size());
    const std::uint32_t words[8] = {
        0,     static_cast<std::uint32_t>(table.maps.size() - 1),     0,   map_table, 0,
        links, static_cast<std::uint32_t>(table.address_data.size()), data};
    Bytes_t out = AdrLe(table.header_length, 4);
    for (std::uint32_t i = 0; i < table.header_length / 4 && i < 8; ++i)
        AdrAppend(&out, AdrLe(words[i], 4));
    out.resize(header_end, 0);
    AdrAppend(&out, records);
    AdrAppend(&out, link_tables);
    AdrAppend(&out, table.address_data);
    return out;
}
} // namespace mdbw
