#include "mapwriter/mdbw_Csc.h"

#include "mapwriter/mdbw_Label.h"

namespace mdbw
{
namespace
{
// Bytes of a reference into a table of n entries (or bytes).
unsigned CscWidth(std::uint64_t n)
{
    const std::uint64_t v = n + 1;
    return v < 0x100 ? 1 : v < 0x10000 ? 2 : v < 0x1000000 ? 3 : 4;
}

void CscPutLe(Bytes_t& bytes, std::uint32_t value, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Bits most significant first.
class CscBits_t
{
public:
    void Put(std::uint32_t value, unsigned bits)
    {
        for (unsigned i = bits; i-- > 0;)
        {
            if (mUsed % 8 == 0)
                mBytes.push_back(0);
            if (value >> i & 1)
                mBytes.back() |= static_cast<std::uint8_t>(0x80 >> (mUsed % 8));
            ++mUsed;
        }
    }
    const Bytes_t& Bytes() const { return mBytes; }

private:
    Bytes_t mBytes;
    unsigned mUsed = 0;
};

Bytes_t CscInfoRecord(const CscCountryInfo_t& i, std::uint32_t table_flags)
{
    CscBits_t bits;
    bits.Put(i.flags, 8);
    bits.Put(i.first_code, 4);
    bits.Put(i.label, 22);
    bits.Put(i.second_code, 3);
    bits.Put(i.value16, 16);
    if (i.flags & 1)
    {
        bits.Put(i.pairs_less_one, 8);
        bits.Put(i.pair8, 8);
        bits.Put(i.pair4, 4);
    }
    if (table_flags & 1)
        bits.Put(i.value24, 24);
    if (table_flags & 2)
        bits.Put(i.value16b, 16);
    if (table_flags & 4)
        bits.Put(i.value10, 10);
    return bits.Bytes();
}

Bytes_t CscInfoTable(const CscTables_t& t)
{
    Bytes_t table;
    for (const CscCountryInfo_t& info : t.infos)
    {
        const Bytes_t record = CscInfoRecord(info, t.info_flags);
        table.insert(table.end(), record.begin(), record.end());
    }
    return table;
}
} // namespace

std::uint32_t CscInfoOffset(const CscTables_t& tables, std::size_t index)
{
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < index; ++i)
        offset +=
            static_cast<std::uint32_t>(CscInfoRecord(tables.infos[i], tables.info_flags).size());
    return offset;
}

void PutCscTables(Subfile_t& lbl, const CscTables_t& t)
{
    const Bytes_t infos = CscInfoTable(t);
    const unsigned info_width = CscWidth(infos.size());
    Bytes_t countries;
    for (const CscCountry_t& c : t.countries)
    {
        CscPutLe(countries, (c.label & 0x3FFFFF) | std::uint32_t{c.group} << 22, 3);
        if (t.country_languages)
            countries.push_back(static_cast<std::uint8_t>(c.language | c.variant << 6));
        if (t.country_info)
            CscPutLe(countries, c.info < 0 ? 0 : static_cast<std::uint32_t>(c.info) + 1,
                     info_width);
    }
    const auto country_size = static_cast<std::uint16_t>(3 + (t.country_languages ? 1 : 0) +
                                                         (t.country_info ? info_width : 0));
    PutLblTable(lbl, 31, countries, country_size,
                (t.country_languages ? 1u : 0u) | (t.country_info ? 2u : 0u));

    Bytes_t regions;
    for (const CscRegion_t& r : t.regions)
    {
        CscPutLe(regions, r.country, 2);
        CscPutLe(regions, r.label & 0xFFFF, 2);
        regions.push_back(static_cast<std::uint8_t>((r.label >> 16 & 0x3F) | r.group << 6));
        if (t.region_languages)
            regions.push_back(static_cast<std::uint8_t>(r.language | r.variant << 6));
    }
    PutLblTable(lbl, 45, regions, static_cast<std::uint16_t>(t.region_languages ? 6 : 5),
                t.region_languages ? 1 : 0);

    const unsigned code_width = CscWidth(t.region_codes.size());
    Bytes_t cities;
    for (const CscCity_t& c : t.cities)
    {
        if (c.by_point)
        {
            cities.push_back(static_cast<std::uint8_t>(c.point));
            CscPutLe(cities, c.subdivision, 2);
        }
        else
            CscPutLe(cities, c.label & 0x3FFFFF, 3);
        CscPutLe(cities, (c.region_ref & 0x7FFFu) | (c.by_point ? 0x8000u : 0u), 2);
        if (t.city_extension)
            CscPutLe(cities,
                     c.language | c.variant << 6 | (c.by_point ? (c.point >> 8 & 0x1F) << 8 : 0) |
                         (c.extended_point ? 0x2000 : 0) | c.group << 14,
                     2);
        if (t.city_codes)
            CscPutLe(cities, c.code_index, code_width);
    }
    PutLblTable(lbl, 59, cities,
                static_cast<std::uint16_t>(5 + (t.city_extension ? 2 : 0) +
                                           (t.city_codes ? code_width : 0)),
                (t.city_extension ? 1u : 0u) | (t.city_codes ? 2u : 0u));

    if (!infos.empty())
    {
        lbl.PutPosition(410, lbl.Append(infos));
        lbl.Put32(414, static_cast<std::uint32_t>(infos.size()));
        lbl.Put32(418, t.info_flags);
    }
    if (!t.region_codes.empty())
    {
        Bytes_t codes;
        for (std::uint32_t code : t.region_codes)
            for (unsigned i = 3; i-- > 0;)
                codes.push_back(static_cast<std::uint8_t>(code >> (8 * i)));
        PutLblTable(lbl, 528, codes, 3);
    }
}
} // namespace mdbw
