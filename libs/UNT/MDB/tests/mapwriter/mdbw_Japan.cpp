#include "mapwriter/mdbw_Japan.h"

#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Postcode.h"

#include <algorithm>

namespace mdbw
{
namespace
{
void JapanWriterLe(Bytes_t& out, std::uint32_t value, std::uint32_t n)
{
    for (std::uint32_t i = 0; i < n; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
} // namespace

std::uint32_t JapanChildFieldSize(std::uint32_t count, std::uint32_t child_count)
{
    const std::uint32_t larger = std::max(count, child_count);
    std::uint32_t n = 1;
    while (n < 4 && larger >> (8 * n) != 0)
        ++n;
    return n;
}

Bytes_t JapanParentRecords(const std::vector<JapanParent_t>& records, std::uint32_t flags,
                           std::uint32_t n, std::uint16_t* rec_size)
{
    const std::uint32_t k = flags >> 3 & 7;
    Bytes_t out;
    for (const JapanParent_t& r : records)
    {
        if ((flags & 0x1) == 0)
            JapanWriterLe(out, (r.label1 & 0x3FFFFF) | (r.alias ? 0x800000u : 0u), 3);
        if ((flags & 0x2) == 0)
            JapanWriterLe(out, r.label2 & 0x3FFFFF, 3);
        if ((flags & 0x4) == 0)
            JapanWriterLe(out, r.child, n);
        JapanWriterLe(out, r.skey, k);
    }
    *rec_size = static_cast<std::uint16_t>(records.empty() ? 0 : out.size() / records.size());
    return out;
}

Bytes_t JapanHousingAreaRecords(const std::vector<JapanHousingArea_t>& records, std::uint32_t flags,
                                std::uint16_t* rec_size)
{
    Bytes_t out;
    for (const JapanHousingArea_t& r : records)
    {
        if ((flags & 0x1) == 0)
            JapanWriterLe(out, r.label1 & 0x3FFFFF, 3);
        if ((flags & 0x2) == 0)
            JapanWriterLe(out, r.label2 & 0x3FFFFF, 3);
        if ((flags & 0x4) == 0)
            JapanWriterLe(out, static_cast<std::uint32_t>(r.lat) >> 8, 3);
        if ((flags & 0x8) == 0)
            JapanWriterLe(out, static_cast<std::uint32_t>(r.lon) >> 8, 3);
    }
    *rec_size = static_cast<std::uint16_t>(records.empty() ? 0 : out.size() / records.size());
    return out;
}

Bytes_t JapanSkeySection(const std::vector<std::uint32_t>& values, std::uint32_t bits)
{
    MsbBits_t stream;
    for (std::uint32_t v : values)
        stream.Put(v, bits);
    return stream.Pad().Bytes();
}

void PutJapanTable(Subfile_t& lbl, JapanTable_t table, const Bytes_t& records,
                   std::uint16_t rec_size, std::uint32_t flags)
{
    PutLblTable(lbl, static_cast<std::uint32_t>(table), records, rec_size, flags);
}

void PutJapanSkeyArea(Subfile_t& lbl, bool cities, const Bytes_t& bytes)
{
    PutLblTable(lbl, cities ? 346 : 360, bytes, 1);
}
} // namespace mdbw
