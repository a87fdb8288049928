// The walks over the street-location records of cities, states and countries: one bit per
// record where a new street body begins, the first bit and accelerator entry of each city,
// state and country, and the name-prefix accelerators gathered on the way.
#include "MIC/MDR/md2_Builder.h"

#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"
#include "UNT/MDB/index/mdb_MdrRecords.h"
#include "UTL/utl_bit_buffer.h"

#include <cstring>

namespace
{
constexpr std::uint32_t gcMd2AtCityBits = 39;
constexpr std::uint32_t gcMd2AtStateBits = 51;
constexpr std::uint32_t gcMd2AtCntryBits = 63;
// Label options: the map's own encoding, base characters, the body of a street name with a
// leading shield code blanked.
constexpr std::uint32_t gcMd2CityNameOptions = 0x900000;
constexpr std::uint32_t gcMd2StreetNameOptions = 0x900006;
// City street-location flags: the block form; records carry the new-body marker.
constexpr std::uint32_t gcMd2BlockForm = 0x40000;
constexpr std::uint32_t gcMd2BodyMarkers = 0x2;
// City table flags: records carry a block-start marker (bit 23 of their name field).
constexpr std::uint32_t gcMd2MarksBlockStarts = 0x10;
constexpr std::uint32_t gcMd2Bit23 = 0x800000;

// Appends (prefix, index) unless the prefix is empty or repeats the list's last entry since
// `from` (the entries of the current city, state or country).
void Md2AddAccel(std::vector<md2::md2_accel_type>& list, std::size_t from, std::string prefix,
                 std::uint32_t index)
{
    if (prefix.empty() || (list.size() > from && list.back().prefix == prefix))
        return;
    list.push_back({std::move(prefix), index});
}
} // namespace

namespace md2
{
// A city record as the walk sees it.
struct builder_t::City_t
{
    MDB_mdr_ucity_type record{};
    // Its first city street-location record (0: none) and block-start marker.
    std::uint32_t first = 0;
    bool block_start = false;
    // It has street-location records of its own; in the block form, its block.
    bool own_records = false;
    MDB_mdr_city_lloc_blk_info_type block{};
};

builder_t::City_t builder_t::reach_city(std::uint32_t number, const char* error)
{
    City_t city;
    if (MDB_mdr_get_city(&m_wa, &city.record, number) != MDB_STATUS_SUCCESS)
        throw mdr::Exception_t(__FILE__, __LINE__, error);
    city.first = city.record.lloc_rnum;
    city.block_start = (city.record.map_lbl & gcMd2Bit23) != 0;
    const bool marks_starts = (m_wa.city_tbl.flags & gcMd2MarksBlockStarts) != 0;
    // The name step: after the first city with records, cities inside a block make no entry.
    if (!m_no_label_section && !(marks_starts && m_city_records_seen && !city.block_start))
    {
        if (MDB_mdr_get_lbl(&m_wa, &city.record, MDB_MDR_LBL_CITY, m_name.data(),
                            static_cast<std::uint16_t>(m_name.size()), gcMd2CityNameOptions) != 0)
            throw mdr::Exception_t(__FILE__, __LINE__, error);
        Md2AddAccel(m_city_accel_list, 0, name_prefix(m_name.data()), number - 1);
    }
    if ((m_wa.city_lloc_tbl.flags & gcMd2BlockForm) == 0)
        city.own_records = city.first != 0;
    else if (city.record.own_name && city.block_start)
    {
        if (MDB_mdr_get_city_lloc_blk_info(&m_wa, number, &city.block) != MDB_STATUS_SUCCESS)
            throw mdr::Exception_t(__FILE__, __LINE__, error);
        city.own_records = city.block.entries >= 1;
    }
    return city;
}

void builder_t::pack_city_lloc_body_ndx_tbl()
{
    const bool block_form = (m_wa.city_lloc_tbl.flags & gcMd2BlockForm) != 0;
    const bool markers = !block_form && (m_wa.city_lloc_tbl.flags & gcMd2BodyMarkers) != 0;
    const bool marks_starts = (m_wa.city_tbl.flags & gcMd2MarksBlockStarts) != 0;
    const std::uint32_t cities = m_wa.city_tbl.count;
    std::vector<std::uint8_t> bytes;
    utl::bit_buffer bits(bytes);
    m_city_list.clear();
    m_city_records_seen = false;
    m_body[0] = '\0';

    // The cities before the first one with records of its own have none.
    std::uint32_t number = 1;
    City_t current;
    for (; number <= cities; ++number)
    {
        current = reach_city(number, "Error fetching first city record");
        if (current.own_records)
            break;
        m_city_list.push_back({});
    }
    m_city_records_seen = true;
    while (number <= cities)
    {
        // Up to the next city with records of its own: cities that belong to the current
        // one repeat the entry before them, the others have none.
        std::vector<bool> repeats;
        std::uint32_t next_number = number + 1;
        City_t next;
        bool found = false;
        for (; next_number <= cities; ++next_number)
        {
            next = reach_city(next_number, "Error indexing city lloc table");
            if (next.first != 0 && next.first == current.first)
                repeats.push_back(true);
            else if (marks_starts && !next.block_start && next.first == 0)
                repeats.push_back(true);
            else if (block_form ? next.own_records : next.first != 0)
            {
                found = true;
                break;
            }
            else
                repeats.push_back(false);
        }
        std::uint32_t records = current.block.entries;
        if (!block_form)
        {
            const std::uint64_t end =
                found ? next.first : std::uint64_t{m_wa.city_lloc_tbl.count} + 1;
            if (end < current.first)
                throw mdr::Exception_t(__FILE__, __LINE__, "Error indexing city lloc table");
            records = static_cast<std::uint32_t>(end - current.first);
        }
        const bool big = records >= gcMd2BigCity;
        const std::size_t accel_from = m_city_lloc_accel_list.size();
        m_city_list.push_back(
            {big ? static_cast<std::uint32_t>(accel_from) : gcMd2None, bits.bit_count()});
        for (const bool repeat : repeats)
            m_city_list.push_back(repeat ? m_city_list.back() : MDB_md2_city_type{});

        for (std::uint32_t k = 1; k <= records; ++k)
        {
            const std::uint32_t record = block_form ? k : current.first + k - 1;
            MDB_mdr_ustreet_type street;
            if (MDB_mdr_get_lloc_rec(&m_wa, &street, record, gcMdrLevelCity, block_form ? 1 : 0,
                                     block_form ? &current.block : nullptr) != 0)
                throw mdr::Exception_t(__FILE__, __LINE__, "Error indexing city lloc table");
            bool new_body = false;
            if (!markers || (street.map_lbl & gcMd2Bit23) != 0)
            {
                if (!read_street_name(street))
                    throw mdr::Exception_t(__FILE__, __LINE__, "Error indexing city lloc table");
                new_body = begins_body();
            }
            (void)bits.append_value(new_body ? 1 : 0, 1);
            if (new_body)
            {
                m_body.swap(m_name);
                if (big)
                    Md2AddAccel(m_city_lloc_accel_list, accel_from, name_prefix(m_body.data()),
                                record - 1);
            }
            add_progress();
        }
        if (!found)
            break;
        number = next_number;
        current = next;
    }
    (void)bits.pad_to_byte();
    pack_bit_tbl(bytes, gcMd2AtCityBits);
}

std::uint32_t builder_t::area_start(bool country, std::uint32_t spell, const char* error)
{
    if (country)
    {
        MDB_mdr_ucntry_alpha_spl_type record;
        if (MDB_mdr_get_cntry_alpha_spl(&m_wa, &record, spell) != MDB_STATUS_SUCCESS)
            throw mdr::Exception_t(__FILE__, __LINE__, error);
        return record.lloc_ref;
    }
    MDB_mdr_ustate_alpha_spl_type record;
    if (MDB_mdr_get_state_alpha_spl(&m_wa, &record, spell) != MDB_STATUS_SUCCESS)
        throw mdr::Exception_t(__FILE__, __LINE__, error);
    return record.lloc_ref;
}

void builder_t::pack_area_lloc_body_ndx_tbl(bool country)
{
    const MDB_mdr_tbl_type& lloc = country ? m_wa.cntry_lloc_tbl : m_wa.state_lloc_tbl;
    const std::uint32_t records = lloc.count;
    const std::uint32_t spells = country ? m_wa.cntry_spell_tbl.count : m_wa.state_spell_tbl.count;
    const bool markers = (lloc.flags & gcMd2BodyMarkers) != 0;
    std::vector<MDB_md2_state_type>& list = country ? m_cntry_list : m_state_list;
    std::vector<md2_accel_type>& accel =
        country ? m_cntry_lloc_accel_list : m_state_lloc_accel_list;
    const char* const first_error =
        country ? "Error fetching first country record" : "Error fetching first state record";
    const char* const error =
        country ? "Error indexing country lloc table" : "Error indexing state lloc table";
    std::vector<std::uint8_t> bytes;
    utl::bit_buffer bits(bytes);
    list.clear();
    m_body[0] = '\0';

    // The spell record that owns the records from `boundary` on (its start must lie beyond the
    // current one's); the spell records passed over have none.
    std::uint32_t spell = 0;
    std::uint32_t boundary = records + 1;
    const auto find_boundary = [&](std::uint32_t after, const char* text)
    {
        boundary = records + 1;
        for (spell = after + 1; spell <= spells; ++spell)
        {
            const std::uint32_t start = area_start(country, spell, text);
            if (start == 0)
            {
                list.push_back({});
                continue;
            }
            boundary = start;
            return;
        }
    };
    std::size_t accel_from = 0;
    if (spells != 0 && records != 0)
    {
        find_boundary(0, first_error);
        if (spell <= spells)
        {
            list.push_back({0});
            const std::uint32_t first_start = boundary;
            find_boundary(spell, error);
            if (spell <= spells && boundary <= first_start)
                throw mdr::Exception_t(__FILE__, __LINE__, error);
        }
    }
    for (std::uint32_t i = 1; i <= records; ++i)
    {
        MDB_mdr_ustreet_type street;
        if (MDB_mdr_get_lloc_rec(&m_wa, &street, i, country ? gcMdrLevelCountry : gcMdrLevelState,
                                 0, nullptr) != 0)
            throw mdr::Exception_t(__FILE__, __LINE__, error);
        const bool starts_area = i >= boundary;
        bool new_body = starts_area;
        if (starts_area || !markers || (street.map_lbl & gcMd2Bit23) != 0)
        {
            if (!read_street_name(street))
                throw mdr::Exception_t(__FILE__, __LINE__, error);
            new_body = starts_area || begins_body();
        }
        if (starts_area)
        {
            accel_from = accel.size();
            list.push_back({static_cast<std::uint32_t>(accel_from)});
            const std::uint32_t start = boundary;
            find_boundary(spell, error);
            if (spell <= spells && boundary <= start)
                throw mdr::Exception_t(__FILE__, __LINE__, error);
        }
        (void)bits.append_value(new_body ? 1 : 0, 1);
        if (new_body)
        {
            m_body.swap(m_name);
            if (!m_no_label_section)
                Md2AddAccel(accel, accel_from, name_prefix(m_body.data()), i - 1);
        }
        add_progress();
    }
    if (bits.bit_count() != records)
        throw mdr::Exception_t(__FILE__, __LINE__, "Unexpected number of body change bits");
    (void)bits.pad_to_byte();
    pack_bit_tbl(bytes, country ? gcMd2AtCntryBits : gcMd2AtStateBits);
}

bool builder_t::read_street_name(const MDB_mdr_ustreet_type& street)
{
    return MDB_mdr_get_lbl(&m_wa, &street, MDB_MDR_LBL_STREET_BODY, m_name.data(),
                           static_cast<std::uint16_t>(m_name.size()), gcMd2StreetNameOptions) == 0;
}

bool builder_t::begins_body() const
{
    return mdb_chr_strncmp_lvls(&m_wa.srt_wa, m_name.data(), m_body.data(), 0xFFFFFFFF, 0) != 0;
}
} // namespace md2
