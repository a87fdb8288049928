/*
 * Builds a TRF file image in memory from a spec, writing numbers low byte first. Each country is
 * packed bit by bit into its own record, and the longest record, unless the spec fixes a size,
 * sets the table positions written into the header. The country records and the map table follow
 * the header; the location and information tables appear only as offsets and sizes, with none of
 * their bytes written.
 */
#include "mapwriter/mdbw_Trf.h"

#include <string>

namespace mdbw
{
namespace
{
void TrfPut(Bytes_t& b, std::size_t at, std::uint32_t value, unsigned bytes)
{
    for (unsigned i = 0; i < bytes; ++i)
        b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Bytes that the table's size itself takes, so offsets within the table fit: 255 gives 1, 300
// gives 2.
unsigned TrfWidth(std::uint32_t size)
{
    return size < 256 ? 1 : size <= 0xFFFF ? 2 : size <= 0xFFFFFF ? 3 : 4;
}

// Bits least significant first.
class TrfBits_t
{
public:
    void Add(std::uint64_t value, unsigned bits)
    {
        for (unsigned i = 0; i < bits; ++i, ++mBit)
        {
            if (mBit % 8 == 0)
                mBytes.push_back(0);
            if (value >> i & 1)
                mBytes.back() = static_cast<std::uint8_t>(mBytes.back() | 1u << (mBit % 8));
        }
    }
    // Moves on to the next whole byte; at a byte boundary nothing changes.
    void Pad() { mBit = 8 * static_cast<unsigned>(mBytes.size()); }
    const Bytes_t& Bytes() const { return mBytes; }

private:
    Bytes_t mBytes;
    unsigned mBit = 0;
};

// With the default spec the bit part is 24 + 4 * 24 bits, or 15 bytes; the 2-byte offsets, their
// record sizes and byte7 add 13, and three 1-byte info offsets add 3, for 31 in all.
Bytes_t TrfCountry(const TrfSpec_t& spec, const TrfCountry_t& c)
{
    TrfBits_t bits;
    bits.Add(c.code1, 8);
    bits.Add(c.code2, 6);
    bits.Add(c.code3, 4);
    bits.Add(c.count - 1u, 5);
    bits.Add(0, 1);
    for (std::uint32_t value : c.values)
        bits.Add(value, spec.coord_bits);
    bits.Pad();
    const unsigned width = TrfWidth(spec.loc_tbl_size);
    bits.Add(c.loc_offset, 8 * width);
    bits.Add(c.loc_rec_size, 16);
    bits.Add(c.road_offset, 8 * width);
    bits.Add(c.road_rec_size, 16);
    bits.Add(c.area_offset, 8 * width);
    bits.Add(c.area_rec_size, 16);
    bits.Add(c.byte7, 8);
    for (std::uint32_t offset : c.info_offsets)
        bits.Add(offset, 8 * TrfWidth(spec.info_tbl_size));
    return bits.Bytes();
}
} // namespace

Bytes_t TrfFile(const TrfSpec_t& spec)
{
    std::vector<Bytes_t> records;
    std::size_t rec_size = spec.cntry_rec_size;
    for (const TrfCountry_t& c : spec.countries)
    {
        records.push_back(TrfCountry(spec, c));
        if (spec.cntry_rec_size == 0 && records.back().size() > rec_size)
            rec_size = records.back().size();
    }
    const std::size_t length = spec.header_length;
    // At least 73 bytes are allocated, so the writes below stay in bounds whatever header length
    // the spec gives.
    Bytes_t h(length > 73 ? length : 73, 0);
    TrfPut(h, 0, spec.header_length, 2);
    const std::string signature = "ORVELT TRF";
    for (unsigned i = 0; i < 10; ++i)
        h[2 + i] = static_cast<std::uint8_t>(signature[i]);
    TrfPut(h, 12, spec.version, 2);
    h[21] = spec.coord_bits;
    h[22] = spec.held_byte22;
    TrfPut(h, 23, spec.loc_tbl_offset, 4);
    TrfPut(h, 27, spec.loc_tbl_size, 4);
    TrfPut(h, 31, spec.loc_tbl_offset + spec.loc_tbl_size, 4);
    TrfPut(h, 35, 10, 4);
    TrfPut(h, 39, spec.held_word39, 2);
    TrfPut(h, 41, spec.loc_tbl_offset + spec.loc_tbl_size + 10, 4);
    TrfPut(h, 45, spec.info_tbl_size, 4);
    const std::size_t countries = h.size();
    TrfPut(h, 49, static_cast<std::uint32_t>(countries), 4);
    TrfPut(h, 53, static_cast<std::uint32_t>(rec_size), 2);
    TrfPut(h, 55, static_cast<std::uint32_t>(rec_size * records.size()), 4);
    const std::size_t maps = countries + rec_size * records.size();
    TrfPut(h, 59, static_cast<std::uint32_t>(maps), 4);
    TrfPut(h, 63, spec.map_rec_size, 2);
    TrfPut(h, 65, static_cast<std::uint32_t>(spec.map_table.size()), 4);
    TrfPut(h, 69, spec.held_word69, 4);
    // A shorter header drops the fields beyond it; the tables still follow 73 bytes in.
    for (std::size_t i = length; i < 73; ++i)
        h[i] = 0;
    Bytes_t file = h;
    for (Bytes_t record : records)
    {
        // Pads a short record with zeros; a spec size below the packed size cuts the record off.
        record.resize(rec_size, 0);
        file.insert(file.end(), record.begin(), record.end());
    }
    file.insert(file.end(), spec.map_table.begin(), spec.map_table.end());
    return file;
}
} // namespace mdbw
