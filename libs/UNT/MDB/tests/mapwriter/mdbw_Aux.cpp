#include "mapwriter/mdbw_Aux.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_LocalFields.h"

#include <stdexcept>

namespace mdbw
{
Bytes_t AuxRecord(const AuxRecord_t& r)
{
    Bytes_t out = {r.type_byte,
                   static_cast<std::uint8_t>((r.subtype & 0x1F) | (r.label ? 0x20 : 0) |
                                             (r.local_fields ? 0x40 : 0) |
                                             (r.class_fields.empty() ? 0 : 0x80))};
    out = Concat(
        {out, Le16(static_cast<std::uint16_t>(r.dlat)), Le16(static_cast<std::uint16_t>(r.dlon))});
    if (r.geometry)
        out = Concat({out, VarSize(static_cast<std::uint32_t>(r.geometry->size())), *r.geometry});
    if (r.label)
        out =
            Concat({out,
                    {static_cast<std::uint8_t>(*r.label), static_cast<std::uint8_t>(*r.label >> 8),
                     static_cast<std::uint8_t>(*r.label >> 16)}});
    out = Concat({out, r.class_fields});
    if (r.local_fields)
        out = Concat({out, *r.local_fields});
    return Concat({out, r.global_fields});
}

Bytes_t AuxGeometry(const std::vector<std::pair<std::int32_t, std::int32_t>>& steps)
{
    return EncodeDeltas(steps, 15, false, true);
}

AuxLocations_t AuxLocations(const std::vector<std::vector<std::uint32_t>>& records,
                            std::uint32_t flags)
{
    AuxLocations_t out;
    out.flags = flags;
    for (const std::vector<std::uint32_t>& values : records)
    {
        Bytes_t record;
        for (std::uint32_t v : values)
            record = Concat({record, Le32(v)});
        if (out.rec_size == 0)
            out.rec_size = static_cast<std::uint16_t>(record.size());
        if (record.size() != out.rec_size)
            throw std::invalid_argument("location records of different sizes");
        out.records = Concat({out.records, record});
    }
    return out;
}

void PutAuxExtension(Bytes_t& ext, const AuxExtension_t& v)
{
    if (ext.size() < 74)
        throw std::invalid_argument("the extension header is 74 bytes");
    const auto put = [&ext](std::uint32_t at, std::uint32_t value, unsigned bytes)
    {
        for (unsigned i = 0; i < bytes; ++i)
            ext[at + i] = static_cast<std::uint8_t>(value >> 8 * i);
    };
    const auto width = [](std::uint8_t w, unsigned shift) { return (w - 1u) << shift; };
    put(40, v.landmark_base, 4);
    put(44, v.landmark_width - 1u, 4);
    put(48,
        width(v.yellow_widths[0], 0) | width(v.yellow_widths[1], 5) | width(v.yellow_widths[2], 10),
        4);
    put(52, v.category_base, 4);
    put(56,
        width(v.relation_widths[0], 0) | width(v.relation_widths[1], 5) |
            width(v.relation_widths[2], 10) | width(v.relation_widths[3], 15),
        4);
    put(60, v.relation_base, 4);
    put(64, v.point_field_flags, 4);
    ext[68] = static_cast<std::uint8_t>((ext[68] & ~0x27u) | (v.stadium_flags & 7u) |
                                        (v.local_types ? 0x20u : 0u));
}
} // namespace mdbw
